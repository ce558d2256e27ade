/*
 * Makers of enemies, traps, other lying objects and items build the object, enter it into the
 * system and only then ask the stage_actor hook for an actor. The questions about the floor are
 * answered from its units and floor objects; two of the answers are cell lists kept in the system.
 * Such a list is built at the first question and dropped when a maker adds an object that belongs
 * in it, so a new way of adding such objects has to drop it too. Lying objects and items take
 * their numbers from the system's serial counter.
 */
#include "battle/system/floor_makers.h"

#include "battle/system/battle_setup.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/saved.h"
#include "battle/unit/unit.h"
#include "data/config.h"
#include "data/tables/difficulty.h"
#include "data/tables/master.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "foundation/util/grid.h"
#include "interface/interface.h"
#include "store/items/identification.h"
#include "store/state/script_values.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

namespace velmora::battle {

namespace {

using info::unit_kind_t;

/// btConfig's extra level of a special enemy.
constexpr std::int32_t special_level_config = 119;
/// The skill kind whose unit is a kind's special form.
constexpr std::int32_t special_form_skill_kind = 49;
// The kind of enemy sits in the second byte of the type word, where pending_flags reads it.
constexpr std::uint32_t elite_type = 2u << 8;
constexpr std::uint32_t common_type = 1u << 8;
constexpr std::uint32_t special_type = 0x0C00;
// One above the smallest number, because the smallest is floor_level; a clamped level can
// therefore not be mistaken for a request for the floor's level.
constexpr std::int32_t lowest_level = std::numeric_limits<std::int32_t>::min() + 1;
/// Floor objects of these ids are special for the floor's questions.
constexpr std::int32_t special_objects[] = {1015, 1016};
/// The class of traps that the trap state looks at, and their markers.
constexpr std::int32_t state_trap_class = 2;
constexpr std::int32_t trap_state_found = 4;
// These markers have the top bit set, so they are negative as signed numbers; the casts let them
// be compared directly with a trap's signed marker.
constexpr auto marker_weak = static_cast<std::int32_t>(0x80000001u);
constexpr auto marker_strong = static_cast<std::int32_t>(0x80000002u);
constexpr std::int32_t final_markers[] = {static_cast<std::int32_t>(0x80000003u),
                                          static_cast<std::int32_t>(0x80000005u),
                                          static_cast<std::int32_t>(0x80000007u)};

bool is_special_object(const info::unitinf_t* record) {
    return record != nullptr && std::ranges::find(special_objects, record->id) != std::end(special_objects);
}

/// The unit of a kind's special form: the first entry of its skill list of the special-form kind.
const info::unitinf_t* special_form_of(const info::unitinf_t& record) {
    // Null means that the kind has no master record, no skill of the special-form kind, or one
    // whose first parameter names no known unit. The first matching skill decides even in that
    // last case, and make_enemy ends its chain of forms on null.
    const info::masterinf_t* master = info::find_masterinf(record.id);
    if (master == nullptr) {
        return nullptr;
    }
    for (const info::ranged_entry_t& entry : master->entries) {
        const info::skillinf_t* skill = entry.id != 0 ? info::skillinf_lookup(entry.id) : nullptr;
        if (skill != nullptr && skill->kind == special_form_skill_kind) {
            return info::find_unitinf(skill->params[0]);
        }
    }
    return nullptr;
}

// Each call uses up one serial, even if the object it was meant for is then not made.
std::int32_t next_object_number(system_t& system) {
    return unit::unit_id_for_serial(system.unit_serial()++);
}

// The hook learns only whether the caller has a driver, not which one. Without a hook the node is
// null, which callers pass on as a newcomer without an actor.
Interface::node_ptr announce(system_t& system, const unit::object_t& object,
                             const std::shared_ptr<driver::container_t>& driver, std::int32_t option) {
    const floor_maker_hooks_t& hooks = floor_maker_hooks();
    return hooks.stage_actor ? hooks.stage_actor(system, object, driver != nullptr, option) : nullptr;
}

/// The passives by which a unit turns into, is replaced by or splits into units of other races, and how many of their
/// first parameter words name such a race.
struct form_passive_t {
    std::int32_t kind;
    std::size_t race_words;
};
// With {48, 3} the parameters 0, 1 and 2 of a passive of kind 48 are each read as a race, while
// kinds 81 and 49 give only parameter 0.
constexpr std::array<form_passive_t, 3> form_passives{{{81, 1}, {49, 1}, {48, 3}}};
// An unused race word holds either this or 0; both are passed over before the lookup.
constexpr auto no_race = std::numeric_limits<std::int32_t>::min();

/// Makes the bodies of the races that a new enemy may turn into or give way to, so that its change needs no loading
/// when it comes.
void preload_forms(system_t& system, const unit::unit_t& enemy) {
    std::vector<std::int32_t> bodies;
    for (const form_passive_t& passive : form_passives) {
        for (const auto& [record, count] : enemy.passive_value(passive.kind)) {
            for (std::size_t i = 0; i < passive.race_words; ++i) {
                const std::int32_t race = record->params[i];
                const info::unitinf_t* form = race != 0 && race != no_race ? info::find_unitinf(race) : nullptr;
                // Bodies are compared by actor record and not by race, so two races that share a
                // body ask for it once.
                if (form != nullptr && std::ranges::find(bodies, actor_record_of(*form)) == bodies.end()) {
                    bodies.push_back(actor_record_of(*form));
                }
            }
        }
    }
    preload_on_stage(system.facade(), std::move(bodies));
}

// Ascending order is required by the binary search in rect_has_special_object.
std::vector<std::int32_t> sorted(std::vector<std::int32_t> cells) {
    std::ranges::sort(cells);
    return cells;
}

} // namespace

floor_maker_hooks_t& floor_maker_hooks() {
    // One instance serves the whole program, and since it is handed out by reference, a hook set
    // through it holds for later makers as well.
    static floor_maker_hooks_t hooks;
    return hooks;
}

std::uint8_t pending_flags(const unit::unit_t& unit) {
    // An elite special enemy has type 0x0E00 and gives 0x0E, which contains the key flag 2. A
    // special enemy that is not elite has 0x0C00 and gives 0x0C, so it is not a key unit.
    return static_cast<std::uint8_t>(unit.type >> 8);
}

void note_pending_entrance(system_t& system, const std::shared_ptr<unit::unit_t>& unit) {
    if (!unit || (pending_flags(*unit) & key_unit_flag) == 0) {
        return;
    }
    constexpr std::int32_t entrance_state = 7;
    const double seconds = system.facade().motion_length(unit->id(), entrance_state);
    // A length that is not finite leaves the longest one alone. A longest one that is not finite
    // means that nothing is measured yet; it is replaced and not compared, because std::max with
    // NaN as its first argument would keep the NaN. The unit joins the pending ones in either
    // case.
    if (std::isfinite(seconds)) {
        system.longest_entrance =
            std::isfinite(system.longest_entrance) ? std::max(system.longest_entrance, seconds) : seconds;
    }
    system.pending_units.push_back(unit);
}

// The same seeds and cell give the same result, so an enemy's seed does not depend on the order in
// which enemies are made. The mask keeps each rotation within 0 to 31, also for negative
// coordinates. At cell (5, 3) the four words are rotated by 6, 5, 3 and 8.
std::array<std::uint32_t, 4> enemy_seed(const std::array<std::uint32_t, 4>& seeds, math::point_t cell) {
    const auto x = static_cast<std::uint32_t>(cell.x);
    const auto z = static_cast<std::uint32_t>(cell.y);
    constexpr std::uint32_t bits = 31;
    return {std::rotl(seeds[0], static_cast<int>((x ^ z) & bits)), std::rotl(seeds[1], static_cast<int>(x & bits)),
            std::rotl(seeds[2], static_cast<int>(z & bits)), std::rotl(seeds[3], static_cast<int>((x + z) & bits))};
}

made_t<unit::enemy_unit_t> make_enemy(system_t& system, enemy_request_t request) {
    if (request.record == nullptr) {
        return {};
    }
    // A form may name a form of its own; a chain that comes back to a kind ends there.
    if (request.special) {
        // The requested kind counts as seen from the start. If A names B and B names A, the loop
        // moves to B, fails to insert A and stops, so B is made.
        std::set<gameid::RACE_ID> seen{request.record->id};
        while (request.record->has(info::unit_flag_t::has_special_form)) {
            const info::unitinf_t* form = special_form_of(*request.record);
            if (form == nullptr || !seen.insert(form->id).second) {
                break;
            }
            request.record = form;
        }
    }

    // The floor's own level is the floor context's second value, not the floor's serial.
    const std::int32_t floor = system.floor_context.level;
    // The sum is kept in 64 bits so that the steps added below cannot overflow before the clamp.
    std::int64_t level = request.level == floor_level ? floor : request.level;
    if (request.level_mode == 1) {
        const info::difficultyinf_t* difficulty = system.difficulty();
        if (difficulty != nullptr) {
            // The step is chosen by the floor's level, even when the request brings a level of its
            // own. Elite enemies have their own table, and without a difficulty nothing is added.
            level += info::pick_step_value(floor, request.elite ? difficulty->key_enemy_level_offsets
                                                                : difficulty->enemy_level_offsets);
        }
    }
    std::uint32_t type = request.elite ? elite_type : (!request.special ? common_type : 0);
    if (request.special) {
        type |= special_type;
        level += config_int_or(special_level_config, 0);
    }
    const auto clamped = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(level, lowest_level, std::numeric_limits<std::int32_t>::max()));

    unit::unit_params_t params =
        unit::unit_params_t::make(&system, system.unit_serial(), request.record, request.position, request.direction,
                                  type, enemy_seed(system.seeds, request.position), nullptr);
    std::shared_ptr<unit::enemy_unit_t> enemy = unit::make_enemy_unit(std::move(params), true, clamped);
    if (!enemy) {
        return {};
    }
    system.add_unit(enemy);
    // The list of flagged cells no longer covers every such unit once this one has entered, so it
    // is dropped and built again when next asked for.
    if (request.record->has(info::unit_flag_t::inanimate)) {
        system.flagged_cells.reset();
    }
    preload_forms(system, *enemy);
    made_t<unit::enemy_unit_t> made{enemy, nullptr};
    if (!request.no_actor) {
        made.control = announce(system, *enemy, request.driver, request.appearance);
    }
    // This also runs when no_actor is set, so a key enemy made without an actor still counts among
    // the pending units.
    note_pending_entrance(system, enemy);
    return made;
}

std::shared_ptr<unit::lower_t> make_floor_object(system_t& system, const info::unitinf_t* record,
                                                 math::point_t position, std::int32_t detail, std::int32_t charge,
                                                 const std::shared_ptr<driver::container_t>& driver,
                                                 std::int32_t actor_option) {
    // Items are turned away before a serial is used up; they are made by make_floor_item.
    if (record == nullptr || info::is_item(record->kind)) {
        return nullptr;
    }
    const gameid::UNIT_ID number = next_object_number(system);
    const bool hides = record->has(info::unit_flag_t::hidden_until_triggered);
    std::shared_ptr<unit::lower_t> object;
    if (info::is_trap(record->kind)) {
        constexpr std::int32_t zone_class = 5;
        // Only traps of class 5 start with a count taken from their record; the others get the
        // value that stands for no count.
        const std::int32_t remaining =
            record->trap.effect_class == zone_class ? record->trap.charge : unit::ltrap_t::no_remaining;
        auto trap = unit::make_ltrap(&system, number, record, position, hides, remaining,
                                     detail != 0 ? detail : record->trap.default_power);
        // A charge of 0 leaves the trap as it was made. Otherwise only a negative charge on a
        // hiding trap sets the mark: -1 sets it, 3 clears it, and on a trap that does not hide
        // either value clears it.
        if (trap && charge != 0) {
            trap->ext = hides && charge < 1;
        }
        object = std::move(trap);
    } else {
        object = unit::make_lower(&system, number, record, position);
    }
    if (!object) {
        return nullptr;
    }
    system.append_floor_object(object);
    if (is_special_object(record)) {
        system.special_cells.reset();
    }
    static_cast<void>(announce(system, *object, driver, actor_option));
    return object;
}

made_t<unit::litem_t> make_floor_item(system_t& system, const info::unitinf_t* kind, math::point_t position,
                                      std::int32_t mode, data::item_record_t item,
                                      const std::shared_ptr<driver::container_t>& driver) {
    // Knowledge is 0 when neither flag is set, which is the undecided case.
    const std::uint32_t knowledge = item.flags & (data::item_flag::unidentified | data::item_flag::identified);
    // Mode 5 leaves an item alone that already carries either flag, whereas modes 0 and 2 to 4
    // still look at one marked unidentified.
    const bool checks = mode == 0 || (mode >= 2 && mode <= 4) || (mode == 5 && knowledge == 0);
    if (checks && item.id != 0) {
        const bool unknown_by_default =
            item.info == nullptr || !item.info->has(info::unit_flag_t::identified_by_default);
        // An undecided item without a record counts as unknown. An item already marked identified
        // does not get past this test.
        if (knowledge == data::item_flag::unidentified || (knowledge == 0 && unknown_by_default)) {
            const data::item_kind_state_t state = data::item_kind_state(item.id);
            if (state.state == data::item_kind_state_t::state_t::known && state.revealed) {
                // Both flags are changed together so that the item does not carry the two at once.
                // The record was passed by value, so the caller's own keeps its flags.
                item.set(data::item_flag::identified);
                item.set(data::item_flag::unidentified, false);
            }
        }
    }
    auto object = unit::make_litem(&system, next_object_number(system), kind, position, item);
    if (!object) {
        return {};
    }
    system.append_floor_object(object);
    return {object, announce(system, *object, driver, 0)};
}

// The reference holds only until the list is next dropped, by make_enemy for an inanimate unit or
// by forget_floor_cells, so don't keep it across those calls.
const std::vector<std::int32_t>& flagged_unit_cells(system_t& system) {
    if (!system.flagged_cells) {
        std::vector<std::int32_t> cells;
        for (const auto& [number, object] : system.units()) {
            if (object->record() != nullptr && object->record()->has(info::unit_flag_t::inanimate)) {
                // A unit larger than one cell is entered only by the top left cell of its area.
                cells.push_back(grid_cell_index({object->area().left, object->area().top}));
            }
        }
        system.flagged_cells = std::make_unique<std::vector<std::int32_t>>(sorted(std::move(cells)));
    }
    return *system.flagged_cells;
}

const std::vector<std::int32_t>& special_object_cells(system_t& system) {
    if (!system.special_cells) {
        std::vector<std::int32_t> cells;
        for (const system_t::floor_object_entry_t& entry : system.floor_objects()) {
            if (is_special_object(entry.object->record())) {
                cells.push_back(grid_cell_index(entry.object->position()));
            }
        }
        system.special_cells = std::make_unique<std::vector<std::int32_t>>(sorted(std::move(cells)));
    }
    return *system.special_cells;
}

// References handed out earlier by the two list functions dangle after this.
void forget_floor_cells(system_t& system) {
    system.flagged_cells.reset();
    system.special_cells.reset();
}

// The right and bottom edges are exclusive: left 2 and right 4 cover the columns 2 and 3. An empty
// rectangle answers false.
bool rect_has_special_object(system_t& system, const math::rect_t& rect) {
    const std::vector<std::int32_t>& cells = special_object_cells(system);
    for (std::int32_t z = rect.top; z < rect.bottom; ++z) {
        for (std::int32_t x = rect.left; x < rect.right; ++x) {
            if (std::ranges::binary_search(cells, grid_cell_index(x, z))) {
                return true;
            }
        }
    }
    return false;
}

trap_state_t trap_state(const system_t& system, trap_state_t query) {
    // The answer starts as the query without its trap, so when no trap matches, the state, marker,
    // value and flag come back as they were passed in. A strong marker in the query also keeps
    // weak ones from matching.
    trap_state_t answer = query;
    answer.trap.reset();
    for (const system_t::floor_object_entry_t& entry : system.floor_objects()) {
        auto trap = std::dynamic_pointer_cast<unit::ltrap_t>(entry.object);
        if (!trap || trap->record() == nullptr || trap->record()->trap.effect_class != state_trap_class) {
            continue;
        }
        const std::int32_t marker = trap->no;
        // A final marker replaces whatever was found before and ends the search.
        if (std::ranges::find(final_markers, marker) != std::end(final_markers)) {
            answer.trap = trap;
            answer.state = trap_state_found;
            answer.marker = marker;
            break;
        }
        // A strong marker replaces an earlier find, while a weak one does so only as long as no
        // strong one is held. For weak, strong, weak in floor order the answer is the strong one.
        if (marker == marker_strong || (marker == marker_weak && answer.marker != marker_strong)) {
            answer.trap = trap;
            answer.state = trap_state_found;
            answer.marker = marker;
        }
    }
    return answer;
}

} // namespace velmora::battle
