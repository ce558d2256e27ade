#pragma once

#include "camp/menu/valet_list.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

/// The youkon command: the companions with the youkon allotted to each, and for one of them the choice to
/// distribute more from the pool or to take back what it has.
namespace velmora::camp {

class dynamic_youkon_viewer_t;
class dynamic_money_viewer_t;

namespace youkon_text {
inline constexpr std::int32_t title = 56;
inline constexpr std::int32_t distribute = 59;
inline constexpr std::int32_t reset = 58;
inline constexpr std::int32_t back = 43;
inline constexpr std::int32_t page = 149;
inline constexpr std::int32_t distribute_question = 152;
inline constexpr std::int32_t reset_question = 153;
inline constexpr std::int32_t distribute_done = 154;
inline constexpr std::int32_t reset_done = 155;
inline constexpr std::int32_t nothing_allotted = 157;
} // namespace youkon_text

/// The facility's youkon counter, when it shows one.
[[nodiscard]] dynamic_youkon_viewer_t* youkon_viewer(system_t& scene);
/// The youkon that a companion has in its three allotments.
[[nodiscard]] std::int32_t allotted_youkon(std::int32_t unit_id);

struct youkon_menu_t : base_valets_menu_t {
    /// The sheets show the allotments.
    static constexpr std::int32_t preview_mode = 2;

    class data_t : public base_valets_menu_t::data_t {
    public:
        data_t(system_t& scene, std::weak_ptr<itemlike_menu_t> owner, std::int32_t unit_id);

        /// The youkon allotted to the companion.
        [[nodiscard]] std::u16string right_text() const override;
        [[nodiscard]] bool enabled() const override { return true; }
        /// Opens the companion's youkon sub-menu: "se001" when it opened, else "se003".
        result_id decide(itemlike_menu_t& menu, menu2::CMenu2Item& cell, const inputter::state_t& state,
                         bool by_mouse) const override;
        [[nodiscard]] std::unique_ptr<itemlike_data_t> clone() const override;
    };

    class plugin_t : public base_valets_menu_t::plugin_t {
    public:
        /// Shows the pool beside the money while the list lives.
        explicit plugin_t(system_t& scene);

        [[nodiscard]] std::u16string title() const override;
        [[nodiscard]] std::u16string title_right() const override;
        std::unique_ptr<itemlike_data_t> make_valet_row(itemlike_menu_t& menu, std::int32_t unit_id) override;

    private:
        std::shared_ptr<void> pool_shown_;
    };
};

/// Where a menu opened from a list's cursor row stands: at the list's right edge, level with the cursor's line. Unset
/// coordinates without a list.
[[nodiscard]] menu_point_t beside_cursor(const widget::menu::menu_t* list, float inset);

/// The choices for one companion: distribute, reset, back.
class youkon_sub_menu_t final : public menu_node_t {
public:
    static constexpr std::uint32_t first_colour = 0xFFFFFF00;
    static constexpr std::uint32_t white = 0xFFFFFFFF;
    static constexpr std::uint32_t grey = 0xFF808080;
    static constexpr std::uint32_t chosen = 0xFF40FF80;

    youkon_sub_menu_t(system_t& scene, const chain_t& parent_chain, const widget::menu::menu_t* parent,
                      std::int32_t unit_id);

    void build() override;
    void decide(menu2::CMenu2Item* cell, const any::CAny* payload, inputter::state_t& state, bool by_mouse) override;
    void on_entry(const any::CAny* entry, tokens_t& tokens) override;

    [[nodiscard]] std::int32_t unit_id() const { return unit_id_; }
    [[nodiscard]] menu_point_t anchor() const { return anchor_; }

private:
    void fill_rows(widget_t& widget);

    std::int32_t unit_id_;
    menu_point_t anchor_{};
};

/// Takes every youkon of the companion back to the pool, which keeps within its limit; what does not fit is lost.
void reset_companion_youkon(std::int32_t unit_id);

/// Asks whether to go on with a change to the companion; on yes runs it and tells the player what it brought (or,
/// when it brought nothing to tell, shows the result text). With `closes`, the menu closes at once after the
/// change; on no it stays as it is, else it builds again on no.
void companion_confirm(menu_node_t& menu, std::int32_t unit_id, std::int32_t question, std::int32_t result,
                       std::function<void()> action, bool closes);

/// Lets the youkon and build-up commands open their lists, keeping what the command plugin hook already answers.
void connect_companion_menus();

} // namespace velmora::camp
