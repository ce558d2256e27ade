/*
 * Draws a weighted choice and then checks it against the memory, which can replace a streak's next
 * answer or hold back a newly drawn one. Unless the options are empty, the answer passes through
 * `remember`, which keeps the streak, the clock and the last-seen marks in step. The number and
 * order of engine steps are part of the result, so an added or dropped draw shifts the later ones
 * on the same engine.
 */
#include "battle/ai/choice_memory.h"

#include "data/random/draws.h"

#include <algorithm>
#include <limits>

namespace velmora::battle::ai {
namespace {

double total_of(const std::vector<weighted_option_t>& options) {
    double total = 0;
    for (const weighted_option_t& option : options) {
        total += option.weight;
    }
    return total;
}

/// Steps the engine once, draws u in [0, total) and walks the options; a walk past the end takes the last one.
std::size_t draw_index(Xorshift::xorshift_t<64>& engine, const std::vector<weighted_option_t>& options, double total) {
    // With weights 1 and 3 the total is 4: u = 2.5 is not below 1, becomes 1.5, and falls under 3,
    // so index 1 wins.
    double u = uniform_real_53(engine) * total;
    for (std::size_t i = 0; i < options.size(); ++i) {
        if (u < options[i].weight) {
            return i;
        }
        u -= options[i].weight;
    }
    // Rounding in the subtractions can carry u past the last weight. The list must not be empty,
    // or the index would wrap around.
    return options.size() - 1;
}

std::uint8_t remember(choice_memory_t& memory, std::uint8_t answer) {
    if (memory.repeats != 0 && answer == memory.last) {
        ++memory.repeats;
    } else {
        memory.last = answer;
        memory.repeats = 1;
    }
    // The mark is taken before the clock advances, so at the next pick the latest answer is one
    // pick old.
    memory.seen[answer] = memory.now;
    ++memory.now;
    return answer;
}

} // namespace

choice_memory_t make_choice_memory(std::uint32_t generation) {
    return {.generation = generation};
}

// The bands mirror each other around 0.5, but the edges differ: 0.3 still belongs to its lower
// band, while 0.7 already belongs to the upper one. For s = 0.2 a count of 1 fails and 2 passes;
// for s = 0.4 no count passes.
bool share_test(double s, std::uint32_t n) {
    if (s <= 0.15) {
        return n != 0;
    }
    if (s <= 0.3) {
        return n >= 2;
    }
    if (s <= 0.45) {
        return false;
    }
    if (s < 0.55) {
        return n >= 3;
    }
    if (s < 0.7) {
        return false;
    }
    if (s < 0.85) {
        return n >= 2;
    }
    return n != 0;
}

std::uint8_t pick_with_memory(choice_memory_t& memory, Xorshift::xorshift_t<64>& engine,
                              std::vector<weighted_option_t> options, std::uint8_t fallback, std::uint32_t generation) {
    // The negated comparison also drops a NaN weight, which `weight <= 0` would let through.
    std::erase_if(options, [](const weighted_option_t& option) { return !(option.weight > 0); });
    if (options.empty()) {
        return fallback;
    }
    if (options.size() == 1) {
        return remember(memory, options.front().choice);
    }

    (void)engine.next();
    random_shuffle(engine, options);
    const double total = total_of(options);
    const weighted_option_t picked = options[draw_index(engine, options, total)];
    if (memory.repeats == 0) {
        return remember(memory, picked.choice);
    }

    const double share = picked.weight / total;
    if (share >= 0.5) {
        // For a likely new choice the count is the age of the most recent other answer, not the
        // streak. At share 0.9 and a gap of 1 the test passes and the previous answer is given
        // again; at share 0.6 the new choice stands whatever the gap.
        if (share > 0.5 && picked.choice != memory.last) {
            if (memory.generation != generation) {
                memory.generation = generation;
                memory.seen.clear();
            }
            // If no other choice has been seen, for instance just after the clearing, the gap
            // stays at its maximum and meets each count threshold.
            std::uint32_t gap = std::numeric_limits<std::uint32_t>::max();
            for (const auto& [choice, at] : memory.seen) {
                if (choice != picked.choice) {
                    gap = std::min(gap, memory.now - at);
                }
            }
            return remember(memory, share_test(share, gap) ? memory.last : picked.choice);
        }
        return remember(memory, picked.choice);
    }
    // A repeat at share 0.1 is redrawn from a streak of 1, while at share 0.2 the streak must have
    // reached 2.
    if (picked.choice != memory.last || !share_test(share, memory.repeats)) {
        return remember(memory, picked.choice);
    }
    // Options sharing the drawn choice go together, so the redraw cannot return it. The total is
    // then summed afresh from what is left.
    std::erase_if(options, [&](const weighted_option_t& option) { return option.choice == picked.choice; });
    // Every option made the same choice: there is nothing else to draw.
    if (options.empty()) {
        return remember(memory, picked.choice);
    }
    (void)engine.next();
    return remember(memory, options[draw_index(engine, options, total_of(options))].choice);
}

} // namespace velmora::battle::ai
