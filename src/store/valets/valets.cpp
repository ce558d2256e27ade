/*
 * Keeps the companion records and moves their levels and experience. Lookups read dvalet_table(),
 * and changes go through edit_valet(), which asks for the editable table only when the record
 * exists. The best experience lies outside the record in a table by unit id, so it outlasts both a
 * lowered level and the record itself. A build-up runs between use_best_exp() and restore_exp():
 * the first puts a companion on its best, the second keeps the gain and returns the old
 * experience.
 */
#include "store/valets/valets.h"

#include "data/config.h"
#include "data/tables/companion.h"
#include "data/tables/unit.h"
#include "foundation/util/numeric.h"
#include "platform/math/convert.h"
#include "store/state/tables.h"
#include "store/valets/id_maps.h"
#include "store/valets/spoofers.h"
#include "store/valets/youkon.h"

#include <algorithm>
#include <utility>

namespace velmora::data {
namespace {

using info::level_cap_kind_t;
using info::level_result_t;
using level_mode_t = info::level_record_t::mode_t;

constexpr std::int32_t level_cap_cell = 7;
constexpr std::int32_t second_level_cap_cell = 8;
constexpr std::int32_t default_level_cap = 99;

/// What exp_for_level() gives beyond the table.
constexpr std::int32_t unreachable_exp = std::numeric_limits<std::int32_t>::max();

level_mode_t mode_for(bool reset) {
    return reset ? level_mode_t::reset : level_mode_t::on_change;
}

// For experience that was already held: the companions' own cap would cut off what lies above it.
void set_exp_beyond_cap(valet_record_t& valet, std::int32_t experience) {
    valet.level.set_experience(experience, info::level_cap_for_kind(level_cap_kind_t::unlimited));
}

/// From an amount of experience to the start of the level after this one, or 0 when the table has none.
std::int32_t exp_until_next(std::int32_t level, std::int32_t from) {
    const std::int32_t next = info::exp_for_level(saturating_add(level, 1));
    // With the next level at 500, 420 gives 80. Experience of 500 or more gives 0, not a negative
    // rest, as can happen when the level was set apart from the experience.
    return next == unreachable_exp || next <= from ? 0 : math::wrapping_sub(next, from);
}

} // namespace

const valet_record_t* find_valet(std::int32_t unit_id) {
    const valet_map_t& valets = dvalet_table();
    const auto found = valets.find(unit_id);
    return unit_id == 0 || found == valets.end() ? nullptr : &found->second;
}

valet_record_t* edit_valet(std::int32_t unit_id) {
    // The check comes before the edit call, so that a failed lookup does not mark the table
    // changed, and at() finds its key.
    return has_valet(unit_id) ? &edit_dvalet_table().at(unit_id) : nullptr;
}

bool has_valet(std::int32_t unit_id) {
    return find_valet(unit_id) != nullptr;
}

added_valet_t add_valet(std::int32_t unit_id, std::int32_t level_limit) {
    // A known companion is returned as it stands; the level limit is not applied to it.
    if (valet_record_t* const known = edit_valet(unit_id)) {
        return {known, false};
    }
    const info::unitinf_t* const unit = unit_id == 0 ? nullptr : info::find_unitinf(unit_id);
    if (!unit) {
        return {};
    }
    valet_record_t& valet = edit_dvalet_table()[unit_id];
    valet.unit_id = unit_id;
    valet.temporary = unit->has(info::unit_flag_t::temporary);
    // Needs the unit id set above. It also has to precede raise_best_exp() below, which only lifts
    // the imported best experience, whereas a later restore would overwrite it.
    restore_valet_build(valet);

    set_valet_level(valet, unit->unit.initial_level);
    // With an initial level of 30 and a limit of 5, the experience of level 30 is stored as the
    // best, then the companion drops to the start of level 5. A limit of 0 or less counts as 1.
    if (const std::int32_t level = std::max(level_limit, 1); level < unit->unit.initial_level) {
        raise_best_exp(valet);
        set_valet_level(valet, level, true);
    }
    return {&valet, true};
}

added_valet_t recruit_valet(std::int32_t unit_id, std::int32_t level_limit) {
    const added_valet_t added = add_valet(unit_id, level_limit);
    if (added.record) {
        edit_cvalet_table().erase(unit_id);
        // Runs after the record exists, so that a newly caught spoofer takes part in the merge.
        normalize_spoofers();
    }
    return added;
}

void erase_valet(std::int32_t unit_id) {
    if (unit_id != 0) {
        edit_avalet_table().erase(unit_id);
        edit_status_data().entries.erase(unit_id);
        // The youkon points are part of the record and go with it.
        edit_dvalet_table().erase(unit_id);
    }
}

void restore_valet_build(valet_record_t& valet) {
    const std::int32_t race = info::find_raceno(info::companion_race_category, valet.unit_id);
    // extract() on a missing key gives an empty node, whose mapped() must not be called. Checking
    // the read-only table first also avoids an edit without a change.
    if (race == 0 || !build_table().contains(race)) {
        return;
    }
    // Taken out of the table, so a build is used only once.
    const valet_build_t build = edit_build_table().extract(race).mapped();
    set_youkon(valet, build.youkon);
    // A 0 in the build removes what the companion still had from an earlier stay.
    store_nonzero(edit_vyriki_table(), valet.unit_id, build.youriki);
    store_nonzero(edit_ryriki_table(), valet.unit_id, build.youriki_rank);
    store_nonzero(edit_bexp_table(), valet.unit_id, build.best_exp);
}

void set_valet_active(std::int32_t unit_id, bool active) {
    if (unit_id == 0) {
        return;
    }
    if (active) {
        edit_avalet_table().insert(unit_id);
    } else {
        edit_avalet_table().erase(unit_id);
    }
}

void reset_active_valets() {
    edit_avalet_table().clear();
}

std::int32_t level_cap() {
    // The second cell is asked only when config_cell() gives nothing for the first.
    return config_int_or(config_cell(level_cap_cell) ? level_cap_cell : second_level_cap_cell, default_level_cap);
}

std::int32_t valet_level(std::int32_t unit_id) {
    const valet_record_t* const valet = find_valet(unit_id);
    return valet ? valet->level.level : 0;
}

std::int32_t valet_level_state(const valet_record_t& valet) {
    // The stored level is not read. Experience worth level 60 under a player cap of 50 and a
    // companion cap of 99 gives 50.
    return std::min(
        {info::level_for_exp(valet.level.experience), info::level_cap_for_kind(level_cap_kind_t::player), level_cap()});
}

std::int32_t valet_exp_to_next(std::int32_t unit_id) {
    const valet_record_t* const valet = find_valet(unit_id);
    return valet && valet->level.level < level_cap() ? exp_until_next(valet->level.level, valet->level.experience) : 0;
}

std::int32_t valet_exp_span(std::int32_t unit_id) {
    // An absent companion has level 0, hence the lower bound. Unlike valet_exp_to_next(), this
    // does not turn 0 at the level cap.
    const std::int32_t level = std::max(valet_level(unit_id), 1);
    return exp_until_next(level, info::exp_for_level(level));
}

level_result_t set_valet_level(valet_record_t& valet, std::int32_t level, bool reset) {
    return valet.level.update(level, level_cap(), mode_for(reset));
}

void reset_valet_exp(valet_record_t& valet, bool reset) {
    valet.level.normalize(mode_for(reset));
}

level_result_t add_valet_exp(valet_record_t& valet, std::int32_t amount) {
    // Saturates, so that a huge amount stops at the largest number and does not wrap to a negative
    // one.
    return valet.level.set_experience(saturating_add(valet.level.experience, amount), level_cap());
}

level_result_t valet_set_exp(valet_record_t& valet, const info::level_record_t& level) {
    using kind_t = level_result_t::kind_t;
    const info::level_record_t old = std::exchange(valet.level, level);
    // A new maximum is reported ahead of a rise or fall. From level 10 with maximum 12, level 13
    // with maximum 13 is a new maximum, and level 8 with maximum 12 is a fall. Equal levels give
    // the empty result even if the experience differs.
    if (level.max_level > old.max_level) {
        return {kind_t::new_max, old.max_level, level.max_level};
    }
    if (level.level == old.level) {
        return {};
    }
    return {level.level > old.level ? kind_t::rose : kind_t::fell, old.max_level, level.max_level};
}

std::int32_t best_exp(std::int32_t unit_id) {
    return unit_value(bexp_table(), unit_id);
}

std::int32_t valet_best_level(const valet_record_t& valet) {
    info::level_record_t best;
    // Worked out on a scratch record, so the companion's own level stays untouched.
    best.set_experience(best_exp(valet.unit_id), info::level_cap_for_kind(level_cap_kind_t::player));
    return std::max(best.level, valet.level.level);
}

std::int32_t valet_best_level_by_id(std::int32_t unit_id) {
    const valet_record_t* const valet = find_valet(unit_id);
    return valet ? valet_best_level(*valet) : 0;
}

void raise_best_exp(const valet_record_t& valet) {
    if (valet.unit_id != 0 && valet.level.experience > best_exp(valet.unit_id)) {
        edit_bexp_table()[valet.unit_id] = valet.level.experience;
    }
}

void raise_best_exp_by_id(std::int32_t unit_id) {
    if (const valet_record_t* const valet = find_valet(unit_id)) {
        raise_best_exp(*valet);
    }
}

exp_snapshot_t use_best_exp(std::int32_t unit_id, bool raise_best) {
    exp_snapshot_t snapshot{.unit_id = unit_id, .raise_best = raise_best};
    if (valet_record_t* const valet = edit_valet(unit_id)) {
        snapshot.experience = valet->level.experience;
        // Does not compare: a best below the current experience lowers it. valet_level_guard_t
        // checks for that before it calls.
        set_exp_beyond_cap(*valet, best_exp(unit_id));
    }
    return snapshot;
}

void restore_exp(const exp_snapshot_t& snapshot) {
    if (valet_record_t* const valet = edit_valet(snapshot.unit_id)) {
        if (snapshot.raise_best) {
            // Has to run before the old experience returns. With 100 held, a best of 900 and a
            // gain of 50, the best becomes 950 and the companion goes back to 100.
            raise_best_exp(*valet);
        }
        set_exp_beyond_cap(*valet, snapshot.experience);
    }
}

void apply_exp_snapshots(std::span<const exp_snapshot_t> snapshots) {
    // In list order, so of two snapshots of one companion the later one's experience stays.
    std::ranges::for_each(snapshots, restore_exp);
}

} // namespace velmora::data
