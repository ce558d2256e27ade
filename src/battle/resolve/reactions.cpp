/*
 * Decides how one target of a use answers it. The checks run in a fixed order, counterattack,
 * support, then reaction skill, and the first that succeeds ends the chain; only an unanswered use
 * can update the floor's aggression record. Counterattacks and reaction skills are pushed here
 * onto the first reaction queue, while supports go through the support helpers. The draws share
 * the dungeon's reaction word, so the order of the tests also decides which random state later
 * checks see.
 */
#include "battle/logic/controller.h"
#include "battle/resolve/support.h"
#include "battle/resolve/use.h"
#include "battle/system/main.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "data/random/draws.h"
#include "data/tables/passive.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "store/state/tables.h"

#include <algorithm>

namespace velmora::battle::logic::detail {

namespace {

constexpr std::int32_t passive_counter = 90;
constexpr std::int32_t passive_reaction_skill = 140;
// The numbers do not give the order of trial: supports tries pinch, then damage, then bad.
constexpr std::int32_t event_pinch = 148;
constexpr std::int32_t event_damage = 151;
constexpr std::int32_t event_bad = 149;

bool stood_still(const act::subject_t& subject) {
    return subject.area == subject.shown_area;
}

std::shared_ptr<unit::unit_t> shared(unit::unit_t& unit) {
    // The unit must already be owned by a shared_ptr. The queue entry keeps only a weak reference,
    // so waiting there does not keep a unit alive.
    return std::static_pointer_cast<unit::unit_t>(unit.shared_from_this());
}

void queue(use_t& use, reaction_entry_t entry) {
    if (use.floor) {
        use.floor->reactions[0].push_back(std::move(entry));
    }
}

// R1.
bool counterattack(use_t& use, const act::subject_t& subject, unit::unit_t& target) {
    // All fixed conditions come before the roll, so a target that could not counter leaves the
    // reaction word untouched. A failed roll returns false and lets the later checks run.
    if (!use.plain() || !opposed(*use.user, target) || !stood_still(subject) || !target.has_passive(passive_counter)) {
        return false;
    }
    if (!counter_roll(unit_passive_sum(target, passive_counter))) {
        return false;
    }
    queue(use, {shared(target), use.user, 0, nullptr, reaction_kind::counterattack});
    return true;
}

// R2.
bool supports(use_t& use, unit_snapshot_t& snapshot, unit::unit_t& target) {
    if ((side_a(target) & 0x1u) == 0) {
        return false;
    }
    const auto& request = *use.request;
    // Damage supports need a target with at least 1 hp left; a fraction such as 0.5 does not count
    // as standing.
    if (snapshot.damage_taken > 0 && target.hp() >= 1.0) {
        // A chosen support goes before the event triggers. If its id is not in the skill table,
        // the events are still tried.
        if (snapshot.chosen_support != 0) {
            if (const auto* skill = info::skill_table.find(snapshot.chosen_support)) {
                const std::int32_t race = target.record() ? target.record()->id : 0;
                queue_support_use(target, request, opponent_race(race), *skill);
                return true;
            }
        }
        // Pinch fires only when the snapshot's low_hp is not set. A target with it set goes
        // straight to the damage event.
        if (target.in_pinch() && !snapshot.low_hp &&
            trigger_support_skills_at(target, event_pinch, request, "skilled pinch")) {
            return true;
        }
        if (trigger_support_skills_at(target, event_damage, request, "skilled damage")) {
            return true;
        }
    }
    // Reached without damage too, and after damage whose triggers all failed.
    return snapshot.bad_condition && trigger_support_skills_at(target, event_bad, request, "skilled bad");
}

// R3.
bool reaction_skill(use_t& use, const act::subject_t& subject, unit_snapshot_t& snapshot, unit::unit_t& target) {
    const auto& request = *use.request;
    if (!use.plain() || request.queue_selector == 0 || !opposed(*use.user, target) || !stood_still(subject) ||
        (side_b(target) & 0x2u) == 0 || !(snapshot.damage_taken > 0) || !target.has_passive(passive_reaction_skill)) {
        return false;
    }
    const auto& user = *use.user;
    // Rolling moves the reaction word one step whatever wins, so the tests above also decide
    // whether it moves. The returned engine is a private copy that goes on to drive the shuffle.
    auto rolled = roll_reaction_candidates(passive_entries(target, passive_reaction_skill), attacker_kind(user.type));
    auto& candidates = rolled.entries;
    auto& seed = rolled.engine;
    use_hooks().filter_reaction_candidates(target, candidates);
    if (candidates.empty()) {
        return false;
    }
    // The entries carry no priority of their own: the shuffle alone decides which is tried first.
    random_shuffle(seed, candidates);
    // The first usable skill is queued and ends the loop. A skill that is unknown, refused by the
    // hook or has neither aim flag passes the turn to the next candidate.
    for (const auto* entry : candidates) {
        const auto* skill = info::skill_table.find(entry->params[0]);
        if (!skill || !use_hooks().may_use_skill(target, *skill, entry->params[1])) {
            continue;
        }
        bool queued = false;
        // A skill with both aim flags takes this branch and aims at the user; one that only aims
        // at friends is turned on the reactor itself.
        if (skill->has(info::skill_flag_t::aims_at_foes) && opposed(user, target)) {
            queue(use, {shared(target), use.user, 0, skill, reaction_kind::reaction_skill});
            queued = true;
        } else if (skill->has(info::skill_flag_t::aims_at_friends)) {
            queue(use, {shared(target), shared(target), 0, skill, reaction_kind::reaction_skill});
            queued = true;
        }
        if (queued) {
            if (entry->params[2] != 0) {
                use_hooks().set_passive_orders(*use.order, target, passive_reaction_skill, 0);
                snapshot.use.passive_change = true;
            }
            return true;
        }
    }
    return false;
}

// R4, and the user's side of R5.
void aggression(use_t& use, unit::unit_t& target) {
    if (!use.plain() || !use.request->skill->has(info::skill_flag_t::aggressive) || !use.floor || !use.run) {
        return;
    }
    const std::int32_t turn = use_hooks().turn_number(*use.run);
    auto& record = use.floor->aggression;
    // Within one turn a use against a target that is not opposed leaves the earlier record alone.
    // If unit 3 is recorded for turn 7, unit 5 replaces it in that turn only by hitting an opposed
    // target; on turn 8 any aggressive plain use does.
    if (record.turn != turn || opposed(*use.user, target)) {
        record = {turn, use.user->id()};
    }
    // The user has answered its own aggression, so that it never joins in against it.
    if (auto* npc = dynamic_cast<unit::npc_unit_t*>(use.user.get())) {
        ai_of(*npc).scratch = {record.turn, static_cast<std::int32_t>(record.user), 0};
    }
}

} // namespace

// Expects a snapshot whose unit is set. The || chain stops at the first answer, so a successful
// counterattack also spares the draw for reaction skills.
void react(use_t& use, act::subject_t& subject, unit_snapshot_t& target) {
    auto& unit = *target.unit;
    // An answer ends the checks for this target, the aggression record and the assists included.
    if (counterattack(use, subject, unit) || supports(use, target, unit) ||
        reaction_skill(use, subject, target, unit)) {
        return;
    }
    aggression(use, unit);
}

} // namespace velmora::battle::logic::detail
