/*
 * Computes the hits of effect kind 2, one target at a time. The compute call wraps the subject's
 * record and a view of the use for the strike, which tests the hit, looks for a reflection,
 * settles a damage figure and passes it on to be applied. The object's memos carry answers from
 * one call to the next, so a target's hit roll stands for the life of the object. The hook before
 * the targets deals no damage: it only picks a presentation from the user's passives.
 */
#include "battle/logic/attack.h"

#include "battle/act/action.h"
#include "battle/unit/kinds.h"
#include "battle/unit/names.h"
#include "data/random/draws.h"
#include "data/tables/passive.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "data/text/message.h"
#include "store/state/tables.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora::battle::logic {

namespace {

namespace flag = info::attack_flag;

enum : std::int32_t {
    effect_before = 58,
    singly_before = 59,
};

} // namespace

// Apart from the flags and the source name, the view holds only pointers into the order, the use
// and the object, so it must not outlive them. Writes through `user_record` and `reflect_logged`
// land in the order itself.
strike_use_t attack_t::strike_use() {
    strike_use_t view;
    view.order = order;
    view.flags = order->mark;
    view.user_record = {&order->user.hp, &order->user.fate};
    view.reflect_logged = &order->use.reflections;
    view.skill = use->skill;
    view.header = header;
    view.item = use->acting_item.get();
    view.trap_source = use->trap_source;
    view.user = user;
    view.source_name = use->actor_name;
    return view;
}

bool attack_t::misses(unit_snapshot_t& target, const strike_use_t& use) {
    return hit_roll_misses(*definition, target, use, memo);
}

// The target's flags are read before the memo, so a target covered after its roll stops being a
// hit although its entry still says 0. The roll can draw a random number, so its answer is stored:
// asking again must not draw again.
bool attack_t::is_hit(unit_snapshot_t& target) {
    if (target.strike.evaded || target.avoided || target.strike.covered) {
        return false;
    }
    const gameid::UNIT_ID id = target.raw->id();
    if (const auto found = hit_memo.find(id); found != hit_memo.end()) {
        return found->second == 0;
    }
    const bool missed = misses(target, strike_use());
    hit_memo[id] = missed ? 1 : 0;
    return !missed;
}

bool attack_t::compute(act::subject_t& subject, unit_snapshot_t& target, const snapshots_t& targets) {
    return strike({&subject.hp, &subject.fate, &subject.gauges}, subject.hit_grade, subject.strong, target, targets,
                  strike_use());
}

bool attack_t::strike(hp_record_t record, std::int32_t& outcome, bool& critical, unit_snapshot_t& target,
                      const snapshots_t& targets, const strike_use_t& view) {
    const auto& line = *definition;
    unit::unit_t& unit = *target.raw;
    // 1. Only a hit, by a user. The order remembers that a target evaded it.
    if (!view.user || !view.user->raw || outcome < 2 || !is_hit(target)) {
        // An outcome below 2 stops before the hit test, so nothing is rolled for it, but the
        // evasion mark is read here all the same.
        if (target.strike.evaded && view.order) {
            view.order->use.evaded = true;
        }
        return false;
    }
    // 2. A unit that is knocked out and not killed takes nothing more once it is down.
    if (unit.record() && unit.record()->has(info::unit_flag_t::knocked_out_not_killed) && view.user &&
        view.user->raw != &unit && value_of(npc_counters(unit).knock_out) != 0) {
        return false;
    }
    // 3 and 4.
    const double user_hp = view.user ? unit_stat_of(*view.user, nullptr, stat_hp) : 0;
    // Both hit point figures are taken before any damage: the target's enters the roll, the user's
    // is needed only if the hit is reflected.
    const double target_hp = unit_stat_of(target, nullptr, stat_hp);
    const bool reflected = reflect_test(view, line, memo, target) != 0;
    // 5 and 6. The roll: by the companions beside the target for a gang attack, else by the user.
    double damage = 0;
    // `rolled` stays false when a gang attack finds no companion beside the target, and the user's
    // own roll below then takes over.
    bool skill_result = false;
    bool rolled = false;
    if (line.attack_has(flag::gang_attack)) {
        if (const auto gang = gang_damage(line, target, targets, view, target_hp)) {
            damage = gang->damage;
            skill_result = gang->skill_result;
            rolled = true;
        }
    }
    passive_source_t source(view.user->raw);
    if (!rolled) {
        // The request carries the addresses of `outcome` and `critical`, so the roll can change
        // both, and the steps after it read them as the roll left them: an outcome of 3 marks the
        // damage as a heavy hit.
        roll_request_t request{.attacker = view.user,
                               .source = &source,
                               .defender = &target,
                               .defender_hp = target_hp,
                               .line = &line,
                               .header = view.header,
                               .item = view.item,
                               .trap_source = view.trap_source,
                               .outcome = &outcome,
                               .critical = &critical,
                               .order_flag = (view.flags & 4u) != 0,
                               .reflected = reflected,
                               .in_use = true};
        const auto rolled_one = roll_damage(request);
        damage = rolled_one.damage;
        skill_result = rolled_one.skill_result;
    }
    // 7. A critical with an item.
    if (critical && line.attack_has(flag::tuned_critical) && view.item) {
        bt_message_t text{bt_text_expand(190)};
        unit::format_unit_name(text, unit);
        put_name_by_text_id(text, view.item->id);
        strike_hooks().log_line(view.order, std::move(text.text), nullptr);
    }
    // 8. The npc's hit counter.
    if (std::int32_t* counter = npc_counters(unit).hits; damage > 0 && counter) {
        *counter = *counter == std::numeric_limits<std::int32_t>::max() ? *counter : *counter + 1;
    }
    // 9. The damage goes to the target, or back to the user.
    damage_t hit{.record = record,
                 .receiver = &target,
                 .source = view.user,
                 .passives = &source,
                 .receiver_hp = target_hp,
                 .damage = damage,
                 .skill_result = skill_result,
                 .critical = critical,
                 .heavy_hit = outcome == 3,
                 .order_flag = (view.flags & 4u) != 0};
    // A reflected hit keeps its damage figure but swaps the two sides: the user receives it, with
    // his own hit points and the order's record of him, and the target's passives act as the
    // source. `per_target` goes false because the record is no longer a target's. `target_source`
    // lives only in this block, so the damage has to be applied before leaving it.
    if (reflected) {
        target.strike.reflected = true;
        passive_source_t target_source(&unit);
        hit.record = view.user_record;
        hit.per_target = false;
        hit.receiver = view.user;
        hit.source = &target;
        hit.passives = &target_source;
        hit.receiver_hp = user_hp;
        hit.reflected = true;
        return apply_damage(view, line, hit);
    }
    return apply_damage(view, line, hit);
}

// Answers true on every path, whether or not it found something to present; a use with a header
// line skips the search.
bool attack_t::before_compute(const snapshots_t&) {
    if (header || !user || !user->raw) {
        return true;
    }
    const unit::unit_t& unit = *user->raw;
    struct found_t {
        std::int32_t value = 0;
        double delay = 0;
    };
    const auto first_entry = [&](std::int32_t passive) {
        std::optional<found_t> found;
        for (const auto& [record, count] : unit.passive_value(passive)) {
            // Truncation comes before the zero test: 0.7 becomes 0 and the entry is passed over,
            // while -1.9 becomes -1 and counts.
            const auto v = static_cast<std::int32_t>(std::trunc(record->values[0]));
            const auto& ids = record->params.words;
            const gameid::RACE_ID race = unit.record() ? unit.record()->id : 0;
            // Three zero words leave the entry open to every race; otherwise one of them has to
            // equal the user's race id.
            const bool for_user =
                (ids[0] == 0 && ids[1] == 0 && ids[2] == 0) || ids[0] == race || ids[1] == race || ids[2] == race;
            if (v != 0 && for_user) {
                found = found_t{v, std::isnan(record->values[1]) ? 0.0 : double{record->values[1]}};
                break;
            }
        }
        return found;
    };
    // An entry of passive 59 replaces one of passive 58 whole, value and delay together, so at
    // most one presentation goes out.
    auto chosen = first_entry(effect_before);
    if (auto later = first_entry(singly_before)) {
        chosen = later;
    }
    if (chosen) {
        // Sign and size travel apart: a value of 5 is passed as 1 and 5, a value of -5 as 0 and 5.
        strike_hooks().presentation(order, chosen->value < 0 ? 0 : 1, std::abs(chosen->value), unit, chosen->delay);
    }
    return true;
}

namespace {

// A constructor has no address to store, so this wrapper gives each kind a plain function with the
// signature of `effect_kind_entry_t::make`.
template <class Kind>
std::unique_ptr<action_t> make_kind(act::action_t& order, unit_snapshot_t& user, footer_ids_t& footer_ids,
                                    level_result_ctx_t& request, const info::skillinf_t& definition,
                                    const info::skillinf_t* header) {
    return std::make_unique<Kind>(order, user, footer_ids, request, definition, header);
}

} // namespace

std::vector<effect_kind_entry_t> damage_effect_kinds() {
    return {{2, &make_kind<attack_t>}};
}

} // namespace velmora::battle::logic
