/*
 * Puts the player and its companions on a loaded floor. set_player_from_script settles the kind
 * and shifts the coordinates; set_player then finds the cell, has make_player build and enter the
 * unit, removes the one it replaces and places the companions in a chain. Presentation, companion
 * placement and the finishing work come from player_setup_hooks(), where an empty hook is skipped.
 * The old player must be fetched before make_player runs, since that caches the new one in the
 * system.
 */
#include "battle/system/player_setup.h"

#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/saved.h"
#include "battle/unit/unit.h"
#include "data/tables/unit.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"
#include "stratum/stratum.h"

#include <algorithm>

namespace velmora::battle {

namespace {

constexpr std::uint32_t player_value = 0;
/// Script coordinates are this much less than the floor's.
constexpr std::int32_t script_offset = 2;
constexpr std::int32_t south = 4;
constexpr double living_hp = 1.0;

/// The hit points of a unit as the player's count them: within the maximum, none below 1.
double bounded_hp(const unit::unit_t& unit) {
    // 120 of a maximum of 100 counts as 100, and 0.4 counts as 0.
    const double hp = std::min(unit.hp(), unit.max_hp());
    return hp < living_hp ? 0.0 : hp;
}

} // namespace

player_setup_hooks_t& player_setup_hooks() {
    // One set of hooks serves the whole program; callers get a reference and can fill it in.
    static player_setup_hooks_t hooks;
    return hooks;
}

std::optional<math::point_t> player_cell_for(const system_t& system, math::point_t position) {
    const std::shared_ptr<stratum::stratum_t>& floor = system.floor();
    if (!floor) {
        return std::nullopt;
    }
    // One missing coordinate is enough to need a room, but only the missing one is replaced below.
    if (position.x == no_coordinate || position.y == no_coordinate) {
        if (floor->room_count() <= 0) {
            return std::nullopt;
        }
        // A copy: choosing the room does not move the engine on.
        Xorshift::xorshift_t<64> engine = system.locate_rng;
        // The room is the advanced state modulo the room count: a state of 17 with 5 rooms gives
        // room 2. Repeated calls agree as long as locate_rng and the rooms stay the same.
        engine.next();
        const auto room = static_cast<std::int32_t>(engine.state() % static_cast<std::uint64_t>(floor->room_count()));
        const math::rect_t bounds = floor->room_bounds(room);
        if (position.x == no_coordinate) {
            position.x = bounds.left + (bounds.right - bounds.left) / 2;
        }
        if (position.y == no_coordinate) {
            position.y = bounds.top + (bounds.bottom - bounds.top) / 2;
        }
    }
    // The unsigned casts turn a negative coordinate into a huge one, -1 into 4294967295, so one
    // comparison checks both ends of the range.
    if (static_cast<std::uint32_t>(position.x) >= static_cast<std::uint32_t>(floor->width()) ||
        static_cast<std::uint32_t>(position.y) >= static_cast<std::uint32_t>(floor->height())) {
        return std::nullopt;
    }
    return position;
}

// An unknown kind or a failed build returns an empty result before the hit points are written or a
// unit is entered.
player_made_t make_player(system_t& system, gameid::RACE_ID kind, math::point_t position, std::int32_t direction,
                          player_entrance_t mode) {
    const info::unitinf_t* record = info::find_unitinf(kind);
    if (record == nullptr) {
        return {};
    }
    const std::shared_ptr<unit::player_unit_t> replaced = system.player();
    // Without a player to replace, the largest double leaves the new unit's own hit points to
    // decide below.
    const double kept = replaced ? bounded_hp(*replaced) : std::numeric_limits<double>::max();
    std::shared_ptr<unit::player_unit_t> player =
        unit::make_player_unit(unit::unit_params_t::make(&system, system.unit_serial(), record, position, direction,
                                                         unit::type_bit::player, system.seeds, replaced.get()));
    if (!player) {
        return {};
    }
    // The lower of the two values wins, but at least 1: 80 kept and 50 on the new unit give 50,
    // and 0 kept gives 1.
    data::edit_status_data().hp = std::max(living_hp, std::min(kept, bounded_hp(*player)));
    system.cache_player(player);
    system.add_unit(player);
    // The cached passives are the replaced player's, and the level record that keys them need not change.
    system.reset_player_passives();
    data::set_ivalue(player_value, kind);
    player_made_t made{player, nullptr};
    if (const auto& present = player_setup_hooks().present_player) {
        made.node = present(system, *player, mode, replaced);
    }
    return made;
}

player_set_t set_player(system_t& system, gameid::RACE_ID kind, math::point_t position, std::int32_t direction,
                        bool keep_state) {
    const std::optional<math::point_t> cell = player_cell_for(system, position);
    if (!cell) {
        return {};
    }
    const std::shared_ptr<unit::player_unit_t> replaced = system.player();
    // A direction of -1 means none was given, and the player faces south.
    player_made_t made =
        make_player(system, kind, *cell, direction == -1 ? south : direction, player_entrance_t::plain);
    if (!made.player) {
        return {};
    }
    // The new player takes the place of the one before it, whose actor its presentation took off the stage: left in
    // the floor's units, the old one would go on taking turns, being struck and being saved, out of sight.
    if (replaced && replaced->id() != made.player->id()) {
        system.remove_unit(replaced->id());
    }
    // Cells are numbered row by row: x 3, y 2 on a floor 40 wide is cell 83.
    system.turn().player_cell = cell->x + system.floor()->width() * cell->y;

    player_set_t result{true, {}, made.node};
    // The anchor for the next companion: first the player, then whichever companion was placed
    // last. A failed placement leaves it where it was.
    std::shared_ptr<unit::unit_t> previous = made.player;
    const auto place = [&](gameid::RACE_ID companion) {
        // A companion can come up in both loops below. One already placed is skipped the second
        // time, while one that failed is tried again.
        if (result.companions.contains(companion)) {
            return;
        }
        const auto& entries = data::status_data().entries;
        const auto entry = entries.find(companion);
        const std::int32_t value = entry != entries.end() ? entry->second.count : 0;
        const auto& placer = player_setup_hooks().place_companion;
        if (!placer) {
            return;
        }
        if (auto placed = placer(system, companion, value, previous->position(), keep_state)) {
            result.companions.insert(companion);
            previous = std::move(placed);
        }
    };
    const auto& accompanying = data::avalet_table();
    for (const auto& [companion, record] : data::dvalet_table()) {
        if (accompanying.contains(companion)) {
            place(companion);
        }
    }
    for (const gameid::RACE_ID companion : accompanying) {
        place(companion);
    }
    if (system.player_intro_pending) {
        // Cleared before the hook is looked up, so the introduction is not repeated by a later
        // set-up.
        system.player_intro_pending = false;
        if (const auto& introduce = player_setup_hooks().introduce_player) {
            introduce(system, *made.player);
        }
    }
    return result;
}

void forget_companions_left_behind(const std::set<gameid::RACE_ID>& placed) {
    for (auto& [kind, entry] : data::edit_status_data().entries) {
        // An entry without timed passives is left alone, its count included.
        if (!placed.contains(kind) && !entry.timed.empty()) {
            entry.count = 0;
            entry.timed.clear();
        }
    }
}

bool set_player_from_script(system_t* system, std::int32_t x, std::int32_t z, std::int32_t direction) {
    gameid::RACE_ID kind = data::ivalue_at(player_value);
    const auto& existing = data::exist_table();
    // A stored kind that is not in the table gives way to the table's first, and an empty table
    // stores 0 and fails. This correction comes before the null check, so it is kept even without
    // a system.
    if (!existing.contains(kind)) {
        if (existing.empty()) {
            data::set_ivalue(player_value, 0);
            return false;
        }
        kind = *existing.begin();
        data::set_ivalue(player_value, kind);
    }
    if (system == nullptr) {
        return false;
    }
    const auto shifted = [](std::int32_t coordinate) -> std::optional<std::int32_t> {
        // The marker passes unshifted because player_cell_for compares with its exact value;
        // adding 2 would make it an ordinary coordinate off the floor. Values above 2147483645 are
        // refused, as the sum would overflow.
        if (coordinate == no_coordinate) {
            return coordinate;
        }
        if (coordinate > std::numeric_limits<std::int32_t>::max() - script_offset) {
            return std::nullopt;
        }
        return coordinate + script_offset;
    };
    const std::optional<std::int32_t> floor_x = shifted(x);
    const std::optional<std::int32_t> floor_z = shifted(z);
    if (!floor_x || !floor_z) {
        return false;
    }
    const player_set_t set = set_player(*system, kind, {*floor_x, *floor_z}, direction, true);
    if (!set.made) {
        return false;
    }
    if (const auto& finish = player_setup_hooks().finish_player_setup) {
        // The hook runs before the entries of companions left behind are cleared, so it can still
        // read them.
        finish(*system, *system->player(), set.node, set.companions);
    }
    forget_companions_left_behind(set.companions);
    return true;
}

} // namespace velmora::battle
