#pragma once

#include "data/random/xorshift.h"
#include "data/tables/level.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace velmora::info {
struct difficultyinf_t;
struct unitinf_t;
} // namespace velmora::info
namespace velmora::battle::unit {
class unit_t;
class player_unit_t;
} // namespace velmora::battle::unit

/// What a defeat is worth to the winners, and how they grow by it. Levels, experience and gold live in the store; the
/// units only cache them.
namespace velmora::battle::ai {

/// Sums and conversions of experience and gold never wrap: they stop at the ends of the int range, and NaN gives 0.
[[nodiscard]] std::int32_t saturating_add(std::int32_t a, std::int64_t b);
[[nodiscard]] std::int32_t saturating_trunc(double value);

/// What the worth of a defeated unit is made from.
struct defeat_worth_t {
    /// The difficulty gives no experience at all.
    bool no_experience = false;
    /// The level of the unit's data record, less the difficulty's level offset for the floor.
    std::int32_t level = 0;
    /// The base record's experience and its halvings.
    float base = 0;
    std::int32_t halvings = 0;
    /// The level table, record k for level k.
    std::span<const info::levelinf_t> levels;
    /// The floor's own factor (1 on ordinary floors).
    double floor_factor = 1.0;
};

/// The experience that a defeated unit is worth; 0 when none.
[[nodiscard]] double defeat_experience(const defeat_worth_t& worth);

/// The level offset of a floor from the difficulty's step table: the key units' table for a key unit.
[[nodiscard]] std::int32_t level_offset(const info::difficultyinf_t& difficulty, std::int32_t floor_number,
                                        bool key_unit);

/// The shares of one defeat: btConfig 21 (the killer's own kind), 22 (player), 23 (companions on the field) and
/// 24 (companions in reserve), each 0.5 by default.
struct share_rates_t {
    double own_kind = 0.5;
    double player = 0.5;
    double field = 0.5;
    double reserve = 0.5;
};
struct shares_t {
    std::int32_t player = 0;
    std::int32_t field = 0;
    std::int32_t reserve = 0;

    friend bool operator==(const shares_t&, const shares_t&) = default;
};
/// `killer_type` is the killer's side word, or none without a killer. A defeated key or special unit gives everyone
/// the whole total; otherwise each positive share is at least 1.
[[nodiscard]] shares_t experience_shares(double total, const std::uint32_t* killer_type, bool defeated_key_or_special,
                                         const share_rates_t& rates);

/// A reserve companion's gain: up to its best experience plus its share, and always at least 1.
[[nodiscard]] std::int32_t reserve_gain(std::int32_t experience, std::int32_t best, std::int32_t field_share,
                                        std::int32_t reserve_share);

/// Adds experience to a level record under a cap. A record that reaches the cap from below keeps no surplus: its
/// experience goes to the start of its level.
info::level_result_t grow(info::level_record_t& record, std::int32_t amount, std::int32_t cap);

/// What gold a defeat adds to the purse under the limit; 0 when none. A negative purse counts as empty.
[[nodiscard]] std::int32_t gold_gain(std::int32_t purse, std::int32_t carried, std::int32_t limit);

/// One candidate of the special drop of a fixed object unit.
struct drop_candidate_t {
    double weight = 0;
    std::int32_t item_id = 0;
    /// Kind 6 items weigh `kind_factor` times their weight in the total only.
    bool weighted_kind = false;
};
/// Shuffles the candidates with the dungeon's engine: for each place i from the second on, a place j of 0 to i drawn
/// evenly from 31-bit draws, swapped with i.
void shuffle_drops(std::vector<drop_candidate_t>& candidates, Xorshift::xorshift_t<32>& engine);
/// The candidate that a draw `unit` in [0, 1) falls on: the draw is scaled by the total, with btConfig 163 for the
/// weighted kind, and the plain weights are walked until the draw lies within one; the last candidate when the walk
/// runs out. Null for no candidates.
[[nodiscard]] const drop_candidate_t* pick_drop(const std::vector<drop_candidate_t>& candidates,
                                                std::int32_t kind_factor, double unit);

// The awards themselves.

using exp_callback_t =
    std::function<void(const unit::unit_t& receiver, const unit::unit_t& defeated, const int& amount)>;
using level_callback_t =
    std::function<void(const unit::unit_t& receiver, const unit::unit_t& defeated, const info::level_result_t& change,
                       const int& old_level, const bool& first)>;
using gold_callback_t = std::function<void(const unit::unit_t& defeated, const int& amount)>;

/// One award shared by its receivers: only its first level change is reported as the first.
struct award_context_t {
    const unit::unit_t* defeated = nullptr;
    bool first = true;
};

/// The receivers of one award on the field: the player (null when absent) and the companion of a race when it is on
/// the field.
struct award_field_t {
    unit::unit_t* player = nullptr;
    std::function<unit::unit_t*(std::int32_t race)> valet_on_field;
};

void award_player_experience(award_context_t& context, unit::unit_t& player, std::int32_t amount,
                             const exp_callback_t& on_exp, const level_callback_t& on_level);
void award_valet_experience(award_context_t& context, unit::unit_t& valet, std::int32_t amount,
                            const exp_callback_t& on_exp, const level_callback_t& on_level);
/// Shares `value` times the difficulty's experience factor out between the player, the companions on the field and
/// those in reserve.
void award_experience(const award_field_t& field, const info::difficultyinf_t* difficulty, const unit::unit_t* killer,
                      const unit::unit_t& defeated, const exp_callback_t& on_exp, const level_callback_t& on_level,
                      double value);
/// Puts the gold that a defeated unit carried (taken from it by the caller) into the purse, script value 3, under
/// btConfig 9.
void award_gold(const unit::unit_t& defeated, std::int32_t carried, const gold_callback_t& on_gold);

/// The worth of a defeated unit on the current floor, by its records and the difficulty.
[[nodiscard]] double exp_of_defeated(const unit::unit_t& unit, const info::difficultyinf_t* difficulty,
                                     std::int32_t floor_number, std::int32_t floor_id);

} // namespace velmora::battle::ai
