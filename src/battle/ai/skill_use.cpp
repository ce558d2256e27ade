/*
 * Chooses and carries out one skill for a computer-controlled unit in a single call. npc_use_skill
 * builds a short-lived skill_use_t, whose decide first gathers, filters and orders the candidates
 * and then tries them one by one: a chance draw, a usability check, aiming, and the resolver. A
 * candidate that fails is erased, and the loop goes on until a use gives a non-zero result or
 * nothing is left to try. Candidates point at entries owned elsewhere, partly by members of the
 * same object, so that storage must stay in place throughout. Ordering and chance draws run on
 * copies of the unit's engines 2 and 3.
 */
#include "battle/ai/skill_use.h"

#include "battle/ai/area_units.h"
#include "battle/ai/choice_memory.h"
#include "battle/ai/placement.h"
#include "battle/ai/skill_candidates.h"
#include "battle/ai/skill_targets.h"
#include "battle/ai/skill_use_hooks.h"
#include "battle/logic/controller.h"
#include "battle/logic/resolver_services.h"
#include "battle/logic/steps.h"
#include "battle/logic/strike.h"
#include "battle/logic/use_request.h"
#include "battle/logic/warping.h"
#include "battle/resolve/hooks.h"
#include "battle/resolve/range_cells.h"
#include "battle/resolve/resolve.h"
#include "battle/resolve/targets.h"
#include "battle/resolve/unit_scene.h"
#include "battle/resolve/use_counters.h"
#include "battle/resolve/verdicts.h"
#include "battle/resolve/warp.h"
#include "battle/unit/kinds.h"
#include "data/random/draws.h"
#include "data/tables/passive.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <ranges>
#include <set>

namespace velmora::battle::ai {
namespace {

// A use memory keeps what it has seen for the whole battle: its generation never changes.
constexpr std::uint32_t whole_battle_generation = 0;

using info::skill_flag_t;
using logic::area_id::all_open;

// As the reach of a unit this switches the distance check off.
constexpr std::int32_t unlimited_reach = std::numeric_limits<std::int32_t>::max();
// Stands in for the range of the unit's attack when that attack has no skill.
constexpr std::int32_t plain_area = 0x22000001;
constexpr std::int32_t group_skill_kind = 40;
constexpr std::int32_t follow_up_kind = 50;
// Marks an empty slot in a group skill, as 0 does.
constexpr std::int32_t no_skill = std::numeric_limits<std::int32_t>::min();
/// Longer chains of follow-up skills stop here, whatever the table says.
constexpr std::size_t longest_chain = 8;
/// The kinds whose lines the marking of directions judges.
constexpr std::array<std::int32_t, 28> judged_kinds{2,  3,  4,  5,  7,  9,  16, 21, 22, 23, 29, 31, 32, 37,
                                                    41, 45, 49, 52, 56, 59, 61, 62, 63, 65, 73, 77, 81, 82};
/// The usage rate's line does nothing but weigh its skill: it answers "keep as fall-back" when its rates hold the
/// skill back (at or above its "life" ratio, or when its rolls fail). Its fall-back targets therefore never count,
/// or a skill whose only judged line is the usage rate would be used whatever its rates say.
constexpr std::int32_t usage_rate_kind = 65;
constexpr std::uint8_t use_outcome = 1;
constexpr std::uint8_t skip_outcome = 0;

namespace passive {
inline constexpr std::int32_t unrestricted = 26;
inline constexpr std::int32_t chance_stage = 28;
// In its records params[0] names the skill and values[0] is added to that skill's chance.
inline constexpr std::int32_t use_rate = 103;
// In its records params[0] is a condition the unit must have, or 0 for none; params 1 to 3 are
// percentages chosen by the class of the skill.
inline constexpr std::int32_t class_rates = 93;
// In its records params[0] names the skill and values[0] is the probability that it becomes the
// preferred one.
inline constexpr std::int32_t first_turn_skill = 98;
// In its records params[0] names the skill and values[0] is the chance that its hits are cut down
// to the user.
inline constexpr std::int32_t self_use = 99;
inline constexpr std::int32_t filter_all = 116;
inline constexpr std::int32_t filter_any = 130;
inline constexpr std::int32_t floor_skills = 123;
// In its records params[0] names the skill that is held back.
inline constexpr std::int32_t once_per_floor = 141;
} // namespace passive

/// A key unit of the other side.
[[nodiscard]] bool is_enemy(const unit::unit_t& unit) {
    return (side_b(unit) & 2u) != 0;
}
/// Any unit of the other side, key unit or not.
[[nodiscard]] bool on_enemy_side(const unit::unit_t& unit) {
    return side_b(unit) != 0;
}
[[nodiscard]] bool is_companion(const unit::unit_t& unit) {
    return (side_a(unit) & 2u) != 0;
}
// Units with this flag pass the reach, sight and usability checks unasked. A unit without a record
// does not have it.
[[nodiscard]] bool free_of_rules(const unit::unit_t& unit) {
    return unit.record() && unit.record()->has(info::unit_flag_t::knocked_out_not_killed);
}
[[nodiscard]] bool unconditional(const info::skillinf_t* skill) {
    return skill && skill->has(skill_flag_t::unconditional_for_enemies);
}
[[nodiscard]] unit_ptr_t share(unit::unit_t& unit) {
    return std::static_pointer_cast<unit::unit_t>(unit.shared_from_this());
}
[[nodiscard]] bool out_of_play(const unit::unit_t& unit) {
    return logic::use_hooks().is_active_unit(unit);
}
[[nodiscard]] bool meets_within(const cell_rect_t& a, const cell_rect_t& b, std::int32_t reach) {
    return logic::rect_overlaps(a, logic::widened(b, reach));
}
[[nodiscard]] std::int32_t turn_counter() {
    return logic::step_hooks().turn_counter();
}

// Null for a skill without lines, which first_is_attack then treats as no attack.
[[nodiscard]] const info::skillinf_t* first_definition(const info::skillinf_t& skill) {
    const auto definitions = logic::skill_lines(skill);
    return definitions.empty() ? nullptr : definitions.front();
}
[[nodiscard]] bool first_is_attack(const info::skillinf_t& skill) {
    const info::skillinf_t* first = first_definition(skill);
    return first && first->kind == 2;
}
/// The selector of an area collected for an npc decision.
[[nodiscard]] std::int32_t decision_selector(std::int32_t id) {
    return id == 0 || id == logic::area_id::random_cell || id == logic::area_id::random_unit_cell ||
                   id == logic::area_id::object_centre
               ? all_open
               : id;
}

/// The records of one passive that the unit holds, in the order it offers them.
[[nodiscard]] std::vector<const info::passiveinf_t*> records_of(const unit::unit_t& unit, std::int32_t kind) {
    // Holds addresses, not copies, so the list must not outlive the unit's passive records.
    std::vector<const info::passiveinf_t*> records;
    if (unit.has_passive(kind)) {
        (void)unit.test_passive(kind, [&](const info::passiveinf_t& record) {
            records.push_back(&record);
            return false;
        });
    }
    return records;
}

/// Between two rectangles: the larger of the gaps between their columns and between their rows.
[[nodiscard]] std::int64_t chebyshev_distance(const cell_rect_t& a, const cell_rect_t& b) {
    // Both differences are negative or zero when the spans meet, which gives 0. For columns 2 to 4
    // (edges 2 and 5) and 7 to 9 (edges 7 and 10) the first is 7 - 4 = 3. Unlike rect_distance,
    // swapping the rectangles does not change the result.
    const auto gap = [](std::int64_t low_a, std::int64_t high_a, std::int64_t low_b, std::int64_t high_b) {
        return std::max<std::int64_t>({0, low_b - (high_a - 1), low_a - (high_b - 1)});
    };
    return std::max(gap(a.left, a.right, b.left, b.right), gap(a.top, a.bottom, b.top, b.bottom));
}

[[nodiscard]] bool in_list(const std::vector<unit_ptr_t>& units, const unit::unit_t* unit) {
    return std::ranges::any_of(units, [&](const unit_ptr_t& u) { return u.get() == unit; });
}

/// One call of npc_use_skill: the candidates, the working copies of the engines and the state of the skill tried.
class skill_use_t {
public:
    // Keeps references to its arguments, the call description included, so the object must not
    // outlive the call that made it.
    skill_use_t(act::order_list_t& orders, std::weak_ptr<act::action_t>& step, unit::unit_t& unit,
                logic::warpable_t& warp, const skill_use_call_t& call)
        : orders_(orders), step_(step), unit_(unit), warp_(warp), call_(call), ai_(logic::ai_of(unit)) {}

    std::int32_t run();

private:
    std::int32_t decide();
    // Preparation.
    bool gate();
    void take_skill_table();
    void keep_warp_skills();
    void add_floor_skills();
    void choose_first_turn_skill();
    void drop_used_once_skills();
    void keep_skills_of_mode();
    void drop_attacks_for_companion();
    bool check_reach();
    bool check_sight();
    void expand_group_skills();
    void order_candidates();
    void forget_last_skill();
    void choose_directions();

    // The candidate loop.
    std::ptrdiff_t select();
    bool draw_use_chance(const skill_entry_t& candidate, const info::skillinf_t& skill);
    bool usable(const info::skillinf_t& skill) const;
    bool aim(const info::skillinf_t& skill);
    void evaluate_directions(const info::skillinf_t& skill);
    logic::area_result_t collect(const info::skillinf_t& skill, std::int32_t direction) const;
    void narrow(const info::skillinf_t& skill, logic::area_result_t& area);
    void mark_directions(const info::skillinf_t& skill);
    void select_directions(const info::skillinf_t& skill);
    std::int32_t use(const info::skillinf_t& skill);
    void chain(const info::skillinf_t& skill, const info::skillinf_t* follow, std::uint8_t control);

    // Moves the later candidates down by one, so any index or pointer into the list is stale
    // afterwards.
    void erase(std::ptrdiff_t index) { candidates_.erase(candidates_.begin() + index); }

    act::order_list_t& orders_;
    std::weak_ptr<act::action_t>& step_;
    unit::unit_t& unit_;
    logic::warpable_t& warp_;
    const skill_use_call_t& call_;
    logic::ai_t& ai_;

    std::shared_ptr<logic::warping_t> warp_state_;
    std::shared_ptr<logic::battle_scene_t> scene_;
    // Points into the units of scene_ and is valid only while that scene is held. Null when there
    // is no scene or the unit is not in it.
    const logic::body_t* body_ = nullptr;
    npc_sight_t sight_;
    bool unrestricted_ = false;
    bool forced_ = false;
    // True for a use in place as well as for a forced direction; aiming then takes the direction
    // as given and judges no targets.
    bool fixed_ = false;
    // Set for units without a player-side byte that choose freely; evaluate_directions then
    // decides for each skill whether the current facing goes first.
    bool facing_preference_ = false;
    // While true, the remembered last skill is not forgotten by chance.
    bool keep_last_ = true;
    std::int32_t max_reach_ = unlimited_reach;
    // Skill id, 0 for none. A preferred skill needs no chance draw, and having one also skips the
    // reach and sight checks.
    std::int32_t preferred_ = 0;
    // The entries belong to the unit's passive records, to gathered_ or to sub_skills_.
    candidate_list_t candidates_;
    gathered_skills_t gathered_;
    // Must be a deque: candidates keep the addresses of its elements, and adding at the end of a
    // deque leaves them valid, whereas a growing vector would move them.
    std::deque<info::ranged_entry_t> sub_skills_;
    // Working copies of the unit's engines 2 and 3, so that a call that ends without a use does
    // not advance the originals through its ordering and chance draws.
    logic::engine64_t order_{0};
    logic::engine64_t chance_{0};
    std::vector<std::int32_t> directions_;

    // The skill being tried.
    tri_state_t range_connected_ = 0;
    bool filter_116_ = false;
    bool filter_130_ = false;
    target_test_t test_;
    target_pick_t pick_;
    unit_ptr_t linked_foe_;
    std::vector<const info::skillinf_t*> definitions_;
    /// The verdicts of each judged line, asked once a target for the whole call.
    std::map<const info::skillinf_t*, logic::verdict_cache_t> verdicts_;
    direction_list_t records_;
    choice_map_t choices_;
    // Set when an area without a direction produced a record; aim then derives the facing from the
    // chosen target.
    bool undirected_stop_ = false;
    std::int32_t direction_ = -1;
    unit_ptr_t aimed_;
};

std::int32_t skill_use_t::run() {
    const std::int32_t result = decide();
    // Taking the warp state stood the unit on the mark; without a use it must not stay there.
    if (result == 0 && warp_state_) {
        // The state is null when there was no warp or when the gate refused before taking it, and
        // then there is nothing to put back.
        warp_state_->relocate();
    }
    return result;
}

std::int32_t skill_use_t::decide() {
    if (!gate()) {
        return 0;
    }
    take_skill_table();
    // A forced direction asks for this stricter list only together with its only_exempt option; a
    // use in place always does.
    if (call_.in_place || (forced_ && call_.options.only_exempt != 0)) {
        drop_unusable_skills(candidates_);
    }
    // Runs after the drop above, so the added skills are not subject to it, but ahead of the
    // filters below, which do see them.
    add_floor_skills();
    if (turn_counter() <= 1) {
        // Has to come before the reach and sight checks, because both let a unit with a preferred
        // skill through.
        choose_first_turn_skill();
    }
    // Every foe holds back its used-once skills, not only the key units.
    if (side_b(unit_) != 0) {
        drop_used_once_skills();
    }
    filter_skills_by_passives(unit_, candidates_);
    if (call_.mode == 1 || call_.mode == 2) {
        keep_skills_of_mode();
    }
    drop_attacks_for_companion();
    if (!check_reach() || !check_sight()) {
        return 0;
    }
    // Copied at this point, ahead of the group expansion and ordering, so every later draw of the
    // call continues from one pair of states.
    order_ = ai_.engines[2];
    chance_ = ai_.engines[3];
    if (unit_.record() && unit_.record()->has(info::unit_flag_t::expands_group_skills)) {
        expand_group_skills();
    }
    // These three steps share order_, so their sequence fixes the random stream. Ordering also
    // sets keep_last_, which the next step reads.
    order_candidates();
    forget_last_skill();
    choose_directions();

    while (!candidates_.empty()) {
        std::ptrdiff_t chosen = select();
        if (chosen >= 0) {
            const info::skillinf_t* skill = candidates_[static_cast<std::size_t>(chosen)].skill();
            // The preferred skill, and an unconditional skill of an enemy-side unit, are used
            // without a draw, and so leave chance_ untouched.
            const bool drawn = skill->id == preferred_ || (on_enemy_side(unit_) && unconditional(skill));
            if (!drawn && !draw_use_chance(candidates_[static_cast<std::size_t>(chosen)], *skill)) {
                // A failed draw removes the skill for the rest of the call; otherwise the loop
                // would draw for it again until it succeeded.
                erase(chosen);
                continue;
            }
            if (!fixed_ && skill->has(skill_flag_t::unused_with_foe_in_range) && scene_ && body_ &&
                logic::first_foe_in_range(*scene_, *body_,
                                          sight_.blind ? std::optional<std::int32_t>{0} : std::nullopt)) {
                // Set aside but not erased: the marked fallback below is tried in its place.
                chosen = -1;
            }
        }
        if (chosen < 0) {
            // Reached when no selection rule matched or the choice was set aside. Without a marked
            // entry the whole call ends with 0, even if other candidates remain.
            const skill_entry_t* fallback = first_with_byte84_bit5_marked(candidates_);
            if (!fallback) {
                candidates_.clear();
                return 0;
            }
            chosen = fallback - candidates_.data();
        }
        const info::skillinf_t& skill = *candidates_[static_cast<std::size_t>(chosen)].skill();
        // Usability is tested first because aiming is the expensive part and overwrites the
        // per-skill state.
        if (!usable(skill) || !aim(skill)) {
            erase(chosen);
            continue;
        }
        // Zero from the resolver means that nothing was used, so the candidate is dropped and the
        // next one gets its turn.
        if (const std::int32_t result = use(skill); result != 0) {
            return result;
        }
        erase(chosen);
    }
    return 0;
}

// Preparation.

bool skill_use_t::gate() {
    // An unconditional warp object skips the eligibility question.
    if (!warp_.unconditional() && !warp_.eligible(unit_)) {
        return false;
    }
    // Taken only after the eligibility check, since it moves the unit: a refused unit has not been
    // moved and needs no restoring. Sight and scene are asked for below with the unit already
    // standing on the mark.
    warp_state_ = warp_.warping_if_warp_mode();
    unrestricted_ = unit_.has_passive(passive::unrestricted);
    // A direction of -1 means that none is forced.
    forced_ = call_.options.forced_direction != -1;
    fixed_ = call_.in_place || forced_;
    sight_ = skill_use_hooks().sight(unit_);
    scene_ = skill_use_hooks().scene(unit_);
    if (scene_) {
        for (const logic::body_t& body : scene_->units()) {
            if (body.id == unit_.id()) {
                body_ = &body;
            }
        }
    }
    return true;
}

void skill_use_t::take_skill_table() {
    std::vector<std::int32_t> ids;
    for (const info::entry_ref_t& entry : unit_.passive_records()) {
        push_candidate_checked(candidates_, entry.entry);
        if (entry.entry) {
            // Every non-null entry counts towards the reach, including those that a later step
            // removes from the candidates.
            ids.push_back(entry.entry->id);
        }
    }
    const info::unitinf_t* record = unit_.record();
    max_reach_ = logic::unit_reach_radius(ids, {.type = unit_.type,
                                                .wide_sight = record && record->has(info::unit_flag_t::longest_reach),
                                                .extra_reach = record && record->has(info::unit_flag_t::wider_reach),
                                                .size = unit_.rect.width()});
    // Filtered after the reach was worked out, so skills unfit for a warp still widen it.
    if (warp_.warp_mode()) {
        keep_warp_skills();
    }
}

void skill_use_t::keep_warp_skills() {
    std::erase_if(candidates_, [](const skill_entry_t& c) {
        // An entry whose skill cannot be found is dropped along with the skills that are not for
        // warping.
        const info::skillinf_t* skill = c.skill();
        return !skill || !logic::is_warp_skill(*skill);
    });
}

void skill_use_t::add_floor_skills() {
    if (!unit_.has_passive(passive::floor_skills)) {
        return;
    }
    // Fetched once and captured by reference; the floor description is used only inside this
    // function, while the list still exists.
    const std::vector<unit_ptr_t> units = logic::use_hooks().battle_units(unit_);
    const passive_skill_floor_t floor{.floor_kind = skill_use_hooks().floor_kind(unit_),
                                      .living_unit_of = [&](std::int32_t id) {
                                          return std::ranges::any_of(units, [&](const unit_ptr_t& u) {
                                              // Hit points are fractional and a unit counts as
                                              // living from 1.0 up, so one with 0.5 left does not.
                                              return u && u->record() && u->record()->id == id && u->hp() >= 1.0;
                                          });
                                      }};
    (void)unit_.test_passive(passive::floor_skills, [&](const info::passiveinf_t& record) {
        add_passive_skill(record, floor, candidates_, gathered_);
        return false;
    });
    // Pointers are handed out only after all skills are gathered, so growth of the container
    // cannot move entries that candidates already point to.
    for (const gathered_skill_t& skill : gathered_) {
        push_candidate(candidates_, &skill.entry, skill.keep ? 1 : 0);
    }
}

void skill_use_t::choose_first_turn_skill() {
    if (!unit_.has_passive(passive::first_turn_skill)) {
        return;
    }
    // A separate copy of engine 3: the draws made here advance neither the live engine nor
    // chance_, which is later copied from the same state.
    logic::engine64_t chance = ai_.engines[3];
    (void)unit_.test_passive(passive::first_turn_skill, [&](const info::passiveinf_t& record) {
        const std::int32_t id = record.params[0];
        // Skills that are not among the candidates are passed over without a draw.
        if (id == 0 || !first_skill_id(candidates_, id)) {
            return false;
        }
        if (random_bool_p(chance, record.values[0])) {
            // The first success ends the search, so earlier records have the better odds: of two
            // records with 0.5 each, the second is chosen a quarter of the time.
            preferred_ = id;
            return true;
        }
        return false;
    });
}

void skill_use_t::drop_used_once_skills() {
    std::set<std::int32_t> gathered;
    for (const info::passiveinf_t* record : records_of(unit_, passive::once_per_floor)) {
        gathered.insert(record->params[0]);
    }
    // Returning early also leaves ids_enabled as it is for a unit without such records.
    if (gathered.empty()) {
        return;
    }
    // An npc loses only the listed skills whose ids its memory already holds; any other kind of
    // unit loses all listed ones. With 7 and 9 listed and 7 in the memory, an npc keeps 9 and
    // another unit keeps neither.
    if (dynamic_cast<unit::npc_unit_t*>(&unit_)) {
        ai_.ids_enabled = true;
        std::erase_if(candidates_, [&](const skill_entry_t& c) {
            return gathered.contains(c.skill_id()) && ai_.ids.contains(c.skill_id());
        });
    } else {
        std::erase_if(candidates_, [&](const skill_entry_t& c) { return gathered.contains(c.skill_id()); });
    }
}

void skill_use_t::keep_skills_of_mode() {
    std::erase_if(candidates_, [&](const skill_entry_t& c) {
        const info::skillinf_t* skill = c.skill();
        // Each flag ties a skill to one mode, so a skill with both is dropped in either. Entries
        // without a skill are left alone.
        return skill && ((skill->has(skill_flag_t::mode_1_only) && call_.mode != 1) ||
                         (skill->has(skill_flag_t::mode_2_only) && call_.mode != 2));
    });
}

void skill_use_t::drop_attacks_for_companion() {
    if (is_companion(unit_) && call_.player && skill_use_hooks().player_affected_any(*call_.player)) {
        drop_skills_with_value_2(candidates_);
    }
}

bool skill_use_t::check_reach() {
    // Units free of the rules, an unlimited reach and a preferred skill all make distance
    // irrelevant.
    if (free_of_rules(unit_) || max_reach_ >= unlimited_reach || preferred_ != 0) {
        return true;
    }
    if (side_b(unit_) != 0) {
        // The widest reach of the unit is used for all skills, so this is only a coarse test; the
        // actual range of each skill is looked at when its area is collected.
        const auto meets = [&](const unit::unit_t& other) { return meets_within(other.rect, unit_.rect, max_reach_); };
        const bool player_meets = call_.player && !out_of_play(*call_.player) && meets(*call_.player);
        const bool tracked_meets =
            std::ranges::any_of(skill_use_hooks().tracked_units(unit_),
                                [&](const unit_ptr_t& u) { return u && !out_of_play(*u) && meets(*u); });
        if (!player_meets && !tracked_meets) {
            // With no opponent in reach an ordinary foe gives up the call, while a key unit goes
            // on with its unconditional skills if it has any.
            if (!is_enemy(unit_)) {
                return false;
            }
            std::erase_if(candidates_, [](const skill_entry_t& c) { return !unconditional(c.skill()); });
            return !candidates_.empty();
        }
        return true;
    }
    if (is_companion(unit_) && !warp_.warp_mode()) {
        // A companion outside warp mode needs at least one living, visible unit of the enemies'
        // side within reach.
        return std::ranges::any_of(logic::use_hooks().battle_units(unit_), [&](const unit_ptr_t& u) {
            return u && side_b(*u) != 0 && u->hp() >= 1.0 && !u->is_hidden() && (fixed_ || !out_of_play(*u)) &&
                   meets_within(u->rect, unit_.rect, max_reach_);
        });
    }
    return true;
}

bool skill_use_t::check_sight() {
    // Sight matters only to ordinary units of the enemies' side; key units and the player's side
    // pass.
    if (side_b(unit_) == 0 || is_enemy(unit_) || free_of_rules(unit_) || preferred_ != 0) {
        return true;
    }
    const unit::attack_entry_t& attack = unit_.attack_entry();
    // A null result passes the check at once, without looking at any opponent.
    if (!first_not_item_0x22000001(candidates_, attack.skill ? attack.skill->range_id : plain_area)) {
        return true;
    }
    // Without a scene there is no floor on which sight could be judged, so the unit counts as
    // having noticed nobody.
    if (!scene_) {
        return false;
    }
    const logic::floor_grid_t& floor = scene_->floor();
    const std::int32_t room = floor.at(unit_.rect.origin()).room;
    const auto noticed = [&](unit::unit_t& other) {
        return !out_of_play(other) &&
               logic::rect_in_reach(unit_.rect, logic::body_of(share(other)), floor, room, sight_.margin, sight_.blind);
    };
    if (call_.player && noticed(*call_.player)) {
        return true;
    }
    return std::ranges::any_of(skill_use_hooks().tracked_units(unit_),
                               [&](const unit_ptr_t& u) { return u && noticed(*u); });
}

void skill_use_t::expand_group_skills() {
    // Only the first group skill in the list is expanded.
    const auto group = std::ranges::find_if(candidates_, [](const skill_entry_t& c) {
        const info::skillinf_t* skill = c.skill();
        return skill && skill->kind == group_skill_kind;
    });
    if (group != candidates_.end()) {
        // Copied by value because the erase below invalidates the iterator, and the level range
        // and rate are still needed for each sub-skill.
        const info::ranged_entry_t entry = *group->entry;
        const info::skillinf_t& skill = *group->skill();
        candidates_.erase(group);
        const std::array<float, 4> rates = skill.group_rates();
        for (std::size_t i = 0; i < 4; ++i) {
            const std::int32_t id = skill.params[i];
            if (id == 0 || id == no_skill) {
                continue;
            }
            // A NaN share means the full rate. With an entry rate of 40 and shares of 0.5 and NaN,
            // the two sub-skills get 20 and 40.
            const float rate = std::isnan(rates[i]) ? entry.rate : entry.rate * rates[i];
            push_candidate_checked(candidates_,
                                   &sub_skills_.emplace_back(info::ranged_entry_t{id, entry.from, entry.to, rate}));
        }
    }
    // The sub-skills were added by bare id, so the whole list is checked again, and in warp mode
    // filtered again, since they missed the first pass.
    drop_missing_skills(candidates_);
    if (warp_.warp_mode()) {
        keep_warp_skills();
    }
}

void skill_use_t::order_candidates() {
    // Looks at two bits of the engine's state without drawing: 0 keeps the table order, 2 reverses
    // it, 1 and 3 shuffle. Only the shuffle advances order_.
    switch ((order_.state() >> 32) & 3u) {
    case 0: break;
    case 2: std::ranges::reverse(candidates_); break;
    default: random_shuffle(order_, candidates_); break;
    }
    if (unit_.has_passive(passive::class_rates)) {
        keep_last_ = false;
        // Moves normal attacks behind everything else; being stable, it keeps the order made above
        // within both groups.
        std::ranges::stable_partition(candidates_, [](const skill_entry_t& c) {
            const info::skillinf_t* skill = c.skill();
            return !(skill && skill->has(skill_flag_t::normal_attack));
        });
    }
    if (unit_.record() && unit_.record()->has(info::unit_flag_t::prefers_attack_like_skills) &&
        candidates_.size() >= 2) {
        // Remembers where the latest normal attack stands and swaps it with each attack-like skill
        // found after it. From normal, like A, like B the first swap gives like A, normal, like B
        // and the second gives like A, like B, normal.
        std::optional<std::size_t> attack;
        for (std::size_t i = 0; i < candidates_.size(); ++i) {
            const info::skillinf_t* skill = candidates_[i].skill();
            if (!skill) {
                continue;
            }
            if (skill->has(skill_flag_t::normal_attack)) {
                attack = i;
            } else if (skill->has(skill_flag_t::attack_like) && attack) {
                std::swap(candidates_[*attack], candidates_[i]);
                attack = i;
            }
        }
    }
    if (on_enemy_side(unit_)) {
        // Overrides the false set for class rates above, so units of the enemies' side do not
        // forget their last skill by chance.
        keep_last_ = true;
        // Runs after the shuffle and the swaps so that they cannot undo its grouping.
        partition_strong_skills(candidates_);
    }
    // Entries with a rate of zero or less normally leave, except normal attacks, which stay as a
    // last resort. A minimum count of 2 keeps them all.
    if (call_.minimum_count != 2) {
        std::erase_if(candidates_, [](const skill_entry_t& c) {
            const info::skillinf_t* skill = c.skill();
            return c.entry && c.entry->rate <= 0 && !(skill && skill->has(skill_flag_t::normal_attack));
        });
    }
}

void skill_use_t::forget_last_skill() {
    // Nothing is dropped when the list is shorter than the minimum count, so a unit with few
    // skills can repeat itself. cmp_less compares signed with unsigned correctly, so a negative
    // minimum never counts as larger.
    if (std::cmp_less(candidates_.size(), call_.minimum_count) || ai_.aux_a == 0) {
        return;
    }
    drop_skill_id(candidates_, ai_.aux_a);
    // The skill is still missing from this call's list; one time in five the unit forgets it for
    // later calls. This changes the unit's lasting memory even if the call ends without a use.
    if (!keep_last_ && random_bool_p(order_, 0.2)) {
        ai_.aux_a = 0;
    }
}

void skill_use_t::choose_directions() {
    // The facing at the warp destination outranks a forced direction, which outranks the unit's
    // own facing; only a free unit tries all eight.
    if (warp_.warp_mode()) {
        directions_ = {warp_.destination.facing};
    } else if (forced_) {
        directions_ = {call_.options.forced_direction};
    } else if (fixed_) {
        directions_ = {unit_.dir};
    } else {
        directions_ = {0, 1, 2, 3, 4, 5, 6, 7};
        random_shuffle(order_, directions_);
        if (side_a(unit_) != 0) {
            partition_value(directions_, unit_.dir);
        } else {
            // Whether facing should lead depends on the skill for these units, so the decision is
            // left to evaluate_directions.
            facing_preference_ = !unrestricted_;
        }
    }
}

// The candidate loop.

std::ptrdiff_t skill_use_t::select() {
    // Turns a pointer into the candidate list into an index, with -1 for a miss, so the rules
    // below can be chained on found < 0.
    const auto index = [&](const skill_entry_t* found) {
        return found ? found - candidates_.data() : std::ptrdiff_t{-1};
    };
    std::ptrdiff_t found = -1;
    if (on_enemy_side(unit_)) {
        found = index(first_with_byte78_bit0(candidates_));
    }
    // Each rule is asked only when the ones before it found nothing, and the first hit wins. A
    // fixed direction adds a rule of its own ahead of the two general ones.
    if (found < 0 && fixed_) {
        found = index(first_with_byte84_bit5_kind2(candidates_));
    }
    if (found < 0) {
        found = index(first_with_byte84_bit4(candidates_));
    }
    if (found < 0) {
        found = index(first_with_byte84_bit5(candidates_));
    }
    return found;
}

bool skill_use_t::draw_use_chance(const skill_entry_t& candidate, const info::skillinf_t& skill) {
    // The rate is a percentage, p a probability: 30 becomes 0.3.
    double p = candidate.entry->rate / 100.0;
    const logic::passive_source_t source(&unit_);
    // Summed in record order, never in the order of their addresses.
    std::vector<std::pair<const info::passiveinf_t*, std::int32_t>> rates;
    for (const auto& [record, count] : source.records_of(passive::use_rate)) {
        if (record->params[0] == skill.id) {
            rates.emplace_back(record, count);
        }
    }
    std::ranges::sort(rates, {}, [](const auto& rate) { return std::pair{rate.first->id, rate.first->serial}; });
    for (const auto& [record, count] : rates) {
        // Each record counts as often as the unit has it: at 0.3, a record worth 0.1 held twice
        // gives 0.5.
        p += count * static_cast<double>(record->values[0]);
    }
    if (on_enemy_side(unit_) && turn_counter() <= 2 && unit_.pair_state_28_27() != 0 && ai_.passive28_state != 0) {
        // Adds a quarter but lifts p no higher than 0.75, and never lowers it: 0.3 becomes 0.55,
        // 0.6 becomes 0.75, and 0.9 stays 0.9.
        p = std::min(p + 0.25, std::max(0.75, p));
    }
    // Applied after the capped bonus, so the doubled value may pass 0.75 and even 1.
    if (logic::body_of(share(unit_)).link_state == 1 && skill.has(skill_flag_t::likelier_while_linked)) {
        p *= 2;
    }
    // A percentage applied at the end; 100 leaves p as it is when no class rate matters.
    std::uint32_t q = 100;
    if (source.has(passive::class_rates) && !skill_is_exempt(skill)) {
        bool class_a = false;
        bool class_b = false;
        for (const info::skillinf_t* line : logic::skill_lines(skill)) {
            // A line of kind 2 always counts for one of the classes, by a bit of its first
            // parameter; a line of kind 3 counts only for two values of its third. One skill can
            // belong to both classes or to neither.
            if (line->kind == 2) {
                ((line->params[0] & 2) != 0 ? class_a : class_b) = true;
            } else if (line->kind == 3) {
                class_a = class_a || line->params[2] == 4;
                class_b = class_b || line->params[2] == 2;
            }
        }
        bool first = true;
        for (const info::passiveinf_t* record : records_of(unit_, passive::class_rates)) {
            // A record tied to a condition the unit lacks is ignored, and does not trigger the
            // reset below either.
            if (record->params[0] != 0 && !unit_.has_condition(record->params[0])) {
                continue;
            }
            // The first record that applies replaces the default 100 with 0; otherwise the maximum
            // below could never fall under 100. If no record applies, 100 stands.
            if (first) {
                q = 0;
                first = false;
            }
            const auto value = [&](std::size_t i) { return static_cast<std::uint32_t>(record->params[i]); };
            if (class_b) {
                q = std::max(q, value(1));
            }
            if (class_a) {
                q = std::max(q, value(2));
            }
            if (!class_a && !class_b) {
                q = std::max(q, value(3));
            }
        }
    }
    // Example: two records give a class b skill 40 and 60, the larger counts, and a p of 0.5
    // becomes 0.3.
    p = q * p / 100.0;
    // Only a real chance goes through the memory; certain and impossible cases fall through to the
    // plain draw.
    if (on_enemy_side(unit_) && p > 0 && p < 1) {
        // Made on first need and kept with the unit's ai state, so it carries over from call to
        // call and is shared by all skills of the unit.
        if (!ai_.use_memory) {
            ai_.use_memory = std::make_shared<choice_memory_t>(make_choice_memory(whole_battle_generation));
        }
        return pick_with_memory(*ai_.use_memory, chance_, {{p, use_outcome}, {1 - p, skip_outcome}}, skip_outcome,
                                whole_battle_generation) == use_outcome;
    }
    return random_bool_p(chance_, p);
}

bool skill_use_t::usable(const info::skillinf_t& skill) const {
    if (free_of_rules(unit_) || (on_enemy_side(unit_) && unconditional(&skill))) {
        return true;
    }
    // With a fixed direction only a skill whose first line is of kind 2 may be used. The early
    // return above skips this rule too.
    return warp_.accepts_skill(unit_, skill) && unit_can_use(unit_, skill) && (!fixed_ || first_is_attack(skill));
}

bool skill_use_t::aim(const info::skillinf_t& skill) {
    // Everything that belongs to the previous candidate is reset here, or its targets and cached
    // range answer would leak into this one. verdicts_ is left out because its entries are keyed
    // by line and hold for the whole call.
    range_connected_ = 0;
    records_.clear();
    choices_.clear();
    undirected_stop_ = false;
    direction_ = -1;
    aimed_.reset();
    definitions_ = logic::skill_lines(skill);
    const auto names_skill = [&](const info::passiveinf_t& record) { return record.params[1] == skill.id; };
    // Both answers are kept because they are needed twice: for pruning the hits here and as
    // options of the resolver in use.
    filter_116_ = unit_.has_passive(passive::filter_all) && unit_.test_passive(passive::filter_all, names_skill);
    filter_130_ = unit_.has_passive(passive::filter_any) && unit_.test_passive(passive::filter_any, names_skill);
    test_ = {.refuse_companions = skill.has(skill_flag_t::spares_companions),
             .unrestricted = unrestricted_,
             .unit = &unit_,
             .refuse_player_side = skill.has(skill_flag_t::spares_player),
             .warp = &warp_,
             .skill = &skill};
    pick_ = {.unit = &unit_, .range_connected = false, .unrestricted = unrestricted_, .fixed_direction = fixed_};
    // Reads test_, which therefore has to be filled first.
    linked_foe_ = link_partner_target(test_);

    if (fixed_) {
        // A linked foe and a fixed direction exclude each other, and the candidate fails.
        if (linked_foe_) {
            return false;
        }
        // No area is collected and aimed_ stays null, so the request goes to the resolver without
        // a target.
        direction_ = forced_ ? call_.options.forced_direction : unit_.dir;
        return true;
    }
    if (linked_foe_) {
        const cell_rect_t from = unit_.rect;
        const cell_rect_t to = linked_foe_->rect;
        // Two equal rectangles have no direction between them; -1 then falls back to the current
        // facing.
        const std::int32_t d =
            from == to ? -1 : logic::direction_of(logic::cell_rect_center(to) - logic::cell_rect_center(from));
        // The linked foe replaces the whole evaluation with one record, so no other unit can be
        // selected.
        records_ = {{d < 0 ? unit_.dir : d, 0, {linked_foe_}}};
    } else {
        evaluate_directions(skill);
    }

    if (warp_.warp_mode()) {
        // Evaluated directions already equal the destination's facing; this catches the record of
        // a linked foe that lies elsewhere.
        std::erase_if(records_, [&](const direction_hits_t& r) { return r.direction != warp_.destination.facing; });
    }
    // For a forced skill the other directions go even if nothing remains. Otherwise they go only
    // when the current facing has a record of its own, so the unit may still turn to reach
    // someone.
    if (skill.has(skill_flag_t::facing_only) &&
        (skill.has(skill_flag_t::forced) ||
         std::ranges::any_of(records_, [&](const direction_hits_t& r) { return r.direction == unit_.dir; }))) {
        std::erase_if(records_, [&](const direction_hits_t& r) { return r.direction != unit_.dir; });
    }
    mark_directions(skill);
    select_directions(skill);
    // Marking and selecting can leave several directions. For the selectors named here it is
    // enough that a direction hits someone; for the rest the number of units decides.
    if (records_.size() > 1) {
        const std::int32_t selector = skill.selector_id;
        const bool by_presence =
            selector == 0 || selector == logic::area_id::units || selector == logic::area_id::single;
        if (by_presence && std::ranges::any_of(records_, [](const direction_hits_t& r) { return !r.units.empty(); })) {
            std::erase_if(records_, [](const direction_hits_t& r) { return r.units.empty(); });
        } else {
            // Stable, so directions with equal counts keep their earlier order. Counts of 1, 3 and
            // 3 leave the two threes, and the first of them is used.
            std::ranges::stable_sort(records_, std::ranges::greater{},
                                     [](const direction_hits_t& r) { return r.units.size(); });
            const std::size_t most = records_.front().units.size();
            std::erase_if(records_, [&](const direction_hits_t& r) { return r.units.size() != most; });
        }
    }
    if (records_.empty()) {
        return false;
    }
    direction_hits_t& first = records_.front();
    if (undirected_stop_) {
        // The record's direction is not the way to the target, so it is worked out from the two
        // centres, and the choice is entered again under the new direction, where the lookup below
        // finds it. Equal centres keep the current facing.
        if (const auto choice = choices_.find(first.direction); choice != choices_.end() && choice->second) {
            const std::int32_t d = logic::direction_of(choice->second->area_center() - unit_.area_center());
            choices_[d < 0 ? unit_.dir : d] = choice->second;
            first.direction = d < 0 ? unit_.dir : d;
        }
    }
    if (!unrestricted_ && !skill.has(skill_flag_t::spares_companions) && first.units.size() > 1) {
        // The index operator creates a null choice if the selectors made none; the membership test
        // below then leads to a pick.
        unit_ptr_t& choice = choices_[first.direction];
        bool settled = false;
        // When the player is among several hit units, an enemy-side unit aims at the player over a
        // connected range. Over other ranges the existing choice stands and no new pick is made.
        if (side_b(unit_) != 0 && call_.player && in_list(first.units, call_.player.get())) {
            if (range_flag_cached(range_connected_, skill, unit_)) {
                choice = call_.player;
            } else {
                settled = true;
            }
        }
        // Replaces a choice that is missing or not among the units of the winning record.
        if (!settled && !in_list(first.units, choice.get())) {
            pick_.range_connected = range_flag_cached(range_connected_, skill, unit_);
            choice = pick_.excluded.empty() ? prefer_other_species(pick_, first.units)
                                            : prefer_other_species_unlisted(pick_, first.units);
        }
    }
    // Only the first record counts from here on; the others are never used.
    direction_ = first.direction;
    if (const auto choice = choices_.find(direction_); choice != choices_.end()) {
        aimed_ = choice->second;
    }
    if (linked_foe_) {
        // Set last, so the linked foe wins over whatever the steps above picked.
        aimed_ = linked_foe_;
    }
    return true;
}

logic::area_result_t skill_use_t::collect(const info::skillinf_t& skill, std::int32_t direction) const {
    // An empty result leaves no hits, so evaluate_directions makes no record and, without a linked
    // foe, the candidate fails.
    if (!scene_ || !body_) {
        return {};
    }
    return collect_area_with(*scene_, skill, logic::area_selector_t::of(decision_selector(skill.selector_id)), *body_,
                             direction, skill.has(skill_flag_t::forced), unrestricted_);
}

void skill_use_t::evaluate_directions(const info::skillinf_t& skill) {
    const object_test_t objects{.unit = &unit_,
                                .skill = &skill,
                                .definitions = &definitions_,
                                .unrestricted = unrestricted_,
                                .fixed_direction = fixed_};
    const bool full_hp_objects = object_target_present(objects);

    // A copy, since facing preference is settled for each skill and must not reorder the
    // directions for the next one.
    std::vector<std::int32_t> directions = directions_;
    std::optional<logic::area_result_t> facing_area;
    if (facing_preference_ && skill.has(skill_flag_t::aims_at_friends)) {
        // Collected ahead of the loop to see whether the facing reaches the unit's own cells, and
        // then reused there so that the area is not collected twice.
        facing_area = collect(skill, unit_.dir);
        if (facing_area->undirected || std::ranges::any_of(facing_area->hits, [&](const logic::area_hit_t& hit) {
                return logic::rect_overlaps(hit.anchor, unit_.rect);
            })) {
            partition_value(directions, unit_.dir);
        }
    }

    for (const std::int32_t d : directions) {
        // Takes a copy of the stored area, because the pruning below changes it in place.
        logic::area_result_t area = facing_area && d == unit_.dir ? *facing_area : collect(skill, d);
        narrow(skill, area);
        if (!free_of_rules(unit_)) {
            if (full_hp_objects) {
                prune_hits_where(area.hits, [](const unit::unit_t& u) { return u.hp() >= u.max_hp(); });
            }
        }
        if (filter_116_) {
            prune_hits_by_passive(area.hits, unit_, skill, passive::filter_all, false);
        }
        if (filter_130_) {
            prune_hits_by_passive(area.hits, unit_, skill, passive::filter_any, true);
        }

        // The scene is dereferenced unchecked: the test runs only for hits, and collect returns
        // none without a scene.
        const auto reached = [&](const unit::unit_t& u) { return target_in_reach(test_, sight_, *scene_, u); };
        std::erase_if(area.hits, [&](const logic::area_hit_t& hit) {
            // The pruning above empties hits without removing them, so they are removed here.
            if (hit.units.empty()) {
                return true;
            }
            if (hit.units.size() == 1) {
                return !reached(*hit.units.front().unit);
            }
            // Among several units only those standing on a cell of the hit are judged. One of them
            // in reach keeps the hit, otherwise one refused drops it. If none stands on its cells,
            // the hit stays.
            bool refused = false;
            for (const logic::area_unit_t& u : hit.units) {
                const bool covers = std::ranges::any_of(hit.cells, [&](cell_t c) { return u.unit->rect.contains(c); });
                if (!covers) {
                    continue;
                }
                if (reached(*u.unit)) {
                    return false;
                }
                refused = true;
            }
            return refused;
        });

        const bool forced = skill.has(skill_flag_t::forced);
        std::optional<direction_hits_t> record;
        if (area.hits.size() == 1) {
            if (!area.hits.front().units.empty() || forced) {
                record = direction_hits_t{d, 0, {}};
                for (const logic::area_unit_t& u : area.hits.front().units) {
                    record->units.push_back(u.unit);
                }
            }
        } else if (area.hits.size() > 1) {
            // Merges the hits by unit id, so a unit hit twice counts once and the units come in id
            // order, independent of how the area was walked.
            std::map<gameid::UNIT_ID, unit_ptr_t> all;
            for (const logic::area_hit_t& hit : area.hits) {
                for (const logic::area_unit_t& u : hit.units) {
                    all.emplace(u.id, u.unit);
                }
            }
            if (!all.empty() || forced) {
                record = direction_hits_t{d, 0, {}};
                for (auto& [id, u] : all) {
                    record->units.push_back(u);
                }
            }
        }
        if (record) {
            records_.push_back(std::move(*record));
            // One record stands for all directions of an undirected area, so the remaining
            // directions are not evaluated.
            if (area.undirected) {
                unit_.dir = records_.back().direction;
                undirected_stop_ = true;
                return;
            }
        }
    }
}

void skill_use_t::narrow(const info::skillinf_t& skill, logic::area_result_t& area) {
    if (range_flag_cached(range_connected_, skill, unit_)) {
        // Over a connected range each hit keeps only its nearest units, ties included: distances
        // 1, 1 and 3 leave two. Cells that none of the survivors covers go as well, since the
        // later reach test matches units against cells.
        for (logic::area_hit_t& hit : area.hits) {
            if (hit.units.size() <= 1) {
                continue;
            }
            const auto distance = [&](const logic::area_unit_t& u) {
                return chebyshev_distance(u.unit->rect, unit_.rect);
            };
            const std::int64_t nearest = std::ranges::min(hit.units | std::views::transform(distance));
            std::erase_if(hit.units, [&](const logic::area_unit_t& u) { return distance(u) != nearest; });
            std::erase_if(hit.cells, [&](cell_t c) {
                return std::ranges::none_of(hit.units,
                                            [&](const logic::area_unit_t& u) { return u.unit->rect.contains(c); });
            });
        }
    }
    if (is_companion(unit_) && skill.has(skill_flag_t::spares_player) && call_.player) {
        // The target test would refuse the player as well, but pruning also takes the player's
        // cells out of the hits.
        prune_hits_in_rect(area.hits, call_.player->id(), call_.player->rect);
    }
    if (skill.has(skill_flag_t::spares_user)) {
        const bool others = std::ranges::any_of(area.hits, [&](const logic::area_hit_t& hit) {
            return std::ranges::any_of(hit.units, [&](const logic::area_unit_t& u) { return u.unit.get() != &unit_; });
        });
        // The user is spared only if some hit contains another unit; an area that holds the user
        // alone is left as it is.
        if (others) {
            prune_hits_in_rect(area.hits, unit_.id(), unit_.rect);
        }
    } else if (skill.has(skill_flag_t::self_use_by_chance)) {
        std::optional<float> p;
        for (const info::passiveinf_t* record : records_of(unit_, passive::self_use)) {
            if (record->params[0] == skill.id) {
                // Several records for the same skill do not add up: the lowest chance counts.
                p = p ? std::min(*p, record->values[0]) : record->values[0];
            }
        }
        // Drawn from order_ once for each direction evaluated, so directions of the same skill can
        // turn out differently. Without a matching record nothing is drawn.
        if (p && random_bool_p(order_, *p)) {
            const bool self_hit = std::ranges::any_of(area.hits, [&](const logic::area_hit_t& hit) {
                return std::ranges::any_of(hit.units,
                                           [&](const logic::area_unit_t& u) { return u.unit.get() == &unit_; });
            });
            // If the user is not hit, the successful draw has no effect; otherwise every hit would
            // be emptied.
            if (self_hit) {
                for (logic::area_hit_t& hit : area.hits) {
                    std::erase_if(hit.cells, [&](cell_t c) { return !unit_.rect.contains(c); });
                    std::erase_if(hit.units, [&](const logic::area_unit_t& u) { return u.unit.get() != &unit_; });
                }
            }
        }
    }
    if (skill.has(skill_flag_t::skips_linked_units)) {
        for (logic::area_hit_t& hit : area.hits) {
            // One unit that is not held is enough to keep the whole hit, held units included.
            // Emptied hits are removed later by evaluate_directions.
            if (!hit.units.empty() &&
                std::ranges::all_of(hit.units, [](const logic::area_unit_t& u) { return u.unit->in_hold(); })) {
                hit.units.clear();
                hit.cells.clear();
            }
        }
    }
}

void skill_use_t::mark_directions(const info::skillinf_t& skill) {
    bool judged = false;
    for (const info::skillinf_t* line : definitions_) {
        // Lines that fail this filter, or have no usefulness test, neither add value nor mark the
        // skill as judged.
        if (!line->has(skill_flag_t::hit_test) || line->has(skill_flag_t::not_judged_by_npcs) ||
            std::ranges::find(judged_kinds, line->kind) == judged_kinds.end()) {
            continue;
        }
        const auto test = kind_usefulness_tests().find(line->kind);
        if (test == kind_usefulness_tests().end()) {
            continue;
        }
        judged = true;
        // A target that is useful in one direction counts there; fallback targets count only when no direction
        // has a useful one.
        const bool fallback_counts = line->kind != usage_rate_kind;
        // Counted afresh for each line, so a line without any useful target can fall back on its
        // own while another line counts useful ones.
        std::vector<std::int32_t> useful(records_.size(), 0);
        std::vector<std::int32_t> fallback(records_.size(), 0);
        for (std::size_t i = 0; i < records_.size(); ++i) {
            for (const unit_ptr_t& target : records_[i].units) {
                // The test runs only when the cache has no answer for this target and line, so the
                // same target met in several directions is judged once.
                const logic::usefulness_t verdict = logic::cached_verdict(
                    target->id(), static_cast<std::uint16_t>(target->type & 0xffffu), *line, verdicts_[line],
                    [&] { return test->second(unit_, *target, *line, call_.mode); });
                switch (verdict) {
                case logic::usefulness_t::useful: ++useful[i]; break;
                case logic::usefulness_t::fallback: fallback[i] += fallback_counts ? 1 : 0; break;
                default: break;
                }
            }
        }
        const bool any_useful = std::ranges::any_of(useful, [](std::int32_t n) { return n > 0; });
        for (std::size_t i = 0; i < records_.size(); ++i) {
            // With useful counts of 0 and 2 and fallback counts of 3 and 1, the directions gain 0
            // and 2. If no direction had a useful target, they would gain 3 and 1.
            records_[i].value += any_useful ? useful[i] : fallback[i];
        }
    }
    // Without a judged line every value is still 0, and erasing would reject the skill outright; a
    // forced skill keeps its directions in any case.
    if (judged && !skill.has(skill_flag_t::forced)) {
        std::erase_if(records_, [](const direction_hits_t& r) { return r.value <= 0; });
    }
}

void skill_use_t::select_directions(const info::skillinf_t& skill) {
    // The pick was prepared with false in aim; the real answer has to be in place before any
    // selector runs, as pick_target depends on it.
    pick_.range_connected = range_flag_cached(range_connected_, skill, unit_);
    const bool foes = skill.has(skill_flag_t::aims_at_foes);
    const bool spares_companions = skill.has(skill_flag_t::spares_companions);
    using selector_t = std::function<direction_list_t()>;
    // The selectors are wrapped so that they run only when their turn comes. They capture by
    // reference and therefore see the current records and pick.
    const selector_t player = [&] { return select_player_directions(call_.player, records_, choices_); };
    const selector_t partner = [&] { return select_partner_directions(pick_, records_, choices_); };
    const selector_t companion = [&] { return select_companion_directions(pick_, records_, choices_); };
    const selector_t enemy = [&] { return select_enemy_directions(pick_, records_, choices_); };
    const selector_t foe = [&] { return select_foe_directions(pick_, records_, choices_); };
    const selector_t listed = [&] { return select_listed_directions(pick_, records_, choices_); };
    // Tries the selectors in order and takes the result of the first that keeps a direction. A
    // null pointer stands for a selector that is left out. If none keeps anything, the records
    // stay as they were and only the choices are emptied, so each caller decides what a miss
    // means.
    const auto first_keeping = [&](std::initializer_list<const selector_t*> selectors) {
        for (const selector_t* selector : selectors) {
            if (selector) {
                if (direction_list_t kept = (*selector)(); !kept.empty()) {
                    records_ = std::move(kept);
                    return true;
                }
            }
        }
        choices_.clear();
        return false;
    };
    if (is_companion(unit_)) {
        if (foes) {
            // On floors of kind 3 a companion looks for key enemies before any other foe.
            const bool floor_of_enemies = skill_use_hooks().floor_kind(unit_) == 3;
            if (first_keeping({floor_of_enemies ? &enemy : nullptr, &foe})) {
                return;
            }
            // The records survive here without a chosen target, so aim still has directions to
            // work with.
            if (warp_.warp_mode() && skill_is_exempt(skill)) {
                return;
            }
            // A skill that also aims at friends may fall back on the player or another companion;
            // failing that, the records are cleared and the candidate is lost.
            if (skill.has(skill_flag_t::aims_at_friends) &&
                first_keeping({&player, spares_companions ? nullptr : &companion})) {
                return;
            }
            records_.clear();
        } else {
            (void)first_keeping({&partner, skill.has(skill_flag_t::spares_player) ? nullptr : &player,
                                 spares_companions ? nullptr : &companion, &foe});
        }
    } else if (foes) {
        // Linked units come first, then the player, companions and other units of the enemies'
        // side. On a miss the skill is rejected, unless the unit is free of the rules or a key
        // unit with an unconditional skill, which keep their records without a choice.
        if (!first_keeping({&partner, &player, spares_companions ? nullptr : &companion, &foe}) &&
            !(free_of_rules(unit_) || (is_enemy(unit_) && unconditional(&skill)))) {
            records_.clear();
        }
    } else {
        (void)first_keeping({&listed});
    }
}

std::int32_t skill_use_t::use(const info::skillinf_t& skill) {
    if (call_.release_relocation) {
        call_.release_relocation();
    }
    // Has to be read before the facing is overwritten in the next line.
    const bool turned = unit_.dir != direction_;
    unit_.dir = direction_;
    logic::level_result_ctx_t request(&skill, 0, aimed_, 0);
    // Chosen before the skill is resolved, because its control flags must already say whether
    // another use follows.
    const info::skillinf_t* follow = skill.has(skill_flag_t::has_follow_up) ? follow_up_skill(skill, unit_) : nullptr;
    // The first use of a chain: announced, and the last unless a follow-up comes.
    const std::uint8_t control = logic::pack_use_flags(0, follow == nullptr, false);

    logic::resolve_options_t options;
    options.confused = turned ? 1 : 0;
    options.forced = skill.has(skill_flag_t::forced) || fixed_ ? 1 : 0;
    options.user_record_mode = call_.mode == 2 ? 1 : 0;
    options.control = control;
    if (linked_foe_) {
        // Hands the linked foe to the resolver as the ready target list.
        options.preset_targets = std::make_shared<logic::unit_list_t>(logic::unit_list_t{linked_foe_});
    }
    options.warp_state = warp_state_;
    options.filter_116 = filter_116_ ? 1 : -1;
    options.filter_130 = filter_130_ ? 1 : -1;
    // The remembered cell is compared only for a forced direction that asks for it and does not
    // want the memory dropped anyway.
    const bool memo_check =
        forced_ && call_.options.check_memo != 0 && call_.options.forget_memo == 0 && ai_.memo_b.is_set();
    if (memo_check || call_.in_place) {
        // Zero without a scene, which the callback tests before it divides by the width.
        const std::int32_t width = scene_ ? scene_->floor().width() : 0;
        // Captures this, so the callback must not be called once this object is gone; the width
        // and the memo flag are copied in.
        options.callback = [this, memo_check, width](std::deque<act::subject_t>& subjects) {
            std::vector<unit_ptr_t> targets;
            for (const act::subject_t& subject : subjects) {
                for (const unit_ptr_t& u : logic::use_hooks().battle_units(unit_)) {
                    if (u && u->id() == subject.id) {
                        targets.push_back(u);
                    }
                }
            }
            if (memo_check && width > 0) {
                // The cell is stored as one number, row times width plus column: with a width of
                // 50, 123 is column 23 of row 2.
                const cell_t memo{ai_.memo_b.memo_cell % width, ai_.memo_b.memo_cell / width};
                if (std::ranges::none_of(targets, [&](const unit_ptr_t& u) { return u->rect.contains(memo); })) {
                    ai_.memo_b = {};
                }
            }
            // True for an empty target list as well, so a use in place that finds nobody also
            // records the turn.
            if (call_.in_place && std::ranges::all_of(targets, [&](const unit_ptr_t& u) {
                    return species_group(*u) == species_group(unit_);
                })) {
                ai_.mark_turn = turn_counter();
            }
        };
    }
    const std::int32_t result = logic::resolve_skill(orders_, step_, unit_, request, options);
    // Nothing was used: the memory, the last skill and the live engines 2 and 3 keep their state
    // for the next candidate.
    if (result == 0) {
        return 0;
    }
    if (call_.options.forget_memo != 0) {
        ai_.memo_b = {};
    }
    // Read by forget_last_skill in the next call to avoid a repeat. Zero stands for nothing to
    // avoid: exempt and never remembered skills, and a skill aimed at foes when the user is not a
    // key enemy.
    ai_.aux_a = skill_is_exempt(skill) || skill.has(skill_flag_t::never_remembered) ||
                        (!is_enemy(unit_) && skill.has(skill_flag_t::aims_at_foes))
                    ? 0
                    : skill.id;
    // Follow-ups run before the live engines are stepped, as choosing one may draw on live engine
    // 2. The single steps of engines 2 and 3 afterwards give the next call new starting states,
    // however many draws the copies made here.
    chain(skill, follow, control);
    (void)ai_.engines[2].next();
    (void)ai_.engines[3].next();
    // The result of the first skill; what the follow-ups returned is not reported.
    return result;
}

void skill_use_t::chain(const info::skillinf_t& skill, const info::skillinf_t* follow, std::uint8_t control) {
    // A follow-up that comes round again ends the chain: tables may chain two skills into each other.
    std::set<std::int32_t> used{skill.id};
    // The user may be knocked out by an earlier skill of the chain, so its hit points are checked
    // each time. The set contains the first skill, so a limit of 8 allows at most seven
    // follow-ups.
    while (follow && unit_.hp() >= 1.0 && used.insert(follow->id).second && used.size() <= longest_chain) {
        const info::skillinf_t& current = *follow;
        // Looked up before the current skill is resolved, because the flags below depend on
        // whether another one comes.
        follow = current.has(skill_flag_t::has_follow_up) ? follow_up_skill(current, unit_) : nullptr;
        // The whole chain is aimed at the target of the first skill; it is not chosen again.
        logic::level_result_ctx_t request(&current, 0, aimed_, 0);
        // The options keep only its address, so this array must live until the resolver has
        // returned.
        const std::array<std::uint8_t, 2> turn_flags = logic::unit_turn_flags(unit_, request);
        // Keeps bit 4 of the earlier flags and sets bit 2 when no further skill was found: from 4
        // this gives 6 at the end of a chain and 4 before it.
        control = static_cast<std::uint8_t>((control & 4u) | (follow ? 0u : 2u));
        logic::resolve_options_t options;
        options.turn_flags = &turn_flags;
        options.forced = current.has(skill_flag_t::forced) ? 1 : 0;
        options.control = control;
        if (linked_foe_) {
            options.preset_targets = std::make_shared<logic::unit_list_t>(logic::unit_list_t{linked_foe_});
        }
        (void)logic::resolve_skill(orders_, step_, unit_, request, options);
    }
}

} // namespace

std::int32_t npc_use_skill(act::order_list_t& orders, std::weak_ptr<act::action_t>& step, unit::unit_t& unit,
                           logic::warpable_t& warp, const skill_use_call_t& call) {
    // A fresh object for each call, so no candidate, verdict or cached range answer survives into
    // the next one.
    return skill_use_t(orders, step, unit, warp, call).run();
}

const info::skillinf_t* follow_up_skill(const info::skillinf_t& skill, unit::unit_t& unit) {
    const auto definitions = logic::skill_lines(skill);
    // The first line of the follow-up kind decides; later ones are ignored.
    const auto line =
        std::ranges::find_if(definitions, [](const info::skillinf_t* d) { return d->kind == follow_up_kind; });
    if (line == definitions.end()) {
        return nullptr;
    }
    const std::int32_t first = (*line)->params[0];
    // A first entry that names the skill itself rules out any follow-up, even if the second entry
    // names another skill.
    if (first == skill.id) {
        return nullptr;
    }
    const info::skillinf_t* a = info::skillinf_lookup(first);
    const std::int32_t second = (*line)->params[1];
    // A second follow-up that names the skill itself is none: the chain would never end.
    const info::skillinf_t* b = second != 0 && second != skill.id ? info::skillinf_lookup(second) : nullptr;
    // With one usable entry there is no draw, and the result may still be null if the first id is
    // not in the table either.
    if (!b) {
        return a;
    }
    if (!a) {
        return b;
    }
    // Draws on the unit's live engine, so a second call can answer differently and callers must
    // keep the result they got.
    return random_bool_p(logic::ai_of(unit).engines[2], 0.5) ? b : a;
}

} // namespace velmora::battle::ai
