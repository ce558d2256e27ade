/*
 * Carries out skills that bring new units onto the floor and judges whether such a skill is worth
 * using. The summons and the bomb throw choose races, cells, facings and a level, have
 * kind_services() make the units, and pass those that were made to add_called_units, which queues
 * them on the order; the log line is written only if it queued something. Random choices come from
 * the npc's own engines or from the dungeon's placement word, and how far each stored state moves
 * is part of the behaviour. The usefulness functions count floor units or weigh hp, and
 * y_summon_usefulness also reads the dungeon counter that y_summon_t::apply raises.
 */
#include "battle/kinds/calling_kinds.h"

#include "battle/act/action.h"
#include "battle/act/actor_suborders.h"
#include "battle/kinds/kind_services.h"
#include "battle/kinds/state_lines.h"
#include "battle/kinds/state_records.h"
#include "battle/kinds/use_view.h"
#include "battle/logic/condition_kinds.h"
#include "battle/logic/controller.h"
#include "battle/logic/use_request.h"
#include "battle/resolve/cells.h"
#include "battle/turn/free_cells.h"
#include "battle/turn/picks.h"
#include "battle/unit/kinds.h"
#include "battle/unit/names.h"
#include "data/config.h"
#include "data/dungeon_selectors.h"
#include "data/parameters.h"
#include "data/random/draws.h"
#include "data/tables/condition.h"
#include "data/tables/passive.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "data/text/message.h"
#include "data/text/text_table.h"
#include "foundation/util/points.h"
#include "store/state/tables.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <deque>
#include <limits>
#include <numbers>

namespace velmora::battle::kinds {

using logic::unit_snapshot_t;
using math::point_t;
using math::rect_t;

namespace {

// Clears bit 23 of a skill id, so two ids that differ in that bit alone look up the same range
// table.
constexpr std::int32_t skill_id_mask = 0xff7fffff;
constexpr std::int32_t called_line = 94;
constexpr std::int32_t collected_passive = 95;
constexpr double two_pi = 2 * std::numbers::pi;

// Tests both the class and the ai pointer, because callers dereference unit.ai straight after a
// true answer.
bool is_npc(const unit::unit_t& unit) {
    return dynamic_cast<const unit::npc_unit_t*>(&unit) != nullptr && unit.ai != nullptr;
}

/// A copy of the npc's third engine for one use; the stored one moves one step.
logic::engine64_t third_engine_copy(unit::unit_t& user) {
    // Needs user.ai, so callers check is_npc first. However many draws a use makes from the copy,
    // the stored engine moves by exactly one step, so a change in the number of draws in one use
    // does not shift the next.
    auto& stored = user.ai->engines[2];
    auto copy = stored;
    (void)stored.next();
    return copy;
}

// An hp between 0 and 1 counts as dead here.
bool living_animate(const unit::unit_t& unit) {
    return unit.hp() >= 1.0 && !unit.is_inanimate();
}

// The one order for cell lists in this code: std::unique, std::set_difference and
// std::binary_search below depend on their input having been sorted with this same comparison.
bool row_less(point_t a, point_t b) {
    return a.y != b.y ? a.y < b.y : a.x < b.x;
}

// The cell found may differ from centre, so callers must use the result's coordinates, and only
// after testing found. A race size below 1 is searched as size 1.
logic::cell_result_t free_cell_for(const info::unitinf_t& race, point_t centre, std::int32_t direction) {
    const logic::placement_query_t query{.mode = 1, .size = std::max(race.size, 1), .data = &race};
    return logic::find_free_cell_near(centre, direction, query, 0, nullptr,
                                      [&race](const logic::placement_query_t&, logic::cell_t cell) {
                                          return kind_services().can_place_race(race, cell.x, cell.y);
                                      });
}

void log_called(logic::action_t& action, std::u16string text) {
    log_line(*action.order, 4, std::move(text));
}

/// The angle of an offset as directions count it: 0 up, growing clockwise.
double offset_angle(double dx, double dy) {
    // With y growing downwards, (0, -1) gives -pi/2 + pi/2 = 0 and (1, 0) gives pi/2. Results run
    // from -pi/2 to 3pi/2, so a difference of two angles still has to be wrapped.
    return std::atan2(dy, dx) + std::numbers::pi / 2;
}

/// Of a unit's floor units: those that pass the test.
std::int32_t count_floor_units(const std::function<bool(const unit::unit_t&)>& test) {
    std::int32_t count = 0;
    for (const auto& unit : kind_services().floor_units()) {
        if (unit && test(*unit)) {
            ++count;
        }
    }
    return count;
}

} // namespace

// Queues one add_actor_t for each unit, in list order, and returns false only for an empty list.
// The units must already have been made; nothing here places them or checks their cells.
bool add_called_units(logic::action_t& action, const std::vector<std::shared_ptr<unit::unit_t>>& units,
                      bool keep_turn_flags, std::int32_t mode, bool announce, std::shared_ptr<const void> completion) {
    if (units.empty()) {
        return false;
    }
    if (battle_player(*action.user->raw)) {
        kind_services().hide_unseen(*action.order, units);
    }
    for (const auto& unit : units) {
        if (is_npc(*unit)) {
            // Set whatever keep_turn_flags says; that parameter only decides whether
            // settle_step_flags runs as well.
            logic::ai_of(*unit).acted = true;
            if (!keep_turn_flags) {
                kind_services().settle_step_flags(*unit);
            }
        }
        std::vector<std::int32_t> conditions = unit->condition_entries();
        std::vector<Interface::aura_t> passives;
        if (unit->has_passive(collected_passive)) {
            // The second value of each pair is ignored, so a record yields one aura however large
            // that value is.
            for (const auto& [record, count] : unit->passive_value(collected_passive)) {
                (void)count;
                passives.push_back(Interface::aura_t{record->params[0]});
            }
        }
        // Each suborder gets its own share of completion, so the object behind it lives until the
        // last holder lets go. The copy is made for each unit because it is moved away below.
        std::shared_ptr<const void> kept = completion;
        // A unit that already has an actor is sent with mode 4, overriding the mode the caller
        // asked for.
        action.order->suborders.push_back(std::make_unique<act::add_actor_t>(
            unit, unit->id(), unit->hp_capped(unit->max_hp()), unit->max_hp(), std::move(conditions),
            std::move(passives), kind_services().has_actor(unit->id()) ? 4 : mode, announce ? 1 : 0, std::move(kept)));
    }
    return true;
}

// A level below 1 is an offset from the floor's level: -2 on floor level 10 gives 8, and a factor
// of 1.5 makes it 12. The result stays within 1 to 99.
std::int32_t summon_level(std::int32_t level, float factor, std::int32_t floor_level) {
    const double base = static_cast<double>(level) + (level < 1 ? floor_level : 0);
    const double scaled = std::nearbyint(base * static_cast<double>(factor));
    // NaN passes through std::clamp unchanged and converting it to an integer is undefined, so it
    // is caught first.
    if (std::isnan(scaled)) {
        return 1;
    }
    return static_cast<std::int32_t>(std::clamp(scaled, 1.0, 99.0));
}

// Lists the cells touching the user's rect, the one it faces first and those behind it last; a
// one-cell user has eight. With a facing outside 0 to 7 all keys become NaN, every comparison is
// false, and the cells stay in row order with direction -1.
std::vector<ring_cell_t> summon_ring(const rect_t& user, std::int32_t facing) {
    struct keyed_t {
        float key;
        ring_cell_t cell;
    };
    const auto centre = rect_center(user);
    const double facing_angle =
        facing >= 0 && facing < 8 ? facing * two_pi / 8 : std::numeric_limits<double>::quiet_NaN();
    std::vector<keyed_t> cells;
    for (std::int32_t y = user.top - 1; y <= user.bottom; ++y) {
        for (std::int32_t x = user.left - 1; x <= user.right; ++x) {
            if (user.contains({x, y})) {
                continue;
            }
            const double a = offset_angle(x - centre.x, y - centre.y);
            // Wraps the difference into -pi to pi, so that the shorter turn counts. Facing 7 and a
            // cell straight up: 0 - 7pi/4 + pi = -3pi/4, plus 2pi is 5pi/4, minus pi is pi/4, one
            // step of turn.
            double r = std::fmod(a - facing_angle + std::numbers::pi, two_pi);
            r = (r < 0 ? r + two_pi : r) - std::numbers::pi;
            // The step towards zero outweighs any rounding up in the cast to float, so an angle
            // halfway between two directions takes the lower one instead of depending on rounding.
            const float key = std::nextafter(static_cast<float>(std::fabs(r)), 0.0f);
            // The direction comes from the key, the turn away from the facing: a cell on the left takes the
            // direction of its mirror image on the right.
            const double turns = std::nearbyint(static_cast<double>(key) * 8 / two_pi);
            // A number from 0 (ahead) to 4 (behind), relative to the facing; y_summon_t::apply
            // adds the summoner's direction to it.
            const std::int32_t direction = std::isnan(turns) ? -1 : static_cast<std::int32_t>(turns) % 8;
            cells.push_back({key, {{x, y}, direction}});
        }
    }
    // Stable, so cells with equal keys keep the row order of the scan and the ring is the same
    // each time.
    std::stable_sort(cells.begin(), cells.end(), [](const keyed_t& a, const keyed_t& b) { return a.key < b.key; });
    std::vector<ring_cell_t> out;
    for (const auto& each : cells) {
        out.push_back(each.cell);
    }
    return out;
}

// The gate that the applies below test before anything else, so a use that fails it draws nothing
// and counts nothing.
bool base_call_t::reaches(const act::subject_t& subject, const unit_snapshot_t& target) {
    return subject.hit_grade >= 2 && target.raw->hp() >= 1 && !target.raw->is_inanimate();
}

// Returns true once the target is reached, even if no enemy answers the call; only the log line
// depends on that.
bool call_t::apply(act::subject_t& subject, unit_snapshot_t& target) {
    if (!reaches(subject, target)) {
        return false;
    }
    // The word at 0x34 goes to the maker as an int.
    const auto value = std::bit_cast<std::int32_t>(definition->scale);
    const auto units = kind_services().call_floor_enemies(*target.raw, definition->params[0], value);
    if (add_called_units(*this, units, definition->params[1] != 0, 1, true)) {
        log_called(*this, bt_text_line(called_line));
    }
    // Does not depend on whether any units came.
    if (item_use(*this)) {
        target.strike.speech_events.push_back(13);
    }
    return true;
}

// Returns false when the target is not reached or when races, party members or cells are lacking.
// After that it returns true, even if not one unit could be placed.
bool e_summon_t::apply(act::subject_t& subject, unit_snapshot_t& target) {
    if (!reaches(subject, target)) {
        return false;
    }
    unit::unit_t& summoner = *user->raw;
    const bool npc = is_npc(summoner);
    const std::int32_t kind = definition->params[0];
    const std::int32_t wanted = std::max(definition->params[2], 0);
    // Bounds the draws, since a draw may give no race: for 3 wanted units there are at most 16
    // tries, and fewer races than wanted is an accepted outcome.
    const std::int32_t tries = wanted * 2 + 10;

    // 2. The races.
    std::vector<const info::unitinf_t*> races;
    // A positive kind repeats one fixed race, -1 and -2 draw from the skill's range table, and any
    // other value asks for the floor's enemies. With -1 or -2 a user that is not an npc gets no
    // races, and the use ends in false.
    if (kind > 0) {
        if (const auto* race = info::find_unitinf(kind)) {
            races.assign(static_cast<std::size_t>(wanted), race);
        }
    } else if (kind == -1 || kind == -2) {
        if (npc) {
            auto engine = third_engine_copy(summoner);
            const auto& params = range_table_lookup(definition->id & skill_id_mask);
            for (std::int32_t i = 0; i < tries && static_cast<std::int32_t>(races.size()) < wanted; ++i) {
                // For -1 all draws of a use share the list numbered by summon_value, which grows
                // with each use. For -2 each try has its own list, so a failed try moves on to the
                // next one.
                const std::size_t element =
                    kind == -1 ? static_cast<std::size_t>(summoner.ai->summon_value) : static_cast<std::size_t>(i);
                const auto list = deliverable_weights(params, element, true);
                const auto* picked = logic::pick_weighted_53(engine, list);
                if (const auto* race = picked ? info::find_unitinf(*picked) : nullptr) {
                    races.push_back(race);
                }
            }
        }
    } else {
        for (std::int32_t i = 0; i < tries && static_cast<std::int32_t>(races.size()) < wanted; ++i) {
            if (const auto* race = kind_services().pick_floor_enemy()) {
                races.push_back(race);
            }
        }
    }
    // 3. The npc counts its summons.
    if (npc) {
        // Comes after the draws, which read the old value, and before the test for empty races, so
        // a use that finds no race still moves the count on.
        ++summoner.ai->summon_value;
    }
    if (races.empty()) {
        return false;
    }

    // 5 to 8. Cells around the party.
    const auto anchors = kind_services().party_members();
    if (anchors.empty()) {
        return false;
    }
    struct candidate_t {
        point_t cell;
        std::int32_t facing;
    };
    std::vector<candidate_t> candidates;
    const std::int32_t d = definition->params[4];
    // Each member offers 16 places: eight directions at distances d and d + 1, each facing back
    // towards the member. Direction 1, for instance, gives facing 5.
    for (const auto& anchor : anchors) {
        const point_t origin = anchor->position();
        for (std::int32_t i = 0; i < 8; ++i) {
            const auto step = logic::direction_step(i);
            for (const std::int32_t reach : {d, d + 1}) {
                candidates.push_back({{origin.x + step.x * reach, origin.y + step.y * reach}, (i + 4) % 8});
            }
        }
    }
    // Facing is part of the order and of the duplicate test, so a cell offered with two facings
    // stays in twice. Sorting also gives the shuffle a fixed starting order, whatever order the
    // members come in.
    const auto candidate_less = [](const candidate_t& a, const candidate_t& b) {
        return a.cell.y != b.cell.y   ? a.cell.y < b.cell.y
               : a.cell.x != b.cell.x ? a.cell.x < b.cell.x
                                      : a.facing < b.facing;
    };
    std::sort(candidates.begin(), candidates.end(), candidate_less);
    candidates.erase(std::unique(candidates.begin(), candidates.end(),
                                 [](const candidate_t& a, const candidate_t& b) {
                                     return a.cell == b.cell && a.facing == b.facing;
                                 }),
                     candidates.end());
    // Tests the first race only; the other races get their own test in free_cell_for.
    std::erase_if(candidates, [&](const candidate_t& c) {
        return !kind_services().can_place_race(*races.front(), c.cell.x, c.cell.y);
    });
    // With no room around the party, the summoner's own cells become the starting points and
    // free_cell_for searches outwards from them. The facing is towards the first member that lies
    // in a definite direction, else 4.
    if (candidates.empty()) {
        std::int32_t facing = 4;
        const auto from = rect_center(summoner.rect);
        for (const auto& anchor : anchors) {
            const auto to = rect_center(anchor->rect);
            if (const std::int32_t dir = logic::direction_of({to.x - from.x, to.y - from.y}); dir >= 0) {
                facing = dir;
                break;
            }
        }
        for (std::int32_t y = summoner.rect.top; y < summoner.rect.bottom; ++y) {
            for (std::int32_t x = summoner.rect.left; x < summoner.rect.right; ++x) {
                candidates.push_back({{x, y}, facing});
            }
        }
    }
    if (candidates.empty()) {
        return false;
    }
    // 9. Shuffled with the placement word, again for each copy that more races need.
    auto& placement = data::dungeon_word(data::dungeon_word_t::placement);
    const auto first = candidates;
    random_shuffle(placement, candidates);
    // Ensures that candidates[i] exists for every race. With 5 races and 2 candidates the list
    // grows to 4 and then 6, and both cells are used once before either repeats.
    while (candidates.size() < races.size()) {
        auto more = first;
        random_shuffle(placement, more);
        candidates.insert(candidates.end(), more.begin(), more.end());
    }

    // 10 and 11.
    const std::int32_t level = summon_level(definition->params[1], definition->scale, kind_services().floor_level());
    std::vector<std::shared_ptr<unit::unit_t>> made;
    for (std::size_t i = 0; i < races.size(); ++i) {
        const auto cell = free_cell_for(*races[i], candidates[i].cell, candidates[i].facing);
        // A race without a free cell is dropped, not retried elsewhere, so fewer units than wanted
        // may come.
        if (!cell.found) {
            continue;
        }
        if (auto unit =
                kind_services().make_enemy({races[i], {cell.x, cell.y}, candidates[i].facing, true, level, nullptr})) {
            made.push_back(std::move(unit));
        }
    }
    if (add_called_units(*this, made, false, 1, true)) {
        log_called(*this, bt_text_line(called_line));
    }
    return true;
}

bool y_summon_t::apply(act::subject_t& subject, unit_snapshot_t& target) {
    if (!reaches(subject, target)) {
        return false;
    }
    unit::unit_t& summoner = *user->raw;
    // Only an npc has the engines that the summons draw from.
    if (!is_npc(summoner)) {
        return false;
    }
    // 2.
    auto& dungeon = data::edit_dungeon_data();
    // Raised before anything else can fail, so even a use that brings nobody makes
    // y_summon_usefulness answer useless from then on. Clearing reserve_called ends the request
    // that this function puts ahead of its hp test.
    ++dungeon.y_summon_count;
    dungeon.reserve_called = false;

    // 3. The kinds; a floor without enemies gives none, and then nobody comes.
    const std::int32_t wanted = std::max(definition->params[0], 0);
    std::vector<const info::unitinf_t*> first_kinds;
    for (std::int32_t i = 0; i < wanted * 2 + 10 && static_cast<std::int32_t>(first_kinds.size()) < wanted; ++i) {
        if (const auto* race = kind_services().pick_floor_enemy()) {
            first_kinds.push_back(race);
        }
    }
    if (first_kinds.empty()) {
        return true;
    }
    // 4. The ring.
    const auto ring = summon_ring(summoner.rect, summoner.dir);
    if (ring.empty()) {
        return false;
    }
    // 5. The level.
    const bool boss = (summoner.type & unit::type_bit::boss) != 0;
    // Computed in 64 bits so that the subtractions cannot overflow, then clamped to at least 1.
    // Level 40 with a step of 5 gives 35; the types tested below also lose config value 119, which
    // counts as 0 when unset.
    std::int64_t level = std::int64_t{summoner.level()} - kind_services().level_step(boss);
    if ((summoner.type & (unit::type_bit::enemy_transformed | unit::type_bit::stat_flag)) != 0) {
        level -= config_int_or(119, 0);
    }
    const auto made_level = static_cast<std::int32_t>(std::clamp<std::int64_t>(level, 1, 2147483647));
    // 6. The conditions.
    std::vector<const info::conditioninf_t*> conditions;
    for (const std::int32_t id : {definition->params[3], definition->params[4]}) {
        // Both 0 and the lowest int mean that the slot holds no condition.
        if (id != 0 && id != std::numeric_limits<std::int32_t>::min()) {
            if (const auto* record = info::find_conditioninf(id)) {
                conditions.push_back(record);
            }
        }
    }
    // 7 and 8.
    auto engine = third_engine_copy(summoner);
    // Works like a deck: kinds are dealt from the back, and a full set is shuffled again when it
    // runs out. With 2 kinds and 5 wanted units, each is dealt twice before one comes a third
    // time.
    auto kinds = first_kinds;
    random_shuffle(engine, kinds);
    std::deque<ring_cell_t> queue;
    const auto centre = rect_center(summoner.rect);
    std::vector<std::shared_ptr<unit::unit_t>> made;
    for (std::int32_t i = 0; i < wanted; ++i) {
        if (kinds.empty()) {
            kinds = first_kinds;
            random_shuffle(engine, kinds);
        }
        // The ring restarts from the facing side when used up, so for a one-cell summoner the
        // ninth unit starts at the first cell again and free_cell_for must find it another place.
        if (queue.empty()) {
            queue.assign(ring.begin(), ring.end());
        }
        const auto* race = kinds.back();
        kinds.pop_back();
        const ring_cell_t place = queue.front();
        queue.pop_front();
        // Turns the ring's relative direction into an absolute one: 3 with the summoner facing 6
        // gives 9 % 8 = 1.
        const std::int32_t start = summoner.dir >= 0 && summoner.dir < 8 ? (place.direction + summoner.dir) % 8 : -1;
        const auto cell = free_cell_for(*race, place.cell, start);
        if (!cell.found) {
            // The kind and the place are spent all the same, and the loop does not make up for the
            // missing unit.
            continue;
        }
        // Taken from the cell actually found, not the one asked for, so the unit faces away from
        // the summoner's centre.
        const std::int32_t facing =
            logic::direction_of({static_cast<float>(cell.x - centre.x), static_cast<float>(cell.y - centre.y)});
        auto unit = kind_services().make_enemy({race, {cell.x, cell.y}, facing, true, made_level, nullptr});
        if (!unit) {
            continue;
        }
        // Given before add_called_units runs, because that function reads the unit's condition
        // list for the actor it queues.
        for (const auto* condition : conditions) {
            (void)logic::give_condition(*unit, *unit, *condition, 0, definition->params[2], 0);
        }
        // The lowest grade that base_call_t::reaches accepts, set on the newcomer's own subject
        // within this order.
        subject_of(*order, *unit).hit_grade = 2;
        made.push_back(std::move(unit));
    }
    if (add_called_units(*this, made, true, 2, true)) {
        log_called(*this, bt_text_line(called_line));
    }
    return true;
}

bool z_summon_t::apply(act::subject_t& subject, unit_snapshot_t& target) {
    if (!reaches(subject, target)) {
        return false;
    }
    unit::unit_t& summoner = *user->raw;
    if (!is_npc(summoner)) {
        return false;
    }
    // 2 and 3.
    const std::int32_t live = count_floor_units([](const unit::unit_t& unit) {
        return (unit.type & unit::type_bit::on_floor_off_grid) != 0 && living_animate(unit);
    });
    // One parameter packs both limits: byte 0 caps a single use, byte 1 the number alive at once.
    // Limits of 4 and 6 with 3 alive give min(4, 3) = 3. The unsigned cast keeps bytes above 127
    // from turning negative.
    const std::int32_t most = static_cast<std::uint8_t>(definition->params.byte(1, 0));
    const std::int32_t most_live = static_cast<std::uint8_t>(definition->params.byte(1, 1));
    const std::int32_t n = std::min(most, most_live - live);
    if (n < 1) {
        return false;
    }
    const auto* race = info::find_unitinf(definition->params[0]);
    if (!race) {
        return false;
    }
    // The level comes from the target, not from the summoner.
    const std::int32_t level = target.raw->level();
    // 4 and 5. Next to the leaders, away from the party where there is room.
    std::vector<point_t> near_party;
    std::vector<point_t> leaders;
    for (const auto& unit : kind_services().floor_units()) {
        if (!unit || !living_animate(*unit)) {
            continue;
        }
        // Cells within 1 of these units are to be avoided, while those within 2 of a boss are
        // wanted. Both zones include cells that units stand on; can_place_race is asked later,
        // cell by cell.
        if ((unit->type & 0xffu) != 0) {
            for (const auto& cell : logic::rect_cells(logic::widened(unit->rect, 1))) {
                near_party.push_back(cell);
            }
        }
        if ((unit->type & unit::type_bit::boss) != 0) {
            for (const auto& cell : logic::rect_cells(logic::widened(unit->rect, 2))) {
                leaders.push_back(cell);
            }
        }
    }
    // std::set_difference needs both lists sorted by row_less, and removing duplicates keeps
    // overlapping zones from giving a cell extra chances in the shuffle.
    for (auto* zone : {&near_party, &leaders}) {
        std::sort(zone->begin(), zone->end(), row_less);
        zone->erase(std::unique(zone->begin(), zone->end()), zone->end());
    }
    if (leaders.empty()) {
        return false;
    }
    std::vector<point_t> candidates;
    std::set_difference(leaders.begin(), leaders.end(), near_party.begin(), near_party.end(),
                        std::back_inserter(candidates), row_less);
    // When the avoided cells cover the whole boss zone, closeness to them is accepted rather than
    // giving up.
    if (candidates.empty()) {
        candidates = leaders;
    }
    // 6.
    auto engine = third_engine_copy(summoner);
    random_shuffle(engine, candidates);
    std::vector<std::int32_t> directions;
    // Adds whole sets of eight, so facings are spread evenly: 10 units draw from 16 entries and no
    // facing comes more than twice.
    while (static_cast<std::int32_t>(directions.size()) < n) {
        for (std::int32_t i = 0; i < 8; ++i) {
            directions.push_back(i);
        }
    }
    random_shuffle(engine, directions);
    // 7. Each pass takes candidates from the back until one fits.
    std::vector<std::shared_ptr<unit::unit_t>> made;
    for (std::int32_t pass = 0; pass < n && !candidates.empty(); ++pass) {
        // A cell that fails is discarded for good, so the loops end at the latest when candidates
        // run out. A direction is used up only once a unit has been made.
        while (!candidates.empty()) {
            const point_t cell = candidates.back();
            candidates.pop_back();
            if (!kind_services().can_place_race(*race, cell.x, cell.y)) {
                continue;
            }
            const std::int32_t facing = directions.empty() ? summoner.dir : directions.back();
            if (auto unit = kind_services().make_enemy({race, cell, facing, true, level, nullptr})) {
                subject_of(*order, *unit).hit_grade = 2;
                if (!directions.empty()) {
                    directions.pop_back();
                }
                made.push_back(std::move(unit));
                break;
            }
        }
    }
    // 8.
    if (made.empty()) {
        return false;
    }
    const std::int32_t text = definition->params[2] == 0 ? called_line : definition->params[2];
    // Names the first unit made, however many came.
    auto line = named_line(text, *made.front());
    if (add_called_units(*this, made, true, 5, true)) {
        log_called(*this, std::move(line));
    }
    return true;
}

// Returns true on every path, including an unknown bomb race, where nothing is drawn or thrown.
bool take_bomb_t::before_compute(const logic::snapshots_t&) {
    const auto* bomb = info::find_unitinf(definition->params[0]);
    if (!bomb) {
        return true;
    }
    unit::unit_t& thrower = *user->raw;
    // 2. One copy of the placement word for the use.
    auto& stored = data::dungeon_word(data::dungeon_word_t::placement);
    // Copied before the stored word moves, so all draws of this use start from its present state
    // and cost it one step.
    auto engine = stored;
    (void)stored.next();

    // 3. The free cells by distance from the user, nearest first, each group in rows.
    const std::int32_t least = definition->params[4];
    std::map<std::int32_t, std::vector<point_t>> groups;
    for (const auto& cell : kind_services().free_cells()) {
        std::int32_t distance = 0;
        const rect_t& area = thrower.rect;
        if (thrower.size <= 1) {
            // Diagonal steps count as one: a cell 3 to the right and 1 down is at distance 3.
            distance = std::max(std::abs(cell.x - area.left), std::abs(cell.y - area.top));
        } else {
            distance = std::numeric_limits<std::int32_t>::max();
            // Larger throwers are measured from their nearest corner cell; the 1 is subtracted
            // because right and bottom lie just outside the rect.
            for (const point_t corner :
                 {point_t{area.left, area.top}, point_t{area.right - 1, area.top}, point_t{area.left, area.bottom - 1},
                  point_t{area.right - 1, area.bottom - 1}}) {
                distance = std::min(distance, std::max(std::abs(cell.x - corner.x), std::abs(cell.y - corner.y)));
            }
        }
        // Cells nearer than least join its group: with least 3, distances 1, 2 and 3 are drawn
        // from as one. The map then yields the groups nearest first.
        groups[std::max(distance, least)].push_back(cell);
    }
    for (auto& [key, cells] : groups) {
        std::sort(cells.begin(), cells.end(), row_less);
    }
    // 4. What standing units block.
    std::vector<point_t> blocked;
    const auto block = [&](const rect_t& area) {
        for (const auto& cell : logic::rect_cells(area)) {
            blocked.push_back(cell);
        }
        // Sorted again after each addition because is_blocked does a binary search.
        std::sort(blocked.begin(), blocked.end(), row_less);
        blocked.erase(std::unique(blocked.begin(), blocked.end()), blocked.end());
    };
    const auto remove_cells = [&](const rect_t& area) {
        for (auto& [key, cells] : groups) {
            std::erase_if(cells, [&](point_t cell) { return area.contains(cell); });
        }
    };
    for (const auto& unit : kind_services().floor_units()) {
        // Two strengths of exclusion: cells under a unit leave the groups entirely, while blocked
        // cells stay and are merely avoided by drawing again. Inanimate units also block the cells
        // around them.
        if (unit && unit->hp() >= 1) {
            remove_cells(unit->rect);
            block(unit->is_inanimate() ? logic::widened(unit->rect, 1) : unit->rect);
        }
    }
    // 5. How many.
    const std::int32_t low = definition->params[1];
    const std::int32_t high = definition->params[2];
    // Equal or reversed bounds take high without a draw, so the engine does not move; 0 and 0
    // still give one bomb.
    const std::int32_t count = std::max(low < high ? random_int_between(engine, low, high) : high, 1);

    // 6. Each bomb.
    auto use_counter = std::make_shared<int>(0);
    auto thrown = std::make_unique<thrown_bombs_so>();
    thrown->from = rect_center(thrower.rect);
    std::vector<std::shared_ptr<unit::unit_t>> bombs;
    const auto is_blocked = [&](point_t cell) {
        return std::binary_search(blocked.begin(), blocked.end(), cell, row_less);
    };
    for (std::int32_t i = 0; i < count; ++i) {
        bool placed = false;
        for (auto group = groups.begin(); group != groups.end() && !placed;) {
            auto& cells = group->second;
            if (cells.empty()) {
                ++group;
                continue;
            }
            std::size_t index = random_below(engine, static_cast<std::uint32_t>(cells.size()));
            // Allows eight draws in all. If each of them hits a blocked cell, the last one is
            // taken anyway, so crowding does not prevent a throw.
            for (int pick = 1; pick < 8 && is_blocked(cells[index]); ++pick) {
                index = random_below(engine, static_cast<std::uint32_t>(cells.size()));
            }
            const point_t picked = cells[index];
            // Removed before the search for a free cell, so a failed cell is not drawn again and
            // the loop over the group must end.
            cells.erase(cells.begin() + static_cast<std::ptrdiff_t>(index));
            const auto cell = free_cell_for(*bomb, picked, 4);
            if (!cell.found) {
                continue;
            }
            auto counter = std::make_shared<int>(0);
            auto unit = kind_services().make_enemy(
                {bomb, {cell.x, cell.y}, 4, false, std::numeric_limits<std::int32_t>::min(), counter});
            // Set before the unit is tested: if make_enemy gives nothing, this bomb is forfeited
            // and no other cell is tried.
            placed = true;
            if (!unit) {
                break;
            }
            thrown->bombs.push_back({unit->id(), use_counter, counter, {cell.x, cell.y}});
            // The bomb's own cells are gone for later bombs and the ring around it is only
            // avoided, which spreads the bombs while there is room.
            remove_cells(unit->rect);
            block(logic::widened(unit->rect, 1));
            bombs.push_back(std::move(unit));
        }
    }
    // Queued ahead of the add_actor_t suborders that add_called_units pushes below.
    if (!thrown->bombs.empty()) {
        order->suborders.push_back(std::move(thrown));
    }
    // 7.
    bt_message_t line{bt_text_expand(162)};
    std::u16string name;
    thrower.log_name(name);
    // The low byte of the type is tested first, so a thrower with bits in both bytes takes the
    // hero colour.
    const std::u16string_view colour = (thrower.type & 0xffu) != 0          ? text_colour::hero
                                       : ((thrower.type >> 8) & 0xffu) != 0 ? text_colour::unit
                                                                            : text_colour::end;
    append_coloured_text(line, placeholder_t::unit, name, colour);
    append_coloured_text(line, placeholder_t::str, bt_text(text_group::names, bomb->id));
    if (add_called_units(*this, bombs, true, 0, false, use_counter)) {
        log_called(*this, std::move(line.text));
    }
    return true;
}

// The limit itself still passes: with a limit of 5, five living units are useful and six are not.
// The highest int means no limit and skips the count.
logic::usefulness_t e_summon_usefulness(const unit::unit_t&, const unit::unit_t&, const info::skillinf_t& definition) {
    const std::int32_t limit = definition.params[3];
    if (limit == std::numeric_limits<std::int32_t>::max()) {
        return logic::usefulness_t::useful;
    }
    const std::int32_t count = count_floor_units(
        [](const unit::unit_t& unit) { return ((unit.type >> 8) & 0xffu) != 0 && living_animate(unit); });
    return count > limit ? logic::usefulness_t::useless : logic::usefulness_t::useful;
}

// Counts every standing inanimate unit with a bit in the type's second byte, whatever its race,
// and a count equal to the limit still passes.
logic::usefulness_t take_bomb_usefulness(const unit::unit_t&, const unit::unit_t&, const info::skillinf_t& definition) {
    const std::int32_t count = count_floor_units([](const unit::unit_t& unit) {
        return ((unit.type >> 8) & 0xffu) != 0 && unit.is_inanimate() && unit.hp() >= 1;
    });
    return count <= definition.params[3] ? logic::usefulness_t::useful : logic::usefulness_t::useless;
}

// A pending reserve_called wins over hp and chance. Otherwise nothing happens at two thirds of hp
// or more; below that scale is the chance, and under one third bias is. With 50 of 100 hp, scale
// applies.
logic::usefulness_t y_summon_usefulness(unit::unit_t& user, const unit::unit_t&, const info::skillinf_t& definition) {
    using enum logic::usefulness_t;
    if (dungeon_selectors().flag || data::dungeon_data().y_summon_count >= 1 || !is_npc(user)) {
        return useless;
    }
    if (data::dungeon_data().reserve_called) {
        return useful;
    }
    // The floor of 1 keeps the division below from dividing by zero.
    const double maximum = std::max(1.0, user.max_hp());
    const double r = user.hp_capped(maximum) / maximum;
    if (r >= 0.6666666666) {
        return useless;
    }
    const double chance = r < 0.3333333333 ? definition.bias : definition.scale;
    if (chance <= 0) {
        return useless;
    }
    if (chance >= 1) {
        return useful;
    }
    // Draws from the stored engine itself, and only for a chance strictly between 0 and 1; certain
    // answers leave it unmoved.
    return chance > uniform_real_53(user.ai->engines[3]) ? useful : useless;
}

// The chance runs in a straight line from bias with none alive to scale at the count in byte 3 of
// params[1]. With scale 0.2, bias 0.8, byte 3 at 4 and one alive, t = -3 / -4 = 0.75 and the
// chance is 0.2 + 0.6 * 0.75 = 0.65.
logic::usefulness_t z_summon_usefulness(unit::unit_t& user, const unit::unit_t&, const info::skillinf_t& definition) {
    using enum logic::usefulness_t;
    if (!is_npc(user)) {
        return useless;
    }
    const std::int32_t live = count_floor_units([](const unit::unit_t& unit) {
        return (unit.type & unit::type_bit::on_floor_off_grid) != 0 && living_animate(unit);
    });
    const double scale = definition.scale;
    const double bias = definition.bias;
    if (live < 1 && bias >= 1) {
        return useful;
    }
    if (live > static_cast<std::uint8_t>(definition.params.byte(1, 1))) {
        return useless;
    }
    const std::int32_t at_scale = static_cast<std::uint8_t>(definition.params.byte(1, 3));
    // A zero count would divide by zero, so t is then 1 and the chance is bias. Above at_scale t
    // turns negative and the line continues past scale.
    const double t = at_scale == 0 ? 1.0 : static_cast<double>(live - at_scale) / (0.0 - at_scale);
    const double chance = scale == bias ? scale : scale + (bias - scale) * t;
    if (chance >= 1) {
        return useful;
    }
    // The first test stops the draw when the chance is 0 or less, so the engine stays where it
    // was.
    return chance > 0 && chance > uniform_real_53(user.ai->engines[3]) ? useful : useless;
}

} // namespace velmora::battle::kinds
