/*
 * Turns a script's durations into timed records and tells, frame by frame, how far a record has
 * come. MakeTween stores the length and whether later records wait; TweenProgress adds up the
 * record's own clock and bends the result through ease.
 */
#include "scenario/entries/tween.h"

#include "scenario/state/flags.h"
#include "scenario/state/progress.h"

#include <cmath>

namespace scenario {
namespace {

float ease(float t, std::int32_t curve) {
    if (curve == 0) {
        return t;
    }
    const auto c = static_cast<float>(curve);
    // Curve 0 must return before this, since q would be 1 and the next line would divide by zero.
    // Half-way, curve 1 gives 1/3 and curve -1 gives 2/3.
    const float q = curve < 0 ? 1 - c : 1 / (c + 1);
    return 1 - (q / ((q - 1) * t + 1) - 1) / (q - 1);
}

} // namespace

tween_t MakeTween(tween_type_t type, std::int32_t curve, double duration, math::vec2_t value) {
    // The sign survives only in waits: -2 becomes 2 seconds that hold nothing back. Not-a-number
    // becomes 0 and does not wait.
    const double length = std::isnan(duration) ? 0 : std::abs(duration);
    if (!has_flag(flag_t::cancel_load_skip)) {
        fast_forward().add_elapsed(length);
    }
    return {.type = type, .value = value, .duration = length, .curve = curve, .waits = duration > 0};
}

tween_t MakeTweenInt(tween_type_t type, std::int32_t number, double duration) {
    tween_t tween = MakeTween(type, 0, duration);
    tween.number = number;
    return tween;
}

float TweenProgress(tween_t& tween, double step) {
    if (tween.duration == 0 || skipping()) {
        return 1;
    }
    if (step < 0) {
        tween.started = false;
        tween.elapsed = 0;
        return 0;
    }
    tween.elapsed += step;
    // The step of the first frame is already counted in elapsed, although that frame still shows
    // 0.
    if (!tween.started) {
        tween.started = true;
        return 0;
    }
    const auto t = static_cast<float>(tween.elapsed / tween.duration);
    return t < 1 ? ease(t, tween.curve) : 1;
}

} // namespace scenario
