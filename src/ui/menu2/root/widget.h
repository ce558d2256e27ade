#pragma once

#include "ui/menu2/root/event.h"
#include "ui/menu2/root/long_cancel.h"
#include "ui/menu2/root/serial.h"

#include <cstdint>
#include <memory>

namespace menu2 {

/// What can be asked of a widget.
class CBaseWidget {
public:
    virtual ~CBaseWidget() = default;

    [[nodiscard]] virtual bool IsVisible() const = 0;
    /// Only enabled widgets get events.
    [[nodiscard]] virtual bool IsEnabled() const = 0;
    /// These two bring the root's order up to date, which may notify widgets.
    [[nodiscard]] virtual bool IsFront() const = 0;
    [[nodiscard]] virtual bool IsFirstOfGroup() const = 0;
    /// As of the last notification.
    [[nodiscard]] virtual bool InFrontGroup() const = 0;
    /// Higher groups stand in front.
    [[nodiscard]] virtual std::uint32_t GetGroup() const = 0;
    [[nodiscard]] virtual bool UsesLongCancel() const { return false; }
};

/// How the system pointer is to be brought to a widget once that is on the screen.
enum class placement_t { none, glide, at_once };

/// A widget stands in the root from its construction to its end, and is always owned by std::shared_ptr: to close it,
/// let go of it. A new one joins the front group and is first there.
class CWidget : public CBaseWidget, public std::enable_shared_from_this<CWidget> {
public:
    using CLongCancel = menu2::CLongCancel;

    struct GroupSortFunc {
        bool operator()(const CWidget* a, const CWidget* b) const { return a->group_ > b->group_; }
    };

    CWidget(const CWidget&) = delete;
    CWidget& operator=(const CWidget&) = delete;
    ~CWidget() override;

    [[nodiscard]] bool IsVisible() const override { return visible_; }
    [[nodiscard]] bool IsEnabled() const override { return enabled_; }
    [[nodiscard]] bool IsFront() const override;
    [[nodiscard]] bool IsFirstOfGroup() const override;
    [[nodiscard]] bool InFrontGroup() const override { return in_front_group_; }
    [[nodiscard]] std::uint32_t GetGroup() const override { return group_; }
    [[nodiscard]] std::uint32_t serial() const { return serial_.value(); }

    void SetVisible(bool visible) { visible_ = visible; }
    void SetEnabled(bool enabled);
    /// Makes it the first of its group. False when it is disabled.
    bool Raise();

    /// A new widget has asked to glide. `force` places the pointer even when the player has switched that off.
    void RequestPlacement(placement_t placement, bool force = false);
    void CancelPlacement() { placement_ = placement_t::none; }

    /// For an owner that draws the widget itself, inside a DrawStateScope. The root then leaves it out of this frame,
    /// and it still gets the next frame's events.
    void DrawByOwner();

    // What the root calls. It holds a reference to the widget meanwhile, so an owner may let go of it.

    /// Whether the pointer was placed.
    virtual bool PlacePointer(bool /*at_once*/, bool /*force*/) { return false; }
    /// The mask pass marks the pixels that the widget covers, and needs only its opaque parts.
    virtual void Draw(bool mask_pass) = 0;
    /// Takes and answers the `dispatch` bits. Only a widget that was drawn in the last frame gets events.
    virtual std::uint32_t HandleEvent(const event_t& event, std::uint32_t state) = 0;
    virtual void OnFrontGroupChanged(bool /*in_front*/) {}
    virtual void OnActiveChanged(bool /*active*/) {}

protected:
    CWidget();

private:
    friend class CWidgets;

    [[nodiscard]] bool is_dying() const;

    /// Runs one of the root's calls with the widget kept alive, or not at all once its destruction has begun.
    template <class Call>
    void while_alive(Call call) {
        if (const auto keep = weak_from_this().lock(); keep || !is_dying()) {
            call();
        }
    }

    serial_t serial_;
    bool visible_ = true;
    bool enabled_ = true;
    placement_t placement_ = placement_t::glide;
    bool force_placement_ = false;
    std::uint32_t group_ = 0;
    bool in_front_group_ = false;
    /// 0 until it is first drawn.
    std::uint32_t drawn_frame_ = 0;
};

} // namespace menu2
