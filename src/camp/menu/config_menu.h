#pragma once

#include "camp/menu/menu_node.h"

#include <cstdint>
#include <memory>
#include <string>

/// The settings menu behind a facility's settings command, and the battle options it leads to.
namespace velmora::camp {

namespace config_row {
inline constexpr std::int32_t title = 69;
inline constexpr std::int32_t keys = 63;
inline constexpr std::int32_t options = 68;
inline constexpr std::int32_t system_menu = 82;
/// Leaves a hub opened by a script with "Result" 3; elsewhere the game state decides.
inline constexpr std::int32_t exit = 74;
inline constexpr std::int32_t leave = 43;

inline constexpr std::int32_t skip = 70;
inline constexpr std::int32_t text_visible = 71;
inline constexpr std::int32_t exclamation = 72;
inline constexpr std::int32_t sort_caption = 178;
} // namespace config_row

/// What "Result" a hub opened by a script ends with after the settings' exit row.
inline constexpr std::int32_t config_exit_result = 3;

/// The row text of an option: a blank icon (two when indented), a space, the label, and, when marked, the check icon
/// in the right-hand column.
[[nodiscard]] std::u16string check_row_text(std::u16string_view label, bool marked, bool indented);

/// The explanation of sort mode `mode` (0 to 3), taken apart from the localised explanation of all four: the mode's
/// own tab-indented line, then, for every mode but the default, the closing note. Line breaks become balloon breaks.
[[nodiscard]] std::u16string sort_mode_body(std::u16string_view explanation, std::int32_t mode);

/// Keys, battle options, the system menu, and the exit row.
class config_menu_t final : public menu_node_t {
public:
    config_menu_t(system_t& scene, const chain_t& parent_chain);

    void build() override;
    void decide(menu2::CMenu2Item* cell, const any::CAny* payload, inputter::state_t& state, bool by_mouse) override;
    void on_entry(const any::CAny* entry, tokens_t& tokens) override;

private:
    void fill_rows(widget_t& widget);
    void open_sub_menu(inputter::state_t& state, bool keys);
    void exit(inputter::state_t& state, bool by_mouse);

    std::shared_ptr<void> balloon_;
    menu_point_t place_;
};

/// Three battle switches and the sort mode, each stored in the settings and the registry as it is chosen.
class any_config_menu_t final : public menu_node_t {
public:
    static constexpr std::int32_t width = 350;
    static constexpr std::int32_t rows_in_battle = 8;
    static constexpr std::int32_t rows_in_camp = 9;
    static constexpr std::int32_t sort_modes = 4;
    /// The localised texts of the sort modes: the explanation, then one name a mode.
    static constexpr std::int32_t sort_explanation = 14;
    static constexpr std::int32_t first_sort_name = 17;
    static constexpr std::uint32_t caption_colour = 0xFF8CFF8C;
    static constexpr std::uint32_t caption_flags = 0x1A;

    any_config_menu_t(system_t& scene, const chain_t& parent_chain);

    void build() override;
    void decide(menu2::CMenu2Item* cell, const any::CAny* payload, inputter::state_t& state, bool by_mouse) override;
    void on_entry(const any::CAny* entry, tokens_t& tokens) override;

private:
    void fill_rows(widget_t& widget);
    void choose_sort_mode(std::int32_t mode);

    std::shared_ptr<void> balloon_;
    menu_point_t place_;
    /// Settings changed elsewhere rebuild the menu while this is held.
    std::shared_ptr<void> refresh_;
};

/// The settings menu for the settings command; null for any other command.
[[nodiscard]] std::shared_ptr<node_t> make_config_menu(system_t& scene, std::int32_t command,
                                                       const node_t::chain_t& chain);

} // namespace velmora::camp
