/*
 * Evens out progress among the companions whose unit has the spoofer flag, found afresh in
 * dvalet_table() at each call. normalize_spoofers() merges the highest numbers of the whole group,
 * while the share functions copy one member's numbers to the others. Youkon, youriki and rank go
 * through their usual setters, so the limits of those still apply to whoever receives them.
 */
#include "store/valets/spoofers.h"

#include "store/state/tables.h"
#include "store/valets/youkon.h"
#include "store/valets/youriki.h"

#include <algorithm>

namespace velmora::data {
namespace {

constexpr std::int32_t family_size = 10;
constexpr std::int32_t sibling_offsets[] = {0, 3};

bool is_spoofer(std::int32_t unit_id) {
    const info::unitinf_t* const unit = info::find_unitinf(unit_id);
    return unit_id != 0 && unit && unit->has(info::unit_flag_t::spoofer);
}

id_set_t spoofer_valets() {
    id_set_t ids;
    for (const auto& [id, valet] : dvalet_table()) {
        if (is_spoofer(id)) {
            ids.insert(id);
        }
    }
    return ids;
}

/// The companions that share with a unit: none unless it is a spoofer.
id_set_t siblings_of(std::int32_t unit_id) {
    id_set_t ids = is_spoofer(unit_id) ? spoofer_valets() : id_set_t();
    ids.erase(unit_id);
    return ids;
}

struct progress_t {
    info::level_record_t level;
    valet_build_t build;
};

void raise_to(std::int32_t& value, std::int32_t other) {
    value = std::max(value, other);
}

progress_t best_progress(const id_set_t& ids) {
    progress_t best;
    for (const std::int32_t id : ids) {
        // Not null: the ids come from the companion table, and is_spoofer() has kept out id 0, for
        // which find_valet() gives null.
        const valet_record_t& valet = *find_valet(id);
        // Each number is raised alone, so the result can mix companions: level 20 with 3 youriki
        // and level 12 with 9 give level 20 with 9.
        raise_to(best.level.level, valet.level.level);
        raise_to(best.level.max_level, valet.level.max_level);
        raise_to(best.level.experience, valet.level.experience);
        raise_to(best.build.best_exp, best_exp(id));
        for (const std::int32_t index : youkon_allotments) {
            raise_to(best.build.youkon[index], valet.youkon[index]);
        }
        raise_to(best.build.youriki, vyriki_value(id));
        raise_to(best.build.youriki_rank, ryriki_value(id));
    }
    return best;
}

void add_siblings(id_set_t& ids) {
    // Integer division drops the last digit: from id 1234 come 1230 and 1233.
    const std::int32_t family = *ids.begin() / family_size * family_size;
    for (const std::int32_t offset : sibling_offsets) {
        // Not recruit_valet(), which would call normalize_spoofers() again from within.
        if (add_valet(family + offset).record) {
            ids.insert(family + offset);
        }
    }
}

} // namespace

void normalize_spoofers() {
    id_set_t ids = spoofer_valets();
    // Taken before the siblings join, so the numbers that they are created with do not count.
    const progress_t best = best_progress(ids);
    if (ids.size() == 1) {
        add_siblings(ids);
    }
    for (const std::int32_t id : ids) {
        valet_record_t& valet = *edit_valet(id);
        valet_set_exp(valet, best.level);
        edit_bexp_table()[id] = best.build.best_exp;
        set_youkon(valet, best.build.youkon);
        set_youriki_by_id(id, best.build.youriki);
        set_youriki_rank_by_id(id, best.build.youriki_rank);
    }
}

void share_spoofer_level(const info::unitinf_t& unit, std::vector<exp_snapshot_t>& snapshots) {
    const valet_record_t* const source = find_valet(unit.id);
    if (!source) {
        return;
    }
    for (const std::int32_t id : siblings_of(unit.id)) {
        // Must come first: the snapshot keeps the sibling's own experience, which the copy below
        // overwrites.
        snapshots.push_back(use_best_exp(id, true));
        edit_bexp_table()[id] = best_exp(unit.id);
        valet_set_exp(*edit_valet(id), source->level);
    }
}

void share_spoofer_youkon(std::int32_t unit_id) {
    if (const valet_record_t* const source = find_valet(unit_id)) {
        for (const std::int32_t id : siblings_of(unit_id)) {
            set_youkon(*edit_valet(id), source->youkon);
        }
    }
}

void share_spoofer_youriki(const info::unitinf_t& unit) {
    share_spoofer_youriki_by_id(unit.id);
}

void share_spoofer_youriki_by_id(std::int32_t unit_id) {
    for (const std::int32_t id : siblings_of(unit_id)) {
        set_youriki_by_id(id, vyriki_value(unit_id));
        // The receiver's own rank limit applies: a rank of 5 arrives as 3 where that limit is 3.
        set_youriki_rank_by_id(id, ryriki_value(unit_id));
    }
}

} // namespace velmora::data
