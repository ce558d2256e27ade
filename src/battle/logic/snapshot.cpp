/*
 * Records a unit's maximum hp, stats, side and presence at construction, then answers questions
 * about its hp and passives. The snapshot keeps its own max_hp while current hp is read live from
 * the unit, and apply_hp_change brings the two together.
 */
#include "battle/logic/move_record.h"
#include "battle/logic/resolver_services.h"
#include "battle/logic/use_request.h"
#include "battle/unit/unit.h"
#include "data/tables/passive.h"

#include <algorithm>

namespace velmora::battle::logic {

unit_snapshot_t::unit_snapshot_t(std::shared_ptr<unit::unit_t> of) : unit(std::move(of)), raw(unit.get()) {
    if (!raw) {
        return;
    }
    max_hp = raw->max_hp();
    opposing = (raw->type >> 8 & 0xffu) != 0 ? 1 : 0;
    // The boss bit outranks the side byte: a boss gets code 2 whatever bits 8 to 15 hold, while
    // opposing still follows those bits alone.
    side_code = (raw->type & unit::type_bit::boss) != 0 ? 2 : opposing;
    raw->stats(stats);
    low_hp = raw->in_pinch();
    present = raw->is_on_floor() && !raw->held_by();
}

unit_snapshot_t::unit_snapshot_t(unit_snapshot_t&&) noexcept = default;
unit_snapshot_t::~unit_snapshot_t() = default;

std::unique_ptr<unit_snapshot_t> make_unit_snapshot(const std::shared_ptr<unit::unit_t>& unit) {
    return std::make_unique<unit_snapshot_t>(unit);
}

bool has_log_mark(const unit_snapshot_t& snapshot) {
    return snapshot.avoided || snapshot.avoided_again || snapshot.taken_object;
}

void apply_hp_change(unit_snapshot_t& snapshot, double amount) {
    // The snapshot's maximum goes into set_hp, and is read back from the unit only when that call
    // answers true.
    if (snapshot.raw && snapshot.raw->set_hp(snapshot.raw->hp() + amount, true, snapshot.max_hp)) {
        snapshot.max_hp = snapshot.raw->max_hp();
    }
}

bool unit_is_down(const unit_snapshot_t& snapshot) {
    return !snapshot.raw || snapshot.raw->hp() < 1;
}

double unit_stat(const unit_snapshot_t& snapshot) {
    return snapshot.raw ? snapshot.raw->hp_capped(snapshot.max_hp) : 0;
}

double unit_passive_sum(const unit::unit_t& unit, std::int32_t passive) {
    const std::vector<gameid::CONDITION_ID> held = unit.condition_ids();
    const auto holds = [&held](std::int32_t id) { return std::ranges::find(held, id) != held.end(); };
    double sum = 0;
    for (const auto& [record, count] : unit.passive_value(passive)) {
        const std::int32_t needed = record->params[0];
        const std::int32_t excluded = record->params[1];
        // A zero id means no condition on that side. A record worth 5 with count 2 adds 10, or
        // nothing if the unit lacks the needed condition or holds the excluded one.
        if ((needed == 0 || holds(needed)) && (excluded == 0 || !holds(excluded))) {
            sum += double{record->values[0]} * count;
        }
    }
    return sum;
}

} // namespace velmora::battle::logic
