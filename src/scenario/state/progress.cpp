/*
 * Keeps two shared records for a story: the pages and choices since the last save point, and the
 * state of a silent run. Rewinding installs a list of choices, which a replay then takes one by
 * one through an index. Each start clears its whole object first, so nothing is left of the run
 * before.
 */
#include "scenario/state/progress.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace scenario {

void progress_t::restart(bool counts_from_label) {
    *this = {};
    counts_from_label_ = counts_from_label;
}

void progress_t::count_page() {
    if (point_.page < std::numeric_limits<std::int32_t>::max()) {
        ++point_.page;
    }
}

void progress_t::rewind(std::vector<choice_t> choices) {
    *this = {};
    point_.choices = std::move(choices);
}

std::optional<choice_t> progress_t::replay_choice() {
    const std::size_t index = replay_index_++;
    return index < point_.choices.size() ? std::optional(point_.choices[index]) : std::nullopt;
}

// The index can stand past the end, as replay_choice advances it regardless. With 3 choices and an
// index of 5, min keeps 3; resizing to 5 would add two blank ones.
void progress_t::drop_unreplayed_choices() {
    point_.choices.resize(std::min(point_.choices.size(), replay_index_));
}

void fast_forward_t::begin_replay(std::int32_t target_page) {
    *this = {};
    mode_ = mode_t::to_page;
    target_page_ = target_page;
}

void fast_forward_t::begin_skip() {
    *this = {};
    mode_ = mode_t::to_choice;
}

void fast_forward_t::add_elapsed(double seconds) {
    if (on() && seconds > 0) {
        elapsed_ += seconds;
    }
}

double fast_forward_t::take_elapsed() {
    return std::exchange(elapsed_, 0);
}

progress_t& progress() {
    static progress_t state;
    return state;
}

fast_forward_t& fast_forward() {
    static fast_forward_t state;
    return state;
}

} // namespace scenario
