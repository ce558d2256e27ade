#pragma once

#include "data/game_id.h"
#include "data/random/xorshift.h"
#include "platform/math/geometry.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <span>
#include <vector>

namespace velmora::info {
struct passiveinf_t;
}
namespace velmora::battle::unit {
class unit_t;
}

/// What skill resolution asks while it settles one target of a use: how a defeat is settled, where a struck unit
/// turns, which cell of a large unit is aimed at, and how many things a multi-roll takes.
namespace velmora::battle::ai {

/// The defeat value that means "defeated outright".
inline constexpr std::int32_t defeated_outright = std::numeric_limits<std::int32_t>::min();

/// The kind of a defeat for the defeat rules: 6 outright, 5 forced (by the flag, the unit's record or skill
/// 0x1000002b), 2 a special fall, else 0.
[[nodiscard]] std::int32_t defeat_kind(std::int32_t removal_marker, bool forced, bool record_forces,
                                       gameid::SKILL_ID skill, bool special_fall);

/// The defeats of one use. Each unit is settled once, however many effects defeat it.
struct defeat_registry_t {
    std::vector<std::shared_ptr<unit::unit_t>> defeated;
    std::set<gameid::UNIT_ID> defeated_enemies;
    bool companion_fell = false;
    std::set<gameid::UNIT_ID> settled;
};
/// The handlers of a settled defeat, by the unit's kind; the defeat rules give them.
struct defeat_handlers_t {
    std::function<void(unit::unit_t& unit)> hide;
    std::function<void(unit::unit_t& unit)> player;
    std::function<void(unit::unit_t& unit)> companion;
    std::function<void(unit::unit_t& unit, std::int32_t kind)> other;
};
/// Records the defeat, hides the unit and runs its kind's handler once per use.
void register_defeat(defeat_registry_t& registry, const std::shared_ptr<unit::unit_t>& unit, std::int32_t kind,
                     const defeat_handlers_t& handlers);

/// Where a struck target turns to face its user: towards the user's centre, or against the user's facing when both
/// stand on the same area; -1 for the user itself or a facing out of range.
[[nodiscard]] std::int32_t turn_toward_user(bool is_user, const math::rect_t& target, const math::rect_t& user,
                                            std::int32_t user_facing);

/// Manhattan distance to the reference cell, then Euclidean distance to the reference point; unset coordinates
/// compare as NaN.
[[nodiscard]] bool aim_order(math::point_t reference_cell, std::array<float, 2> reference_point, math::point_t a,
                             math::point_t b);
/// The cell of the target to aim at: a diagonal one when `diagonal`, else one in the reference's row or column, the
/// nearest by aim_order, the first in row order among equals.
[[nodiscard]] std::array<float, 2> aim_point(const math::rect_t& target, math::point_t reference_cell,
                                             std::array<float, 2> reference_point, bool diagonal,
                                             std::array<float, 2> area_centre);

/// Which of a unit's entries of a passive a use looks at: mode 0 only while the unit holds the passive, 1 whatever
/// it holds, any other mode none.
[[nodiscard]] std::vector<const info::passiveinf_t*> passive_entries_of(std::int32_t mode, std::int32_t passive,
                                                                        const unit::unit_t& unit);

[[nodiscard]] bool any_condition_missing(std::span<const gameid::CONDITION_ID> wanted,
                                         std::span<const gameid::CONDITION_ID> held);
[[nodiscard]] bool no_condition_present(std::span<const gameid::CONDITION_ID> wanted,
                                        std::span<const gameid::CONDITION_ID> held);

/// How many of n things a multi-roll takes: 0, or 1 to n. The stored word advances once per call with n above 0;
/// the draws are made on a copy. btConfig 228 is the chance, 229 to 231 the weights of one, two and three.
struct multi_roll_t {
    double chance = 0;
    std::array<double, 3> weights{};
};
[[nodiscard]] std::int32_t multi_roll(std::int32_t n, Xorshift::xorshift_t<32>& stored, const multi_roll_t& tuning);
/// The same with the dungeon's roll word and btConfig.
[[nodiscard]] std::int32_t chance_roll_228(std::int32_t n);

} // namespace velmora::battle::ai
