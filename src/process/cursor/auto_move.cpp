/*
 * Glides the mouse pointer to a target at 60 steps a second, whatever the frame rate.
 * set_cursor_target() stores a glide without a position; AutoMoveCursor() gathers the frames' time
 * and spends it in steps, the first of which starts from where the pointer is. The glide ends on
 * arrival, or when the pointer has twice turned up elsewhere.
 */
#include "process/cursor/auto_move.h"

#include "platform/math/convert.h"
#include "platform/window/input.h"
#include "settings/settings.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double step_seconds = 1.0 / 60;
/// One miss may be the desktop lagging behind; so many are the player's hand.
constexpr int misses_that_cancel = 2;

struct position_t {
    double x;
    double y;

    [[nodiscard]] math::point_t pixel() const { return {math::to_int(x + 0.5), math::to_int(y + 0.5)}; }
};

struct glide_t {
    math::point_t target;
    std::optional<position_t> position;
    int misses = 0;
};

std::optional<glide_t> glide;
double unspent_seconds = 0;

double approach(double position, double target) {
    // At speed 10, the way from 0 to 100 goes 10, 19, 27.1 and so on; once less than 10 pixels
    // remain it jumps, so it does arrive. A higher number is slower.
    const double step = (target - position) / std::max(1, settings::input().cursor_speed);
    return std::abs(step) < 1 ? target : position + step;
}

/// False when the glide is over.
bool take_step(glide_t& going) {
    const math::point_t pointer = window::pointer_position();
    if (pointer == going.target) {
        return false;
    }
    // Misses add up over the whole glide and need not follow each other.
    if (going.position && going.position->pixel() != pointer && ++going.misses >= misses_that_cancel) {
        return false;
    }
    const position_t from = going.position.value_or(position_t{double(pointer.x), double(pointer.y)});
    going.position = {approach(from.x, going.target.x), approach(from.y, going.target.y)};
    window::move_pointer(going.position->pixel());
    return true;
}

} // namespace

void set_cursor_target(math::point_t target) {
    glide = target.x < 0 ? std::nullopt : std::optional(glide_t{.target = target});
}

void cancel_cursor_auto_move() {
    glide.reset();
}

void jump_cursor_to(math::point_t position) {
    cancel_cursor_auto_move();
    window::move_pointer(position);
}

std::optional<math::point_t> cursor_target() {
    return glide ? std::optional(glide->target) : std::nullopt;
}

bool cursor_auto_moving() {
    return glide && settings::input().cursor_auto_move;
}

void AutoMoveCursor(double seconds) {
    if (!cursor_auto_moving()) {
        cancel_cursor_auto_move();
        return;
    }
    unspent_seconds += seconds;
    while (unspent_seconds >= step_seconds) {
        unspent_seconds -= step_seconds;
        if (!take_step(*glide)) {
            // Setting the time to 0 also ends this loop, which must not go on to read the empty
            // glide.
            reset_cursor_auto_move();
        }
    }
}

void reset_cursor_auto_move() {
    cancel_cursor_auto_move();
    unspent_seconds = 0;
}
