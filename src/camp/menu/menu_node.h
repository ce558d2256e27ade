#pragma once

#include "camp/menu/node.h"
#include "camp/menu/position.h"
#include "camp/scene/system.h"
#include "core/node/suicider.h"
#include "foundation/util/any.h"
#include "ui/menu2/root/event.h"

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace velmora::widget::menu {
class menu_t;
}
namespace menu2 {
class CMenu2;
class CMenu2Item;
struct GridT;
} // namespace menu2

/// The base of every camp menu: one menu widget built from a fill function, its callbacks routed to the node, the
/// sounds, the help-balloon entries of the row under the cursor, and the cursor kept across rebuilds.
namespace velmora::camp {

/// The sounds of every camp menu.
namespace menu_sound {
inline constexpr std::u16string_view decide = u"se001";
inline constexpr std::u16string_view cancel = u"se002";
inline constexpr std::u16string_view refuse = u"se003";
} // namespace menu_sound

void play_menu_sound(std::u16string_view name);

/// A place on the logical screen; `unplaced` on an axis centres the menu there.
struct menu_point_t {
    static constexpr std::int32_t unplaced = INT_MIN;
    std::int32_t x = unplaced;
    std::int32_t y = unplaced;

    friend bool operator==(menu_point_t, menu_point_t) = default;
};

/// What the menu's per-frame callback hands to input().
struct frame_input_t {
    double frame_time = 0;
    /// The frame time while input is on, else 0.
    double input_time = 0;
    bool window_active = false;
    /// The camp's process is the top one.
    bool on_top = false;
    bool input_on = false;
    /// Input is on, the camp is on top, and the menu is visible and enabled.
    bool focused = false;
};

/// How far a menu's frame is drawn beyond its rows on the left and on the right, in units of the 1280-wide screen.
struct frame_reach_t {
    float left = 0;
    float right = 0;
};
[[nodiscard]] frame_reach_t frame_reach(const widget::menu::menu_t& widget);
/// The gap that `child_x` takes for a menu opened beside `parent` (negative: they overlap), after the parent's width
/// and its frame's reach: the new menu's frame, which reaches to the left of its rows as far as the parent's does,
/// overlaps the parent's frame by 7 (`child_overlap`) as far as that leaves `rows_clearance` beside the parent's rows.
[[nodiscard]] float beside_offset(const frame_reach_t& parent);

class menu_node_t : public node_t, public on_switch_player_t, public suicider::has_on_suicide {
public:
    using widget_t = widget::menu::menu_t;
    using store_t = position_restorer_t::store_t;
    /// Shared display requests: dropping one takes its entry off the screen.
    using tokens_t = std::vector<std::shared_ptr<void>>;
    using fill_fn = std::function<void(widget_t& widget, store_t& store)>;

    static constexpr std::int32_t default_font_size = 25;
    /// The size of the lists and of the pickers and settings that stand among them.
    static constexpr std::int32_t small_font_size = 20;
    static constexpr std::int32_t automatic = -1;
    static constexpr std::int32_t draw_order = 0x7FFFFF81;
    static constexpr std::u16string_view icon_sheet = u"battle\\bt_icons16";

    menu_node_t(system_t& scene, const chain_t& parent_chain);
    ~menu_node_t() override;

    void attach(bool first) override;
    /// Keeps the cursor and builds again.
    void rebuild() override;
    void announce_cursor() override;
    /// A yes or no that the trade, refine and companion menus answer no to.
    [[nodiscard]] virtual bool node_query() const { return true; }
    /// Where a sub-menu opened from this one starts.
    [[nodiscard]] virtual float child_x(float left, float width, float offset) const;
    /// Builds the widget through open_menu().
    virtual void build() = 0;
    /// 0 leaves the input to the widget, -1 drops it.
    [[nodiscard]] virtual menu2::Input_ID remap_input(menu2::Input_ID id, bool repeat, bool second);
    /// Once a frame while the widget lives: the player-switch key.
    virtual void input(const frame_input_t& frame);
    virtual void decide(menu2::CMenu2Item* cell, const any::CAny* payload, inputter::state_t& state, bool by_mouse) = 0;
    /// Plays the cancel sound, uses up the input and closes.
    virtual void cancel(inputter::state_t& state, bool by_mouse);
    /// The cursor has come to an entry (null for one without a payload); add what the viewers show for it.
    virtual void on_entry(const any::CAny* entry, tokens_t& tokens);
    virtual void after_build(widget_t& widget);
    /// The battle has made another unit the current one.
    virtual void on_switch(std::int32_t unit_id);
    [[nodiscard]] virtual bool allows_switch() const { return true; }

    void on_switch_player(std::int32_t unit_id) final { on_switch(unit_id); }
    void on_suicide(bool with_core) override;

    /// Builds the widget: a given coordinate puts that edge there, `unplaced` centres the menu on that axis; rows and
    /// width `automatic` follow the content. Empty when the widget could not be made.
    std::shared_ptr<widget_t> open_menu(std::int32_t font_size, menu_point_t position, std::int32_t rows,
                                        std::int32_t width, bool paged, fill_fn fill);

    /// Where a menu opened from this chain goes: beside the nearest menu of the chain that has a widget. Given the
    /// width of its rows, a menu that would reach over the status window moves left until its frame ends where the
    /// window's begins, so that the window's labels stay whole; never further left than that nearest menu.
    [[nodiscard]] menu_point_t child_position(std::optional<float> width = std::nullopt) const;
    /// The payload under the cursor, or at the preset cursor index; null without one.
    [[nodiscard]] const any::CAny* current_entry() const;
    /// The scroll, cursor and page of the widget as they are now.
    [[nodiscard]] store_t capture() const;

    /// Opens a child made from this node's chain. True when the scene adopted it: this node then keeps its cursor for
    /// the return and the input is used up.
    bool open_child(inputter::state_t& state, const std::function<std::shared_ptr<node_t>(const chain_t&)>& make);

    [[nodiscard]] widget_t* widget() const { return menu_.get(); }
    [[nodiscard]] const std::shared_ptr<widget_t>& widget_ptr() const { return menu_; }
    [[nodiscard]] tokens_t& balloon_tokens() { return balloon_tokens_; }
    [[nodiscard]] store_t& position() { return position_; }
    /// A decision on a row without payload cancels the menu.
    void set_cancel_on_empty(bool on) { cancel_on_empty_ = on; }
    [[nodiscard]] bool cancel_on_empty() const { return cancel_on_empty_; }

    /// This node as a shared pointer; empty once it is gone.
    [[nodiscard]] std::shared_ptr<menu_node_t> self() const;

    /// Hands the tokens to the scene's one-frame holder, so that what they show stays until the next entries exist.
    void hand_over(tokens_t& tokens);

protected:
    /// Page and page count for the position store; an item list answers its plugin's.
    [[nodiscard]] virtual std::pair<std::int32_t, std::int32_t> paging() const { return {0, 1}; }
    /// Puts a stored scroll and cursor back after a fill; the item lists ask their plugin where the row went.
    virtual void restore(widget_t& widget, const store_t& store);
    /// The frame input as the widget's per-frame callback sees it.
    [[nodiscard]] frame_input_t frame_input(double seconds) const;
    /// Lets go of the widget; it leaves the screen now and is freed after the frame.
    void release_widget();

private:
    void install_callbacks(widget_t& widget);
    void cursor_moved(menu2::CMenu2& grid, menu2::GridT cursor);
    void activated(bool active);

    bool first_build_ = true;
    bool building_ = false;
    bool cancel_on_empty_ = false;
    std::shared_ptr<widget_t> menu_;
    store_t position_{};
    tokens_t balloon_tokens_;
    std::weak_ptr<system_t> scene_alive_;
};

/// Reads a payload kind that rows carry; null for another kind.
template <class T>
[[nodiscard]] const T* payload_as(const any::CAny* payload) {
    return payload ? payload->object<T>() : nullptr;
}
[[nodiscard]] bool payload_is_int(const any::CAny* payload);

} // namespace velmora::camp
