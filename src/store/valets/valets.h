#pragma once

#include "data/tables/level.h"
#include "store/records/valet_record.h"

#include <cstdint>
#include <limits>
#include <span>

/// The companions, with their levels and experience. Unit id 0 and absent companions give 0 or null and change nothing.
///
/// A companion's level starts afresh with some expeditions. Its best experience is the most that it has ever held or
/// been bought up to.
namespace velmora::data {

[[nodiscard]] const valet_record_t* find_valet(std::int32_t unit_id);
/// For changing it. The functions below that take a record expect it from here.
[[nodiscard]] valet_record_t* edit_valet(std::int32_t unit_id);
[[nodiscard]] bool has_valet(std::int32_t unit_id);

struct added_valet_t {
    valet_record_t* record = nullptr; ///< Null for an id without a unit record.
    bool created = false;
};

inline constexpr std::int32_t any_level = std::numeric_limits<std::int32_t>::max();

/// A new companion starts at its race's initial level. Under a lower limit, that level is kept as its best.
added_valet_t add_valet(std::int32_t unit_id, std::int32_t level_limit = any_level);
/// As the result of a capture: it also forgets the failed attempts, and brings the spoofers level.
added_valet_t recruit_valet(std::int32_t unit_id, std::int32_t level_limit = any_level);
/// Also from the party and the status record. Its best experience and youriki stay, for when it joins again.
void erase_valet(std::int32_t unit_id);

/// Moves the imported build that waits for this race, if there is one, into the companion.
void restore_valet_build(valet_record_t& valet);

void set_valet_active(std::int32_t unit_id, bool active);
void reset_active_valets();

/// The highest level that a companion reaches by experience or by money.
[[nodiscard]] std::int32_t level_cap();

[[nodiscard]] std::int32_t valet_level(std::int32_t unit_id);
/// The level that its experience gives, within the player's level cap, which also bounds its best level, and the
/// companions' own.
[[nodiscard]] std::int32_t valet_level_state(const valet_record_t& valet);
/// 0 at the cap and at the end of the level table.
[[nodiscard]] std::int32_t valet_exp_to_next(std::int32_t unit_id);
/// From the start of its level to the next. An absent companion counts as of level 1.
[[nodiscard]] std::int32_t valet_exp_span(std::int32_t unit_id);

// `reset` takes the experience to the start of the level.
info::level_result_t set_valet_level(valet_record_t& valet, std::int32_t level, bool reset = false);
void reset_valet_exp(valet_record_t& valet, bool reset);

info::level_result_t add_valet_exp(valet_record_t& valet, std::int32_t amount);
/// Takes the whole level record as it is.
info::level_result_t valet_set_exp(valet_record_t& valet, const info::level_record_t& level);

[[nodiscard]] std::int32_t best_exp(std::int32_t unit_id);
/// The level of its best experience, or its current level when that is higher.
[[nodiscard]] std::int32_t valet_best_level(const valet_record_t& valet);
[[nodiscard]] std::int32_t valet_best_level_by_id(std::int32_t unit_id);
/// To the current experience, when that is more.
void raise_best_exp(const valet_record_t& valet);
void raise_best_exp_by_id(std::int32_t unit_id);

/// The experience that a companion had before it was put on its best.
struct exp_snapshot_t {
    std::int32_t unit_id = 0;
    std::int32_t experience = 0;
    bool raise_best = false; ///< What it gains in between is kept as its best.
};

[[nodiscard]] exp_snapshot_t use_best_exp(std::int32_t unit_id, bool raise_best);
void restore_exp(const exp_snapshot_t& snapshot);
void apply_exp_snapshots(std::span<const exp_snapshot_t> snapshots);

} // namespace velmora::data
