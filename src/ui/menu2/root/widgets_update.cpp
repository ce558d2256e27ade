/*
 * Runs the part of a frame before drawing: the pointer goes where a widget asks for it, the
 * sampled devices become events for the front group, and the balloon and the advancables take the
 * elapsed time. Only widgets drawn in the previous frame are asked for a placement or given
 * events, so this relies on AdvanceFrame having followed the last Draw.
 */
#include "device/input/di_application.h"
#include "process/cursor/cursor.h"
#include "settings/settings.h"
#include "ui/menu2/root/advancable.h"
#include "ui/menu2/root/widgets.h"

#include <utility>

namespace menu2 {

void CWidgets::Update(double seconds) {
    const menu2_guard_t guard(menu2_lock());
    if (empty()) {
        ResetInput();
    } else if (const DIApplication* devices = DIApplication::get()) {
        input_active_ = true;
        place_pointer();
        handle_input(*devices);
    }
    update_balloon(seconds);
    CAdvancables::Advance(seconds);
}

void CWidgets::ResetInput() {
    const menu2_guard_t guard(menu2_lock());
    // Acts once: further calls do nothing until Update has run with a widget and the devices
    // present, so Update can call it in each empty frame.
    if (!std::exchange(input_active_, false)) {
        return;
    }
    const DIApplication* devices = DIApplication::get();
    input_.reset(devices ? devices->wheel_rest() : 0);
    if (std::exchange(pointer_wanted_, false) && cursor_shape() == cursor_shape_hover) {
        pointer_shape_.ClearPointerOwner();
    }
}

void CWidgets::HoldBackHeldInput() {
    const menu2_guard_t guard(menu2_lock());
    input_.hold_back();
}

void CWidgets::place_pointer() {
    if (settle_countdown_ <= 0) {
        return;
    }
    bool seen = false;
    bool asked = false;
    bool placed = false;
    for_each(direction_t::front_to_back, [&](CWidget& widget) {
        if (placed || !was_on_screen(widget)) {
            return;
        }
        seen = true;
        if (widget.placement_ != placement_t::none && widget.IsEnabled() && widget.in_front_group_) {
            asked = true;
            const bool at_once = widget.placement_ == placement_t::at_once;
            widget.while_alive([&] { placed = widget.PlacePointer(at_once, widget.force_placement_); });
        }
    });
    // One request ends the search, even if PlacePointer returned false. Otherwise only an update
    // that saw a drawn widget counts: from 2, two of them reach 0.
    if (asked) {
        settle_countdown_ = 0;
    } else if (seen) {
        --settle_countdown_;
    }
    if (settle_countdown_ <= 0) {
        for (const entry_t& entry : entries()) {
            entry.object->CancelPlacement();
        }
    }
}

void CWidgets::handle_input(const DIApplication& devices) {
    const CWidget* front = Front();
    std::shared_ptr<CHasChangeMouseCursor> pointer_candidate;
    for (const event_t& event : input_.build(sample_input(devices), front && front->UsesLongCancel())) {
        if (!input_active_) {
            break; // A widget has reset the input.
        }
        // A move drops the last wish for the pointer, so a widget must renew it; until the next
        // move or reset it stands.
        if (event.id == Input_ID::MouseMove) {
            pointer_wanted_ = false;
        }
        dispatch_event(event, pointer_candidate);
    }
    if (pointer_wanted_) {
        pointer_shape_.SetPointerOwner(pointer_candidate);
    } else {
        pointer_shape_.ClearPointerOwner();
    }
}

void CWidgets::dispatch_event(const event_t& event, std::shared_ptr<CHasChangeMouseCursor>& pointer_candidate) {
    // Read anew for each event, because handling the one before may have changed the order.
    const CWidget* front = Front();
    if (!front) {
        return;
    }
    const std::uint32_t group = front->group_;
    std::uint32_t state = 0;
    const auto deliver = [&](CWidget& widget) {
        // The result of one widget is the state handed to the next, so a widget that returns
        // dispatch::stop ends the delivery.
        state = widget.HandleEvent(event, state) | dispatch::received;
        if ((state & dispatch::wants_pointer) == 0) {
            return;
        }
        pointer_wanted_ = true;
        const auto chooser = std::dynamic_pointer_cast<CHasChangeMouseCursor>(widget.weak_from_this().lock());
        // The first one found is kept for all events of this update; the shared pointer keeps it
        // alive until then.
        if (!pointer_candidate && chooser && chooser->ChangeMouseCursorFunc) {
            pointer_candidate = chooser;
        }
    };
    for_each(direction_t::front_to_back, [&](CWidget& widget) {
        if ((state & dispatch::stop) == 0 && widget.IsEnabled() && widget.group_ == group && was_on_screen(widget)) {
            widget.while_alive([&] { deliver(widget); });
        }
    });
}

void CWidgets::update_balloon(double seconds) {
    if (balloon_.id() == 0) {
        return;
    }
    // The order must be up to date before its count is compared with the balloon's.
    sort_when_needed();
    if (changes() != balloon_changes_ || !settings::shell().balloon_enable) {
        balloon_.release();
    } else {
        balloon_.advance(seconds);
    }
}

} // namespace menu2
