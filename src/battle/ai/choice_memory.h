#pragma once

#include "data/random/xorshift.h"

#include <cstdint>
#include <map>
#include <vector>

/// The weighted choice of the npc decisions, with a memory of earlier choices that damps streaks: an unlikely choice
/// made again is often drawn once more among the others, and a likely new one may yield to the one made before.
namespace velmora::battle::ai {

/// One option of a weighted choice.
struct weighted_option_t {
    double weight = 0;
    std::uint8_t choice = 0;
};

/// What one kind of decision of one npc remembers of its earlier choices. `repeats` 0 leaves the damping off; every
/// pick records its answer, so the damping starts with the second pick.
struct choice_memory_t {
    /// The previous answer.
    std::uint8_t last = 0;
    /// How many picks in a row answered `last`.
    std::uint32_t repeats = 0;
    /// The battle's decision generation when `seen` was last emptied.
    std::uint32_t generation = 0;
    /// The number of picks answered so far.
    std::uint32_t now = 0;
    /// Each choice, with the value of `now` at the pick that last answered it.
    std::map<std::uint8_t, std::uint32_t> seen;
};

/// An empty memory, of the battle's current decision generation.
[[nodiscard]] choice_memory_t make_choice_memory(std::uint32_t generation);

/// The share test behind the damping: whether a choice of share s of the total weight, with count n, is redrawn.
[[nodiscard]] bool share_test(double share, std::uint32_t n);

/// Draws one choice by weight on the engine: options of weight 0 or below never win, no option answers `fallback`
/// and one answers itself without a draw. `generation` is the battle's current decision generation.
[[nodiscard]] std::uint8_t pick_with_memory(choice_memory_t& memory, Xorshift::xorshift_t<64>& engine,
                                            std::vector<weighted_option_t> options, std::uint8_t fallback,
                                            std::uint32_t generation);

} // namespace velmora::battle::ai
