/*
 * Turns an enemy into a companion, either by a capture attempt on a unit that still has hit points
 * or by an automatic check on one that has fallen. Both ways first work out what the target would
 * become, then pass through one shared join step that finds or makes the companion record, and end
 * by clearing the unit's conditions and leaving a result code on the subject. The deviltry entries
 * are listed before the join, because the log lines afterwards come from comparing the two lists.
 * Attempt counts are stored by companion race but go through the test under the capture record's
 * id.
 */
#include "battle/kinds/capture_kinds.h"

#include "battle/act/action.h"
#include "battle/kinds/kind_services.h"
#include "battle/kinds/state_lines.h"
#include "battle/kinds/use_view.h"
#include "battle/logic/chance_tests.h"
#include "battle/logic/use_request.h"
#include "battle/unit/conditions.h"
#include "battle/unit/unit.h"
#include "battle/unit/unit_hooks.h"
#include "data/dungeon_selectors.h"
#include "data/random/draws.h"
#include "data/tables/companion.h"
#include "data/tables/difficulty.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "data/text/message.h"
#include "data/text/text_table.h"
#include "foundation/util/grid.h"
#include "foundation/util/points.h"
#include "store/rules/difficulty.h"
#include "store/state/tables.h"
#include "store/valets/valets.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora::battle::kinds {

using logic::unit_snapshot_t;

namespace {

constexpr gameid::CONDITION_ID held_condition = 0x24000007;
constexpr gameid::CONDITION_ID darkening_condition = 0x24000028;

// Codes for subject.capture_result: capture_t writes the first three, auto_capture_t the last.
enum capture_word : std::int32_t { joined = 1, owned_kind = 2, taken_back = 3, joined_alone = 4 };

bool taken_companion(const unit::unit_t& unit) {
    return (unit.type & unit::type_bit::field_companion) != 0;
}

/// The captured unit's place joins the run's captured positions.
void remember_capture(std::int32_t companion_id, const unit::unit_t& unit) {
    const auto centre = rect_center(unit.area());
    const auto width = static_cast<std::int32_t>(floor_grid_size().width);
    // Cells are numbered row by row: on a floor 60 wide, a centre at (12, 5) gives 12 + 60 * 5 =
    // 312. Fractions of the centre are cut off first.
    const std::int32_t cell = static_cast<std::int32_t>(centre.x) + width * static_cast<std::int32_t>(centre.y);
    data::dung2_record().capture_events.push_back({companion_id, cell});
}

/// A line of text 240 for every deviltry entry that the capture opened.
void log_new_entries(act::action_t& order, const std::vector<std::int32_t>& before) {
    // Whatever is listed now but not in `before` counts as new, so `before` has to be a copy taken
    // ahead of the join.
    for (const auto id : kind_services().deviltry_entries()) {
        if (std::find(before.begin(), before.end(), id) == before.end()) {
            bt_message_t line{bt_text_expand(240)};
            append_coloured_text(line, placeholder_t::skill, bt_text(text_group::names, id), text_colour::skill);
            log_line(order, 8, std::move(line.text));
        }
    }
}

} // namespace

capture_info_t capture_info(const unit::unit_t& target) {
    const auto* race = target.record();
    if (!race || race->has(info::unit_flag_t::inanimate)) {
        return {};
    }
    // A non-zero low byte of the type means the player's side. With no capture record,
    // capture_test neither loads nor stores attempts for such a unit.
    if ((target.type & 0xffu) != 0) {
        return {race->id, nullptr, race};
    }
    const auto* record = info::find_captureinf(race->id);
    if (!record) {
        return {};
    }
    // The companion pointer can still be null here, when that race has no unit record;
    // capture_test then withholds the capture record too.
    return {record->companion_id, record, info::find_unitinf(record->companion_id)};
}

joined_t join_companion(std::int32_t companion_id, bool has_player) {
    // Without a player there is no level to cap at, so the largest integer leaves the record
    // uncapped.
    const std::int32_t cap = has_player ? data::pc_level_record().level : std::numeric_limits<std::int32_t>::max();
    const bool owned = data::find_valet(companion_id) != nullptr;
    // A new companion forgets the attempts on its kind.
    const auto added = owned ? data::add_valet(companion_id, cap) : data::recruit_valet(companion_id, cap);
    if (!added.record) {
        return {};
    }
    // The party's deviltry is worked out from its companions: a new one has the view built again, so that the lines
    // of what it opened can be told.
    if (added.created && unit::unit_hooks().party_changed) {
        unit::unit_hooks().party_changed();
    }
    if (data::current_difficulty().has(info::difficulty_flag_t::companions_keep_levels)) {
        // Only ever raises the level: with a best level of 40 and a level cap of 30, a record at
        // 12 goes to 30, while one already at 30 or more is left alone.
        const std::int32_t kept = std::min(data::valet_best_level(*added.record), data::level_cap());
        if (added.record->level.level < kept) {
            (void)data::set_valet_level(*added.record, kept);
        }
    }
    return {true, added.created};
}

std::int32_t capture_t::capture_test(unit_snapshot_t& target, const capture_info_t& info) {
    // The attempts are kept by companion race; the test counts them under its record.
    std::map<std::int32_t, std::int32_t> attempts;
    // A race that was never tried has no entry in the table and starts from 0. The local map holds
    // just this one count, which the outcome test may change through the pointer in the context.
    if (info.record) {
        const auto& kept = data::cvalet_table();
        const auto found = kept.find(info.companion_id);
        attempts[info.record->id] = found == kept.end() ? 0 : found->second;
    }
    const logic::capture_context_t context{
        .allowed = dungeon_selectors().set,
        .record = info.companion ? info.record : nullptr,
        .attempts = &attempts,
        .may_keep = [](const unit::unit_t& unit) { return unit.in_pinch(); },
    };
    const std::int32_t code = logic::capture_outcome(hit_memo, *user, target, context);
    if (info.record) {
        const std::int32_t counted = attempts[info.record->id];
        const auto& kept = data::cvalet_table();
        const auto found = kept.find(info.companion_id);
        // The table is opened for editing only when the count moved, so a test that adds no
        // attempt leaves it untouched.
        if (counted != (found == kept.end() ? 0 : found->second)) {
            data::edit_cvalet_table()[info.companion_id] = counted;
        }
    }
    return code;
}

bool capture_t::is_hit(unit_snapshot_t& target) {
    // Runs the same test as apply and shares hit_memo with it, so both work from the outcome
    // remembered for this target.
    return capture_test(target, capture_info(*target.raw)) == 0;
}

bool capture_t::apply(act::subject_t& subject, unit_snapshot_t& target) {
    unit::unit_t& unit = *target.raw;
    // Less than one whole hit point counts as fallen. Such a unit is left to auto_capture_t, which
    // refuses those with 1 or more.
    if (unit.hp() < 1.0) {
        return false;
    }
    const auto info = capture_info(unit);
    const std::int32_t code = capture_test(target, info);
    // A grade below 2 fails even when the test returned 0, and then logs text 98. Code -2 logs two
    // lines, 98 and then 254. A grade of 0 is lifted to 1, while higher grades stay as they are.
    if (subject.hit_grade < 2 || code != 0) {
        subject.hit_grade = subject.hit_grade == 0 ? 1 : subject.hit_grade;
        const std::int32_t text = code == -4 ? 255 : code == -1 ? 95 : 98;
        log_line(*order, 4, named_line(text, unit));
        if (code == -2) {
            log_line(*order, 4, named_line(254, unit));
        }
        return false;
    }
    // Must come before join_companion, whose party_changed hook rebuilds the view these entries
    // are read from.
    const auto before = kind_services().deviltry_entries();
    const auto result = join_companion(info.companion_id, battle_player(*user->raw) != nullptr);
    if (!result.joined) {
        subject.hit_grade = subject.hit_grade == 0 ? 1 : subject.hit_grade;
        log_line(*order, 7, named_line(95, unit));
        return false;
    }
    // 5. The partner of a hold shows it again, and a darkening condition ends its darkness.
    std::shared_ptr<unit::unit_t> partner;
    // The unit may be either end of the hold. The partner is known only through a weak pointer, so
    // lock() gives null when it no longer exists.
    if (const auto& holding = unit.holding()) {
        partner = holding->held.lock();
    } else if (const auto held_by = unit.held_by()) {
        partner = held_by->holder.lock();
    }
    if (partner && partner->has_condition(held_condition)) {
        target.use.passive_change = true;
    }
    // Both condition checks have to run before clear_conditions below, while the unit still
    // carries its conditions.
    if (unit.has_condition(darkening_condition)) {
        kind_services().show_dark_suborder(*order);
    }
    if (result.created) {
        remember_capture(info.companion_id, unit);
        log_new_entries(*order, before);
    }
    // Being a field companion wins over being new here, so such a unit reports taken_back even if
    // a record was just made. The log lines below test in the opposite order, and an enemy of an
    // owned kind gets no line there.
    subject.capture_result = taken_companion(unit) ? taken_back : result.created ? joined : owned_kind;
    (void)unit::clear_conditions(unit);
    if (result.created) {
        log_line(*order, 7, named_line(dungeon_selectors().flag ? 220 : 183, unit));
    } else if (taken_companion(unit)) {
        log_line(*order, 7, named_line(238, unit));
    }
    return true;
}

bool auto_capture_t::apply(act::subject_t& subject, unit_snapshot_t& target) {
    unit::unit_t& unit = *target.raw;
    const auto& selectors = dungeon_selectors();
    const auto info = capture_info(unit);
    // Only a fallen, ordinary enemy with a capture record qualifies, and only when the user is on
    // the player's side. The selectors can rule out the whole dungeon.
    if (unit.hp() >= 1.0 || inanimate_race(unit) || (unit.type & 0xffu) != 0 ||
        (unit.type & unit::type_bit::boss) != 0 || (user->raw->type & 0xffu) == 0 || selectors.flag || !selectors.set ||
        !info.record) {
        return false;
    }
    // Unlike a capture attempt, this never joins a kind that is already owned.
    if (data::find_valet(info.companion_id)) {
        return false;
    }
    bool decided = false;
    // When the use's damage covers all hit points, `sure` alone decides and no chance is drawn.
    // Whole points are compared: a maximum of 120.7 against damage of 120.2 is 120 against 120 and
    // passes.
    if (subject.hit_grade < 3 && std::trunc(target.max_hp) <= std::trunc(target.damage_taken)) {
        decided = sure;
    } else {
        // A word of the capture sequence is used up only on this branch.
        decided = random_chance(data::dungeon_word(data::dungeon_word_t::capture), info.record->automatic_chance);
    }
    if (!decided) {
        return false;
    }
    const auto before = kind_services().deviltry_entries();
    const auto result = join_companion(info.companion_id, battle_player(*user->raw) != nullptr);
    if (!result.joined) {
        return false;
    }
    if (result.created) {
        remember_capture(info.companion_id, unit);
    }
    log_new_entries(*order, before);
    (void)unit::clear_conditions(unit);
    subject.capture_result = joined_alone;
    log_line(*order, 7, named_line(242, unit));
    return true;
}

std::unique_ptr<logic::action_t> make_auto_capture_line(act::action_t& order, unit_snapshot_t& user,
                                                        logic::footer_ids_t& footer_ids,
                                                        logic::level_result_ctx_t& request,
                                                        const info::skillinf_t& definition, const info::skillinf_t*) {
    // Any non-zero first parameter means sure; the header argument is not used.
    return make_auto_capture(order, user, footer_ids, request, definition, definition.params[0] != 0);
}

std::unique_ptr<logic::action_t> make_auto_capture(act::action_t& order, unit_snapshot_t& user,
                                                   logic::footer_ids_t& footer_ids, logic::level_result_ctx_t& request,
                                                   const info::skillinf_t& definition, bool sure) {
    auto made = std::make_unique<auto_capture_t>(order, user, footer_ids, request, definition, nullptr);
    // Set after construction because the inherited constructor does not take it; it would
    // otherwise stay false.
    made->sure = sure;
    return made;
}

} // namespace velmora::battle::kinds
