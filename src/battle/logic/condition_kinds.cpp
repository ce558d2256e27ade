/*
 * Ties each condition effect to its rules: the action objects hold the state of one use and hand
 * it on as a condition_use_t view to free functions that do the work. A maker builds the object,
 * and its hit, apply and compute hooks then build a fresh view and call a rule function. The
 * landing test travels inside the view as a callback, so a rule can ask the action that started
 * it. The makers are entered under their kind numbers by register_damage_kinds.
 */
#include "battle/logic/condition_kinds.h"

#include "battle/act/action.h"
#include "battle/resolve/factory.h"
#include "battle/unit/conditions.h"
#include "data/tables/condition.h"
#include "data/tables/passive.h"
#include "data/tables/skill.h"

#include <cmath>
#include <limits>

namespace velmora::battle::logic {

namespace {} // namespace

// Answers 0, which leaves the decision to the resistance roll; condition_t and inflict_t override
// it with chances of their own.
std::int32_t base_add_condition_t::landing_test(unit_snapshot_t&, const info::conditioninf_t&) {
    return 0;
}

// Points into the order for the user's hp, fate and reflection record, so a rule sees the order's
// present values and not a copy. The order must be set, as it is read at once.
condition_use_t base_add_condition_t::condition_use() {
    condition_use_t view;
    view.use.order = order;
    view.use.flags = order->mark;
    view.use.user_record = {&order->user.hp, &order->user.fate};
    view.use.reflect_logged = &order->use.reflections;
    view.use.skill = use->skill;
    view.use.header = header;
    view.use.item = use->acting_item.get();
    view.use.trap_source = use->trap_source;
    view.use.user = user;
    view.use.source_name = use->actor_name;
    view.line = definition;
    // Captures this and calls the virtual landing_test, so the derived kind's test answers. The
    // view must not outlive the action.
    view.landing = [this](unit_snapshot_t& target, const info::conditioninf_t& record) {
        return landing_test(target, record);
    };
    return view;
}

std::int32_t condition_t::landing_test(unit_snapshot_t& target, const info::conditioninf_t& record) {
    // The user goes in as well, because the distance to it picks the near or far chance and its
    // potency raises that chance.
    return line_landing(*definition, target, user, record);
}

bool condition_t::is_hit(unit_snapshot_t& target) {
    // Shares both memos with apply, so the landing roll made here for a unit is found again there;
    // a second roll could contradict the hit already decided.
    return line_condition_hits(condition_use(), memo, hit_memo, target);
}

bool condition_t::apply(act::subject_t& subject, unit_snapshot_t& target) {
    return give_line_condition(condition_use(), memo, hit_memo, target, subject.hit_grade);
}

bool refresh_t::apply(act::subject_t& subject, unit_snapshot_t& target) {
    return refresh_target(refresh_use(), target, subject.hit_grade);
}

// Fills just what curing reads: the order, the user for the side test and the line. The landing
// test stays empty because a cure rolls nothing.
condition_use_t refresh_t::refresh_use() {
    condition_use_t view;
    view.use.order = order;
    view.use.user = user;
    view.use.trap_source = use->trap_source;
    view.line = definition;
    return view;
}

bool refresh_t::after_compute(const snapshots_t&, std::int32_t) {
    // Only a line that names sides in params 1 or 2 sweeps the floor, and refresh_target refuses
    // exactly those lines, so one line never cures by both routes.
    if ((definition->params[1] != 0 || definition->params[2] != 0) && strike_hooks().each_unit) {
        const auto view = refresh_use();
        strike_hooks().each_unit([&](unit_snapshot_t& snapshot) { (void)refresh_far(view, snapshot); });
    }
    return true;
}

bool balloon_t::apply(act::subject_t&, unit_snapshot_t& target) {
    condition_use_t view;
    view.use.order = order;
    view.line = definition;
    return show_marks(view, target);
}

bool copy_conditions_t::apply(act::subject_t& subject, unit_snapshot_t& target) {
    condition_use_t view;
    view.use.order = order;
    view.use.user = user;
    view.use.trap_source = use->trap_source;
    view.line = definition;
    return copy_user_conditions(view, target, subject.hit_grade);
}

namespace {

// One function per kind with the signature of an effect maker, so its address can stand in the
// kind table.
template <class Kind>
std::unique_ptr<action_t> make_kind(act::action_t& order, unit_snapshot_t& user, footer_ids_t& footer_ids,
                                    level_result_ctx_t& request, const info::skillinf_t& definition,
                                    const info::skillinf_t* header) {
    return std::make_unique<Kind>(order, user, footer_ids, request, definition, header);
}

} // namespace

void register_damage_kinds(const std::function<bool(std::int32_t id, effect_maker_t make)>& set,
                           const std::function<bool(std::int32_t id, effect_maker_t make)>& set_resolution) {
    // Table kinds go to set under their own numbers. The two reaction kinds are absent from these
    // lists and go to set_resolution, under the kind of their built-in definition.
    for (const auto& kinds : {damage_effect_kinds(), condition_effect_kinds()}) {
        for (const auto& kind : kinds) {
            (void)set(kind.id, kind.make);
        }
    }
    (void)set_resolution(bad_condition_definition().kind, &make_bad_condition);
    (void)set_resolution(hug_condition_definition().kind, &make_hug_condition);
}

void connect_damage_kinds() {
    register_damage_kinds(set_effect_kind, set_resolution_kind);
}

// The inflicting kind keeps a working copy of the entry it applies; it starts empty.

std::int32_t inflict_t::landing_test(unit_snapshot_t& target, const info::conditioninf_t&) {
    // Ignores the record and reads working, which the inflicting rules fill before each roll.
    // While it is still empty its rates are 0 and the answer is -1.
    return inflict_landing(working, *target.raw);
}

bool inflict_t::apply(act::subject_t& subject, unit_snapshot_t& target) {
    return inflict_conditions(condition_use(), target, subject.hit_grade, working);
}

bool inflict_t::before_compute(const snapshots_t&) {
    // Uses the same working entry as apply, and both overwrite it, so nothing may rely on its
    // content between the two.
    return inflict_on_self(condition_use(), working);
}

bool greed_t::apply(act::subject_t& subject, unit_snapshot_t& target) {
    return greed_give(condition_use(), target, subject.hit_grade);
}

bool bad_condition_t::after_compute(const snapshots_t& targets, std::int32_t) {
    // Reads strike marks that the giving of conditions leaves on the snapshots, so it has to come
    // after the giving.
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
    return {{4, &make_kind<condition_t>},        {5, &make_kind<refresh_t>}, {6, &make_kind<balloon_t>},
            {24, &make_kind<mutant_t>},          {28, &make_inflict},        {47, &make_kind<greed_t>},
            {61, &make_kind<copy_conditions_t>}, {91, &make_nothing}};
}

} // namespace velmora::battle::logic
