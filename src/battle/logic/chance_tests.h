#pragma once

#include "battle/logic/use_request.h"
#include "data/game_id.h"

#include <cstdint>
#include <functional>
#include <map>

namespace velmora::info {
struct captureinf_t;
struct skillinf_t;
} // namespace velmora::info

/// The hit tests that curse, appraise and capture share: one chance roll per target and effect object, remembered in
/// the object's memo, so that asking again draws nothing.
namespace velmora::battle::logic {

using chance_memo_t = std::map<gameid::UNIT_ID, std::int32_t>;

/// The definition's chance (its scale): NaN always succeeds, 1 or more succeeds and 0 or less fails without a draw;
/// anything between draws from the chance word of the target's side.
[[nodiscard]] bool remembered_chance(chance_memo_t& memo, const unit_snapshot_t& target, double chance);

/// The curse's test: true when the target resists. A curse (a nonzero mode word) needs a worn item that is not
/// cursed, a lifted curse a worn cursed one; passive 107 wards off a curse.
[[nodiscard]] bool curse_resists(chance_memo_t& memo, const info::skillinf_t& definition,
                                 const unit_snapshot_t& target);
/// The appraisal's test: true when the target resists, as when the party has nothing left to appraise.
[[nodiscard]] bool appraise_resists(chance_memo_t& memo, const info::skillinf_t& definition,
                                    const unit_snapshot_t& target);

/// What a capture asks of its battle.
struct capture_context_t {
    /// The battle lets units be captured now.
    bool allowed = false;
    const info::captureinf_t* record = nullptr;
    /// Attempts by capture record id, kept by the battle.
    std::map<std::int32_t, std::int32_t>* attempts = nullptr;
    /// Whether a failed capture still keeps the unit.
    std::function<bool(const unit::unit_t& unit)> may_keep;
};

/// 0 captured; 1 or -2 the roll failed; -1 not capturable; -4 not allowed now. Remembered per target.
[[nodiscard]] std::int32_t capture_outcome(chance_memo_t& memo, const unit_snapshot_t& user,
                                           const unit_snapshot_t& target, const capture_context_t& capture);

} // namespace velmora::battle::logic
