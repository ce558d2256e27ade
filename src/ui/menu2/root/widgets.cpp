// The order of the widgets. The root's two passes of a frame are in widgets_update.cpp and widgets_draw.cpp.

#include "ui/menu2/root/widgets.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace menu2 {

CWidgets& CWidgets::Instance() {
    static CWidgets root;
    return root;
}

void CWidgets::Reset() {
    const menu2_guard_t guard(menu2_lock());
    balloon_.release();
    draw_floor_ = 0;
    input_ = {};
    input_active_ = true;
    pointer_shape_ = {};
    pointer_wanted_ = false;
    settle_countdown_ = 0;
}

// Runs inside the widget's constructor, before its derived part exists. It therefore only inserts;
// the widget hears of its place after the next sort.
void CWidgets::add(CWidget& widget) {
    const menu2_guard_t guard(menu2_lock());
    const CWidget* front = Front();
    // The front widget has the highest group, so the counter stays at the top and the next
    // increment exceeds every group.
    widget.group_ = group_counter_ = front ? front->group_ : 1;
    insert(&widget);
    settle_countdown_ = settle_frames;
}

void CWidgets::drop(CWidget& widget) {
    const menu2_guard_t guard(menu2_lock());
    // Taken out first, so that the notifications from Refresh cannot reach a widget that is being
    // destroyed.
    remove(&widget);
    if (active_ == &widget) {
        active_ = nullptr;
    }
    Refresh();
}

CWidget* CWidgets::Front() {
    const menu2_guard_t guard(menu2_lock());
    sort_when_needed();
    return empty() ? nullptr : entries().front().object;
}

void CWidgets::Refresh() {
    const menu2_guard_t guard(menu2_lock());
    sort_when_needed();
    // A removal leaves the order sorted, so no sort would run and tell the next widget that it is
    // now the front.
    OnOrderChanged();
}

void CWidgets::OnOrderChanged() {
    // Any notification may open, close or reorder widgets, so each is chosen from the order as it then stands.
    while (notify_one()) {
        sort_when_needed();
    }
}

bool CWidgets::notify_one() {
    if (empty()) {
        return false;
    }
    CWidget& front = *entries().front().object;
    for (const entry_t& entry : entries()) {
        CWidget& widget = *entry.object;
        if (const bool in_front = widget.group_ == front.group_; in_front != widget.in_front_group_) {
            // Set before the call, because the widget may cause a nested round, which would
            // otherwise notify it again. The return then drops the loop's iterators, which a
            // change of the entries may have invalidated.
            widget.in_front_group_ = in_front;
            widget.while_alive([&] { widget.OnFrontGroupChanged(in_front); });
            return true;
        }
    }
    if (active_ == &front) {
        return false;
    }
    // The old widget is told in one round and the new one in the next. If the old one closes the
    // new front in its handler, whichever widget is then in front becomes active.
    if (CWidget* previous = std::exchange(active_, nullptr)) {
        previous->while_alive([&] { previous->OnActiveChanged(false); });
    } else {
        active_ = &front;
        front.while_alive([&] { front.OnActiveChanged(true); });
    }
    return true;
}

bool CWidgets::IsFirstOfGroup(const CWidget& widget) {
    const menu2_guard_t guard(menu2_lock());
    sort_when_needed();
    const auto entry = find(&widget);
    // Sorting puts a group's members side by side, so looking at the one before is enough.
    return entry != entries().end() &&
           (entry == entries().begin() || std::prev(entry)->object->group_ != widget.group_);
}

bool CWidgets::Raise(CWidget& widget) {
    const menu2_guard_t guard(menu2_lock());
    ReleaseBalloon();
    // The check for membership also guards front(), which needs a container that is not empty.
    if (!contains(&widget) || entries().front().object == &widget) {
        return true;
    }
    if (!widget.IsEnabled()) {
        return false;
    }
    // The stable sort keeps it behind higher groups: with A and B in group 2 and D and C in group
    // 1, raising C gives A, B, C, D.
    move_to_front(&widget);
    return true;
}

void CWidgets::PromoteFirstEnabled() {
    const menu2_guard_t guard(menu2_lock());
    const auto first = std::ranges::find_if(entries(), &CWidget::IsEnabled, &entry_t::object);
    if (first != entries().end() && first != entries().begin()) {
        Raise(*first->object);
    }
}

void CWidgets::Activate(CWidget& widget) {
    const menu2_guard_t guard(menu2_lock());
    // A copy, since the loop also changes the group of the widget itself.
    const std::uint32_t group = widget.group_;
    ++group_counter_;
    for (const entry_t& entry : entries()) {
        if (entry.object->group_ == group) {
            entry.object->group_ = group_counter_;
        }
    }
    Raise(widget);
    // Raise returns early for a widget that already stands first, and would leave the new groups
    // unsorted.
    mark_reordered();
}

void CWidgets::BringToFront(CWidget& widget) {
    const menu2_guard_t guard(menu2_lock());
    // Only this widget moves; the others of its group keep their number and stay behind.
    widget.group_ = ++group_counter_;
    ReleaseBalloon();
    mark_reordered();
}

CWidget* CWidgets::focus_neighbour(CWidget* widget, bool forward) {
    const menu2_guard_t guard(menu2_lock());
    CWidget* const from = widget ? widget : Front();
    if (!from) {
        return nullptr;
    }
    // The difference wraps, which puts those on the wrong side behind all the others and in the right order.
    const auto distance = [&](const CWidget& to) -> std::uint32_t {
        // Among serials 2, 5 and 9, forward from 5 gives 4 for 9 and a huge number for 2, so 9 is
        // next. From 9 both wrap, and 2 has the smaller result.
        return forward ? to.serial() - from->serial() : from->serial() - to.serial();
    };
    CWidget* nearest = from;
    for (const entry_t& entry : entries()) {
        CWidget& other = *entry.object;
        const bool eligible = &other != from && other.IsEnabled() && other.group_ == from->group_;
        // While nothing is found, nearest is the start itself, whose distance of 0 no other could
        // beat. Without a neighbour the start is raised and returned.
        if (eligible && (nearest == from || distance(other) < distance(*nearest))) {
            nearest = &other;
        }
    }
    Raise(*nearest);
    return nearest;
}

std::uint32_t CWidgets::ShowBalloon(std::u16string text, math::vec2_t anchor, balloon_style_t style) {
    const menu2_guard_t guard(menu2_lock());
    // A pending sort could still raise the count, so it runs before the count is recorded.
    sort_when_needed();
    balloon_changes_ = changes();
    return balloon_.request(std::move(text), anchor, style);
}

void CWidgets::ReleaseBalloon(std::uint32_t id) {
    const menu2_guard_t guard(menu2_lock());
    // The id of a request that has since been replaced no longer matches and leaves the newer
    // balloon alone.
    if (id == balloon_.id()) {
        balloon_.release();
    }
}

} // namespace menu2
