#include "battle/logic/condition_kinds.h"

#include "battle/act/action.h"
#include "battle/unit/conditions.h"
#include "data/tables/condition.h"
#include "data/tables/passive.h"
#include "data/tables/skill.h"

#include <cmath>
#include <limits>

namespace velmora::battle::logic {

namespace {

constexpr std::int32_t any_id = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t potency = 100;

bool for_condition(const info::passiveinf_t& entry, const info::conditioninf_t& record, bool any_too) {
    return entry.params[0] == record.id || (any_too && entry.params[0] == any_id);
}

bool same_side(const unit::unit_t& a, const unit::unit_t& b) {
    return ((a.type & 0xffu) == 0) == ((b.type & 0xffu) == 0);
}

bool within_one_cell(const unit::unit_t& a, const unit::unit_t& b) {
    const auto gap = [](std::int32_t a0, std::int32_t a1, std::int32_t b0, std::int32_t b1) {
        return std::max<std::int64_t>(0, std::max<std::int64_t>(a0, b0) - std::min<std::int64_t>(a1, b1));
    };
    return gap(a.rect.left, a.rect.right, b.rect.left, b.rect.right) == 0 &&
           gap(a.rect.top, a.rect.bottom, b.rect.top, b.rect.bottom) == 0;
}

/// (f - 1) x base for each potency entry of the user with a nonzero factor.
double potency_gain(const unit_snapshot_t* user, const info::conditioninf_t& record, double base) {
    double gain = 0;
    if (!user || !user->raw) {
        return gain;
    }
    for (const auto& [entry, count] : user->raw->passive_value(potency)) {
        if (for_condition(*entry, record, true) && entry->values[0] != 0) {
            gain += (double{entry->values[0]} - 1) * base;
        }
    }
    return gain;
}

} // namespace

std::int32_t base_add_condition_t::landing_test(unit_snapshot_t&, const info::conditioninf_t&) {
    return 0;
}

condition_use_t base_add_condition_t::condition_use() {
    condition_use_t view;
    view.use.order = order;
    view.use.flags = order->mark;
    view.use.user_record = {&order->user.hp, &order->user.fate};
    view.use.skill = use->skill;
    view.use.header = header;
    view.use.item = use->acting_item.get();
    view.use.trap_source = use->trap_source;
    view.use.user = user;
    view.use.source_name = use->actor_name;
    view.line = definition;
    view.landing = [this](unit_snapshot_t& target, const info::conditioninf_t& record) {
        return landing_test(target, record);
    };
    return view;
}

std::int32_t condition_t::landing_test(unit_snapshot_t& target, const info::conditioninf_t& record) {
    const auto words = condition_line_t::of(*definition);
    const bool far = user && user->raw && !within_one_cell(*target.raw, *user->raw);
    double p = 0;
    if (far && !std::isnan(words.far_chance)) {
        p = words.far_chance;
    } else if (!std::isnan(words.near_chance)) {
        p = words.near_chance;
    }
    if (p >= 100) {
        return 1;
    }
    p += potency_gain(user, record, p);
    return landing_from_chance(p, *target.raw);
}

bool condition_t::is_hit(unit_snapshot_t& target) {
    const auto* record = info::find_conditioninf(definition->params[0]);
    const auto view = condition_use();
    const bool reflectable = record && (record->reflected_as[0] != 0 || record->reflected_as[1] != 0);
    if (reflectable && reflect_test(view.use, *definition, memo, target) != 0) {
        return can_receive(target, record, user);
    }
    if (!can_receive(target, record, user)) {
        return false;
    }
    const gameid::UNIT_ID id = target.raw->id();
    if (const auto found = hit_memo.find(id); found != hit_memo.end()) {
        return found->second == 0;
    }
    const bool lands = resist_roll(view.landing, target, *record, user, false);
    hit_memo[id] = lands ? 0 : 1;
    return lands;
}

bool condition_t::apply(act::subject_t& subject, unit_snapshot_t& target) {
    return give(target, subject.hit_grade, condition_use());
}

bool condition_t::give(unit_snapshot_t& target, std::int32_t outcome, const condition_use_t& view) {
    const auto* record = info::find_conditioninf(definition->params[0]);
    if (outcome < 2 || !record || target.raw->hp() < 1 || target.raw->is_inanimate()) {
        return false;
    }
    const bool reflectable = record->reflected_as[0] != 0 || record->reflected_as[1] != 0;
    if (reflectable && reflect_test(view.use, *definition, memo, target) != 0 && user) {
        std::vector<const info::conditioninf_t*> back;
        for (const std::int32_t id : record->reflected_as) {
            const auto* reflected = id == 0 ? nullptr : info::find_conditioninf(id);
            if (reflected && resist_roll(view.landing, *user, *reflected, &target, true)) {
                back.push_back(reflected);
            }
        }
        if (back.empty()) {
            target.strike.reflected = true;
            log_reflection(view.use, *target.raw);
            return false;
        }
        return give_condition_list(view, *user, target, back, false);
    }
    if (!is_hit(target)) {
        return false;
    }
    return give_condition_list(view, target, *user, {record}, false);
}

bool refresh_t::cure(unit_snapshot_t& target, std::int32_t outcome, const condition_use_t& view, bool show) {
    (void)outcome;
    unit::unit_t& unit = *target.raw;
    const std::int32_t id = definition->params[0];
    const auto change =
        id == any_id ? unit::remove_cleansable_conditions(unit) : unit::remove_conditions_from(unit, id);
    if (change.changed) {
        target.strike.passives_changed = true;
        strike_hooks().condition_orders(view.use.order, unit);
    }
    if (show) {
        target.strike.passives_changed = false;
        strike_hooks().condition_marks(view.use.order, unit);
    }
    return change.changed;
}

bool refresh_t::apply(act::subject_t& subject, unit_snapshot_t& target) {
    if (definition->params[1] != 0 || definition->params[2] != 0 || subject.hit_grade < 2 || target.raw->hp() < 1 ||
        target.raw->is_inanimate()) {
        return false;
    }
    condition_use_t view;
    view.use.order = order;
    view.line = definition;
    (void)cure(target, subject.hit_grade, view, false);
    return true;
}

bool refresh_t::after_compute(const snapshots_t&, std::int32_t) {
    // Curing every unit of the battle waits for the battle's unit list.
    if ((definition->params[1] != 0 || definition->params[2] != 0) && strike_hooks().each_unit) {
        condition_use_t view;
        view.use.order = order;
        view.line = definition;
        strike_hooks().each_unit([&](unit_snapshot_t& snapshot) {
            const unit::unit_t& unit = *snapshot.raw;
            if (unit.hp() < 1 || unit.is_inanimate() || !unit.has_condition(definition->params[0])) {
                return;
            }
            const bool ours = user && user->raw && same_side(*user->raw, unit);
            const bool both = definition->params[1] != 0 && definition->params[2] != 0;
            if (!both && !(ours ? definition->params[1] != 0 : definition->params[2] != 0)) {
                return;
            }
            (void)cure(snapshot, 2, view, true);
        });
    }
    return true;
}

bool balloon_t::apply(act::subject_t&, unit_snapshot_t& target) {
    target.strike.passives_changed = false;
    strike_hooks().condition_marks(order, *target.raw);
    if (definition->params[0] != 0) {
        strike_hooks().condition_marks(order, *target.raw);
    }
    return true;
}

bool copy_conditions_t::apply(act::subject_t& subject, unit_snapshot_t& target) {
    if (subject.hit_grade < 2 || !user || !user->raw || target.raw == user->raw || target.raw->hp() < 1 ||
        target.raw->is_inanimate() || use->trap_source) {
        return false;
    }
    const bool same = same_side(*user->raw, *target.raw);
    const auto change = unit::copy_flagged_conditions(*target.raw, *user->raw, same, !same);
    if (change.changed) {
        target.strike.passives_changed = true;
        strike_hooks().condition_orders(order, *target.raw);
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

void register_damage_kinds(const std::function<bool(std::int32_t id, effect_maker_t make)>& set,
                           const std::function<bool(std::int32_t id, effect_maker_t make)>& set_resolution) {
    for (const auto& kinds : {damage_effect_kinds(), condition_effect_kinds()}) {
        for (const auto& kind : kinds) {
            (void)set(kind.id, kind.make);
        }
    }
    (void)set_resolution(bad_condition_definition().kind, &make_bad_condition);
    (void)set_resolution(hug_condition_definition().kind, &make_hug_condition);
}

// The inflicting kind keeps a working copy of the entry it applies; it starts empty.

std::int32_t inflict_t::landing_test(unit_snapshot_t& target, const info::conditioninf_t&) {
    return inflict_landing(working, *target.raw);
}

bool inflict_t::apply(act::subject_t& subject, unit_snapshot_t& target) {
    return inflict_conditions(condition_use(), target, subject.hit_grade, working);
}

bool inflict_t::before_compute(const snapshots_t&) {
    return inflict_on_self(condition_use(), working);
}

bool greed_t::apply(act::subject_t& subject, unit_snapshot_t& target) {
    return greed_give(condition_use(), target, subject.hit_grade);
}

bool bad_condition_t::after_compute(const snapshots_t& targets, std::int32_t) {
    return react_to_marked(condition_use(), targets);
}

bool hug_condition_t::after_compute(const snapshots_t&, std::int32_t) {
    return react_to_hold(condition_use());
}

std::unique_ptr<action_t> make_inflict(act::action_t& order, unit_snapshot_t& user, footer_ids_t& footer_ids,
                                       level_result_ctx_t& request, const info::skillinf_t& definition,
                                       const info::skillinf_t* header) {
    return std::make_unique<inflict_t>(order, user, footer_ids, request, definition, header);
}

std::unique_ptr<action_t> make_nothing(act::action_t& order, unit_snapshot_t& user, footer_ids_t& footer_ids,
                                       level_result_ctx_t& request, const info::skillinf_t& definition,
                                       const info::skillinf_t* header) {
    return std::make_unique<nothing_t>(order, user, footer_ids, request, definition, header);
}

std::unique_ptr<action_t> make_bad_condition(act::action_t& order, unit_snapshot_t& user, footer_ids_t& footer_ids,
                                             level_result_ctx_t& request, const info::skillinf_t&,
                                             const info::skillinf_t* header) {
    return std::make_unique<bad_condition_t>(order, user, footer_ids, request, bad_condition_definition(), header);
}

std::unique_ptr<action_t> make_hug_condition(act::action_t& order, unit_snapshot_t& user, footer_ids_t& footer_ids,
                                             level_result_ctx_t& request, const info::skillinf_t&,
                                             const info::skillinf_t* header) {
    return std::make_unique<hug_condition_t>(order, user, footer_ids, request, hug_condition_definition(), header);
}

std::vector<effect_kind_entry_t> condition_effect_kinds() {
    return {{4, &make_kind<condition_t>}, {5, &make_kind<refresh_t>}, {6, &make_kind<balloon_t>},
            {28, &make_inflict},          {47, &make_kind<greed_t>},  {61, &make_kind<copy_conditions_t>},
            {91, &make_nothing}};
}

} // namespace velmora::battle::logic
