#pragma once

#include "camp/menu/menu_node.h"
#include "camp/viewer/base_viewer.h"
#include "store/records/small_records.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>

namespace velmora::widget {
class font_text_t;
class balloon_box_t;
} // namespace velmora::widget

/// Puts a row of an item or skill list into a shortcut slot of either player character, or of both, or clears the
/// slot that holds it; beside it, each character's ten slots as they are and as the choice would leave them.
namespace velmora::camp {

namespace shortcut_action {
inline constexpr std::int32_t put = 80;
inline constexpr std::int32_t clear = 81;
inline constexpr std::int32_t leave = 43;
/// Stands for both characters.
inline constexpr std::int32_t both = 195;
} // namespace shortcut_action

/// Whether the key may go into a character's slot, and whether it is there already.
struct registrability_t {
    bool can_register = false;
    bool registered = false;

    friend bool operator==(registrability_t, registrability_t) = default;
};
[[nodiscard]] registrability_t registrability(std::int32_t race, std::int32_t slot, data::shortcut_entry_t key);

/// A row's value: an action and for whom (a race, or `both`).
struct shortcut_choice_t {
    std::int32_t action = 0;
    std::int32_t who = 0;
};

/// One character's ten slots in a balloon, the edited one left for the preview.
class shortcut_viewer_t final : public base_viewer_t {
public:
    static constexpr std::int32_t draw_order = 0x7FFF8014;
    static constexpr float box_width = 240;
    static constexpr float box_height = 260;
    static constexpr std::uint32_t heading_colour = 0xFF3F7F3F;
    static constexpr std::uint32_t line_colour = 0xFF000000;
    static constexpr std::uint32_t change_colour = 0xFFEB9358;

    shortcut_viewer_t(system_t& scene, math::vec2_t position, std::int32_t race, std::int32_t slot,
                      data::shortcut_entry_t key);
    ~shortcut_viewer_t() override;

    /// The edited slot's line as the action (put, clear, or anything else for none) would leave it; it shows while
    /// the pointer is held. Null for someone without slots.
    [[nodiscard]] std::shared_ptr<widget::font_text_t> shortcut_preview(std::int32_t action);

    /// The texts of its lines, from the heading down; the edited slot's line is empty.
    [[nodiscard]] std::array<std::u16string, 11> lines() const;

private:
    std::shared_ptr<widget::font_text_t> line(std::int32_t row, const std::u16string& text, std::uint32_t colour);

    std::int32_t race_;
    std::int32_t slot_;
    data::shortcut_entry_t key_;
    std::array<std::shared_ptr<widget::font_text_t>, 11> lines_;
};

class register_shortcut_menu_t final : public menu_node_t {
public:
    static constexpr menu_point_t place{272, 240};
    static constexpr std::uint32_t title_colour = 0xFF00FFFF;

    register_shortcut_menu_t(system_t& scene, const chain_t& parent_chain, std::int32_t slot,
                             data::shortcut_entry_t key, const tokens_t& hints);
    ~register_shortcut_menu_t() override;

    void build() override;
    void decide(menu2::CMenu2Item* cell, const any::CAny* payload, inputter::state_t& state, bool by_mouse) override;
    void on_entry(const any::CAny* entry, tokens_t& tokens) override;
    void input(const frame_input_t& frame) override;
    /// The player stays who he is while one of his slots is chosen.
    [[nodiscard]] bool allows_switch() const override { return false; }

    /// What a row's value would do: the action for each race it touches; empty when nothing may be done.
    [[nodiscard]] std::map<std::int32_t, std::int32_t> row_actions(const any::CAny* payload) const;

    [[nodiscard]] std::int32_t slot() const { return slot_; }
    [[nodiscard]] const std::shared_ptr<shortcut_viewer_t>& viewer(std::size_t k) const { return viewers_[k]; }

private:
    void work_out_state();
    void fill_rows(widget_t& widget);
    void slot_key();

    std::int32_t slot_;
    data::shortcut_entry_t key_;
    tokens_t hints_;
    std::array<std::shared_ptr<shortcut_viewer_t>, 2> viewers_;
    std::array<registrability_t, 2> states_{};
    bool all_can_register_ = false;
    bool all_registered_ = false;
};

/// Opens the registration for the slot as a child of `parent`; true when it opened with its menu.
bool open_shortcut_registration(menu_node_t& parent, inputter::state_t& state, std::int32_t slot,
                                std::pair<std::uint32_t, std::uint32_t> key, menu_node_t::tokens_t& hints);

} // namespace velmora::camp
