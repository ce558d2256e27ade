/*
 * Decides when a menu button fires and where it sits. For repeating buttons press() sets a
 * deadline in the storage, hold() fires when the mouse is inside past that deadline, and release()
 * is a click only up to it. Anchors follow the layout.
 */
#include "ui/widget/menu/button_traits.h"

#include "device/input/di_application.h"
#include "foundation/system/elapsed.h"
#include "foundation/util/numeric.h"
#include "ui/menu2/grid/layout.h"

#include <utility>

namespace velmora::widget::menu {
namespace {

key_repeat_t key_repeat() {
    const DIApplication* devices = DIApplication::get();
    return devices ? devices->repeat() : key_repeat_t{};
}

float middle_of_body(const menu2::grid_layout_t& layout) {
    return round_half_even(layout.body().center().y);
}

} // namespace

repeatable_traits_t::repeatable_traits_t(repeat_storage_ptr storage)
    : storage_(storage ? std::move(storage) : std::make_shared<repeat_storage_t>()) {}

void repeatable_traits_t::press() {
    storage_->repeating = false;
    storage_->next_time = ElapsedSeconds() + key_repeat().delay;
}

// With a delay of 0.5 and an interval of 0.1, a press at 10.0 first fires after 10.5 with repeated
// false, then about every 0.1 with it true. Outside, each call moves the deadline on, so coming
// back waits the full delay.
std::optional<button_traits_t::fire_t> repeatable_traits_t::hold(bool inside) {
    const double now = ElapsedSeconds();
    if (inside && now <= storage_->next_time) {
        return std::nullopt;
    }
    const bool repeated = std::exchange(storage_->repeating, true);
    storage_->next_time = now + (inside ? key_repeat().interval : key_repeat().delay);
    return inside ? std::optional{fire_t{repeated}} : std::nullopt;
}

bool repeatable_traits_t::release(bool inside) {
    // hold() outside also sets repeating, so a press that left the button is no click even if it
    // comes back.
    const bool click = inside && !storage_->repeating && ElapsedSeconds() <= storage_->next_time;
    *storage_ = {.state = storage_->state};
    return click;
}

math::vec2_t close_traits_t::anchor(const menu2::grid_layout_t& layout) const {
    return {layout.body().right, layout.position().y};
}

math::vec2_t left_traits_t::anchor(const menu2::grid_layout_t& layout) const {
    return {layout.body().left, middle_of_body(layout)};
}

math::vec2_t right_traits_t::anchor(const menu2::grid_layout_t& layout) const {
    return {layout.body().right, middle_of_body(layout)};
}

} // namespace velmora::widget::menu
