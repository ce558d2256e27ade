#pragma once

#include "data/game_id.h"
#include "interface/command.h"
#include "platform/math/geometry.h"
#include "store/records/item_record.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace velmora::driver {
class container_t;
}
namespace velmora::info {
struct unitinf_t;
}
namespace velmora::battle::unit {
class object_t;
class enemy_unit_t;
class unit_t;
class lower_t;
class ltrap_t;
class litem_t;
} // namespace velmora::battle::unit

/// The enemies, traps and items that come onto a floor once it is built, and the questions the rules ask of them.
namespace velmora::battle {

class system_t;

/// What the makers ask of the stage. Each one that is empty shows nothing.
struct floor_maker_hooks_t {
    /// The actor of a newcomer: without a caller's driver in the stage's first container, with one in the stage's
    /// driver, so that it stands before anything the caller plays next. The node of its creation command, which the
    /// newcomer's further presentation follows; the newcomer shows as its actor is made.
    std::function<Interface::node_ptr(system_t&, const unit::object_t&, bool has_driver, std::int32_t option)>
        stage_actor;
};

[[nodiscard]] floor_maker_hooks_t& floor_maker_hooks();

inline constexpr std::int32_t floor_level = std::numeric_limits<std::int32_t>::min();

struct enemy_request_t {
    const info::unitinf_t* record = nullptr;
    math::point_t position;
    std::int32_t direction = 4;
    /// 1 adds the difficulty's level step of the floor.
    std::int32_t level_mode = 0;
    /// `floor_level` takes the floor's.
    std::int32_t level = floor_level;
    bool elite = false;
    bool special = false;
    bool no_actor = false;
    std::shared_ptr<driver::container_t> driver;
    std::int32_t appearance = 0;
};

template <class Object>
struct made_t {
    std::shared_ptr<Object> object;
    /// The node of the actor's creation command; null without an actor.
    Interface::node_ptr control;
};

/// Makes an enemy, enters it into the battle and, unless asked not to, announces it on the stage. A special enemy of
/// a kind with a special form is made as that form, as long as the chain of forms does not come back to a kind.
made_t<unit::enemy_unit_t> make_enemy(system_t& system, enemy_request_t request);

/// Makes a trap or another lying object (not an item) at a cell; `detail` 0 takes the record's, and a `charge` other
/// than 0 decides whether a trap that hides until triggered starts spent.
std::shared_ptr<unit::lower_t> make_floor_object(system_t& system, const info::unitinf_t* record,
                                                 math::point_t position, std::int32_t detail, std::int32_t charge,
                                                 const std::shared_ptr<driver::container_t>& driver,
                                                 std::int32_t actor_option);

/// Makes an item lying at a cell. Modes 0 and 2 to 4, and 5 for an item whose knowledge is undecided, let an item
/// kind that the player has learnt in play show as known.
made_t<unit::litem_t> make_floor_item(system_t& system, const info::unitinf_t* kind, math::point_t position,
                                      std::int32_t mode, data::item_record_t item,
                                      const std::shared_ptr<driver::container_t>& driver);

/// A unit's pending flags: the enemy side's byte of its type word. The enemy maker sets 1 for a common enemy and 2 for
/// a key one, adds 0x0C for a special form, and a change of race sets or clears the transformed bit (4); a unit of the
/// player's side, a companion or a pursuer has none. A floor whose win is reserved is won once no unit with pending
/// flags is left on it.
[[nodiscard]] std::uint8_t pending_flags(const unit::unit_t& unit);
inline constexpr std::uint8_t key_unit_flag = 2;

/// A key unit (pending flag 2) joins the floor's pending units, and its entrance motion may lengthen the longest one.
void note_pending_entrance(system_t& system, const std::shared_ptr<unit::unit_t>& unit);

/// The seed of an enemy made at a cell: the battle's words rotated by the cell.
[[nodiscard]] std::array<std::uint32_t, 4> enemy_seed(const std::array<std::uint32_t, 4>& seeds, math::point_t cell);

/// Sorted cells of the units whose record marks them for the floor's flagged cells, and of the special objects;
/// -1 for one off the grid. Both are kept until a maker makes another such unit or object.
[[nodiscard]] const std::vector<std::int32_t>& flagged_unit_cells(system_t& system);
[[nodiscard]] const std::vector<std::int32_t>& special_object_cells(system_t& system);
void forget_floor_cells(system_t& system);
[[nodiscard]] bool rect_has_special_object(system_t& system, const math::rect_t& rect);

/// The floor's state of traps of class 2, by their markers: 3, 5 and 7 win at once, 2 wins over 1, and among traps
/// of one marker the last.
struct trap_state_t {
    std::shared_ptr<unit::ltrap_t> trap;
    std::int32_t state = -1;
    std::int32_t marker = 0;
    std::int32_t value = 0;
    bool flag = false;
};
[[nodiscard]] trap_state_t trap_state(const system_t& system, trap_state_t query = {});

} // namespace velmora::battle
