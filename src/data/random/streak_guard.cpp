/*
 * Decides whether a roll is drawn or forced, from its chance and the current run of equal
 * outcomes. band_of gives the adjusted chance and the run limit, decide applies them, and record
 * must follow each outcome to keep the run up to date.
 */
#include "data/random/streak_guard.h"

#include "platform/math/convert.h"

#include <optional>

namespace velmora {
namespace {

constexpr double band_width = 0.15;
constexpr double even_from = 0.45;
constexpr double even_to = 0.55;

struct band_t {
    double probability;
    std::optional<std::int32_t> longest_run;
};

band_t band_of(double p) {
    // Maps a band linearly onto a slightly wider one: 0.1 becomes 0.1 / 0.15 * 0.175, about 0.117.
    const auto stretched = [p](double from, double onto, double width = 0.176) {
        return onto + (p - from) / band_width * width;
    };
    if (p <= 0.15) {
        return {stretched(0, 0, 0.175), 1};
    }
    if (p <= 0.3) {
        return {stretched(0.15, 0.149), 2};
    }
    if (p <= even_from) {
        return {stretched(0.3, 0.299), std::nullopt};
    }
    if (p < even_to) {
        return {p, 3};
    }
    if (p < 0.7) {
        return {stretched(even_to, 0.525), std::nullopt};
    }
    if (p < 0.85) {
        return {stretched(0.7, 0.675), 2};
    }
    return {stretched(0.85, 0.825), 1};
}

} // namespace

streak_guard_t::verdict_t streak_guard_t::decide(double& chance) const {
    // Written as a negation so that NaN fails too.
    if (!(chance > 0)) {
        return verdict_t::fail;
    }
    if (chance >= 1) {
        return verdict_t::succeed;
    }
    const band_t band = band_of(chance);
    chance = band.probability;
    // Only the unlikely side is cut short: at 0.1 a second success in a row is forced to fail,
    // while failures may go on. At 0.5 both sides stop after 3.
    const bool run_was_likely = last ? chance >= even_to : chance <= even_from;
    if (!band.longest_run || length < *band.longest_run || run_was_likely) {
        return verdict_t::draw;
    }
    return last ? verdict_t::fail : verdict_t::succeed;
}

void streak_guard_t::record(bool outcome) {
    length = outcome == last ? math::wrapping_add(length, 1) : 1;
    last = outcome;
}

} // namespace velmora
