#pragma once

#include "data/game_id.h"
#include "stratum/recipe.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace velmora {
class kdl_value_t;
class kdl_writer_t;
} // namespace velmora
namespace velmora::battle::unit {
class valet_unit_t;
}
namespace velmora::data {
struct saved_battle_t;
}

namespace velmora::battle {

class system_t;

/// The numbers of a restored battle: every saved number of a unit or floor object and the number it has now.
struct renumbering_t {
    std::map<gameid::UNIT_ID, gameid::UNIT_ID> new_of_old;
    std::map<gameid::UNIT_ID, gameid::UNIT_ID> old_of_new;

    /// 0 for a number that was not restored.
    [[nodiscard]] gameid::UNIT_ID renumber(gameid::UNIT_ID old_number) const;
};

/// What the restored floor shows, handed to the stage once the battle stands again.
struct restored_floor_t {
    /// Whether the save had a running stop watch, whose display and stage warm-up come back.
    bool stop_watch = false;
    /// Units that carry another (holder, held), both restored.
    std::vector<std::pair<gameid::UNIT_ID, gameid::UNIT_ID>> carried;
};

/// What the save and the restore ask of the floor loading and the stage. Each one that is empty answers as though
/// there were nothing there.
struct saved_battle_hooks_t {
    /// How the current floor was laid out; none before a floor was loaded.
    std::function<std::optional<stratum::floor_recipe_t>(const system_t&)> floor_source;
    /// Lays a saved floor out again; false when it could not be built. `mode` is the generator entry's.
    std::function<bool(system_t&, const stratum::floor_recipe_t&, std::int32_t mode)> load_floor;
    /// The stage's floor markers, written under "marker" and read back as the units that carried one.
    std::function<void(system_t&, kdl_writer_t&)> save_markers;
    std::function<std::set<gameid::UNIT_ID>(system_t&, const kdl_value_t&)> take_saved_markers;
    /// The stage remembers the units again, under their new numbers, before their markers are shown.
    std::function<void(system_t&, const std::set<gameid::UNIT_ID>&)> remember_markers;
    /// Gives the restored companions their places in the acting order, all at once.
    std::function<void(system_t&, std::vector<std::shared_ptr<unit::valet_unit_t>>&)> enlist_valets;
    /// Puts every unit and floor object of the restored battle on the stage again: actors, camera, carried units,
    /// the cockpit and the floor's running displays.
    std::function<void(system_t&, const restored_floor_t&)> present_restored;
    /// A new battle scene for a restore; null when none could be made.
    std::function<system_t*()> begin_battle;
    /// Ends the battle that runs, if any.
    std::function<void()> release_battle;
};

[[nodiscard]] saved_battle_hooks_t& saved_battle_hooks();

/// Lets the game's save write the battle that runs. Once at start-up.
void connect_saved_battle();

/// Whether a saved battle can be built again whole: every unit and floor object readable, one player standing on the
/// floor that its source and seeds lay out, and a floor map that fits that floor. Leaves the running game as it was.
[[nodiscard]] bool saved_battle_restorable(const data::saved_battle_t& saved);

/// The saved battle of the loaded game, taken from the store and built again: behind `BTL_RestoreData`. False, with
/// the battle released, when there is nothing to restore, a battle still runs, or the saved battle cannot stand.
bool restore_stored_battle();

} // namespace velmora::battle
