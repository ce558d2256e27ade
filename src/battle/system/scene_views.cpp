/*
 * Shows the battle scene to the turn, resolution and ai code in their own terms. Views made on
 * first use are kept in the system's untyped slot, together with a working copy of the floor-wide
 * state and the values last pulled from the scene. sync_floor_state merges that copy with the
 * scene by comparing the two. Area and reach questions instead get a new scene of the present
 * units each time. connect_scene_views hands all of this to the hooks.
 */
#include "battle/system/scene_views.h"

#include "battle/ai/area_units.h"
#include "battle/ai/battle_floor.h"
#include "battle/ai/skill_use_hooks.h"
#include "battle/resolve/area.h"
#include "battle/resolve/hooks.h"
#include "battle/resolve/stratum_floor.h"
#include "battle/resolve/targets.h"
#include "battle/resolve/treatment.h"
#include "battle/resolve/unit_scene.h"
#include "battle/system/floor_makers.h"
#include "battle/system/main.h"
#include "battle/system/system.h"
#include "battle/system/system_scene.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/player_rules.h"
#include "battle/unit/unit.h"
#include "core/driver/container.h"
#include "data/tables/passive.h"
#include "data/tables/unit.h"
#include "interface/interface.h"
#include "store/records/dungeon_record.h"
#include "store/records/item_record.h"
#include "store/state/tables.h"

#include <algorithm>
#include <limits>

namespace velmora::battle {

std::shared_ptr<turn::turn_battle_t> make_turn_view(system_t& system);
std::shared_ptr<logic::kind_floor_t> make_kind_view(system_t& system);

namespace {

/// The scene's floor-wide state in the turn code's terms.
void pull_floor_state(const global_state_t& state, turn::floor_state_t& floor) {
    // The loop runs over the view's masks, so flag_words must have at least as many entries. The
    // cast changes only the sign reading: 0x80000000 becomes the lowest negative number and turns
    // back into the same word on the way out.
    for (std::size_t i = 0; i < floor.masks.size(); ++i) {
        floor.masks[i] = static_cast<std::int32_t>(state.flag_words[i]);
    }
    floor.timed_masks.clear();
    for (const global_state_t::condition_pair_t& timed : state.condition_pairs) {
        floor.timed_masks.push_back({timed.turns, static_cast<std::int32_t>(timed.flags)});
    }
    floor.time_stop = state.stop_watch;
    floor.loss = state.loss;
    floor.darkness = state.dkfh;
}

/// The timed senses that the player's turn start ran down go back to the scene, where the sensing kinds add them.
void push_timed_masks(const turn::floor_state_t& floor, global_state_t& state) {
    // The scene's list is replaced as a whole, so entries that ran out in the view vanish from the
    // scene too.
    state.condition_pairs.clear();
    for (const turn::timed_mask_t& timed : floor.timed_masks) {
        state.condition_pairs.push_back({timed.turns, static_cast<std::uint32_t>(timed.mask)});
    }
}

// Writes a value back only if the view changed it since the last pull. With 2 pulled and 3 in the
// view, the scene gets 3; with 2 in both, a scene that has meanwhile moved to 5 keeps its 5.
template <class Value>
void push_changed(const Value& now, const Value& pulled, Value& scene) {
    if (now != pulled) {
        scene = now;
    }
}

/// Passive 131 keeps a companion out of the living formation.
constexpr std::int32_t formation_exempt_passive = 131;
/// The second enemy kind of the side word.
constexpr std::uint32_t second_enemy_kind = 1u << 9;

// Gathers units whatever their hit points, so a caller that wants only living ones has to check hp
// itself. The shared pointers keep the units alive while the list is held.
std::vector<std::shared_ptr<unit::unit_t>> live_units(const system_t& system) {
    std::vector<std::shared_ptr<unit::unit_t>> units;
    for (const auto& [id, object] : system.units()) {
        if (auto unit = std::dynamic_pointer_cast<unit::unit_t>(object)) {
            units.push_back(std::move(unit));
        }
    }
    return units;
}

/// Holds what a placement hands over until the stage has shown the newcomer.
void hold_until_shown(system_t& system, const std::shared_ptr<int>& counter) {
    if (counter) {
        static_cast<void>(system.facade().driver()->push(system.facade().release(counter)));
    }
}

void connect_floor_object_views(scene_view_hooks_t& hooks) {
    hooks.place_trap = [](system_t& system, const info::unitinf_t& record, logic::cell_t cell, bool ignite,
                          const std::shared_ptr<int>& counter, bool /*last*/) -> std::shared_ptr<unit::ltrap_t> {
        // A record that is no trap is refused before anything is made, and the counter is not
        // held.
        if (!info::is_trap(record.kind)) {
            return nullptr;
        }
        auto trap = std::dynamic_pointer_cast<unit::ltrap_t>(
            make_floor_object(system, &record, {cell.x, cell.y}, 0, 0, nullptr, 0));
        // Only an ignitable trap that was placed unlit becomes dormant. It is remembered by its
        // number in the scene's views, not on the trap itself.
        if (trap && !ignite && record.has(info::unit_flag_t::ignitable)) {
            scene_views(system).dormant_traps.insert(trap->id());
        }
        hold_until_shown(system, counter);
        return trap;
    };
    hooks.place_item = [](system_t& system, const data::item_record_t& item, logic::cell_t cell, std::int32_t mode,
                          const std::shared_ptr<int>& counter) {
        auto made = make_floor_item(system, item.info, {cell.x, cell.y}, mode, item, nullptr).object;
        hold_until_shown(system, counter);
        return made;
    };
    hooks.is_dormant = [](system_t& system, const unit::ltrap_t& trap) {
        return scene_views(system).dormant_traps.contains(trap.id());
    };
    // The trail of the player's attack wakes the dormant traps it passes over.
    logic::use_hooks().ignite_if_dormant = [](unit::lower_t& trap) {
        system_t* system = trap.main();
        // Erasing answers 1 the first time and 0 after that, so a dormant trap wakes once and
        // further passes over it answer false.
        return system != nullptr && scene_views(*system).dormant_traps.erase(trap.id()) != 0;
    };
    hooks.hide_trap = [](system_t& /*system*/, unit::ltrap_t& trap) {
        // A trap without a record or without this flag stays unchanged, and the false answer tells
        // the caller so.
        if (trap.record() == nullptr || !trap.record()->has(info::unit_flag_t::hidden_until_triggered)) {
            return false;
        }
        trap.ext = true;
        return true;
    };
}

// The result points into the scene's own units, so callers hold the scene in a local variable for
// as long as they use the body.
const logic::body_t* body_in(const logic::battle_scene_t& scene, gameid::UNIT_ID id) {
    for (const logic::body_t& body : scene.units()) {
        if (body.id == id) {
            return &body;
        }
    }
    return nullptr;
}

/// The area and reach rules of resolution, asked on the scene's units as they stand now.
void connect_area_views(scene_view_hooks_t& hooks) {
    hooks.area_cells = [](system_t& system, const info::skillinf_t& area, const unit::unit_t& around) {
        std::vector<logic::cell_t> cells;
        const auto scene = unit_scene_of(system);
        // No floor, or a unit that is not among the scene's bodies, leads to an empty list of
        // cells.
        const logic::body_t* user = scene ? body_in(*scene, around.id()) : nullptr;
        if (user == nullptr) {
            return cells;
        }
        const logic::area_result_t result = ai::collect_area_units(*scene, area, *user, around.dir);
        cells.assign(result.cells.begin(), result.cells.end());
        return cells;
    };
    hooks.skill_reaches = [](system_t& system, const unit::unit_t& user, const unit::unit_t& target,
                             const info::skillinf_t& skill) {
        // Both bodies are taken from one scene, so the two positions belong to the same moment. If
        // either is missing, the answer is false.
        const auto scene = unit_scene_of(system);
        const logic::body_t* from = scene ? body_in(*scene, user.id()) : nullptr;
        const logic::body_t* to = scene ? body_in(*scene, target.id()) : nullptr;
        return from != nullptr && to != nullptr && logic::skill_reaches_unit(*scene, *from, *to, skill);
    };
}

} // namespace

// The units are built from grid_, and members are initialised in the order of their declaration,
// so grid_ has to stay declared before units_. The unit list is fixed here, while methods that go
// through system_ see the battle as it is when they are called.
system_scene_t::system_scene_t(system_t& system, const stratum::stratum_t& floor,
                               std::vector<std::shared_ptr<unit::unit_t>> units)
    : system_(system), grid_(floor), units_(grid_, std::move(units)) {}

// The kind and cells are copied, so the returned state does not follow later changes of the
// treatment.
logic::treatment_state_t system_scene_t::treatment() const {
    const auto current = logic::current_treatment();
    logic::treatment_state_t state;
    state.kind = static_cast<std::int32_t>(current->treatment);
    state.cells.assign(current->cells.begin(), current->cells.end());
    return state;
}

std::shared_ptr<const void> system_scene_t::hold_like_others() {
    return logic::treatment_path();
}

std::optional<logic::cell_t> system_scene_t::player_cell() const {
    const auto player = system_.player();
    // Without a player there is no cell; otherwise the cell is the top left corner of the player's
    // rectangle at the time of the call.
    if (!player) {
        return std::nullopt;
    }
    return logic::cell_t{player->rect.left, player->rect.top};
}

std::vector<logic::grid_no_t> system_scene_t::formation_cells() const {
    std::vector<logic::grid_no_t> cells;
    // The formation comes from the stored dungeon data, not from the units on the floor.
    // Placements are capped at 2147483647 before the cast, so a stored 4294967295 becomes that
    // limit.
    const data::placement_map_t& formation = data::dungeon_data().formation;
    cells.reserve(formation.size());
    for (const auto& [store_id, placement] : formation) {
        // A grid number beyond the floor turns into the undefined cell, as the area rules expect.
        cells.push_back(static_cast<logic::grid_no_t>(
            std::min<std::uint32_t>(placement.cell, std::numeric_limits<std::int32_t>::max())));
    }
    return cells;
}

bool system_scene_t::flagged_foe_alive() const {
    // A unit counts with bit 9 (512) set in its type and at least one full hit point; one left
    // with 0.5 is taken as dead.
    return std::ranges::any_of(system_.units(), [](const auto& entry) {
        const auto* unit = dynamic_cast<const unit::unit_t*>(entry.second.get());
        return unit != nullptr && (unit->type & second_enemy_kind) != 0 && unit->hp() >= 1.0;
    });
}

std::vector<logic::floor_object_view_t> system_scene_t::floor_objects() const {
    std::vector<logic::floor_object_view_t> objects;
    for (const auto& entry : system_.floor_objects()) {
        // Entries that hold no object, or an object without a record, are skipped, because the
        // view needs the record's id.
        if (entry.object && entry.object->record() != nullptr) {
            const math::point_t cell = entry.object->position();
            objects.push_back({{cell.x, cell.y}, entry.object->record()->id});
        }
    }
    return objects;
}

std::vector<logic::passive_words_t> system_scene_t::passive_table_records(std::int32_t id) const {
    std::vector<logic::passive_words_t> words;
    for (const info::passiveinf_t& record : info::find_passives(id)) {
        words.push_back(record.params.words);
    }
    return words;
}

std::array<std::int32_t, 3> system_scene_t::equipment(const logic::body_t& unit) const {
    // A body with no unit or no record answers three zeros.
    if (!unit.unit || unit.unit->record() == nullptr) {
        return {};
    }
    return unit::worn_ids_of(unit.unit->record()->id);
}

std::vector<logic::cell_t> system_scene_t::cells_of(bool living) const {
    std::vector<logic::cell_t> cells;
    // The passive matters only when living units are asked for: a companion that holds it is then
    // left out, while the other list keeps each unit it is given.
    for (const auto& valet : system_.units_in_order(living)) {
        if (!living || !valet->has_passive(formation_exempt_passive)) {
            cells.push_back({valet->rect.left, valet->rect.top});
        }
    }
    return cells;
}

scene_views_t& scene_views(system_t& system) {
    // The slot has no type of its own, so nothing but a scene_views_t may be put there, or the
    // cast below would be wrong. The first pull fills both copies alike, so a sync right after it
    // finds nothing to push. Later calls do not refresh the state.
    if (!system.views_slot) {
        auto made = std::make_shared<scene_views_t>();
        pull_floor_state(system.global_state(), made->floor);
        made->pulled = made->floor;
        system.views_slot = std::move(made);
    }
    return *std::static_pointer_cast<scene_views_t>(system.views_slot);
}

// Merges both ways: what the view changed goes to the scene, then the whole scene state is pulled
// back. Where both sides changed the same value, the view's wins.
void sync_floor_state(system_t& system) {
    scene_views_t& views = scene_views(system);
    global_state_t& state = system.global_state();
    // Masks are compared word by word, not bit by bit. With 1 pulled, 3 in the view and 5 in the
    // scene, the scene ends at 3 and its own bit 4 is gone.
    for (std::size_t i = 0; i < views.floor.masks.size(); ++i) {
        if (views.floor.masks[i] != views.pulled.masks[i]) {
            state.flag_words[i] = static_cast<std::uint32_t>(views.floor.masks[i]);
        }
    }
    // One differing entry is enough to replace the scene's whole timed list.
    if (views.floor.timed_masks != views.pulled.timed_masks) {
        push_timed_masks(views.floor, state);
    }
    push_changed(views.floor.time_stop, views.pulled.time_stop, state.stop_watch);
    push_changed(views.floor.loss, views.pulled.loss, state.loss);
    push_changed(views.floor.darkness, views.pulled.darkness, state.dkfh);
    // The pull has to follow every push, or it would overwrite the view's changes before the scene
    // received them.
    pull_floor_state(state, views.floor);
    // The merged state becomes the new base of comparison. With the old base, the same change
    // would be pushed again at the next sync, over anything the scene had set since.
    views.pulled = views.floor;
}

scene_view_hooks_t& scene_view_hooks() {
    static scene_view_hooks_t hooks;
    return hooks;
}

turn::turn_battle_t& turn_view(system_t& system) {
    scene_views_t& views = scene_views(system);
    // The view is made once and then kept with the scene's other views, so the reference lasts
    // only as long as they do.
    if (!views.turn_view) {
        views.turn_view = make_turn_view(system);
    }
    return *views.turn_view;
}

logic::kind_floor_t& kind_view(system_t& system) {
    scene_views_t& views = scene_views(system);
    if (!views.kind_view) {
        views.kind_view = make_kind_view(system);
    }
    return *views.kind_view;
}

std::shared_ptr<logic::battle_scene_t> unit_scene_of(system_t& system) {
    // Callers must expect null here, since units can ask before a floor is loaded.
    if (!system.floor()) {
        return nullptr;
    }
    // Each call gathers the units again, so an earlier scene does not show units that joined after
    // it was made.
    return std::make_shared<system_scene_t>(system, *system.floor(), live_units(system));
}

void connect_scene_views() {
    turn::turn_hooks().battle = [](system_t* system) -> turn::turn_battle_t* {
        return system != nullptr ? &turn_view(*system) : nullptr;
    };
    logic::kind_floor_of() = [](const unit::unit_t& unit) -> logic::kind_floor_t* {
        return unit.main() != nullptr ? &kind_view(*unit.main()) : nullptr;
    };
    ai::skill_use_hooks().scene = [](unit::unit_t& unit) -> std::shared_ptr<logic::battle_scene_t> {
        return unit.main() != nullptr ? unit_scene_of(*unit.main()) : nullptr;
    };
    // The sacrifice mark is not among the values that a sync carries, so it is read from the
    // view's own floor state and survives the pull.
    ai::think_hooks().sacrifice_mark = [](system_t& system) {
        sync_floor_state(system);
        return scene_views(system).floor.sacrifice;
    };
    ai::think_hooks().floor_kind = [](system_t& system) { return system.floor_context.kind(); };
    // This also sets ignite_if_dormant in the resolution hooks. connect_battle_scene fills other
    // members of that table, so the two may run in either order.
    connect_floor_object_views(scene_view_hooks());
    connect_area_views(scene_view_hooks());
}

} // namespace velmora::battle
