#pragma once

#include "battle/resolve/cells.h"
#include "data/game_id.h"
#include "foundation/util/hook.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace velmora::info {
struct skillinf_t;
struct unitinf_t;
} // namespace velmora::info
namespace velmora::data {
struct item_record_t;
}
namespace velmora::battle {
struct global_state_t;
}
namespace velmora::battle::act {
class world_holder_t;
}
namespace velmora::battle::unit {
class unit_t;
class lower_t;
class ltrap_t;
class litem_t;
} // namespace velmora::battle::unit

namespace velmora::battle::logic {

/// What the movement, floor, item and trap kinds ask of the battle they run in: its units, its cells and floor
/// objects, its placement rules and its floor-wide states. The battle scene gives one for a unit's battle through
/// `kind_floor_of`; a kind whose user has none does nothing.
class kind_floor_t {
public:
    virtual ~kind_floor_t() = default;

    // Units.

    /// The floor run's unit map, in id order.
    [[nodiscard]] virtual std::vector<std::shared_ptr<unit::unit_t>> units() = 0;
    /// The units of the registry that walk and dash consult: every companion it holds, in acting order.
    [[nodiscard]] virtual std::vector<std::shared_ptr<unit::unit_t>> registered_units() = 0;
    [[nodiscard]] virtual std::shared_ptr<unit::unit_t> player() = 0;
    [[nodiscard]] virtual bool in_unit_map(gameid::UNIT_ID id) = 0;
    /// Takes a unit out of the unit map, or puts it back.
    virtual void erase_unit(gameid::UNIT_ID id) = 0;
    virtual void insert_unit(const std::shared_ptr<unit::unit_t>& unit) = 0;
    /// Makes an enemy of the record on the rectangle's corner; null when it could not.
    virtual std::shared_ptr<unit::unit_t> make_enemy(const info::unitinf_t& record, math::point_t cell,
                                                     std::int32_t facing, std::int32_t level, std::uint32_t type) = 0;

    // Cells.

    [[nodiscard]] virtual const floor_grid_t& grid() = 0;
    /// Whether the unit's square fits at the cell: mode 0 or 1 by its side, 2 open floor only, 3 free of units.
    [[nodiscard]] virtual bool unit_fits_at(const unit::unit_t& unit, cell_t cell, std::int32_t mode) = 0;
    /// Whether a thing of the record (a unit, an item or a trap) may be put at the cell.
    [[nodiscard]] virtual bool can_place_at(const info::unitinf_t& record, std::int32_t size, std::int32_t mode,
                                            cell_t cell) = 0;

    /// The cells of the area that the record lays out around the unit, as `collect_area_units` gives them.
    [[nodiscard]] virtual std::vector<cell_t> area_cells(const info::skillinf_t& area, const unit::unit_t& around) = 0;

    // Floor objects.

    /// In the order of the floor's object list.
    [[nodiscard]] virtual std::vector<std::shared_ptr<unit::lower_t>> objects() = 0;
    virtual void remove_object(gameid::UNIT_ID id) = 0;
    /// Advances the generation of the floor-object index, skipping 0.
    virtual void objects_changed() = 0;
    /// A trap of the record at the cell; power 0 is the record's default. Null when the kind of the record is refused.
    virtual std::shared_ptr<unit::ltrap_t> place_trap(const info::unitinf_t& record, cell_t cell, bool ignite,
                                                      const std::shared_ptr<int>& counter, bool last) = 0;
    /// A floor item made from the record at the cell, in a drop mode.
    virtual std::shared_ptr<unit::litem_t> place_item(const data::item_record_t& item, cell_t cell, std::int32_t mode,
                                                      const std::shared_ptr<int>& counter) = 0;

    /// A trap that waits to be ignited before it acts.
    [[nodiscard]] virtual bool is_dormant(const unit::ltrap_t& trap) = 0;
    /// Hides a trap again when its record allows it; true when it was hidden.
    virtual bool hide_trap(unit::ltrap_t& trap) = 0;
    /// The exits of each room, room by room, as cell numbers.
    [[nodiscard]] virtual std::vector<std::vector<std::int32_t>> room_exits() = 0;

    // Floor-wide state.

    /// What forgetting the map did: the player's knowledge word afterwards, and whether the map was revealed before
    /// and still is.
    struct forgotten_map_t {
        std::uint32_t knowledge = 0;
        bool was_revealed = false;
        bool revealed = false;
    };
    /// Wipes the player's knowledge of the floor map, rebuilds and redraws it, and reveals it again when a reveal
    /// still holds.
    virtual forgotten_map_t forget_map() = 0;

    [[nodiscard]] virtual global_state_t& states() = 0;
    /// The floor run, which keeps the stage's time-stop token while time stands still.
    [[nodiscard]] virtual std::weak_ptr<act::world_holder_t> world_holder() = 0;
    /// 1 on a floor's first turn, raised once per npc phase.
    [[nodiscard]] virtual std::int32_t turn_counter() = 0;
    /// The floor's 64-bit engine, as its two words.
    [[nodiscard]] virtual std::uint64_t& floor_engine() = 0;
    /// Bit 0: the floor forbids forgetting its map.
    [[nodiscard]] virtual std::uint8_t floor_flags() = 0;
    /// Bit 0: no dormant traps for the player's side.
    [[nodiscard]] virtual std::uint32_t floor_rule_flags() = 0;
    /// The player gave its life: turn processing makes the mark count at the end of the turn.
    virtual void mark_sacrifice() = 0;
    /// Whether the user's skill reaches the target from where both stand now.
    [[nodiscard]] virtual bool skill_reaches(const unit::unit_t& user, const unit::unit_t& target,
                                             const info::skillinf_t& skill) = 0;
    /// The player's view of the floor is rebuilt after the use.
    virtual void queue_view_refresh(const std::shared_ptr<unit::unit_t>& unit) = 0;
};

/// The floor of the unit's battle, which the battle scene's views give. For a unit of no battle every kind that needs
/// the floor finds none and leaves everything as it was.
[[nodiscard]] hook_t<kind_floor_t*(const unit::unit_t& unit)>& kind_floor_of();

} // namespace velmora::battle::logic
