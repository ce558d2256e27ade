/*
 * Turns the script values of a new battle into four seed words, and those words into the xorshift
 * engines that random choices draw from. derive_battle_seeds comes first; its words go to
 * seed_engine, which picks and rotates one of them by a salt. seed_scene_engines does that for the
 * scene's fixed salts. The distributers own such an engine and use uniform_draw to shuffle their
 * entries before a weighted choice.
 */
#include "battle/system/seeded_engines.h"

#include <algorithm>
#include <bit>
#include <numeric>
#include <utility>

namespace velmora::battle {

namespace {

constexpr std::uint32_t engine_low_word = 0xCBBF7A44u;
constexpr std::uint32_t engine_high_word = 0x0139408Du;
constexpr std::uint32_t seed_floor_state = 6;
constexpr std::uint32_t seed_floor_id = 7;
constexpr std::uint32_t first_seed_value = 8;

struct salt_t {
    std::int32_t salt;
    std::int32_t discard;
};
constexpr salt_t locate_salt{0, 3};
constexpr salt_t trap_salt{30, 13};
constexpr salt_t reloc_salt{16, 11};
constexpr salt_t item_salt{2, 5};
// One salt with four discards: these engines run along the same sequence and differ in how far in
// they start.
constexpr std::array<salt_t, 4> acquire_salts{{{16, 7}, {16, 11}, {16, 13}, {16, 17}}};
constexpr salt_t bomb_salt{22, 17};

/// The pairs of words that value 7 mod 7 swaps; 0 swaps none.
constexpr std::array<std::pair<int, int>, 7> seed_swaps{{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}}};

Xorshift::xorshift_t<64> seeded(const battle_seeds_t& seeds, salt_t salt) {
    return seed_engine(seeds, salt.salt, salt.discard);
}

} // namespace

Xorshift::xorshift_t<64> seed_engine(const battle_seeds_t& seeds, std::int32_t salt, std::int32_t discard) {
    // The unsigned cast keeps both remainders in range for a negative salt. Salt 30 takes word 30
    // % 4 = 2, rotated left by 30; salt 16 takes word 0, rotated by 16.
    const auto k = static_cast<std::uint32_t>(salt);
    const std::uint32_t high = std::rotl(seeds[k % 4], static_cast<int>(k % 32));
    // The fixed low word is not zero, so a zero seed word cannot produce the all-zero state that a
    // xorshift never leaves.
    auto engine = Xorshift::xorshift_t<64>::from_words(engine_low_word, high);
    if (discard != 0) {
        engine.discard(static_cast<std::uint32_t>(discard));
    }
    return engine;
}

battle_seeds_t derive_battle_seeds(const std::vector<std::int32_t>& values) {
    const auto value = [&values](std::uint32_t index) {
        return index < values.size() ? static_cast<std::uint32_t>(values[index]) : 0u;
    };
    Xorshift::seed_words_t words{value(first_seed_value), value(first_seed_value + 1), value(first_seed_value + 2),
                                 value(first_seed_value + 3)};
    const bool has_floor_id = values.size() > seed_floor_id;
    const std::uint32_t state_bits = value(seed_floor_state) >> 16;
    // The step count lies between 3 and 34. With value 6 = 0x00050000 and value 7 = 9 it is (5 ^
    // 9) + 3 = 15; without value 7 it is 5 + 3 = 8, the same as for a 0 there.
    const std::uint32_t k = ((has_floor_id ? state_bits ^ value(seed_floor_id) : state_bits) & 31u) + 3u;
    Xorshift::xorshift_t<128> engine(words);
    engine.discard(k);
    words = engine.state();
    if (has_floor_id) {
        // The signed remainder is negative for a negative value, which then swaps nothing. Value 9
        // leaves 2 and swaps words 0 and 2.
        const std::int32_t remainder = values[seed_floor_id] % 7;
        if (remainder > 0) {
            const auto [a, b] = seed_swaps[static_cast<std::size_t>(remainder)];
            std::swap(words[a], words[b]);
        }
    }
    // The engine restarts from the swapped words; otherwise the swap would not reach the second
    // mix.
    engine = Xorshift::xorshift_t<128>(words);
    engine.discard(k);
    words = engine.state();
    if (words == Xorshift::seed_words_t{}) {
        words = {Xorshift::standard_seed_words[0], Xorshift::standard_seed_words[1], Xorshift::standard_seed_words[2],
                 0};
    }
    return words;
}

std::uint32_t uniform_draw(Xorshift::xorshift_t<64>& engine, std::uint32_t top) {
    // Widened before the addition, so the highest possible top does not wrap m to 0.
    const std::uint64_t m = std::uint64_t{top} + 1;
    constexpr std::uint64_t most = 0xFFFFFFFFu;
    for (;;) {
        const std::uint64_t x = engine.next();
        // Accepts draws from complete groups of m and repeats for the incomplete last one. For top
        // = 2, m is 3 and only 0xFFFFFFFF is rejected; for top = 3 the groups fit exactly and the
        // second test accepts every draw.
        if (x / m < most / m || most % m == top) {
            return static_cast<std::uint32_t>(x % m);
        }
    }
}

void distributer_t::set_range(double total) {
    if (total > 0) {
        low = 0.0;
        high = total - 1.0;
    }
}

void distributer_t::prepare() {
    const std::size_t n = entries.size();
    if (n >= 3) {
        // Shuffling on a copy leaves the engine where it was for the draws that follow.
        auto copy = engine;
        for (std::size_t i = 1; i < n; ++i) {
            const std::size_t r = uniform_draw(copy, static_cast<std::uint32_t>(i));
            if (r != i) {
                std::swap(entries[i], entries[r]);
            }
        }
    }
    if (n >= 2) {
        std::size_t heaviest = n - 1;
        for (std::size_t i = n - 1; i-- > 0;) {
            // The strict comparison from the back keeps the later of two equal weights. Weights 5,
            // 9, 9, 1 choose index 2, and the rotation gives 1, 5, 9, 9.
            if (entries[i].weight > entries[heaviest].weight) {
                heaviest = i;
            }
        }
        std::rotate(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(heaviest) + 1, entries.end());
    }
    double total = 0;
    for (const entry_t& entry : entries) {
        total += entry.weight;
    }
    // A virtual call: a hit check distributer sets its hit chance here too. A total of 0 leaves
    // the bounds as they were.
    set_range(total);
}

// Both engines start in the same state and then advance separately.
hitcheck_distributer_t::hitcheck_distributer_t(const battle_seeds_t& seeds, std::int32_t salt)
    : distributer_t(seed_engine(seeds, salt, 0)), check_engine(seed_engine(seeds, salt, 0)) {}

void hitcheck_distributer_t::set_range(double total) {
    if (total > 0) {
        low = 0.0;
        high = total - 1.0;
        hit_chance = 0.1;
    } else {
        hit_chance = 0.0;
    }
}

scene_engines_t seed_scene_engines(const battle_seeds_t& seeds) {
    scene_engines_t engines;
    engines.locate = seeded(seeds, locate_salt);
    engines.trap = seeded(seeds, trap_salt);
    engines.reloc = seeded(seeds, reloc_salt);
    engines.item = seeded(seeds, item_salt);
    for (std::size_t i = 0; i < acquire_salts.size(); ++i) {
        engines.acquire[i] = seeded(seeds, acquire_salts[i]);
    }
    engines.bomb = seeded(seeds, bomb_salt);
    return engines;
}

} // namespace velmora::battle
