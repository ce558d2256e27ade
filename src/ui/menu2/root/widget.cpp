/*
 * Ties a widget to the root: construction adds it, destruction drops it, and questions or changes
 * that concern the order go to the root.
 */
#include "ui/menu2/root/widget.h"

#include "ui/menu2/root/widgets.h"

#include <utility>

namespace menu2 {

CWidget::CWidget() {
    CWidgets::Instance().add(*this);
}

CWidget::~CWidget() {
    CWidgets::Instance().drop(*this);
}

bool CWidget::IsFront() const {
    return CWidgets::Instance().Front() == this;
}

bool CWidget::IsFirstOfGroup() const {
    return CWidgets::Instance().IsFirstOfGroup(*this);
}

void CWidget::SetEnabled(bool enabled) {
    // Only the change from disabled to enabled can give the root a better candidate for the front.
    if (!std::exchange(enabled_, enabled) && enabled) {
        CWidgets::Instance().PromoteFirstEnabled();
    }
}

bool CWidget::Raise() {
    return IsEnabled() && CWidgets::Instance().Raise(*this);
}

void CWidget::RequestPlacement(placement_t placement, bool force) {
    placement_ = placement;
    force_placement_ = force;
    if (placement != placement_t::none) {
        CWidgets::Instance().settle_countdown_ = CWidgets::settle_frames;
    }
}

void CWidget::DrawByOwner() {
    CWidgets::Instance().draw_widget(*this, false);
}

bool CWidget::is_dying() const {
    // The reference is also expired, but empty, while the widget is being constructed.
    const std::weak_ptr<const CWidget> self = weak_from_this();
    const std::weak_ptr<const CWidget> empty;
    // Empty references all count as having the same owner, while that of a dying widget still has
    // its control block and so orders before or after an empty one.
    return self.expired() && (self.owner_before(empty) || empty.owner_before(self));
}

} // namespace menu2
