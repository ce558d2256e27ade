/*
 * Keeps two stacks of weak references, input sources and shape requests, in which the newest
 * living entry wins. update() is called from each core step and turns them into one cursor shape;
 * without a request, the pointer is shown or hidden according to the place where it was put to
 * rest. Entries end when their owners let go of them, so dead ones are cleared out along the way.
 */
#include "core/scene/cursor_service.h"

#include "platform/window/input.h"
#include "process/cursor/cursor.h"
#include "settings/screen.h"

#include <algorithm>
#include <cmath>

namespace velmora::core {
namespace {

/// In pixels. A smaller move may be no more than a knock on the desk.
constexpr float waking_distance = 4;

input_info::input_inf_t::cursor_t window_pointer() {
    const math::point_t at = window::pointer_position();
    // Half a pixel is added to reach the pixel's centre: 10, 20 becomes 10.5, 20.5.
    return {.position = {static_cast<float>(at.x) + 0.5f, static_cast<float>(at.y) + 0.5f},
            .inside = settings::screen().view.contains(at)};
}

} // namespace

void cursor_service_t::bring_to_top(const source_t& source) {
    // An earlier entry of the same source goes too, so bringing it up again moves it and leaves no
    // duplicate.
    std::erase_if(sources_, [&](const auto& entry) { return entry.expired() || entry.lock() == source; });
    sources_.push_back(source);
}

input_info::input_inf_t::cursor_t cursor_service_t::position() {
    // Dead sources are dropped from the top until a living one is found; those further down stay
    // until they surface.
    for (; !sources_.empty(); sources_.pop_back()) {
        if (const source_t source = sources_.back().lock()) {
            return source->cursor();
        }
    }
    return window_pointer();
}

cursor_request_t cursor_service_t::request(CSRTYPE type) {
    std::erase_if(requests_, [](const auto& request) { return request.expired(); });
    auto request = std::make_shared<const CSRTYPE>(type);
    // The list holds only a weak reference, so the request ends when the caller drops the returned
    // pointer.
    requests_.push_back(request);
    shown_ = type != cursor_shape_none;
    return request;
}

bool cursor_service_t::has_request() const {
    return std::ranges::any_of(requests_, [](const auto& request) { return !request.expired(); });
}

void cursor_service_t::refresh() {
    drop_withdrawn_requests();
    if (requests_.empty()) {
        rest_here();
    }
    shown_ = false;
}

void cursor_service_t::update(const inputter::state_t& state) {
    if (!state.top) {
        return;
    }
    if (!state.input) {
        follow_pointer();
        if (shape_ != cursor_shape_pointer) {
            show(cursor_shape_pointer);
        }
        // show() may just have set this, but a scene without input does not count the pointer as
        // shown.
        shown_ = false;
        return;
    }

    const bool had_requests = !requests_.empty();
    drop_withdrawn_requests();
    if (!requests_.empty()) {
        follow_pointer();
        show(*requests_.back().lock());
        return;
    }
    // When the last request ends while the cursor was hidden, the pointer goes to rest instead of
    // popping up. After a request for cursor_shape_none it thus stays away until the mouse moves.
    if (had_requests && !shown_) {
        refresh();
    }
    wake_if_moved();
    show(resting_at_ ? cursor_shape_none : cursor_shape_pointer);
}

void cursor_service_t::drop_withdrawn_requests() {
    while (!requests_.empty() && requests_.back().expired()) {
        requests_.pop_back();
    }
}

void cursor_service_t::rest_here() {
    // A scene that has not had a step yet does not know where the pointer is.
    const math::vec2_t here = position().position;
    resting_at_ = std::isnan(here.x) ? std::nullopt : std::optional(here);
}

// Moves the resting place along with the pointer, so that movement made meanwhile does not wake it
// later.
void cursor_service_t::follow_pointer() {
    if (resting_at_) {
        rest_here();
    }
}

void cursor_service_t::wake_if_moved() {
    if (!resting_at_) {
        return;
    }
    const auto pointer = position();
    const math::vec2_t moved = pointer.position - *resting_at_;
    // Squares are compared to spare the root: a move of 3, 3 gives 18 and wakes the pointer, as 16
    // is enough; 2, 3 gives 13 and does not.
    if (pointer.inside && math::dot(moved, moved) >= waking_distance * waking_distance) {
        resting_at_.reset();
    }
}

void cursor_service_t::show(CSRTYPE shape) {
    if (shape == cursor_shape_none && shape_ != cursor_shape_none) {
        SetCursorShape(cursor_shape_refresh);
    }
    SetCursorShape(shape);
    shape_ = shape;
    shown_ = shape != cursor_shape_none;
}

cursor_service_t& cursor_service() {
    static cursor_service_t service;
    return service;
}

void reset_cursor_service() {
    // Requests that callers still hold no longer count afterwards.
    cursor_service() = {};
}

} // namespace velmora::core
