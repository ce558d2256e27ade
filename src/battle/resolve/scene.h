#pragma once

#include "battle/resolve/body.h"
#include "battle/resolve/cells.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace velmora::info {
struct skillinf_t;
}

namespace velmora::battle::logic {

/// How the target tests treat units out of play while the asking code holds a context: never, when one of the
/// context's cells lies in the unit, as fixed units, or like any other unit.
namespace treatment_kind {
inline constexpr std::int32_t never = 0;
inline constexpr std::int32_t on_cells = 1;
inline constexpr std::int32_t as_fixed = 2;
inline constexpr std::int32_t like_others = 3;
} // namespace treatment_kind

struct treatment_state_t {
    std::int32_t kind = treatment_kind::never;
    /// Read by on_cells only.
    std::vector<grid_no_t> cells;
};

/// The four integers of a passive record that the area rules read, at record offsets 16, 20, 24 and 28.
using passive_words_t = std::array<std::int32_t, 4>;

/// A floor object as the area rules see it: its cell and the id of its record.
struct floor_object_view_t {
    cell_t cell;
    std::int32_t record_id = 0;
};

/// What a battle shows the area and target rules: the floor, its units in the order of the unit map, the party, the
/// floor objects, the units' passive records and equipment, and the treatment of units out of play. The battle answers
/// from its live state; a test answers from a small fixture. Every answer is the implementer's to give, so that a
/// scene that forgets one does not compile.
class battle_scene_t {
public:
    virtual ~battle_scene_t() = default;

    [[nodiscard]] virtual const floor_grid_t& floor() const = 0;
    /// Every unit on the floor, by unit id.
    [[nodiscard]] virtual std::span<const body_t> units() const = 0;

    /// The newest context in force, or never.
    [[nodiscard]] virtual treatment_state_t treatment() const = 0;
    /// Takes a like_others context, the newest one when it is one; it lasts while the handle lives.
    [[nodiscard]] virtual std::shared_ptr<const void> hold_like_others() = 0;

    /// The player's top-left cell, when the floor has a player.
    [[nodiscard]] virtual std::optional<cell_t> player_cell() const = 0;
    /// The top-left cells of the companions in the chain, in chain order.
    [[nodiscard]] virtual std::vector<cell_t> companion_cells() const = 0;
    /// The same of the living companions that do not hold passive 131.
    [[nodiscard]] virtual std::vector<cell_t> living_companion_cells() const = 0;
    /// The companions' remembered formation, as grid numbers in the order of their store ids.
    [[nodiscard]] virtual std::vector<grid_no_t> formation_cells() const = 0;
    /// Whether a unit of the second enemy kind is still alive on the floor.
    [[nodiscard]] virtual bool flagged_foe_alive() const = 0;
    /// The floor objects, in the order of the floor-object index.
    [[nodiscard]] virtual std::vector<floor_object_view_t> floor_objects() const = 0;

    [[nodiscard]] virtual bool has_passive(const body_t& unit, std::int32_t kind) const = 0;
    /// The unit's records of a passive, in the order they are offered.
    [[nodiscard]] virtual std::vector<passive_words_t> passive_records(const body_t& unit, std::int32_t kind) const = 0;
    /// The records of the passive table under an id.
    [[nodiscard]] virtual std::vector<passive_words_t> passive_table_records(std::int32_t id) const = 0;
    /// The item ids of the unit's kinds 7, 8 and 9 of equipment; 0 for none.
    [[nodiscard]] virtual std::array<std::int32_t, 3> equipment(const body_t& unit) const = 0;
    /// The unit's range modifiers for a skill, step value -> count: those of the body's battle unit, none without one.
    [[nodiscard]] virtual std::map<std::int32_t, std::int32_t> modifiers(const body_t& unit,
                                                                         const info::skillinf_t& skill) const;
};

} // namespace velmora::battle::logic
