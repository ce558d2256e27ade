/*
 * Answers from a live unit whether it may act, move or use a skill, and for the player whether the
 * menu offers a skill. Stop facts and restriction bits are read from the unit's passives and
 * conditions, then judged by the overloads that take plain values. The skill checks build on each
 * other: unit_can_afford and the full menu test both begin with unit_can_use, which begins with
 * unit_can_act. The installed hooks are the state shared here, and an empty hook counts as a test
 * that does not hold.
 */
#include "battle/ai/placement.h"
#include "battle/logic/strike.h"
#include "battle/resolve/resolve.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "data/tables/passive.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace velmora::battle::ai {

namespace {

/// Passive 25 restricts moving and groups of skills; 54 makes two conditions stop the unit; 40 is the stance.
constexpr std::int32_t restriction_passive = 25;
constexpr std::int32_t stopping_passive = 54;
constexpr std::int32_t stance_passive = 40;
constexpr gameid::CONDITION_ID first_stop = 0x24000004;
constexpr gameid::CONDITION_ID second_stop = 0x24000002;
/// A use over the living companions' cells needs one of them; kind 75 summons one companion, kind 71 the reserve.
constexpr std::int32_t living_companions_area = 0x220000fc;
constexpr std::int32_t summoning_kind = 75;
constexpr std::int32_t reserve_kind = 71;

// The shift binds tighter than the and, so this reads bit n counted from 0; n must stay below 32.
bool bit(std::uint32_t mask, int n) {
    return (mask >> n & 1u) != 0;
}

/// It carries a linked object, or a holder that lives keeps it.
bool in_a_hold(const unit::unit_t& unit) {
    if (unit.holding()) {
        return true;
    }
    const std::shared_ptr<unit::hug_t> holder = unit.held_by();
    return holder && holder->holder.lock();
}

} // namespace

predicate_hooks_t& predicate_hooks() {
    // Built on the first call and shared by all callers, so a hook set through the returned
    // reference affects every later check.
    static predicate_hooks_t hooks;
    return hooks;
}

std::int32_t stop_reason(const unit::unit_t& unit) {
    stop_facts_t facts;
    facts.fixed_object = unit.is_inanimate();
    // Any non-zero value in the second byte of the type counts here. The hook is tested before the
    // call because calling an empty std::function throws.
    facts.enemy_in_stopped_time =
        (unit.type >> 8 & 0xffu) != 0 && predicate_hooks().time_stopped && predicate_hooks().time_stopped();
    facts.holds_54 = unit.has_passive(stopping_passive);
    // The conditions matter only beside the passive, so they are not looked up without it and stay
    // false.
    if (facts.holds_54) {
        facts.condition_04 = unit.has_condition(first_stop);
        facts.condition_02 = unit.has_condition(second_stop);
    }
    return stop_reason(facts);
}

restrictions_t restrictions_of(const unit::unit_t& unit) {
    restrictions_t restrictions;
    restrictions.holds_25 = unit.has_passive(restriction_passive);
    if (restrictions.holds_25) {
        for (const auto& [record, count] : unit.passive_value(restriction_passive)) {
            (void)count;
            // The masks add up: records of 0x08 and 0x10 give 0x18, closing both groups. The count
            // plays no part, since repeating an or changes nothing.
            restrictions.mask |= static_cast<std::uint32_t>(record->params[0]);
        }
    }
    return restrictions;
}

bool unit_can_act(const unit::unit_t& unit) {
    const std::int32_t stop = stop_reason(unit);
    return stop == 0 && can_act(stop, restrictions_of(unit));
}

std::int32_t action_block_reason(const unit::unit_t& unit) {
    return action_block_reason(stop_reason(unit), restrictions_of(unit));
}

bool unit_can_move(const unit::unit_t& unit) {
    if (unit.is_inanimate() || stop_reason(unit) != 0) {
        return false;
    }
    // The mask stays 0 for a unit without passive 25, so holds_25 needs no test of its own.
    if (bit(restrictions_of(unit).mask, 1)) {
        return false;
    }
    // A hold stops movement only; unit_can_act does not look at it, and unit_can_use does so just
    // for skills flagged for it.
    return !in_a_hold(unit);
}

bool in_stance(const unit::unit_t& unit) {
    return unit.has_passive(stance_passive);
}

// One matching bit is enough to bar the skill. The caller passes the bare mask, so a mask of 0
// bars nothing.
bool restriction_bars(std::uint32_t m, const info::skillinf_t& skill) {
    using info::skill_flag_t;
    if ((bit(m, 3) && skill.has(skill_flag_t::normal_attack)) ||
        (bit(m, 4) && skill.has(skill_flag_t::announced_as_technique)) ||
        (bit(m, 5) && skill.has(skill_flag_t::deviltry))) {
        return true;
    }
    if (skill.has(skill_flag_t::announced_as_item) && (bit(m, 9) || bit(m, 10) || bit(m, 11))) {
        // Bits 9, 10 and 11 select record tests 0, 1 and 2 on the unit record that shares the
        // item's id. An item without such a record is not barred by these bits.
        if (const info::unitinf_t* record = info::find_unitinf(skill.id)) {
            for (int test = 0; test < 3; ++test) {
                if (bit(m, 9 + test) && predicate_hooks().record_test && predicate_hooks().record_test(test, *record)) {
                    return true;
                }
            }
        }
    }
    // Bit 7 is not among the groups that can_act counts, so closing it bars marked skills without
    // ever deciding whether the unit can act at all.
    return (bit(m, 7) && info::condition_entry_is_marked(skill)) || (bit(m, 8) && skill.kind == 1);
}

bool unit_can_use(const unit::unit_t& unit, const info::skillinf_t& skill) {
    using info::skill_flag_t;
    if (!unit_can_act(unit)) {
        return false;
    }
    const restrictions_t restrictions = restrictions_of(unit);
    if (restrictions.holds_25 && restriction_bars(restrictions.mask, skill)) {
        return false;
    }
    // The stance is looked up only for skills that care about it. A skill with both flags is
    // refused in either state.
    if (skill.has(skill_flag_t::needs_stance) || skill.has(skill_flag_t::barred_by_stance)) {
        const bool stance = in_stance(unit);
        if ((stance && skill.has(skill_flag_t::barred_by_stance)) ||
            (!stance && skill.has(skill_flag_t::needs_stance))) {
            return false;
        }
    }
    if (skill.has(skill_flag_t::skips_linked_units) && in_a_hold(unit)) {
        return false;
    }
    if (skill.has(skill_flag_t::needs_full_hp)) {
        const double v = unit.max_hp();
        const double w = unit.hp_capped(v);
        // Whole points are compared, so fractions do not matter: 99.2 of 99.9 counts as full,
        // while 99.7 of 100.0 does not.
        if (std::trunc(w) < std::trunc(v)) {
            return false;
        }
    }
    return true;
}

bool unit_can_afford(const unit::unit_t& unit, const info::skillinf_t& skill, bool mp_free) {
    if (!unit_can_use(unit, skill)) {
        return false;
    }
    // Costs are checked for the player alone; any other unit that may use the skill can also
    // afford it.
    if (!dynamic_cast<const unit::player_unit_t*>(&unit)) {
        return true;
    }
    // MP may be stored below zero after a use that spent more than there was; a use that costs nothing is still paid.
    const std::int32_t mp_cost = std::abs(skill.mp_cost);
    if (!mp_free && mp_cost > 0 && unit::player_mp() < mp_cost) {
        return false;
    }
    // mp_free waives MP only. The TP cost is taken by its size, whatever its sign, and counts only
    // for skills flagged as needing TP.
    return !skill.has(info::skill_flag_t::needs_tp) || unit::player_tp_capped() >= std::abs(skill.tp_cost);
}

// MP and TP are not checked here, so a true answer does not mean that the costs are covered; DP is
// the one cost tested.
bool player_can_use(const unit::unit_t& unit, const info::skillinf_t& skill, bool quick,
                    const menu_queries_t& queries) {
    // The kinds are looked up among all effect lines of the skill, since a summoning line need not
    // be the record that was passed in.
    const std::vector<const info::skillinf_t*> definitions = logic::skill_lines(skill);
    const auto of_kind = [&definitions](std::int32_t kind) {
        std::vector<const info::skillinf_t*> found;
        for (const info::skillinf_t* definition : definitions) {
            if (definition->kind == kind) {
                found.push_back(definition);
            }
        }
        return found;
    };
    if (!quick) {
        if (!unit_can_use(unit, skill)) {
            return false;
        }
        // The area decides which presence counts: a use over the companions' cells asks for a
        // living companion and does not ask for the player.
        const bool floor_ready = skill.selector_id == living_companions_area ? queries.living_companions_present()
                                                                             : queries.player_present();
        if (!floor_ready) {
            return false;
        }
        for (const info::skillinf_t* definition : of_kind(summoning_kind)) {
            if (queries.summoning_refused(*definition)) {
                return false;
            }
        }
    }
    // The smaller of store and cap counts: with 500 stored, a cap of 300 and a cost of 400, the
    // use is refused. A cost of 0 passes without asking for either.
    if (skill.dp_cost != 0 && std::min(queries.stored_dp(), queries.current_dp_cap()) < skill.dp_cost) {
        return false;
    }
    if (!quick && queries.reserve_counted(skill)) {
        for (const info::skillinf_t* definition : of_kind(reserve_kind)) {
            // Each definition is compared with the whole reserve on its own; the numbers are not
            // summed.
            if (queries.reserve_size() < definition->params[0]) {
                return false;
            }
        }
    }
    return true;
}

} // namespace velmora::battle::ai
