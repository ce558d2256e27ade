#pragma once

#include "data/game_id.h"
#include "data/random/xorshift.h"

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <vector>

namespace velmora {
class kdl_value_t;
class kdl_writer_t;
} // namespace velmora
namespace velmora::battle {
class system_t;
}
namespace velmora::info {
struct skillinf_t;
}
namespace velmora::battle::unit {
class unit_t;
}
namespace velmora::battle::ai {
struct choice_memory_t;
}

/// The controllers: what a unit remembers of what it did and means to do, across turns. The rules, the npc decisions
/// and the turn processing read and write them; nothing of them is drawn. Cells are x + width * y; -1 is no cell.
namespace velmora::battle::logic {

using engine64_t = Xorshift::xorshift_t<64>;

/// What every acting unit needs.
class log_t {
public:
    log_t() = default;
    log_t(const log_t&) = delete;
    log_t& operator=(const log_t&) = delete;
    virtual ~log_t() = default;

    /// Clears the per-turn flags; the turn processing calls it on every unit each time the turn count advances.
    virtual void begin_turn();

    bool moved = false;
    bool had_turn = false;
    /// Only while the unit holds passive 28; every reader clears it otherwise.
    std::int32_t passive28_state = 0;
    /// 1 while the unit stands where its passive 79 applies, -1 after it left; 0 before either.
    std::int32_t passive79_state = 0;
    std::int32_t log_reset_at = -1;
    std::int32_t log_reset_mark = -32768;
    /// The unit's recent cells, most recent first, without repeats.
    std::deque<std::int32_t> cells;
    /// Made on first use from the unit's own engine, advanced 4 steps.
    std::shared_ptr<engine64_t> rng;
    /// Restored as -2, 0 or 2.
    std::int32_t phase = 0;
};

/// The player's controller.
class pc_t final : public log_t {
public:
    bool incomplete = false;
    /// What the player's actor takes along when it joins the stage; not saved.
    std::shared_ptr<void> presentation;
    /// Only while the unit holds passive 27.
    bool passive27_flag = false;
    std::int32_t pending_count = 0;
    std::set<std::int32_t> pending_ids;
    /// The player's cell as the npcs know it.
    std::int32_t last_cell = -1;
    bool phase_flag = false;
    std::int32_t phase_a = 0;
    std::int32_t phase_b = 0;
    std::int32_t phase_c = 0;
    /// Whether the player's last use found targets; not saved.
    bool use_had_targets = false;
    /// The last choice of the player's step: the skill, its id (0x10000080 without one) and a flag. The npc phase
    /// clears it at its start and at the end of a turn.
    const info::skillinf_t* last_skill = nullptr;
    std::int32_t last_skill_id = 0x10000080;
    std::uint8_t last_flag = 0;
    /// Set by the stay step: its command word, an int and a flag.
    std::int32_t command_word = 0;
    std::int32_t command_value = 0;
    bool command_flag = false;
    /// The ids of the traps the player has seen, made on first use.
    std::unique_ptr<std::set<gameid::UNIT_ID>> known_traps;
    /// Holds the sight range while the player sees a circle of the passages; null while it sees a whole room.
    std::shared_ptr<unsigned int> scope_token;
    /// The markers and the blind wish last shown, which every rule scope of the player's sight compares against;
    /// made on first use.
    std::shared_ptr<struct marker_state_t> known_objects;
    /// The units and objects the player has come to know, marked whatever its sight.
    std::set<std::int32_t> known_ids;
    /// The entrance by which the player last left a room.
    std::int32_t exit_cell = -1;
    /// Set on every second player turn start while the player acts twice a turn.
    bool double_turn = false;
};

/// A remembered target of the npc decisions; set when `memo_key` is not -1.
struct target_memo_t {
    std::int32_t memo_cell = -1;
    std::int32_t memo_key = -1;
    std::int32_t memo_turn = -2;

    [[nodiscard]] bool is_set() const { return memo_key != -1; }
    friend bool operator==(const target_memo_t&, const target_memo_t&) = default;
};

/// A random pick that an npc makes once and keeps.
struct unit_pick_t {
    engine64_t engine{0};
    std::int32_t unit_id = 0;
};

/// The side and back steps: an npc that holds their passive steps away from a unit it chose.
class bs_step_t {
public:
    class data_t {
    public:
        virtual ~data_t() = default;
        [[nodiscard]] virtual bool applies(const unit::unit_t& unit, const unit::unit_t& quarry) = 0;
        [[nodiscard]] virtual std::int32_t decide(const unit::unit_t& unit, const unit::unit_t& candidate) = 0;

        std::int32_t stamp = -1;
        std::weak_ptr<unit::unit_t> target;
        double chance = 0;
        bool decided = false;
    };

    bs_step_t(std::int32_t passive, std::int32_t stream_number) : stream(stream_number), passive_id(passive) {}
    bs_step_t(const bs_step_t&) = delete;
    bs_step_t& operator=(const bs_step_t&) = delete;
    virtual ~bs_step_t() = default;

    [[nodiscard]] virtual std::unique_ptr<data_t> make_data(const unit::unit_t& unit, std::int32_t passive) = 0;

    bool pending = true;
    std::unique_ptr<data_t> data;
    std::int32_t stream;
    std::int32_t passive_id;
};

class side_step_t final : public bs_step_t {
public:
    side_step_t() : bs_step_t(157, 1) {}
    [[nodiscard]] std::unique_ptr<data_t> make_data(const unit::unit_t& unit, std::int32_t passive) override;
};

class back_step_t final : public bs_step_t {
public:
    back_step_t() : bs_step_t(158, 0) {}
    [[nodiscard]] std::unique_ptr<data_t> make_data(const unit::unit_t& unit, std::int32_t passive) override;
};

/// The controller of an npc: enemies, companions and the other non-player kinds.
class ai_t final : public log_t {
public:
    void begin_turn() override;

    bool incomplete = false;
    /// Recent cells inside the current room, most recent first.
    std::deque<std::int32_t> room_cells;
    std::int32_t wander_target = -1;
    /// 0 wandering and step order, 1 picks among candidates, 2 and 3 scoring and trap kinds.
    std::array<engine64_t, 4> engines{engine64_t{0}, engine64_t{0}, engine64_t{0}, engine64_t{0}};
    std::unique_ptr<engine64_t> extra_engine;
    bool acted = false;
    bool passed = false;
    bool passed_mark = false;
    bool phase_done = false;
    /// Set while a reaction of the unit waits to be played; the npc phase clears it once the reaction played.
    bool reacted = false;
    /// Decisions in a row that did nothing; a think step that acted or passed starts it again.
    std::int32_t idle_count = 0;
    bool alarmed = false;
    /// Set when a unit of its own side charms the npc: a companion so marked receives its conditions one turn shorter.
    bool shortens_conditions = false;
    bool condition_mark = false;
    bool summoned = false;
    std::int32_t alert = 0;
    std::int32_t aux_a = 0;
    std::int32_t room_steps = 0;
    std::int32_t pursuit = 0;
    std::int32_t wander_count = 0;
    std::int32_t stuck_count = 0;
    std::int32_t hit_value = 0;
    std::int32_t hit_serial = 0;
    std::unique_ptr<unit_pick_t> pick;
    std::int32_t turn_countdown = 0;
    std::int32_t aux_cell = 0;
    std::int32_t kind_value = 0;
    std::uint32_t aux_b = 0;
    std::int32_t store_count_a = 0;
    std::int32_t store_count_b = 0;
    std::uint32_t trap_value = 0;
    std::uint32_t summon_value = 0;
    std::uint32_t aux_c = 0;
    /// Set while the npc keeps itself hidden: its hide orders set it and its appearance clears it.
    bool shown = false;
    /// The step count at which the npc last chose to hide.
    std::uint32_t last_hide_count = 0;
    /// The entrances by which it last came into rooms, most recent first, and the cell of its companion's chase.
    std::deque<std::int32_t> entrances;
    std::int32_t chase_cell = -1;
    std::deque<std::int32_t> aux_cells;
    bool ids_enabled = false;
    std::set<std::int32_t> ids;
    std::int32_t hit_flags = 0;
    std::map<std::int32_t, std::int32_t> id_map;
    std::array<std::int32_t, 3> scratch{};
    /// What the use-chance draws of the npc's skill use remember; made on first use.
    std::shared_ptr<ai::choice_memory_t> use_memory;
    side_step_t side_step;
    back_step_t back_step;
    std::int32_t back_step_turn = 0;
    target_memo_t memo_a;
    target_memo_t memo_b;
    std::int32_t mark_turn = 0;
    /// Something was stolen from the unit; a thief then finds only what it carries.
    bool robbed = false;
    /// Turns that the unit runs after a theft of its own.
    std::int32_t flee = 0;
    /// The moves queued for the npc, 8 bytes each, oldest first.
    std::deque<std::uint64_t> planned;
};

/// The controller that applies to the unit, made on first use: an npc's ai_t, the player's pc_t, else a bare log_t.
log_t& controller_of(unit::unit_t& unit);
pc_t& pc_of(unit::unit_t& unit);
ai_t& ai_of(unit::unit_t& unit);

/// The three controller slots of a unit being restored from its saved form: log (always empty), ai and pc. A form
/// that cannot be read leaves a slot empty, and the unit gets a fresh controller on first use.
struct controllers_t {
    std::shared_ptr<log_t> log;
    std::shared_ptr<ai_t> ai;
    std::shared_ptr<pc_t> pc;
};
[[nodiscard]] controllers_t make_controller(const unit::unit_t& unit, const kdl_value_t& ai_form,
                                            const kdl_value_t& pc_form);

/// Append the saved form as the elements of an open array.
void save_pc_controller(const pc_t& pc, kdl_writer_t& writer);
void save_controller(const ai_t& ai, kdl_writer_t& writer);

/// Records a visit: the cell moves to the front, and the list keeps at most `limit` cells.
void log_visit(std::deque<std::int32_t>& list, std::int32_t cell, std::size_t limit);

/// A unit's pick from the unit ids that its entries of passive 84 name (each a range, bounds included) and that the
/// unit table holds, walked in the table; id 0 when there are none.
[[nodiscard]] unit_pick_t make_unit_pick(const unit::unit_t& unit);

/// The two forms alone. A form that is empty or whose version is not 1 gives null; an npc's streams are advanced by
/// the tenths of `clock_seconds`.
[[nodiscard]] std::shared_ptr<pc_t> restore_pc_controller(const kdl_value_t& form);
[[nodiscard]] std::shared_ptr<ai_t> restore_ai_controller(const kdl_value_t& form, double clock_seconds);

/// The size of the floor's cell grid.
struct cell_grid_t {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

/// Makes the npc remember what it has not seen: its recent cells become the neighbours of (x, y) that were not among
/// them, its room cells the listed cells of every room that were not among them, and it stops wandering. The room
/// lists are the floor's room exits, room by room.
void reverse_cell_logs(ai_t& ai, const cell_grid_t& grid, std::int32_t x, std::int32_t y,
                       const std::vector<std::vector<std::int32_t>>& room_cells);

struct id_range_t {
    std::int32_t low = 0;
    std::int32_t high = 0;
};
/// The pick itself: `unit_ids` are the unit table's ids in ascending order.
[[nodiscard]] unit_pick_t make_unit_pick(const engine64_t& unit_engine, std::span<const id_range_t> ranges,
                                         std::span<const std::int32_t> unit_ids);

/// Sets `alarmed` on every enemy of the floor, in unit order.
void alarm_enemies(const system_t& system);

} // namespace velmora::battle::logic
