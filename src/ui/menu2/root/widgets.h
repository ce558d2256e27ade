#pragma once

#include "ui/menu2/root/balloon.h"
#include "ui/menu2/root/container.h"
#include "ui/menu2/root/input_events.h"
#include "ui/menu2/root/pointer_shape.h"
#include "ui/menu2/root/widget.h"

#include <cstdint>
#include <string>

namespace menu2 {

/// The root of all widgets. It stacks them in groups, gives the input to the front group, draws those that no owner
/// has drawn, and keeps the tool tip and the pointer's shape. The first widget of its order is the active one.
///
/// A change of the order is sorted, and the widgets are told, only when the order is next read. Main thread only.
class CWidgets final : public CBaseContainer<CWidget*, CWidget::GroupSortFunc> {
public:
    [[nodiscard]] static CWidgets& Instance();

    // The frame: Update before the scenes run, Draw after they have drawn, and then AdvanceFrame.

    void Update(double seconds);
    void Draw();
    void AdvanceFrame();
    /// For shut-down, before the device goes: forgets all but the widgets that are still alive.
    void Reset();

    // Order

    /// Null when there is no widget.
    [[nodiscard]] CWidget* Front();
    /// Brings the order and the widgets' knowledge of it up to date now.
    void Refresh();
    [[nodiscard]] bool IsFirstOfGroup(const CWidget& widget);

    /// Makes it the first of its group. False for a disabled one that would have had to move.
    bool Raise(CWidget& widget);
    void PromoteFirstEnabled();
    /// Puts the widget's whole group on top, with the widget first if it is enabled.
    void Activate(CWidget& widget);
    /// Puts the widget on top, in a group of its own.
    void BringToFront(CWidget& widget);
    /// Raises and returns the next enabled widget of the same group, in the order of construction and round again.
    /// Null stands for the front widget.
    CWidget* FocusNext(CWidget* widget = nullptr) { return focus_neighbour(widget, true); }
    CWidget* FocusPrev(CWidget* widget = nullptr) { return focus_neighbour(widget, false); }

    /// The root draws no group below this one.
    [[nodiscard]] std::uint32_t draw_floor() const { return draw_floor_; }
    void set_draw_floor(std::uint32_t group) { draw_floor_ = group; }

    // Input

    /// What is held now stays silent until it has been released once.
    void ResetInput();
    /// Keys and buttons held now say nothing more until they have been released once, whatever else is open: for a
    /// question that must take only the presses made after it showed.
    void HoldBackHeldInput();
    /// The next update sends a MouseMove even if the pointer has not moved, marked as resent.
    void ForcePointerEvent() { input_.force_pointer_event(); }
    /// The next update takes the pointer's position for a real move.
    void ForgetPointer() { input_.forget_pointer(); }

    // The tool tip. Any change of the order takes it away.

    /// Shows the text after the player's delay. The result is an id for ReleaseBalloon; 0 when nothing will show.
    std::uint32_t ShowBalloon(std::u16string text, math::vec2_t anchor, balloon_style_t style = {});
    void ReleaseBalloon() {
        const menu2_guard_t guard(menu2_lock());
        balloon_.release();
    }
    /// Only if it is still the one with this id.
    void ReleaseBalloon(std::uint32_t id);
    [[nodiscard]] const CBalloon* shown_balloon() const { return balloon_.shown(); }

private:
    friend class CWidget;

    /// For so many frames with a widget on the screen, the root looks for one that wants the pointer.
    static constexpr int settle_frames = 2;

    CWidgets() = default;
    ~CWidgets() override = default;

    void add(CWidget& widget);
    void drop(CWidget& widget);
    void OnOrderChanged() override;
    bool notify_one();
    CWidget* focus_neighbour(CWidget* widget, bool forward);

    [[nodiscard]] bool was_on_screen(const CWidget& widget) const { return widget.drawn_frame_ == previous_frame_; }
    void place_pointer();
    void handle_input(const DIApplication& devices);
    void dispatch_event(const event_t& event, std::shared_ptr<CHasChangeMouseCursor>& pointer_candidate);
    void update_balloon(double seconds);

    template <class Visitor>
    void for_each_drawable(Visitor visit);
    void draw_widget(CWidget& widget, bool mask_pass);
    [[nodiscard]] int count_drawable_groups();
    void draw_layered(int group_count, int stencil_maximum);

    std::uint32_t group_counter_ = 1;
    CWidget* active_ = nullptr;
    std::uint32_t draw_floor_ = 0;

    input_events_t input_;
    bool input_active_ = true;
    pointer_shape_t pointer_shape_;
    bool pointer_wanted_ = false;
    int settle_countdown_ = 0;

    /// Never 0.
    std::uint32_t current_frame_ = 2;
    std::uint32_t previous_frame_ = 1;

    balloon_holder_t balloon_;
    /// The count of changes that the balloon belongs to.
    std::uint64_t balloon_changes_ = 0;
};

} // namespace menu2
