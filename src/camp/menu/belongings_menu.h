#pragma once

#include "camp/menu/item_list.h"
#include "camp/menu/item_list_rows.h"
#include "camp/menu/trade_menu.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

/// The player's belongings, and the commands that a chosen item offers: use, equip and unequip for either player
/// character, and on a floor the three throws and putting it down.
namespace velmora::camp {

namespace belongings_command {
inline constexpr std::int32_t title = 34;
inline constexpr std::int32_t use = 83;
inline constexpr std::int32_t equip = 84;
inline constexpr std::int32_t unequip = 85;
inline constexpr std::int32_t throw_first = 86;
inline constexpr std::int32_t throw_second = 87;
inline constexpr std::int32_t throw_third = 88;
inline constexpr std::int32_t drop = 89;
inline constexpr std::int32_t equip_other = 95;
inline constexpr std::int32_t unequip_other = 96;
inline constexpr std::int32_t exit = 43;
} // namespace belongings_command

/// What a use opens for an item that acts on another, by the item's target kind.
namespace target_use {
inline constexpr std::int32_t appraise = 1;
inline constexpr std::int32_t extra = 3;
inline constexpr std::int32_t extra_in_camp = 4;
inline constexpr std::int32_t transfer = 6;
} // namespace target_use

/// One command of the list: its text id, the player character it concerns (0 for none), and whether it is enabled.
struct belongings_entry_t {
    std::int32_t unit = 0;
    std::int32_t id = 0;
    bool enabled = false;

    friend bool operator==(const belongings_entry_t&, const belongings_entry_t&) = default;
};

/// The commands for an item of the belongings at `index`, in their order.
[[nodiscard]] std::vector<belongings_entry_t> belongings_commands(io_t& io, const data::item_record_t& item,
                                                                  std::int32_t index);

/// How far the command list is lifted so that it stays on screen: with n entries, opened from screen row `row`.
[[nodiscard]] float belongings_lift(std::int32_t entries, std::int32_t row);

class belongings_row_t final : public belongings_item_data_t {
public:
    belongings_row_t(system_t& scene, const data::item_record_t& item, std::int32_t index,
                     std::shared_ptr<remembered_item_t> remembered)
        : belongings_item_data_t(scene, item, index), remembered_(std::move(remembered)) {}

    [[nodiscard]] bool enabled() const override { return true; }
    void on_entry(tokens_t& tokens) const override { describe(tokens, describe_mode::automatic); }
    result_id decide(itemlike_menu_t& menu, menu2::CMenu2Item& cell, const inputter::state_t& state,
                     bool by_mouse) const override;
    [[nodiscard]] std::unique_ptr<itemlike_data_t> clone() const override {
        return std::make_unique<belongings_row_t>(*this);
    }
    [[nodiscard]] std::int32_t index() const { return holding().index; }

private:
    std::shared_ptr<remembered_item_t> remembered_;
};

class belongings_list_plugin_t final : public belongings_plugin_t {
public:
    explicit belongings_list_plugin_t(system_t& scene) : itemlike_plugin_t(scene), belongings_plugin_t(scene) {}

    [[nodiscard]] std::u16string title() const override { return count_title(belongings_command::title); }
    std::unique_ptr<itemlike_data_t> make_data(const data::item_record_t& record, std::int32_t index) override;
    void after_build(widget_t& widget) override;

private:
    std::shared_ptr<remembered_item_t> remembered_ = std::make_shared<remembered_item_t>();
};

/// The commands of a chosen item, beside the list.
class belongings_menu_t final : public itemlike_submenu_ex2 {
public:
    static constexpr std::uint32_t header_colour = 0xFF00FFFF;

    belongings_menu_t(system_t& scene, const chain_t& parent_chain, const belongings_row_t& row,
                      std::int32_t screen_row);

    void build() override;
    result_id run_command(std::int32_t id, std::int32_t unit, inputter::state_t& state, bool by_mouse) override;
    void describe_command(std::int32_t id, std::int32_t unit, tokens_t& tokens) override;
    void on_switch(std::int32_t unit_id) override;

    [[nodiscard]] const std::vector<belongings_entry_t>& entries() const { return entries_; }
    [[nodiscard]] const belongings_row_t& row() const { return static_cast<const belongings_row_t&>(row_data()); }

private:
    void fill(widget_t& widget);

    std::vector<belongings_entry_t> entries_;
    menu_point_t anchor_{};
    std::int32_t screen_row_ = 0;
    std::shared_ptr<void> description_;
    bool building_ = false;
};

} // namespace velmora::camp
