#pragma once

#include "battle/act/order.h"
#include "battle/resolve/cells.h"
#include "data/game_id.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace velmora::info {
struct skillinf_t;
}
namespace velmora::battle::act {
class action_t;
}
namespace velmora::battle::logic {
class battle_scene_t;
}
namespace velmora::battle::unit {
class unit_t;
}

namespace velmora::battle::ai {

using logic::cell_rect_t;
using logic::cell_t;
using logic::grid_no_t;
using unit_ptr_t = std::shared_ptr<unit::unit_t>;

/// What the step order (`act::move_t`) that shows one move of a unit is made from.
struct step_shown_t {
    gameid::UNIT_ID id = 0;
    cell_t cell;
    std::int32_t direction = 0;
    /// The whole step's seconds: the unit's step time / 30; NaN when its record gives none.
    double step_time = 0;
    /// Bits 0 and 1 of the first side byte: the player's step leads the turn's movement; a companion's.
    bool leading = false;
    bool companion = false;
    /// The player stops walking after this step.
    bool stopping = false;
    /// 2 a step of the player while the floor walks her, 1 a step of an npc that is not in its plain mode, 0 otherwise.
    std::int32_t speed = 0;
    /// The player's id for the player's own steps, else 0.
    gameid::UNIT_ID follow = 0;
};

/// How a skill use treats units out of play while the npc weighs its targets.
enum class think_treatment_t : std::int32_t {
    own_cells, ///< On the cells of the controller's `aux_cells`.
    path,      ///< Like every other unit.
    in_force,  ///< As the context already in force says: the use holds none of its own.
};

/// Which warp context a skill use gets.
struct think_warp_t {
    /// Empty: the default context.
    unit_ptr_t owner;
    unit_ptr_t warper;
};

/// The forced direction and option bytes of an npc skill use; -1 lets the use choose.
struct think_use_options_t {
    std::int32_t direction = -1;
    std::uint8_t same_turn = 0;
    std::uint8_t second = 1;
    std::uint8_t third = 1;
};

class relocation_holder_t;

/// One skill use of an npc as a think asks for it: the npc's usual skill choice, aimed and carried out.
struct think_use_t {
    act::order_list_t* orders = nullptr;
    std::weak_ptr<act::action_t>* step_action = nullptr;
    unit::unit_t* unit = nullptr;
    unit_ptr_t player;
    std::int32_t mode = 0;
    think_warp_t warp;
    /// A blind npc uses skills only where it stands.
    bool in_place = false;
    /// Released just before a skill is used, so that a use always starts from the unit's real cell.
    std::unique_ptr<relocation_holder_t>* relocation = nullptr;
    std::int32_t minimum_count = 2;
    think_use_options_t options;
    think_treatment_t treatment = think_treatment_t::own_cells;
};

/// The dungeon record's marks as the companions answer them.
struct think_marks_t {
    bool party_set = false;
    std::int32_t party_count = 0;
    std::int32_t valet_count = 0;
};

/// The floor as the npc decisions read and change it. The battle answers from its scene; a test from a small
/// fixture. Every question is the floor's own, so a floor that leaves one out does not build.
class npc_floor_t {
public:
    virtual ~npc_floor_t() = default;

    // The floor.

    [[nodiscard]] virtual const logic::floor_grid_t& grid() const = 0;
    /// The room of a cell, -1 in a passage or outside the floor.
    [[nodiscard]] virtual std::int32_t room_of(cell_t cell) const = 0;
    /// {x0, y0, x1, y1}, x1 and y1 outside.
    [[nodiscard]] virtual cell_rect_t room_bounds(std::int32_t room) const = 0;
    /// The cells listed for a room, where a wandering npc heads.
    [[nodiscard]] virtual std::span<const grid_no_t> room_cells(std::int32_t room) const = 0;
    /// The way from one cell to another as waypoints; empty when there is none.
    [[nodiscard]] virtual std::vector<grid_no_t> route(grid_no_t from, grid_no_t to) const = 0;
    /// The cells of the known traps, sorted.
    [[nodiscard]] virtual std::span<const grid_no_t> known_trap_cells() const = 0;
    /// The cells of the special floor objects that companions do not circle onto, sorted.
    [[nodiscard]] virtual std::span<const grid_no_t> special_object_cells() const = 0;
    /// A floor object that stops the player's walk lies within the rectangle.
    [[nodiscard]] virtual bool stopping_object_in(const cell_rect_t& rect) const = 0;

    // The units.

    /// The units as the target tests read them, in the order of the unit map; it must reflect where units stand
    /// now, so a floor refreshes it whenever it is asked after a move.
    [[nodiscard]] virtual logic::battle_scene_t& scene() = 0;
    /// Every unit on the floor, in the order of the unit map.
    [[nodiscard]] virtual const std::vector<unit_ptr_t>& units() const = 0;
    [[nodiscard]] virtual unit_ptr_t player() const = 0;
    /// The companions following the player, from the front.
    [[nodiscard]] virtual std::vector<unit_ptr_t> companion_chain() const = 0;
    /// The units that npcs keep away from.
    [[nodiscard]] virtual std::vector<unit_ptr_t> tracked_units() const = 0;
    /// The unit whose turn the floor run is playing.
    [[nodiscard]] virtual unit_ptr_t acting_unit() const = 0;
    /// Out of play for a while, although it still stands on the floor.
    [[nodiscard]] virtual bool out_of_play(const unit::unit_t& unit) const = 0;

    // The floor run's state.

    /// 1 on a floor's first turn.
    [[nodiscard]] virtual std::int32_t turn_counter() const = 0;
    [[nodiscard]] virtual bool alerted() const = 0;
    [[nodiscard]] virtual std::int32_t sacrifice_mark() const = 0;
    /// A unit of the second enemy kind still lives.
    [[nodiscard]] virtual bool flagged_foe_alive() const = 0;
    /// The kind byte of the floor's record.
    [[nodiscard]] virtual std::int32_t floor_kind() const = 0;
    [[nodiscard]] virtual think_marks_t marks() const = 0;
    /// The valet mark map holds an entry for the companion record (its current one).
    [[nodiscard]] virtual bool has_valet_mark(std::int32_t record_id) const = 0;
    /// The floor run walks the player by herself: her steps keep their course and show at the quicker pace.
    [[nodiscard]] virtual bool step_guarded() const = 0;

    // What a think does.

    virtual void show_step(act::order_list_t& orders, const step_shown_t& step) = 0;
    /// A log line owned by the unit, stamped with the step serial.
    virtual void show_log(act::order_list_t& orders, gameid::UNIT_ID owner, std::u16string text) = 0;
    /// The npc's skill use: above 0 a skill was used, -1 the use moved the unit, 0 nothing.
    virtual std::int32_t use_skill(const think_use_t& use) = 0;
    /// The back-step strike: the skill used at once on the unit's facing; the use's result.
    virtual std::int32_t strike(act::order_list_t& orders, std::weak_ptr<act::action_t>& step_action,
                                unit::unit_t& unit, const info::skillinf_t& skill, std::int32_t mode) = 0;
    virtual void apply_condition(unit::unit_t& unit, gameid::CONDITION_ID id) = 0;
};

} // namespace velmora::battle::ai
