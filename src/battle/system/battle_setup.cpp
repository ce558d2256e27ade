/*
 * Fills a new floor with enemies, stops and traps, and lets scripts add single units, items and
 * objects. The filling routines share a pattern: fix a count, ask the system for candidate cells,
 * bound the count by them, then find a cell for each record chosen. Picked cells leave the
 * candidate list, which is how things laid by one call keep apart. Counts, stops and traps draw
 * from one engine in the system, so the order of the calls and the number of draws decide the
 * layout that a seed gives.
 */
#include "battle/system/battle_setup.h"

#include "battle/ai/battle_floor.h"
#include "battle/ai/unit_steps.h"
#include "battle/logic/controller.h"
#include "battle/system/battle_setup_floors.h"
#include "battle/system/battle_setup_hooks.h"
#include "battle/system/floor_change.h"
#include "battle/system/floor_makers.h"
#include "battle/system/floor_queries.h"
#include "battle/system/notifications.h"
#include "battle/system/npc_drivers.h"
#include "battle/system/race_distributer.h"
#include "battle/system/seeded_engines.h"
#include "battle/system/system.h"
#include "battle/turn/condition_presenter.h"
#include "battle/turn/picks.h"
#include "battle/turn/turn_battle.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "core/driver/container.h"
#include "core/driver/node.h"
#include "data/config.h"
#include "data/dungeon_selectors.h"
#include "data/game_id.h"
#include "data/random/draws.h"
#include "data/tables/condition.h"
#include "data/tables/drops.h"
#include "data/tables/field.h"
#include "data/tables/floor.h"
#include "data/tables/unit.h"
#include "foundation/util/numeric.h"
#include "foundation/util/points.h"
#include "interface/interface.h"
#include "store/records/dungeon_record.h"
#include "store/rules/difficulty.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"
#include "stratum/stratum.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace velmora::battle {

namespace {

using info::unit_kind_t;
using field_flag_t = stratum::field_flag_t;

constexpr std::int32_t facing_south = 4;
constexpr std::int32_t special_chance_config = 86;
constexpr double default_special_chance = 0.1;
constexpr std::int32_t bonus_stop = 1014;
constexpr std::int32_t far_from_player = 6;
constexpr std::int32_t enemies_per_floor_config = 95;
constexpr std::int32_t hiding_passive = 84;
constexpr gameid::CONDITION_ID hidden_condition = 0x24000019;
/// An appearance of this value names no actor record of its own.
constexpr std::int32_t own_appearance = 0x21FFFFFF;
constexpr double reinforcement_progress = 0.75;
constexpr std::uint8_t skips_stop_bonus = 1u << 1;
constexpr std::uint32_t id_low_bits = 0xFFFFFF;
/// The flags that a script's unit takes from its second value: a key enemy, a special one.
constexpr std::int32_t key_enemy_bit = 1 << 0;
constexpr std::int32_t special_enemy_bit = 1 << 1;

namespace selector {
constexpr std::int32_t near = 0;
constexpr std::int32_t initial = 1;
constexpr std::int32_t detour = 3;
} // namespace selector

/// The set-up's own engine: counts, stops and traps.
Xorshift::xorshift_t<64>& setup_engine(system_t& system) {
    return system.trap_rng;
}

// A pair whose low end is not below its high end gives the low end without a draw: 3 to 3 is 3,
// and the engine stays where it was.
std::int32_t draw_count(system_t& system, const info::count_range_t& pair) {
    if (pair.low < pair.high) {
        return random_int_between(setup_engine(system), pair.low, pair.high);
    }
    return pair.low;
}

/// A selector is the margin kept around the player; the initial enemies may stand anywhere on the floor.
std::vector<std::int32_t> candidates_of(system_t& system, std::int32_t margin, bool corridors, bool rooms) {
    return system.locate_candidates(margin, false, corridors, rooms, nullptr);
}

void forget_cell(std::vector<std::int32_t>& candidates, const system_t& system, math::point_t cell) {
    if (system.floor() == nullptr) {
        return;
    }
    // Cells are numbered row by row: on a floor 40 wide, (5, 2) is 2 * 40 + 5 = 85. Just this one
    // number goes, also for a thing larger than a cell.
    const std::int32_t number = cell.x + system.floor()->width() * cell.y;
    std::erase(candidates, number);
}

// Relies on the order of the enumerators: a kind put between stop and overlay becomes a floor
// object here, in the stop lists and in add_any_unit's margin.
bool is_floor_object_kind(unit_kind_t kind) {
    return kind >= unit_kind_t::stop && kind <= unit_kind_t::overlay;
}

bool is_trap_object(unit_kind_t kind) {
    return info::is_trap(kind);
}

/// Where a thing of the record may stand: a cell of the candidates, facing south. False when none passes.
bool pick_cell(system_t& system, const info::unitinf_t& record, std::vector<std::int32_t>& candidates, double balance,
               math::point_t& cell) {
    // The undefined point asks locate_cell to choose from the candidates. The direction stays
    // local; the callers turn what they place to the south themselves.
    cell = undefined_point;
    std::int32_t direction = facing_south;
    if (!system.locate_cell(record, cell, direction, candidates, balance)) {
        return false;
    }
    forget_cell(candidates, system, cell);
    return true;
}

made_t<unit::enemy_unit_t> place_enemy(system_t& system, const info::unitinf_t& record, math::point_t cell,
                                       std::int32_t direction, bool special) {
    enemy_request_t request;
    request.record = &record;
    request.position = cell;
    request.direction = direction;
    request.level_mode = 1;
    request.special = special;
    return make_enemy(system, request);
}

bool place_unit(system_t& system, const info::unitinf_t& record, math::point_t cell, std::int32_t direction,
                bool special) {
    return place_enemy(system, record, cell, direction, special).object != nullptr;
}

bool place_object(system_t& system, const info::unitinf_t& record, math::point_t cell) {
    return make_floor_object(system, &record, cell, 0, 0, nullptr, 0) != nullptr;
}

/// A new enemy of a kind that hides may start hidden, and then in its disguise.
void hide_new_enemy(system_t& system, const made_t<unit::enemy_unit_t>& made) {
    unit::enemy_unit_t& enemy = *made.object;
    const std::uint32_t changed_bits = unit::type_bit::player_transformed | unit::type_bit::companion_transformed |
                                       unit::type_bit::boss | unit::type_bit::enemy_transformed;
    if ((enemy.type & changed_bits) != 0 || made.control == nullptr || !enemy.has_passive(hiding_passive) ||
        info::find_conditioninf(hidden_condition) == nullptr) {
        return;
    }
    // Among several records of the passive the largest first value counts; they are not added up,
    // so 0.3 and 0.2 give 0.3.
    double chance = 0.0;
    for (const auto& [record, count] : enemy.passive_value(hiding_passive)) {
        chance = std::max(chance, static_cast<double>(record->values[0]));
    }
    logic::ai_t& ai = logic::ai_of(enemy);
    // The roll uses an engine seeded from the enemy itself, made on first need, so it leaves the
    // floor's own engines where they were.
    if (!ai.extra_engine) {
        ai.extra_engine = std::make_unique<logic::engine64_t>(enemy.seeds);
    }
    if (!random_bool_p(*ai.extra_engine, chance)) {
        return;
    }
    turn::turn_hooks().add_timed_condition(enemy, hidden_condition, std::numeric_limits<std::int32_t>::max());
    turn::disguise_t disguise = turn::disguise_of(enemy);
    // The hidden condition is already on when the disguise is tried: an enemy with no disguise
    // record, or one that cannot change, keeps the condition in its own shape and shows no text.
    if (disguise.record != nullptr && enemy.change_race(disguise.record, false, false, 0)) {
        Interface::interface_t& facade = system.facade();
        made.control->push(facade.footer_text(enemy.id(), disguise.name));
    }
}

/// The count, no larger than the floor has cells to give.
std::int32_t bounded_count(std::int64_t count, const std::vector<std::int32_t>& candidates) {
    // 9 wanted with 4 cells gives 4, and -2 gives 0. Clamping in 64 bits comes before the cast, so
    // a large count is cut rather than wrapped.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(count, 0, static_cast<std::int64_t>(candidates.size())));
}

// Certain and impossible chances, and NaN, are settled without a draw, so they do not move the
// dungeon's general engine.
bool chance_of_dungeon(double p) {
    if (p >= 1.0) {
        return true;
    }
    if (!(p > 0.0)) {
        return false;
    }
    auto& engine = data::engine_of(data::edit_dungeon_data().engines, data::dungeon_word_t::general);
    return p > uniform_real_53(engine);
}

double stop_bonus(system_t& system) {
    // NaN marks a bonus not yet worked out. Once stored, the value is returned as it is, so a
    // change of floor needs it set back to NaN to count.
    if (!std::isnan(system.stop_bonus)) {
        return system.stop_bonus;
    }
    double bonus = 1.0;
    const info::floorinf_t* floor = system.current_floorinf();
    const info::floorinf_t* header = info::find_floorinf_by_id(info::floorinf_t::race_header_id);
    if (floor != nullptr && header != nullptr) {
        for (std::size_t column = 0; column < floor->race_weights.size(); ++column) {
            const auto race = static_cast<std::int32_t>(header->race_weights[column]);
            const info::unitinf_t* record = race != 0 ? info::find_unitinf(race) : nullptr;
            if (record != nullptr && floor->race_weights[column] > 0 &&
                record->has(info::unit_flag_t::raises_stop_bonus)) {
                bonus += 1.0;
            }
        }
    }
    // With no matching race the bonus stays 1. One match gives 2, then the root of 4, which is 2
    // again; two give 3 and then the root of 5, about 2.24.
    system.stop_bonus = bonus > 1.0 ? std::sqrt(bonus + 2.0) : bonus;
    return system.stop_bonus;
}

struct stop_lists_t {
    std::vector<const info::unitinf_t*> units;
    std::vector<const info::unitinf_t*> objects;

    /// A drop names its unit under the class of its sign.
    void sort_in(std::int32_t id) {
        // The id without its class is tried first and the full id second; an id that neither
        // finds, or whose kind is neither a unit nor a floor object, is dropped silently.
        const info::unitinf_t* record = info::find_unitinf(id_without_class(id));
        if (record == nullptr) {
            record = info::find_unitinf(id);
        }
        if (record == nullptr) {
            return;
        }
        if (record->kind == unit_kind_t::unit) {
            units.push_back(record);
        } else if (is_floor_object_kind(record->kind)) {
            objects.push_back(record);
        }
    }
};

bool add_stop_pass(system_t& system, const info::floorinf_t& floor, const info::count_range_t& pair, bool second_pass,
                   bool use_terrain, bool force) {
    // The count is drawn before anything else, even for a forced pass, which carries on with a
    // count below 1 to place its listed drops.
    std::int32_t count = draw_count(system, pair);
    if (count < 1 && !force) {
        return false;
    }
    const std::int32_t sign = stop_drop_sign();
    const std::int32_t difficulty = data::chosen_difficulty();
    // A copy, so clearing flags for the pass without terrain leaves the field record alone. That
    // pass keeps just the permission for 1011, and special_drop_allowed then refuses 1013 to 1016.
    stratum::fieldinf_t terrain = terrain_of(floor);
    if (!use_terrain) {
        const bool first_allowed = terrain.has(field_flag_t::allows_stop_1011);
        terrain.flags = {};
        if (first_allowed) {
            terrain.flags.set(field_flag_t::allows_stop_1011);
        }
    }
    const auto allowed = [&](std::int32_t id) { return special_drop_allowed(id, &terrain); };

    stop_lists_t lists;
    if (force) {
        for (const std::int32_t id : info::collect_drops_by_sign(floor.level, difficulty, sign)) {
            if (allowed(id)) {
                lists.sort_in(id);
            }
        }
    }

    info::drop_weights_t weights = info::collect_drop_weights(floor.level, difficulty, sign);
    std::erase_if(weights.entries, [&](const weighted_entry_t<std::int32_t>& entry) { return !allowed(entry.value); });
    // This total still includes the entries just erased, so the count grows only when the boosted
    // rest weighs more than the whole list did.
    const double old_total = weights.total;
    weights.total = 0;
    bool scaled = false;
    for (weighted_entry_t<std::int32_t>& entry : weights.entries) {
        if ((system.setup_rules & skips_stop_bonus) == 0 &&
            static_cast<std::int32_t>(static_cast<std::uint32_t>(entry.value) & id_low_bits) == bonus_stop) {
            entry.weight *= stop_bonus(system);
            scaled = true;
        }
        weights.total += entry.weight;
    }
    // Take weights of 1 for 1014 and 3 for another drop, a bonus of 2 and a count of 4. The total
    // goes from 4 to 5, and the count becomes the root of 1.25 times 4, about 4.47, rounded up to
    // 5. The limit is applied before the cast, since a double too large for an int cannot be cast.
    if (scaled && weights.total > old_total && old_total > 0) {
        count = static_cast<std::int32_t>(std::min(std::ceil(std::sqrt(weights.total / old_total) * count),
                                                   double{std::numeric_limits<std::int32_t>::max()}));
    }

    // The first pass keeps to the rooms; the second may use every cell of the floor.
    std::vector<std::int32_t> candidates = candidates_of(system, selector::initial, false, !second_pass);
    // Bounded after the bonus, so the raised count still cannot exceed the cells. A pick does not
    // remove its entry, and the same id may come up several times.
    count = bounded_count(count, candidates);
    for (std::int32_t n = 0; n < count && !weights.entries.empty(); ++n) {
        if (const std::int32_t* id = logic::pick_weighted_53(setup_engine(system), weights)) {
            lists.sort_in(*id);
        }
    }

    bool placed = false;
    math::point_t cell;
    for (const info::unitinf_t* record : lists.units) {
        if (pick_cell(system, *record, candidates, 0.0, cell)) {
            // The placement stands left of the ||; with `placed` first, units after the first
            // success would be skipped. Units also come before objects and so have first choice of
            // the shared cells.
            placed = place_unit(system, *record, cell, facing_south, false) || placed;
        }
    }
    for (const info::unitinf_t* record : lists.objects) {
        if (pick_cell(system, *record, candidates, 0.0, cell)) {
            placed = place_object(system, *record, cell) || placed;
        }
    }
    return placed;
}

/// Where the search for a thing of the record starts: exits away from the player, other objects near it.
std::int32_t first_margin(const system_t& system, const info::unitinf_t& record) {
    // Units and items start at 0. Objects of effect classes 2 to 4 start at 0 too, or at 6 on a
    // detour floor; all other floor objects start at 6.
    if (!is_floor_object_kind(record.kind) || info::is_item(record.kind)) {
        return 0;
    }
    const std::int32_t effect = record.trap.effect_class;
    if (effect >= 2 && effect <= 4) {
        return system.floor_context.kind() == floor_kind::detour ? far_from_player : 0;
    }
    return far_from_player;
}

/// A script coordinate on the floor, or the unset one; none for a cell that lies off the floor.
std::optional<math::point_t> floor_cell_of_script(const system_t& system, std::int32_t x, std::int32_t z) {
    // There are three results: one missing coordinate makes the whole cell unset, a cell on the
    // floor is moved by 2 both ways, so script (0, 0) is (2, 2), and anything off the floor gives
    // none. The sums use 64 bits because a script may pass the largest int.
    if (x == undefined_coordinate || z == undefined_coordinate) {
        return undefined_point;
    }
    const std::int64_t fx = std::int64_t{x} + 2;
    const std::int64_t fz = std::int64_t{z} + 2;
    const stratum::stratum_t* floor = system.floor().get();
    if (floor == nullptr || fx < 0 || fz < 0 || fx >= floor->width() || fz >= floor->height()) {
        return std::nullopt;
    }
    return math::point_t{static_cast<std::int32_t>(fx), static_cast<std::int32_t>(fz)};
}

/// Whether a thing of the record may stand on a cell that a script named: open ground, and for a unit no
/// other unit in the way. The picker keeps a named cell as it is, so a wall or a crowd must be caught here.
bool given_cell_open(system_t& system, const info::unitinf_t& record, math::point_t cell) {
    ai::battle_npc_floor_t floor(system);
    const std::int32_t size = std::max(record.size, 1);
    if (record.kind == unit_kind_t::unit) {
        return ai::can_place_at(floor, cell, record.id, size);
    }
    return ai::rect_open(floor.grid(), math::rect_t::at(cell, {size, size}));
}

} // namespace

std::int32_t stop_drop_sign() {
    const dungeon_selectors_t& selectors = dungeon_selectors();
    return selectors.level > 0 ? selectors.value : 0;
}

setup_hooks_t& setup_hooks() {
    static setup_hooks_t hooks;
    return hooks;
}

bool special_drop_allowed(std::int32_t drop_id, const stratum::fieldinf_t* terrain) {
    // Just the low 24 bits are compared, since a drop may carry a class above them. Without
    // terrain everything is allowed.
    const auto id = static_cast<std::int32_t>(static_cast<std::uint32_t>(drop_id) & id_low_bits);
    const auto allows = [&](field_flag_t flag) { return terrain == nullptr || terrain->has(flag); };
    switch (id) {
    case 1011: return allows(field_flag_t::allows_stop_1011);
    case 1013: return allows(field_flag_t::allows_stop_1013);
    case 1014: return allows(field_flag_t::allows_stop_1014);
    case 1015: return allows(field_flag_t::allows_stop_1015);
    case 1016: return allows(field_flag_t::allows_stop_1016);
    default: return true;
    }
}

std::int32_t actor_record_of(const info::unitinf_t& record) {
    return record.appearance_id == own_appearance ? record.id : record.appearance_id;
}

std::int32_t portrait_actor_of(const unit::unit_t& unit) {
    return unit.record() != nullptr ? actor_record_of(*unit.record()) : 0;
}

void preload_floor_races(system_t& system) {
    if (!system.preload_races) {
        return;
    }
    // Cleared before the work, so further calls do nothing until the flag is set again, even when
    // no race had a record.
    system.preload_races = false;
    std::vector<std::int32_t> actors;
    for (const distributer_t::entry_t& entry : system.race_distributer().entries) {
        const info::unitinf_t* record = info::find_unitinf(entry.value);
        if (entry.weight > 0 && record != nullptr) {
            actors.push_back(actor_record_of(*record));
        }
    }
    preload_on_stage(system.facade(), std::move(actors));
}

void preload_on_stage(Interface::interface_t& facade, std::vector<std::int32_t> actor_records) {
    if (!actor_records.empty()) {
        facade.driver()->push(facade.preload(std::move(actor_records)));
    }
}

bool add_initial_enemies(system_t& system, std::int32_t mode, std::int32_t count) {
    // Without a count the floor's table decides; lacking a table, the state word's number less one
    // is used, at least 1, so 5 gives 4 and 1 gives 1.
    if (count == count_not_given) {
        const info::floorinf_t* floor = system.current_floorinf();
        count = floor != nullptr ? draw_count(system, floor->enemy_count)
                                 : std::max(info::floor_word::number(system.floor_context.state_word) - 1, 1);
    }
    if (count < 1) {
        return false;
    }
    // Mode 1 makes every enemy special, mode 2 rolls for each one and keeps a margin around the
    // player, and other modes do neither.
    bool special_always = mode == 1;
    double special_chance = 0.0;
    if (mode == 2) {
        special_chance = config_double_or(special_chance_config, default_special_chance);
    }
    const std::int32_t margin =
        mode == 2 ? (data::ivalue_at(floor_value::detour_request) != 0 ? selector::detour : selector::initial)
                  : selector::near;
    std::vector<std::int32_t> candidates = candidates_of(system, margin, false, false);
    count = bounded_count(count, candidates);
    if (count < 1) {
        return false;
    }

    preload_floor_races(system);
    // Failed tries count too, so the loop ends even when no race or cell can be found: 4 wanted
    // enemies get 5 + 12 / 2 = 11 tries. Fewer than asked may be placed.
    const std::int64_t attempts = 5 + std::int64_t{count} * 3 / 2;
    std::int32_t placed = 0;
    for (std::int64_t attempt = 0; attempt < attempts && placed < count; ++attempt) {
        // Rises with successes, not tries: of 4 enemies the first gets 0, then 0.5, 0.71 and 0.87.
        // locate_cell receives it as the balance.
        const double progress = std::sqrt(static_cast<double>(placed) / count);
        const picked_race_t race = pick_race(system);
        math::point_t cell;
        if (race.record == nullptr || !pick_cell(system, *race.record, candidates, progress, cell)) {
            continue;
        }
        // The roll comes after the cell is found and just in mode 2, so failed tries and other
        // modes do not move the dungeon's engine.
        const bool special = special_always || (mode == 2 && chance_of_dungeon(special_chance));
        const made_t<unit::enemy_unit_t> made = place_enemy(system, *race.record, cell, facing_south, special);
        if (made.object != nullptr) {
            ++placed;
            hide_new_enemy(system, made);
        }
    }
    return placed > 0;
}

std::vector<std::shared_ptr<unit::unit_t>> add_reinforcements(system_t& system, std::int32_t count, bool forced) {
    std::vector<std::shared_ptr<unit::unit_t>> placed;
    // The limit is checked once for the whole call: with 3 living against a limit of 4, all
    // `count` reinforcements are tried.
    if (!forced) {
        std::int64_t living = 0;
        for (const auto& [id, object] : system.units()) {
            const auto* enemy = dynamic_cast<const unit::unit_t*>(object.get());
            const std::uint32_t enemy_bits = unit::type_bit::on_floor_off_grid | unit::type_bit::enemy_transformed;
            if (enemy != nullptr && (enemy->type & enemy_bits) != 0 && !enemy->is_inanimate() && enemy->hp() >= 1.0) {
                ++living;
            }
        }
        const double limit = round_half_even(info::floor_word::number(system.floor_context.state_word) *
                                             config_double_or(enemies_per_floor_config, 1.0));
        if (!(static_cast<double>(living) < limit)) {
            return placed;
        }
    }
    preload_floor_races(system);
    std::vector<std::int32_t> candidates = candidates_of(system, selector::near, false, false);
    count = bounded_count(count, candidates);
    // Here a failed pick is not tried again, unlike in add_initial_enemies, so `count` is an upper
    // bound.
    for (std::int32_t n = 0; n < count; ++n) {
        const picked_race_t race = pick_race(system);
        math::point_t cell;
        if (race.record == nullptr || !pick_cell(system, *race.record, candidates, reinforcement_progress, cell)) {
            continue;
        }
        enemy_request_t request;
        request.record = race.record;
        request.position = cell;
        request.direction = facing_south;
        request.level_mode = 1;
        request.no_actor = true;
        if (auto made = make_enemy(system, request).object) {
            placed.push_back(std::move(made));
        }
    }
    return placed;
}

bool add_initial_stops(system_t& system) {
    const info::floorinf_t* floor = setup_floor(system, setup_floor_t::stop);
    if (floor == nullptr) {
        return false;
    }
    // The first pass heeds the terrain and ends at a count of 0; the second ignores it but for
    // 1011 and is forced. Each result has its own variable, so that a success of the first does
    // not skip the second.
    const bool first = add_stop_pass(system, *floor, floor->stop_counts[0], false, true, false);
    const bool second = add_stop_pass(system, *floor, floor->stop_counts[1], true, false, true);
    return first || second;
}

std::int32_t add_weighted_stops(system_t& system, const std::map<std::int32_t, double>& weights) {
    std::vector<std::int32_t> candidates = candidates_of(system, selector::near, false, false);
    std::int32_t placed = 0;
    for (const auto& [id, weight] : weights) {
        const info::unitinf_t* record = info::find_unitinf(id);
        if (record == nullptr || !(weight >= 1.0)) {
            continue;
        }
        // The weight is a number of copies, cut to a whole one: 2.7 gives 2, and below 1 or NaN
        // was skipped above. The cap at 1e18 keeps the cast within 64 bits.
        const std::int32_t copies = bounded_count(static_cast<std::int64_t>(std::min(weight, 1e18)), candidates);
        math::point_t cell;
        for (std::int32_t n = 0; n < copies; ++n) {
            if (!pick_cell(system, *record, candidates, 0.0, cell)) {
                break;
            }
            const bool made = record->kind == unit_kind_t::unit ? place_unit(system, *record, cell, facing_south, false)
                                                                : place_object(system, *record, cell);
            placed += made ? 1 : 0;
        }
    }
    return placed;
}

namespace {

/// The floor's fixed traps and its drawn ones; a given count replaces the fixed ones and the drawn count.
bool lay_traps(system_t& system, bool fill, std::optional<std::int32_t> given) {
    const info::floorinf_t* floor = setup_floor(system, setup_floor_t::stop);
    if (floor == nullptr) {
        return false;
    }
    const std::int32_t difficulty = data::chosen_difficulty();
    std::vector<std::int32_t> candidates = candidates_of(system, selector::initial, false, true);
    const std::int32_t count =
        bounded_count(given ? std::max(*given, 0) : draw_count(system, floor->trap_count), candidates);

    info::drop_weights_t drops = info::build_drop_list_class1(floor->level, difficulty);
    // Traps of effect classes 3 and 4 go when `fill` is set or the floor's mode is not 0; ids
    // without a record go in any case.
    std::erase_if(drops.entries, [&](const weighted_entry_t<std::int32_t>& entry) {
        const info::unitinf_t* record = info::find_unitinf(entry.value);
        if (record == nullptr) {
            return true;
        }
        const std::int32_t effect = record->trap.effect_class;
        const bool leads_off = record->kind == unit_kind_t::trap && (effect == 3 || effect == 4);
        return leads_off && (fill || system.floor_context.mode != 0);
    });
    // Summed anew, because the erased entries' weight would otherwise still be part of the total
    // handed to the weighted pick.
    drops.total = 0;
    for (const auto& entry : drops.entries) {
        drops.total += entry.weight;
    }

    bool placed = false;
    // Both the fixed and the drawn traps go through here and share the candidates. An id that is
    // no trap or finds no cell is skipped without a replacement, so fewer than `count` may be
    // laid.
    const auto lay = [&](std::int32_t id) {
        const info::unitinf_t* record = info::find_unitinf(id);
        math::point_t cell;
        if (record != nullptr && is_trap_object(record->kind) && pick_cell(system, *record, candidates, 0.0, cell)) {
            placed = place_object(system, *record, cell) || placed;
        }
    };
    if (!given) {
        for (const std::int32_t id : info::collect_drops(floor->level, difficulty)) {
            lay(id);
        }
    }
    for (std::int32_t n = 0; n < count && !drops.entries.empty(); ++n) {
        if (const std::int32_t* id = logic::pick_weighted_53(setup_engine(system), drops)) {
            lay(*id);
        }
    }
    return placed;
}

} // namespace

bool add_initial_traps(system_t& system, bool fill) {
    return lay_traps(system, fill, std::nullopt);
}

bool add_traps(system_t& system, std::int32_t count) {
    return lay_traps(system, false, count);
}

// Answers the id of what was made, and 0 for each refusal. What a and b mean depends on the kind:
// for a unit a is the level mode and b holds two flags, for an item neither is used, and other
// objects receive both as they are.
std::int32_t add_any_unit(system_t& system, std::int32_t unit_id, std::int32_t x, std::int32_t z, std::int32_t dir,
                          std::int32_t a, std::int32_t b) {
    const info::unitinf_t* record = info::find_unitinf(unit_id);
    if (record == nullptr || record->kind == unit_kind_t::none || static_cast<std::int32_t>(record->kind) == 2) {
        return 0;
    }
    const std::optional<math::point_t> given = floor_cell_of_script(system, x, z);
    if (!given) {
        return 0;
    }
    math::point_t cell = *given;
    if (cell != undefined_point && !given_cell_open(system, *record, cell)) {
        return 0;
    }
    // A direction out of range is drawn: 3 or 5 by the low bit for a record that faces the camera,
    // else one of all eight. A given direction makes no draw.
    if (dir < 0 || dir > 7) {
        dir = record->has(info::unit_flag_t::faces_the_camera)
                  ? ((system.locate_rng.next() & 1u) == 0 ? 3 : 5)
                  : static_cast<std::int32_t>(random_below(system.locate_rng, 8));
    }
    bool found = false;
    // The search starts strict and gives way: a margin of 6 goes down towards 0 until a cell is
    // found. With a cell named by the script the candidates stay empty, and locate_cell settles
    // that cell.
    for (std::int32_t margin = first_margin(system, *record); margin >= 0 && !found; --margin) {
        const std::vector<std::int32_t> candidates =
            cell == undefined_point ? candidates_of(system, margin, false, false) : std::vector<std::int32_t>{};
        found = system.locate_cell(*record, cell, dir, candidates, 0.0);
    }
    if (!found) {
        return 0;
    }
    if (record->kind == unit_kind_t::unit) {
        enemy_request_t request;
        request.record = record;
        request.position = cell;
        request.direction = dir;
        request.level_mode = a;
        request.elite = (b & key_enemy_bit) != 0;
        request.special = (b & special_enemy_bit) != 0;
        const auto made = make_enemy(system, request);
        return made.object != nullptr ? made.object->id() : 0;
    }
    if (info::is_item(record->kind)) {
        data::item_record_t item;
        item.id = record->id;
        item.info = record;
        const auto made = make_floor_item(system, record, cell, 0, item, nullptr);
        return made.object != nullptr ? made.object->id() : 0;
    }
    const auto made = make_floor_object(system, record, cell, a, b, nullptr, 0);
    return made != nullptr ? made->id() : 0;
}

void connect_battle_setup() {
    connect_battle_notifications();
}

} // namespace velmora::battle
