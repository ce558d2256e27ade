#pragma once

#include "camp/menu/menu_node.h"
#include "store/records/item_record.h"

#include <cstdint>
#include <memory>
#include <string>

namespace velmora::info {
struct unitinf_t;
}

/// The root menu of every facility with commands, and the menu of what can be done with what lies underfoot.
namespace velmora::camp {

class command_facilitator_t;
struct pending_t;

/// The command ids, which are also the text ids of their labels.
namespace command {
inline constexpr std::int32_t belongings = 34;
inline constexpr std::int32_t belongings_other = 35;
inline constexpr std::int32_t underfoot = 36;
inline constexpr std::int32_t skills = 37;
inline constexpr std::int32_t devil = 38;
inline constexpr std::int32_t switch_player = 39;
inline constexpr std::int32_t load = 40;
inline constexpr std::int32_t save = 41;
inline constexpr std::int32_t return_to_title = 42;
inline constexpr std::int32_t leave = 43;
inline constexpr std::int32_t refine = 44;
inline constexpr std::int32_t buy = 45;
inline constexpr std::int32_t sell = 46;
inline constexpr std::int32_t entrust = 47;
inline constexpr std::int32_t withdraw = 48;
inline constexpr std::int32_t delivery = 49;
inline constexpr std::int32_t shortcuts = 50;
inline constexpr std::int32_t exchange = 53;
inline constexpr std::int32_t buildup = 54;
inline constexpr std::int32_t youkon = 56;
inline constexpr std::int32_t repos = 60;
inline constexpr std::int32_t youriki = 61;
inline constexpr std::int32_t config = 69;
inline constexpr std::int32_t records = 75;
inline constexpr std::int32_t appraise = 92;
inline constexpr std::int32_t summon = 93;
inline constexpr std::int32_t transfer = 94;

// The rows of the underfoot menu.
inline constexpr std::int32_t use = 83;
inline constexpr std::int32_t equip = 84;
inline constexpr std::int32_t throw_first = 86;
inline constexpr std::int32_t throw_second = 87;
inline constexpr std::int32_t throw_third = 88;
inline constexpr std::int32_t pick_up = 90;
inline constexpr std::int32_t swap = 91;
inline constexpr std::int32_t equip_other = 95;
inline constexpr std::int32_t step_on = 97;

// The texts of the return to the title.
inline constexpr std::int32_t title_question = 31;
inline constexpr std::int32_t title_heading = 32;
inline constexpr std::int32_t title_farewell = 33;
} // namespace command

/// The explanation that a refused command shows: the fourth text of its entry, empty when there is none.
[[nodiscard]] std::u16string refusal_explanation(std::int32_t id);

/// The facility's commands, one a row; a disabled command carries its negated id.
class command_menu_t final : public menu_node_t {
public:
    static constexpr menu_point_t place{70, 133};
    static constexpr std::uint32_t disabled_colour = 0xFF808080;

    command_menu_t(system_t& scene, const chain_t& parent_chain);

    [[nodiscard]] bool is_command_menu() const override { return true; }
    void build() override;
    void decide(menu2::CMenu2Item* cell, const any::CAny* payload, inputter::state_t& state, bool by_mouse) override;
    void on_entry(const any::CAny* entry, tokens_t& tokens) override;

    [[nodiscard]] command_facilitator_t* command_facility() const { return command_facility_; }

private:
    void fill_rows(widget_t& widget);
    void run(std::int32_t id, inputter::state_t& state);
    /// Load or save: a hub opened by a script ends with that result, any other screen opens the front end's.
    void load_or_save(std::int32_t result, bool save, inputter::state_t& state);
    void ask_return_to_title(inputter::state_t& state);

    command_facilitator_t* command_facility_;
    std::shared_ptr<void> balloon_;
};

/// Opens the root command menu of the scene; it keeps itself alive in the scene.
void open_command_menu(system_t& scene);

/// What can be done with the item or the object underfoot.
class lower_menu_t final : public menu_node_t {
public:
    static constexpr std::uint32_t caption_colour = 0xFF00FFFF;

    lower_menu_t(system_t& scene, const chain_t& parent_chain, const pending_t& definition);

    void build() override;
    void decide(menu2::CMenu2Item* cell, const any::CAny* payload, inputter::state_t& state, bool by_mouse) override;
    void on_entry(const any::CAny* entry, tokens_t& tokens) override;
    void on_switch(std::int32_t unit_id) override;

    [[nodiscard]] const data::item_record_t* item() const { return item_.get(); }
    [[nodiscard]] const info::unitinf_t* object() const { return object_; }

private:
    void fill_rows(widget_t& widget);
    void add_command(widget_t& widget, std::int32_t id, bool enabled, std::int32_t unit);

    menu_point_t anchor_{};
    std::shared_ptr<data::item_record_t> item_;
    const info::unitinf_t* object_ = nullptr;
    std::shared_ptr<void> cover_;
    std::shared_ptr<void> description_;
    bool player_independent_ = true;
};

} // namespace velmora::camp
