#pragma once

#include "data/random/xorshift.h"

#include <array>
#include <cstdint>
#include <vector>

namespace velmora::battle {

/// The battle's 128-bit seed state, four words.
using battle_seeds_t = std::array<std::uint32_t, 4>;

/// A 64-bit engine derived from the battle's seeds: a fixed low word, the salted seed word as the high word, then
/// `discard` steps. Only the high word takes the seed, so salts that agree modulo 4 and 32 give the same engine.
[[nodiscard]] Xorshift::xorshift_t<64> seed_engine(const battle_seeds_t& seeds, std::int32_t salt,
                                                   std::int32_t discard);

/// The script values that a new battle takes its seeds from: words 8 to 11, mixed by the floor values 6 and 7.
/// Missing values count as 0, a missing value 7 changes the mix; all-zero words become the standard words with a
/// fourth word of 0.
[[nodiscard]] battle_seeds_t derive_battle_seeds(const std::vector<std::int32_t>& values);

/// A uniform draw from 0 to `top`, both included, on the engine, with the rejection that keeps it even.
[[nodiscard]] std::uint32_t uniform_draw(Xorshift::xorshift_t<64>& engine, std::uint32_t top);

/// A weighted random choice: entries, the engine that draws, and the range of the drawn value.
class distributer_t {
public:
    struct entry_t {
        double weight = 0;
        std::int32_t value = 0;
    };

    explicit distributer_t(Xorshift::xorshift_t<64> engine) : engine(engine) {}
    virtual ~distributer_t() = default;

    /// With a positive total, the drawn values run from 0 to total - 1.
    virtual void set_range(double total);
    /// Shuffles the entries on a copy of the engine, puts the heaviest last and sets the range from the weights.
    void prepare();

    Xorshift::xorshift_t<64> engine;
    double low = 0.0;
    double high = 1.0;
    std::vector<entry_t> entries;
};

/// A distributer with a second engine for a hit check.
class hitcheck_distributer_t : public distributer_t {
public:
    hitcheck_distributer_t(const battle_seeds_t& seeds, std::int32_t salt);

    /// As the base, and the hit chance becomes 0.1; without a positive total it becomes 0.
    void set_range(double total) override;

    Xorshift::xorshift_t<64> check_engine;
    double hit_chance = 0.5;
};

/// The scene's own engines, seeded from its seeds.
struct scene_engines_t {
    Xorshift::xorshift_t<64> locate{0};
    Xorshift::xorshift_t<64> trap{0};
    Xorshift::xorshift_t<64> reloc{0};
    Xorshift::xorshift_t<64> item{0};
    std::array<Xorshift::xorshift_t<64>, 4> acquire{Xorshift::xorshift_t<64>{0}, Xorshift::xorshift_t<64>{0},
                                                    Xorshift::xorshift_t<64>{0}, Xorshift::xorshift_t<64>{0}};
    Xorshift::xorshift_t<64> bomb{0};
};
[[nodiscard]] scene_engines_t seed_scene_engines(const battle_seeds_t& seeds);

} // namespace velmora::battle
