/*
 * Carries one use of a skill from request to finished order. resolve_skill fills a single use_t
 * that the steps share, so their sequence matters: the order must exist before targets are
 * collected, and snapshots before the effects that read them. Each target is then graded,
 * computed, followed up and removed if felled before the next one is touched. Subjects record what
 * the order shows for each unit, while the marks keyed by unit id carry defeat and exclusion
 * between steps. Work that needs the whole target list, the user's own fate and the queuing of the
 * order come last.
 */
#include "battle/resolve/resolve.h"

#include "battle/act/records.h"
#include "battle/ai/defeat_lines.h"
#include "battle/ai/placement.h"
#include "battle/ai/use_time.h"
#include "battle/logic/controller.h"
#include "battle/logic/resolver_services.h"
#include "battle/logic/strike.h"
#include "battle/resolve/factory.h"
#include "battle/resolve/use.h"
#include "battle/resolve/use_line.h"
#include "battle/resolve/use_serial.h"
#include "battle/system/main.h"
#include "battle/system/system.h"
#include "battle/unit/conditions.h"
#include "battle/unit/kinds.h"
#include "battle/unit/names.h"
#include "data/config.h"
#include "data/random/draws.h"
#include "data/tables/passive.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "data/text/message.h"
#include "store/state/tables.h"

#include <algorithm>
#include <set>

namespace velmora::battle::logic {

namespace detail {

// Finds the unit's subject or appends one, so a unit reached by several effects gathers everything
// in one record. The index is stored before the append, when the size still equals the position
// the new subject will take: with three subjects present, the new one is filed under 3.
act::subject_t& use_t::subject_for(unit::unit_t& target) {
    if (auto* found = find_subject(target.id())) {
        return *found;
    }
    // The subjects are a deque: the current subject stays valid however many units the effects add.
    order->use.subject_index[target.id()] = order->subjects.size();
    return order->subjects.emplace_back(target);
}

// Looks the unit up by id without creating anything. Null means the use has no subject for the
// unit, which callers take as a reason to skip it.
act::subject_t* use_t::find_subject(gameid::UNIT_ID id) {
    const auto found = order->use.subject_index.find(id);
    return found == order->use.subject_index.end() ? nullptr : &order->subjects[found->second];
}

// Adds a text line to the order's suborders. Empty text adds nothing, so callers can pass a
// formatted line without checking it first.
void use_t::log(std::int32_t kind, std::u16string text) {
    if (!text.empty()) {
        order->suborders.push_back(std::make_unique<act::log_line_t>(kind, std::move(text)));
    }
}

// Lists each entry behind a passive once, leaving its count out: an entry with count 3 still
// appears a single time. The has_passive test comes first, so passive_value is asked only about a
// passive the unit holds, and a unit without it gives an empty list.
std::vector<const info::passiveinf_t*> passive_entries(const unit::unit_t& unit, std::int32_t passive) {
    std::vector<const info::passiveinf_t*> entries;
    if (!unit.has_passive(passive)) {
        return entries;
    }
    for (const auto& [entry, count] : unit.passive_value(passive)) {
        entries.push_back(entry);
    }
    return entries;
}

} // namespace detail

namespace {

using detail::opposed;
using detail::side_a;
using detail::side_b;
using detail::use_t;

constexpr std::int32_t passive_indiscriminate = 132;
constexpr std::int32_t passive_confusion = 26;
constexpr std::int32_t passive_presentation = 112;
constexpr std::int32_t passive_linked_presentation = 169;
constexpr std::int32_t passive_display = 160;
constexpr std::int32_t passive_restriction = 25;
constexpr std::int32_t passive_condition_display = 32;
/// Restriction bit 4 gives way to a skill that takes in every unit.
constexpr std::uint32_t all_units_restriction = 1u << 4;
/// The code of a passive display asked before the effects: it shows as the targets react.
constexpr std::int32_t early_display_code = -4;
constexpr std::int32_t passive_bad_condition = 114;
constexpr std::int32_t passive_hug_condition = 120;
constexpr std::int32_t passive_filter_116 = 116;
constexpr std::int32_t passive_filter_130 = 130;
constexpr std::int32_t passive_immunity = 139;
constexpr std::int32_t config_confusion_chance = 31;
// Used when the configuration gives no chance of its own under entry 31.
constexpr double default_confusion_chance = 0.5;
constexpr std::int32_t attack_kind = 2;
constexpr std::int32_t inflict_kind = 28;
constexpr std::int32_t bad_condition_kind = 60;
constexpr std::int32_t hug_condition_kind = 64;
constexpr std::int32_t auto_capture_kind = 74;
constexpr gameid::CONDITION_ID shield_condition = 0x24000015;
constexpr gameid::CONDITION_ID silencing_condition = 0x24000005;
// Room beyond the collected targets, for snapshots that join later, such as the allies added in
// after_targets.
constexpr std::int32_t reserve_slack = 10;
constexpr std::int32_t line_avoided = 209;
constexpr std::int32_t line_avoided_again = 210;
constexpr std::int32_t line_reaction = 274;
constexpr std::int32_t line_missed = 191;
constexpr std::int32_t line_reaction_skill = 264;

bool hostile(const info::skillinf_t& definition) {
    return info::condition_entry_is_marked(definition);
}

std::int32_t first_word(const info::passiveinf_t& entry) {
    return entry.params[0];
}

// Step 1.
void start(use_t& use, unit::unit_t& user) {
    // The use keeps a shared pointer to the user, so the user outlives its own removal from battle
    // during the use. shared_from_this requires that a shared pointer already owns the unit.
    use.user = std::static_pointer_cast<unit::unit_t>(user.shared_from_this());
    use.run = use_hooks().run_of(user);
    use.player = use_hooks().player_of(user);
    use.floor = use.run ? use_hooks().use_floor(*use.run) : nullptr;
    use.user_is_player = use.player && use.player.get() == &user;
    // The player is ruled out first, so side bit 0x2 marks a valet only on some other unit.
    use.valet = !use.user_is_player && (side_a(user) & 0x2u) != 0;
    use.follower = (side_a(user) & 0x10u) != 0;
    const auto& request = *use.request;
    // An override replaces the skill whose lines are run, and an alternate replaces only the one
    // that picks the motion. With an override and no alternate, both end up as the override. The
    // request's own skill stays untouched, and later steps still read it for immunity, the header
    // and the floor's memory.
    use.used = request.override_skill ? request.override_skill : request.skill;
    use.alternate = request.alternate_skill ? request.alternate_skill : use.used;
    use.aimed = request.aimed_target.lock();
    // Kept because effects may move the user; close compares against it to tell whether the user
    // moved.
    use.start_position = user.position();
    use.forced = use.options->forced == 1;
    advance_use_serial();
}

// Step 2.
void take_turn_flags(use_t& use) {
    auto& user = *use.user;
    // Flags handed in by the caller win over a fresh draw, so a caller that has already rolled for
    // this turn does not roll again.
    use.turn_flags = use.options->turn_flags ? *use.options->turn_flags : unit_turn_flags(user, *use.request);
    if (use.turn_flags[1] == 0) {
        return;
    }
    // 7 stands in for a draw that equals the current direction, so the user always ends up facing
    // another way. Facing 3 and drawing 3 gives 7; facing 7 needs no swap, as the draw stays below
    // it.
    auto direction = random_int_between(data::dungeon_word(data::dungeon_word_t::wander), 0, 6);
    if (direction == user.dir) {
        direction = 7;
    }
    user.dir = direction;
    // Written into the options because make_order reads it from there for the user record; this
    // step therefore has to run first. Forcing the use makes it go on even with nobody in reach,
    // and dropping the aimed target keeps the new direction from being overruled by the old aim.
    use.options->confused = 1;
    use.forced = true;
    use.aimed.reset();
}

// Step 3.
void make_order(use_t& use, std::weak_ptr<act::action_t>& order_out) {
    auto& user = *use.user;
    const auto& request = *use.request;
    const act::user_t record(user, use.options->confused != 0, use.options->user_record_mode == 1, use.used->id);
    use.order = act::make_act_action(record, request.actor_name, request.trap_source != nullptr,
                                     use.options->warp_state, use.options->control, *use.used, request.order_parameter);
    // The caller can watch the order from here on, but only weakly: the use owns it until close
    // puts it in the queue.
    order_out = use.order;
    // The presentation id, after the user's passives chose their variants, is the motion the order plays.
    auto& presentation = use.order->motion;
    presentation =
        use.alternate->singly_id == info::skillinf_t::own_presentation ? use.alternate->id : use.alternate->singly_id;
    // Entries are compared with the alternate skill's id and not with the motion chosen so far, so
    // they do not chain. If several name the same skill, the last one wins.
    for (const auto* entry : detail::passive_entries(user, passive_presentation)) {
        if (first_word(*entry) == use.alternate->id) {
            presentation = entry->params[1];
        }
    }
    // The user may be the holder or the held one, so the partner is whichever end of the hold is
    // not the user. A partner that no longer exists, or has less than 1.0 hit points, does not
    // count.
    const bool partner_alive = [&] {
        const auto& hold = user.holding() ? user.holding() : user.held_by();
        if (!hold) {
            return false;
        }
        const auto partner = (hold->holder.id == user.id() ? hold->held : hold->holder).lock();
        return partner && partner->hp() >= 1.0;
    }();
    if (partner_alive) {
        // Unlike the loop above, this one compares with the current motion, so entries can chain:
        // with motion 5, an entry 5 to 9 followed by 9 to 12 ends at 12, while the reverse order
        // stops at 9.
        for (const auto* entry : detail::passive_entries(user, passive_linked_presentation)) {
            if (first_word(*entry) == presentation) {
                presentation = entry->params[1];
            }
        }
    }
}

/// The OR of the restriction masks that the unit holds through one of its conditions.
std::uint32_t condition_restriction_mask(const unit::unit_t& unit, gameid::CONDITION_ID condition) {
    // Only rows that belong to this condition are joined, so a restriction from another source
    // does not leak in. Rows with masks 0x2 and 0x10 give 0x12; a unit without the passive gives
    // 0.
    std::uint32_t mask = 0;
    if (unit.has_passive(passive_restriction)) {
        for (const auto& [record, count] : unit.passive_value(passive_restriction)) {
            if (record->id == condition) {
                mask |= static_cast<std::uint32_t>(record->params[0]);
            }
        }
    }
    return mask;
}

/// Whether one of the unit's conditions brings a display of its own (a passive-32 row of that condition).
bool condition_has_display(const unit::unit_t& unit, gameid::CONDITION_ID condition) {
    if (!unit.has_passive(passive_condition_display)) {
        return false;
    }
    const auto& records = unit.passive_value(passive_condition_display);
    return std::any_of(records.begin(), records.end(),
                       [condition](const auto& entry) { return entry.first->id == condition; });
}

/// Around a user with passive 160, the units show a condition that the use's skill does not restrict (or restricts
/// while both sides take in every unit) as the targets react: the first such condition with a display of its own.
void prepare_passive_display(use_t& use, unit_snapshot_t& snapshot) {
    const info::skillinf_t* skill = use.request->skill;
    if (skill == nullptr) {
        return;
    }
    unit::unit_t& unit = *snapshot.unit;
    // The set sorts by id, so the condition picked below is the one with the lowest id, whatever
    // order the unit holds them in.
    std::set<gameid::CONDITION_ID> shown;
    for (const gameid::CONDITION_ID condition : unit.condition_ids()) {
        // A mask of 0x10 that bars the skill still lets the condition through when the skill
        // involves all units; without that skill flag the condition is left out.
        const std::uint32_t mask = condition_restriction_mask(unit, condition);
        if (!ai::restriction_bars(mask, *skill) ||
            ((mask & all_units_restriction) != 0 && skill->has(info::skill_flag_t::involves_all_units))) {
            shown.insert(condition);
        }
    }
    for (const gameid::CONDITION_ID condition : shown) {
        if (condition_has_display(unit, condition)) {
            // Raises the flag that makes a later step issue the passive change orders for this
            // unit, then stops, so at most one condition per call is displayed.
            snapshot.use.passive_change = true;
            use_hooks().set_passive_orders(*use.order, unit, condition, early_display_code);
            return;
        }
    }
}

// Step 8.
void take_snapshots(use_t& use) {
    use.owned_snapshots.reserve(use.target_units.size() + reserve_slack);
    const std::size_t first = use.owned_snapshots.size();
    snapshot_units(use.target_units.begin(), use.target_units.end(), use.owned_snapshots);
    // The target list holds plain pointers to snapshots that owned_snapshots owns one by one.
    // Sorting or replacing the list therefore moves no snapshot, and the snapshots must live as
    // long as the use.
    for (std::size_t i = first; i < use.owned_snapshots.size(); ++i) {
        use.targets.push_back(use.owned_snapshots[i].get());
    }
    // The user has a snapshot apart from the target list, even when it is a target of its own
    // skill. State that effects leave on the user is read from this one.
    use.user_snapshot = make_unit_snapshot(use.user);
    if (use.user->has_passive(passive_display)) {
        prepare_passive_display(use, *use.user_snapshot);
    }
}

/// The auto-capture line's record with its one flag set: the use attacked, and the user is on the player's side.
const info::skillinf_t& attacking_capture_definition() {
    // Built once, on the first call, and kept for the life of the program, because an effect
    // refers to its definition for as long as the effect exists. The flag is set on a copy made
    // for this purpose.
    static const info::skillinf_t record = [] {
        auto made = synthetic_definition(auto_capture_kind);
        made.params[0] = 1;
        return made;
    }();
    return record;
}

// Builds an effect for a line that the skill itself does not list, straight from the builder of
// its kind. It gives null when the kind has no builder, and it passes on use.header, which must be
// set by then.
std::unique_ptr<action_t> make_direct(use_t& use, const info::skillinf_t& definition) {
    if (const auto builder = resolution_kind_builder(definition)) {
        return builder(*use.order, *use.user_snapshot, use.footer_ids, *use.request, definition, use.header);
    }
    return nullptr;
}

// Step 9.
void make_effects(use_t& use) {
    const auto& request = *use.request;
    // Set before any line is built, since each builder receives it. Null means that the requested
    // skill is not of the header kind.
    use.header = request.skill->kind == header_kind ? request.skill : nullptr;
    std::optional<bool> inflict;
    // Chooses which bit of an attack line asks for the inflict effect: 0x2 for a normal attack by
    // a unit whose record has the flag, with no header and no trap behind it, and 0x1 otherwise.
    const bool mode = [&] {
        const auto* record = use.user->record();
        // Bit 6 of the unit record's byte 0x48.
        const bool flag = record && (record->flags.bytes[4] & 0x40u) != 0;
        return flag && request.skill->has(info::skill_flag_t::normal_attack) && !use.header &&
               request.trap_source == nullptr;
    }();
    const info::skillinf_t* reorder = nullptr;
    for (const auto* definition : skill_lines(*use.used)) {
        auto effect =
            make_action(*use.order, *use.user_snapshot, use.footer_ids, *use.request, *definition, use.header);
        // A line that yields no effect is passed over entirely, so an attack line without one does
        // not make the use count as attacking.
        if (!effect) {
            continue;
        }
        use.effects.push_back(std::move(effect));
        if (definition->kind != attack_kind) {
            continue;
        }
        use.attacks = true;
        // The first attack line alone decides; the optional tells "not decided yet" from "decided
        // against". For params[0] = 0x1002 the low byte is 0x02, so the answer is yes in the mode
        // above and no outside it. The next byte is 0x10, which also asks for the reordering of
        // targets.
        if (!inflict) {
            const auto bits = static_cast<std::uint32_t>(definition->params[0]) & 0xffu;
            inflict = (bits & (mode ? 0x2u : 0x1u)) != 0;
        }
        // Bit 4 of the attack's byte 0x21.
        if (!reorder && ((static_cast<std::uint32_t>(definition->params[0]) >> 8) & 0x10u) != 0) {
            reorder = definition;
        }
    }
    // The added effects go in after the skill's own lines, and every later step runs effects in
    // this order.
    if (inflict.value_or(false)) {
        if (auto effect = make_direct(use, synthetic_definition(inflict_kind))) {
            use.effects.push_back(std::move(effect));
        }
    }
    const bool any_target_114 = std::any_of(use.target_units.begin(), use.target_units.end(),
                                            [](const auto& unit) { return unit->has_passive(passive_bad_condition); });
    // One effect is added however many units hold the passive, because the same effect is run
    // against each target in turn.
    if (use.user->has_passive(passive_bad_condition) || any_target_114) {
        if (auto effect = make_direct(use, synthetic_definition(bad_condition_kind))) {
            use.effects.push_back(std::move(effect));
        }
    }
    if (use.user->has_passive(passive_hug_condition)) {
        if (auto effect = make_direct(use, synthetic_definition(hug_condition_kind))) {
            use.effects.push_back(std::move(effect));
        }
    }
    // Only a user with a side bit set gets the capture line, and never under a header. The flagged
    // record needs both an attack and side bit 0x1; the others get the plain one.
    if (side_a(*use.user) != 0 && !use.header) {
        const bool attacked = use.attacks && (side_a(*use.user) & 0x1u) != 0;
        if (auto effect =
                make_direct(use, attacked ? attacking_capture_definition() : synthetic_definition(auto_capture_kind))) {
            use.effects.push_back(std::move(effect));
        }
    }
    if (reorder) {
        // Units with side bit 0x2 move to the front and everything else keeps its order: sides
        // 0x1, 0x2, 0x0, 0x2 become 0x2, 0x2, 0x1, 0x0. The sort has to be stable, as the
        // collected order still counts within each group.
        std::stable_sort(use.targets.begin(), use.targets.end(),
                         [](const unit_snapshot_t* a, const unit_snapshot_t* b) {
                             return (side_a(*a->unit) & 0x2u) != 0 && (side_a(*b->unit) & 0x2u) == 0;
                         });
    }
}

// Step 10.
void run_before_hooks(use_t& use) {
    // The outcome only climbs through these hooks: 1 when an effect counts as a use by itself, 2
    // when its hook also reports success. decide_hit raises it only from 0, so a 1 set here is not
    // lifted to 2 by a mere hit.
    use.order->use_outcome = 0;
    for (const auto& effect : use.effects) {
        auto* hook = dynamic_cast<has_global_before_compute_t*>(effect.get());
        if (!hook) {
            continue;
        }
        if (hook->counts_as_use()) {
            // The maximum keeps a 2 that an earlier effect earned from falling back to 1.
            use.order->use_outcome = std::max(use.order->use_outcome, 1);
            if (hook->before_compute(use.targets)) {
                use.order->use_outcome = 2;
            }
        } else {
            (void)hook->before_compute(use.targets);
        }
        // A warp takes the party along, a summons calls its companions instead of the targets.
        if (const auto* list = dynamic_cast<const has_target_list_t*>(effect.get())) {
            // The replacement takes hold at once, so the hooks of later effects already see the
            // new list. It must happen before the loop over targets in resolve_skill starts, since
            // that loop walks this very list.
            if (const auto* changed = list->changed_targets()) {
                use.targets = *changed;
            }
        }
    }
}

/// The conditions that the user's entries of a filter passive name: built when the mode is 1, or when it is 0 and the
/// user holds the passive; any other mode disables the filter.
std::vector<std::int32_t> filter_of(const unit::unit_t& user, std::int32_t passive, std::int32_t mode) {
    std::vector<std::int32_t> ids;
    for (const auto* entry : ai::passive_entries_of(mode, passive, user)) {
        ids.push_back(first_word(*entry));
    }
    return ids;
}

// Compares the target flags of the effect's definition with the low 16 bits of the unit's type;
// the upper bits play no part. decide_hit and compute both ask here, so a unit is tested and
// affected by the same set of effects.
bool applies(const action_t& effect, const unit::unit_t& target) {
    return info::flags_compatible(effect.definition->targets, static_cast<std::uint16_t>(target.type & 0xffffu));
}

/// The direction in which the target turns to face the user: towards its centre, or, standing on the same cells,
/// opposite the user's facing.
std::int32_t facing_toward(const unit::unit_t& target, const unit::unit_t& user) {
    return ai::turn_toward_user(&target == &user, target.rect, user.rect, user.dir);
}

void turn_toward_user(use_t& use, act::subject_t& subject, unit::unit_t& target) {
    // A facing of -1 means the subject has not been turned yet. The first turn stays, so compute
    // and follow_up can both ask for one without the second overriding the first.
    if (subject.facing != -1) {
        return;
    }
    const std::int32_t direction = facing_toward(target, *use.user);
    // No direction was found, so the unit keeps its facing and a later call may still turn it.
    if (direction != -1) {
        target.dir = direction;
        subject.facing = direction;
    }
}

/// A target standing alone on a shield trap is out of the use before any test.
bool shielded_by_trap(unit_snapshot_t& target, const std::shared_ptr<main_t>& run) {
    return run && logic::on_shield_trap(target, run->lowers());
}

// Step 12.
act::subject_t& decide_hit(use_t& use, unit_snapshot_t& target) {
    // Grades as set here: 0 is a miss, 1 is a target left out of the use, 2 is a hit; compute may
    // raise it further. If effects exist but none applies to the unit's type, no grade is written
    // and the subject keeps the one it already had.
    auto& unit = *target.unit;
    auto& request = *use.request;
    const bool user_in_zone = use_hooks().stands_in_zone(*use.user);
    bool out_of_place = false;
    // The zone separates those inside from those outside. A user within it reaches only a unit on
    // exactly its own rectangle; a user outside reaches nobody within. The answer for the target
    // is stored in its snapshot, so it is asked for once.
    if (user_in_zone) {
        out_of_place = unit.rect != use.user->rect;
    } else {
        if (!target.use.in_zone) {
            target.use.in_zone = use_hooks().stands_in_zone(unit);
        }
        out_of_place = *target.use.in_zone;
    }
    auto& subject = use.subject_for(unit);
    auto& marks = use.marks_of(unit.id());
    // A trap that is not forced leaves the unit out, and the exclusion is also marked for the
    // later steps.
    if (request.trap_source && request.force == 0) {
        subject.hit_grade = 1;
        marks.excluded = true;
    } else if (shielded_by_trap(target, use.run) || out_of_place ||
               (!use.filter_116.empty() && ai::any_condition_missing(use.filter_116, unit.condition_ids())) ||
               (!use.filter_130.empty() && ai::no_condition_present(use.filter_130, unit.condition_ids()))) {
        subject.hit_grade = 1;
    } else {
        // Noted as soon as one target gets as far as the hit tests, even if it is then missed; the
        // after-compute hooks receive it.
        use.reach = 2;
        // Immunity names the requested skill, not the override that may be running in its place.
        const auto immune = [&] {
            for (const auto* entry : detail::passive_entries(unit, passive_immunity)) {
                if (first_word(*entry) == request.skill->id) {
                    return true;
                }
            }
            return false;
        };
        if (use.effects.empty() || immune()) {
            subject.hit_grade = 0;
        } else {
            // An applicable effect makes the target hit by default, but the first one that needs a
            // test takes this back, and then one passed test is enough. An untested effect, a
            // failed test and a passed test give 2, 0, 2; the untested effect alone stays at 2,
            // and followed by failed tests only it ends at 0.
            bool first = true;
            bool tested = false;
            for (const auto& effect : use.effects) {
                if (!applies(*effect, unit)) {
                    continue;
                }
                if (first) {
                    subject.hit_grade = 2;
                    first = false;
                }
                if (!effect->definition->has(info::skill_flag_t::hit_test)) {
                    continue;
                }
                if (!tested) {
                    subject.hit_grade = 0;
                    tested = true;
                }
                auto* test = dynamic_cast<has_is_hit_t*>(effect.get());
                // An effect flagged for testing that offers no test of its own counts as a hit.
                // After the first success the remaining tests are not run.
                if (!test || test->is_hit(target)) {
                    subject.hit_grade = 2;
                    break;
                }
            }
        }
    }
    if (use.order->use_outcome == 0 && subject.hit_grade >= 2) {
        use.order->use_outcome = 2;
    }
    // At most one of these lines is logged, with the avoidances ahead of the reaction.
    if (target.avoided) {
        bt_message_t line{bt_text_expand(line_avoided)};
        use.log(3, unit::format_unit_name(line, unit).text);
    } else if (target.avoided_again) {
        bt_message_t line{bt_text_expand(line_avoided_again)};
        use.log(3, unit::format_unit_name(line, unit).text);
    } else if (target.use.reaction.actor != 0) {
        bt_message_t line{bt_text_expand(line_reaction)};
        use.log(3, coloured_text_by_id(line, target.use.reaction.actor).text);
    }
    return subject;
}

// Step 13.
void compute(use_t& use, act::subject_t& subject, unit_snapshot_t& target) {
    auto& unit = *target.unit;
    bool any_applied = false;
    // The grade is not checked here: each applicable effect is computed even for a missed target
    // and finds the grade in the subject. Effects run in list order and may alter the subject and
    // snapshot that the next one reads.
    for (const auto& effect : use.effects) {
        if (!applies(*effect, unit)) {
            continue;
        }
        any_applied = true;
        // A unit turns only for a hostile effect whose compute returned true, so a harmless or
        // idle effect leaves its facing alone.
        if (effect->compute(subject, target, use.targets) && hostile(*effect->definition)) {
            turn_toward_user(use, subject, unit);
        }
    }
    // Has to follow the effects, since only they can lift the grade this high. It overrides
    // whatever outcome was set before.
    if (subject.hit_grade >= 3) {
        use.order->use_outcome = 3;
    }
    if (use.user_snapshot->extra_step) {
        use.result = resolve_result::extra_step;
    }
    if (use.used->has(info::skill_flag_t::logs_missed_targets) && subject.hit_grade < 2 && use.header) {
        bt_message_t line{bt_text_expand(line_missed)};
        unit::format_unit_name(line, unit);
        use.log(4, text_of(line, use.used->id).text);
    }
    if (use.used->has(info::skill_flag_t::remembers_targets) && any_applied && use.user_is_player) {
        use.player->used_ids.insert(unit.id());
    }
    // Here the unit is taken out again after its effects have run, unless a reaction guard is set.
    // Every effect must permit it; with no effects at all the condition holds as well, so a trap
    // without effects excludes the unit.
    if (use.request->trap_source && !target.use.reaction_guard &&
        std::all_of(use.effects.begin(), use.effects.end(), [](const auto& effect) {
            return effect->definition->has(info::skill_flag_t::trap_may_exclude_target);
        })) {
        use.order->use_outcome = 1;
        subject.hit_grade = 1;
        use.marks_of(unit.id()).excluded = true;
    }
}

void settle(use_t& use, act::subject_t& subject, unit_snapshot_t& target, bool forced) {
    // The request points into the unit's marks instead of copying them, so whatever the hook
    // writes there is seen by later steps. The removal reference is locked into the request and
    // stays alive for the call.
    auto& marks = use.marks_of(target.unit->id());
    defeat_request_t request{use.order.get(),
                             &marks.doa,
                             &marks.dead_reason,
                             use.user.get(),
                             target.unit.get(),
                             forced,
                             target.use.removal_reference.lock()};
    (void)subject;
    use_hooks().settle_defeat(request);
}

/// One charge of the shield condition is spent: true when that was its last.
bool spend_shield_charge(unit::unit_t& unit) {
    // Read before the wear, since afterwards a unit that just lost the condition looks the same as
    // one that never had it.
    const bool held = unit.has_condition(shield_condition);
    (void)unit::wear_down_condition(unit);
    return held && !unit.has_condition(shield_condition);
}

/// A unit that a blown target was blown into is settled like a target, by its own marks; it leaves no special fall.
void settle_linked(use_t& use, const act::link_record_t* link, bool forced) {
    if (!link || link->id == 0) {
        return;
    }
    // The link stores only an id, so the unit is searched for among those now in battle; one that
    // has already left is passed over.
    for (const auto& unit : use_hooks().battle_units(*use.user)) {
        if (unit && unit->id() == link->id) {
            auto& marks = use.marks_of(link->id);
            use_hooks().settle_defeat(
                {use.order.get(), &marks.doa, &marks.dead_reason, use.user.get(), unit.get(), forced, nullptr});
            return;
        }
    }
}

// Step 14.
void follow_up(use_t& use, act::subject_t& subject, unit_snapshot_t& target) {
    auto& unit = *target.unit;
    // Reactions come first because the steps below act on what the target's snapshot holds by
    // then.
    detail::react(use, subject, target);

    if (use.used->has(info::skill_flag_t::aims_at_foes) && use.user_snapshot->present &&
        !use.user->has_condition(silencing_condition)) {
        // The user's cells are worked out once per use, at the first target that needs them, and
        // then shared by the rest. A cell is x + y * width: on a floor 10 wide, a user covering
        // columns 3 to 4 and rows 2 to 3 gives 23, 24, 33, 34. Without a floor width the list
        // stays empty and no npc learns anything.
        if (!use.user_cells_taken) {
            use.user_cells_taken = true;
            const std::int32_t width = use.run ? use_hooks().floor_width(*use.run) : 0;
            const auto& rect = use.user->rect;
            for (std::int32_t y = rect.top; width > 0 && y < rect.bottom; ++y) {
                for (std::int32_t x = rect.left; x < rect.right; ++x) {
                    use.user_cells.push_back(x + y * width);
                }
            }
        }
        if (dynamic_cast<unit::npc_unit_t*>(&unit) && !use.user_cells.empty()) {
            auto& cells = ai_of(unit).aux_cells;
            // New cells are added behind the known ones without repeats, and the list is then cut
            // to four, so older knowledge wins. With 5, 6, 23 known and 23, 24, 33, 34 arriving,
            // 5, 6, 23, 24 remain.
            if (cells.empty()) {
                cells.assign(use.user_cells.begin(), use.user_cells.end());
            } else {
                for (const auto cell : use.user_cells) {
                    if (std::find(cells.begin(), cells.end(), cell) == cells.end()) {
                        cells.push_back(cell);
                    }
                }
            }
            constexpr std::size_t kept_cells = 4;
            if (cells.size() > kept_cells) {
                cells.resize(kept_cells);
            }
        }
    }

    // Must stand before the flush of passive_change below, which turns the flag set here into
    // orders for this target.
    if (target.shield_mark && spend_shield_charge(unit)) {
        use_hooks().set_passive_orders(*use.order, unit, shield_condition, 0);
        target.use.passive_change = true;
    }

    if (target.use.summon) {
        detail::summon_beside(use, subject, target);
    }
    if (!target.use.split.empty()) {
        detail::split_off_units(use, subject, target);
    }
    if (target.use.replacement) {
        detail::replace_by_units(use, subject, target);
    }
    detail::take_captured(use, subject, target);
    // Summons, splits, replacements and captures come before this, so a change they flag is still
    // covered. The flag is cleared before the hook is called, so one change is reported once.
    if (target.use.passive_change) {
        target.use.passive_change = false;
        use_hooks().passive_change_orders(*use.order, unit);
    }
    // The user's snapshot is shared by all targets; if its flag stayed set, the same change would
    // be reported again for each following target.
    if (use.user_snapshot->use.passive_change) {
        use.user_snapshot->use.passive_change = false;
        use_hooks().passive_change_orders(*use.order, *use.user);
    }

    // An opposing npc notes its own cell, facing and the turn once the user is out of play. The
    // cell uses the same formula as above: left 3, top 2 on a width of 10 gives 23. Without a
    // width it is -1, since 0 would be a real cell.
    if (use.user_out_of_play && use.plain() && opposed(*use.user, unit) && dynamic_cast<unit::npc_unit_t*>(&unit)) {
        auto& memo = ai_of(unit).memo_a;
        const std::int32_t width = use.run ? use_hooks().floor_width(*use.run) : 0;
        memo.memo_cell = width > 0 ? unit.rect.left + unit.rect.top * width : -1;
        memo.memo_key = unit.dir;
        memo.memo_turn = use.run ? use_hooks().turn_number(*use.run) : 0;
    }

    auto& marks = use.marks_of(unit.id());
    const auto& reaction = target.use.reaction;
    if (reaction.actor != 0) {
        marks.reaction = {reaction.actor, reaction.value, true};
        if (reaction.skill != 0) {
            bt_message_t line{bt_text_expand(line_reaction_skill)};
            use.log(1, append_text_ff80ff(line, reaction.skill).text);
        }
        // Does nothing if a hostile effect has already turned this unit.
        turn_toward_user(use, subject, unit);
    } else if ((target.status_result != 0 || target.result_kind != 0) &&
               !use.used->has(info::skill_flag_t::strikes_twice)) {
        marks.reaction = {unit.record() ? unit.record()->id : 0, 0, false};
        turn_toward_user(use, subject, unit);
    }

    // The first target to get this far is kept, weakly. after_targets names it as the one who
    // caused the user's own defeat, if there is one.
    if (use.order->use.wants_first_target && use.order->use.first_target.expired()) {
        use.order->use.first_target = target.unit;
    }
}

// Step 15.
void remove_or_defeat(use_t& use, act::subject_t& subject, unit_snapshot_t& target) {
    auto& unit = *target.unit;
    auto& marks = use.marks_of(unit.id());
    // A pending doa goes through the settle hook and ends here, so the direct removal below does
    // not handle the same unit a second time.
    if (marks.doa != 0) {
        settle(use, subject, target, use.request->trap_source != nullptr);
        return;
    }
    // The hit-point kinds mark a felled target in its subject's down word; other kinds in the use's marks.
    const std::int32_t defeat = marks.defeat > 0 ? marks.defeat : subject.fate;
    if (defeat <= 0) {
        return;
    }
    if ((side_b(unit) & 0x2u) != 0) {
        use.defeated_ids.insert(unit.id());
    }
    // A unit felled by the blow lets go of its hold, as one that falls any other way does: the unit it held, or that
    // held it, would stay held fast by a unit that is gone.
    ai::end_fallen_hold_so(*use.order, unit);
    // The snapshot still holds the unit, so it can be read below although it has left the battle.
    // The hold has to be ended before this point, while both ends are still in place.
    use_hooks().remove_battle_unit(unit, unit.id());
    if (dynamic_cast<unit::enemy_unit_t*>(&unit)) {
        // The enemy that fell plays its death once the action has settled, and its body leaves the stage.
        use.order->suborders.push_back(
            std::make_unique<act::dead_to_hide_like_so>(unit.id(), unit.record() ? unit.record()->id : 0));
        use_hooks().on_unit_defeated(*use.order, use.user.get(), unit, defeat);
    } else if (dynamic_cast<unit::player_unit_t*>(&unit)) {
        // The player's fall ends the run: the battle must learn its result, or it would wait for one for ever.
        use_hooks().on_unit_defeated(*use.order, use.user.get(), unit, defeat);
    } else if (dynamic_cast<unit::valet_unit_t*>(&unit)) {
        // A companion felled by a blow hands its place on as one removed by an effect does, or a promised
        // replacement would only ever come for the rarer falls.
        use_hooks().on_unit_defeated(*use.order, use.user.get(), unit, defeat);
    }
}

// Step 16.
void after_targets(use_t& use) {
    if (use.user->has_passive(passive_display) && side_a(*use.user) != 0) {
        // Collects the other units that have a side, by id. Those that were targets are struck off
        // as they are met and use their existing snapshot; a unit listed twice is prepared once,
        // because the second erase finds nothing.
        std::map<gameid::UNIT_ID, std::shared_ptr<unit::unit_t>> allies;
        for (const auto& ally : use_hooks().battle_units(*use.user)) {
            if (ally && ally != use.user && side_a(*ally) != 0) {
                allies.emplace(ally->id(), ally);
            }
        }
        for (auto* target : use.targets) {
            if (allies.erase(target->unit->id()) != 0) {
                prepare_passive_display(use, *target);
            }
        }
        // The rest join the target list with fresh snapshots. This is a loop of its own because
        // adding to the list while walking it could invalidate the walk. These units have no
        // subject unless an effect gave them one, and the settling below skips those without.
        for (const auto& [id, ally] : allies) {
            use.owned_snapshots.push_back(make_unit_snapshot(ally));
            use.targets.push_back(use.owned_snapshots.back().get());
            prepare_passive_display(use, *use.targets.back());
        }
    }
    const bool force = use.user->has_passive(passive_display);
    for (const auto& effect : use.effects) {
        auto* hook = dynamic_cast<has_global_after_compute_t*>(effect.get());
        if (!hook) {
            continue;
        }
        (void)hook->after_compute(use.targets, use.reach);
        // Everything is settled again after each hook, since a hook may leave new marks on any
        // target and the next hook should find them dealt with.
        for (auto* target : use.targets) {
            if (auto* subject = use.find_subject(target->unit->id())) {
                settle(use, *subject, *target, force);
                settle_linked(use, subject->link.get(), force);
                // A unit can be blown into several others in a row; the chain is followed to its
                // end, and both units of each pile-up are settled.
                for (auto pile = subject->pileups; pile; pile = pile->pileups) {
                    settle_linked(use, pile->link.get(), force);
                    settle_linked(use, pile->second_link.get(), force);
                }
            }
        }
    }
    // The loop over targets has already reported earlier changes and cleared the flag, so this
    // covers only what came up since then.
    if (use.user_snapshot->use.passive_change) {
        use.user_snapshot->use.passive_change = false;
        use_hooks().passive_change_orders(*use.order, *use.user);
    }
    auto& own = use.order->use.user_marks;
    const auto first = use.order->use.first_target.lock();
    // The roles are reversed here: the user is the one that may fall, and the first target, which
    // may be null, stands as the cause.
    defeat_request_t self{use.order.get(),
                          &own.doa,
                          &own.dead_reason,
                          first.get(),
                          use.user.get(),
                          false,
                          use.user_snapshot->use.removal_reference.lock()};
    use_hooks().settle_defeat(self);
    // Looked at only after the hook has run, since it is handed pointers to these marks. The
    // reference is still held by the request, so its id can be read.
    if (own.dead_reason == 2 && self.removal_reference) {
        use.order->use.follow_ups.push_back(self.removal_reference->id());
    }
    if (use.request->callback) {
        use.request->callback(use.order->suborders);
    }
    if (!use.defeated_ids.empty()) {
        detail::dead_to_hide_like(use);
    }
}

// Step 21.
/// The lines that the effects gave each unit to say go with the presentation of the use.
void hand_over_speech(use_t& use) {
    const auto append = [](std::vector<std::int32_t>& lines, const std::vector<std::int32_t>& events) {
        lines.insert(lines.end(), events.begin(), events.end());
    };
    // A target without a subject has nowhere to put its lines, so they are dropped. The lines are
    // appended behind any the subject already has.
    for (const unit_snapshot_t* target : use.targets) {
        if (act::subject_t* subject = target->unit ? use.find_subject(target->unit->id()) : nullptr) {
            append(subject->voice_lines, target->strike.speech_events);
        }
    }
    if (use.user_snapshot) {
        append(use.order->user.voice_lines, use.user_snapshot->strike.speech_events);
    }
}

void close(use_t& use) {
    // Done before the order is queued, so that it enters the queue with its speech complete.
    hand_over_speech(use);
    auto& user = *use.user;
    if (use.options->warp_state) {
        // The relocation runs here, once, and never from a destructor that a queued order delays.
        use_hooks().relocate_warper(*use.options->warp_state);
        const auto owner = use_hooks().warping_owner(*use.options->warp_state);
        // An npc moved by a warp whose owner still lives copies the count of the owner's side into
        // its own memory. Bit 0x1 is looked at first, so an owner with both bits counts for the
        // party.
        if (dynamic_cast<unit::npc_unit_t*>(&user) && owner && owner->hp() >= 1.0) {
            auto& ai = ai_of(user);
            const auto& marks = data::dung2_record();
            if ((side_a(*owner) & 0x1u) != 0) {
                ai.store_count_a = marks.party_mark.count;
            } else if ((side_a(*owner) & 0x2u) != 0) {
                ai.store_count_b = marks.valet_mark_count;
            }
        }
    }
    if (use.options->callback) {
        use.options->callback(use.order->subjects);
    }
    // Queued before act_by_controller below receives the same queue, so whatever the controller
    // adds comes after the use itself.
    use.orders->push_back(use.order);
    if (use.user_snapshot && use.user_snapshot->move && use.options->move_record) {
        // A swap: the record's type belongs to the walk kind, and the snapshot disposes of what it gets back.
        use.options->move_record->swap(use.user_snapshot->move);
    }
    // A user that moved, or placed the companions, is shown by its move orders; an npc that stayed tells its
    // controller that it acted.
    const bool moved = (side_a(user) != 0 && user.position() != use.start_position) ||
                       use.used->has(info::skill_flag_t::places_companions);
    // The position counts as a move only for a user with a side; an npc without one tells its
    // controller even if it was displaced, unless the skill places companions.
    if (auto* npc = dynamic_cast<unit::npc_unit_t*>(&user); npc && !moved) {
        npc->act_by_controller(*use.orders, true, nullptr);
    }
    if (dynamic_cast<unit::npc_unit_t*>(&user)) {
        auto& ai = ai_of(user);
        if (ai.ids_enabled) {
            ai.ids.insert(use.request->skill->id);
        }
    }
    if (use.floor) {
        const auto& skill = *use.request->skill;
        const bool remembers = skill.has(info::skill_flag_t::remembers_targets);
        // A trap never counts as the last actor. Side bit 0x1 needs a skill that aims at foes,
        // side bit 0x10 takes any, and a skill that remembers its targets rules out both. In all
        // other cases the floor's memory is emptied and does not keep the previous actor.
        const bool last = use.request->trap_source == nullptr &&
                          (((side_a(user) & 0x1u) != 0 && !remembers && skill.has(info::skill_flag_t::aims_at_foes)) ||
                           ((side_a(user) & 0x10u) != 0 && !remembers));
        use.floor->last_actor = last ? use.user : std::weak_ptr<unit::unit_t>{};
    }
}

} // namespace

// Gives two flags for the turn: the first for passive 132, the second for a confusion that took
// hold this time. The first is certain while the passive is held; the second is drawn anew at each
// call, so calling twice may give two answers.
std::array<std::uint8_t, 2> unit_turn_flags(unit::unit_t& user, const level_result_ctx_t& request) {
    std::array<std::uint8_t, 2> flags{};
    if ((side_a(user) & 0x1u) != 0) {
        const auto* skill = request.skill;
        const bool attack_like =
            skill && !request.override_skill &&
            (skill->has(info::skill_flag_t::normal_attack) || skill->has(info::skill_flag_t::attack_like));
        // For side bit 0x1 only a plain, not overridden attack can be affected. Returning here
        // also skips the draw, so other skills do not advance the wander sequence.
        if (!attack_like) {
            return flags;
        }
    }
    flags[0] = user.has_passive(passive_indiscriminate) ? 1 : 0;
    if (user.has_passive(passive_confusion)) {
        const double chance = config_double_or(config_confusion_chance, default_confusion_chance);
        flags[1] = random_chance(data::dungeon_word(data::dungeon_word_t::wander), chance) ? 1 : 0;
    }
    return flags;
}

// Runs the whole use and returns its result. The order reaches the queue only through close; the
// caller's weak pointer is set early, but it holds on to nothing.
std::int32_t resolve_skill(act::order_list_t& orders, std::weak_ptr<act::action_t>& order_out, unit::unit_t& user,
                           level_result_ctx_t& request, resolve_options_t& options) {
    use_t use;
    use.orders = &orders;
    use.request = &request;
    use.options = &options;
    start(use, user);
    take_turn_flags(use);
    make_order(use, order_out);
    detail::write_use_line(use);
    detail::collect_targets(use);
    // A forced use without targets still builds its effects and runs their hooks; the loop over
    // targets then simply has nothing to do, unless a hook supplied some.
    if (use.has_targets || use.forced) {
        take_snapshots(use);
        make_effects(use);
        run_before_hooks(use);
        use.filter_116 = filter_of(user, passive_filter_116, options.filter_116);
        use.filter_130 = filter_of(user, passive_filter_130, options.filter_130);
        // One target is finished before the next is graded, so a later target meets the state the
        // earlier ones left, including units already removed.
        for (auto* target : use.targets) {
            auto& subject = decide_hit(use, *target);
            compute(use, subject, *target);
            follow_up(use, subject, *target);
            remove_or_defeat(use, subject, *target);
        }
        after_targets(use);
    }
    // Judged by subjects and not by collected targets, because effects can add subjects of their
    // own.
    use.happened = use.forced || !use.order->subjects.empty();
    detail::settle_trail_and_items(use);
    // Trail and items are settled by now, but no costs are charged, no item is consumed and the
    // order is not queued.
    if (!use.happened) {
        return resolve_result::nothing;
    }
    detail::settle_costs(use);
    detail::consume_item(use);
    // Done after all effects, when the grades are final. Grades 0 and 1 are both excluded, so
    // misses and units left out are treated alike.
    if (use.used->has(info::skill_flag_t::excludes_missed_targets)) {
        for (auto& subject : use.order->subjects) {
            if (subject.hit_grade < 2) {
                use.marks_of(subject.id).excluded = true;
            }
        }
    }
    close(use);
    return use.result;
}

} // namespace velmora::battle::logic
