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

using info::skill_flag_t;
namespace flag = info::attack_flag;

enum : std::int32_t {
    evades_direct = 36,
    effect_before = 58,
    singly_before = 59,
    avoidance = 105,
};
constexpr std::int32_t event_cover = 154;
constexpr gameid::RACE_ID first_hero = 10;
constexpr gameid::RACE_ID second_hero = 20;

} // namespace

strike_use_t attack_t::strike_use() {
    strike_use_t view;
    view.order = order;
    view.flags = order->mark;
    view.user_record = {&order->user.hp, &order->user.fate};
    view.reflect_logged = &reflect_logged_;
    view.skill = use->skill;
    view.header = header;
    view.item = use->acting_item.get();
    view.trap_source = use->trap_source;
    view.user = user;
    return view;
}

bool attack_t::misses(unit_snapshot_t& target, const strike_use_t& use) {
    const auto& line = *definition;
    auto& marks = target.strike;
    unit::unit_t& unit = *target.raw;
    if (unit.hp() < 1) {
        return true;
    }
    if (line.attack_has(flag::certain_kill)) {
        return false;
    }
    if (marks.evaded || target.avoided || marks.covered) {
        return true;
    }
    if (use.trap_source) {
        return false;
    }
    const bool physical = line.attack_has(flag::physical);
    const bool magical = line.attack_has(flag::magical);
    if (unit.has_passive(evades_direct)) {
        marks.evasive = true;
        if (physical && reflect_test(use, line, memo, target) != 2) {
            marks.evaded = true;
            return true;
        }
    }
    const std::int32_t selector = physical && magical ? 2 : (magical ? 1 : 0);
    if (const auto cover = strike_hooks().support(unit, event_cover, selector); cover.fired) {
        const gameid::RACE_ID race = unit.record() ? unit.record()->id : 0;
        if (race == first_hero || race == second_hero) {
            marks.covered = true;
            marks.cover_side = race == first_hero ? second_hero : first_hero;
            const unit::unit_t* bogey = strike_hooks().bogey();
            marks.cover_unit = bogey && bogey->record() && bogey->record()->id == marks.cover_side ? bogey->id() : 0;
            marks.cover_value = cover.no_value ? 0 : cover.amount;
            return true;
        }
    }
    if (unit.has_passive(avoidance)) {
        double phys = 0;
        double mag = 0;
        for (const auto& [record, count] : unit.passive_value(avoidance)) {
            phys += std::max(0.0, double{record->values[0]});
            mag += record->values[1];
        }
        const double p = physical && magical ? std::max(phys, mag) : (magical ? mag : phys);
        if (random_chance(data::dungeon_word(data::dungeon_word_t::hit), p)) {
            target.avoided = true;
            return true;
        }
    }
    if (line.miss_percent() != 0 &&
        random_chance(data::dungeon_word(data::dungeon_word_t::hit), line.miss_percent() / 100.0)) {
        return true;
    }
    return false;
}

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
    return strike({&subject.hp, &subject.fate}, subject.hit_grade, subject.strong, target, targets, strike_use());
}

bool attack_t::strike(hp_record_t record, std::int32_t& outcome, bool& critical, unit_snapshot_t& target,
                      const snapshots_t& targets, const strike_use_t& view) {
    const auto& line = *definition;
    unit::unit_t& unit = *target.raw;
    // 1. Only a hit.
    if (outcome < 2 || !is_hit(target)) {
        return false;
    }
    // 2. A unit that is knocked out and not killed takes nothing more once it is down.
    if (unit.record() && unit.record()->has(info::unit_flag_t::knocked_out_not_killed) && view.user &&
        view.user->raw != &unit && value_of(npc_counters(unit).knock_out) != 0) {
        return false;
    }
    // 3 and 4.
    const double user_hp = view.user ? unit_stat_of(*view.user, nullptr, stat_hp) : 0;
    const double target_hp = unit_stat_of(target, nullptr, stat_hp);
    const bool reflected = reflect_test(view, line, memo, target) != 0;
    // 5 and 6. The roll: by the companions beside the target for a gang attack, else by the user.
    double damage = 0;
    bool skill_result = false;
    bool rolled = false;
    if (line.attack_has(flag::gang_attack)) {
        for (unit_snapshot_t* ally : targets) {
            const unit::unit_t* other = ally ? ally->raw : nullptr;
            if (!other || other == &unit || (other->type & unit::type_bit::field_companion) == 0) {
                continue;
            }
            const auto dx = std::abs(std::int64_t{other->rect.left} - unit.rect.left);
            const auto dy = std::abs(std::int64_t{other->rect.top} - unit.rect.top);
            if (std::max(dx, dy) != 1) {
                continue;
            }
            passive_source_t own(other);
            roll_request_t request{.attacker = ally,
                                   .source = &own,
                                   .defender = &target,
                                   .defender_hp = target_hp,
                                   .line = &line,
                                   .header = view.header,
                                   .item = view.item,
                                   .trap_source = view.trap_source};
            const auto rolled_one = roll_damage(request);
            damage += rolled_one.damage;
            skill_result = skill_result || rolled_one.skill_result;
            rolled = true;
        }
    }
    passive_source_t source(view.user->raw);
    if (!rolled) {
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
            const auto v = static_cast<std::int32_t>(std::trunc(record->values[0]));
            const auto& ids = record->params.words;
            const gameid::RACE_ID race = unit.record() ? unit.record()->id : 0;
            const bool for_user =
                (ids[0] == 0 && ids[1] == 0 && ids[2] == 0) || ids[0] == race || ids[1] == race || ids[2] == race;
            if (v != 0 && for_user) {
                found = found_t{v, std::isnan(record->values[1]) ? 0.0 : double{record->values[1]}};
                break;
            }
        }
        return found;
    };
    auto chosen = first_entry(effect_before);
    if (auto later = first_entry(singly_before)) {
        chosen = later;
    }
    if (chosen) {
        strike_hooks().presentation(order, chosen->value < 0 ? 0 : 1, std::abs(chosen->value), unit, chosen->delay);
    }
    return true;
}

namespace {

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
