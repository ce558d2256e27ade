/*
 * Times one turn of enemy thinking on a generated floor with 30 and 60 enemies, and beside it a
 * plain step toward the player as the bare comparison. Both benchmarks build a crowd_t outside the
 * loop, so making the floor and the units is not timed; each iteration then calls reset() and one
 * kind of turn. The thinking sees the floor through an adapter that gives fixed answers for traps,
 * marks and strikes. The crowd clears the global store and hooks when it is made, so two crowds
 * must not be alive at once.
 */
#include "battle/ai/battle_floor.h"
#include "battle/ai/npc_act.h"
#include "battle/ai/think.h"
#include "battle/ai/unit_steps.h"
#include "battle/logic/controller.h"
#include "battle/resolve/hooks.h"
#include "battle/unit/kinds.h"
#include "battle/unit/saved.h"
#include "battle/unit/unit_hooks.h"
#include "content/config_writer.h"
#include "content/fld_writer.h"
#include "data/tables/unit.h"
#include "mounted_archive.h"
#include "store/state/reset.h"
#include "stratum/layout.h"
#include "stratum/stratum.h"

#include <benchmark/benchmark.h>

#include <stdexcept>

// Npc thinking: every enemy of a generated floor thinks through the passes of one turn.
namespace {

using namespace velmora;
using namespace velmora::battle;

// The ids are 256 and 257. They tie the records written by game_files() to the find_unitinf()
// lookups in crowd_t.
enum : std::int32_t { hero = 0x100, slime };

/// The stratum's floor with nothing of a floor run on it: no traps, no marks, no strikes, the first turn.
class crowd_floor_t final : public ai::stratum_npc_floor_t {
public:
    using stratum_npc_floor_t::stratum_npc_floor_t;
    [[nodiscard]] std::span<const logic::grid_no_t> known_trap_cells() const override { return {}; }
    [[nodiscard]] std::span<const logic::grid_no_t> special_object_cells() const override { return {}; }
    [[nodiscard]] bool stopping_object_in(const logic::cell_rect_t& /*rect*/) const override { return false; }
    [[nodiscard]] ai::unit_ptr_t acting_unit() const override { return nullptr; }
    [[nodiscard]] std::int32_t turn_counter() const override { return 1; }
    [[nodiscard]] bool step_guarded() const override { return false; }
    [[nodiscard]] bool alerted() const override { return false; }
    [[nodiscard]] std::int32_t sacrifice_mark() const override { return 0; }
    [[nodiscard]] bool flagged_foe_alive() const override { return false; }
    [[nodiscard]] std::int32_t floor_kind() const override { return 0; }
    [[nodiscard]] ai::think_marks_t marks() const override { return {}; }
    [[nodiscard]] bool has_valet_mark(std::int32_t /*record_id*/) const override { return false; }
    // Returns 0 and leaves the orders, the action and the unit as they are, so a decision to
    // attack costs its thinking but not the resolving of a hit.
    std::int32_t strike(act::order_list_t& /*orders*/, std::weak_ptr<act::action_t>& /*step_action*/,
                        unit::unit_t& /*unit*/, const info::skillinf_t& /*skill*/, std::int32_t /*mode*/) override {
        return 0;
    }
};

std::vector<content::archive_file_t> game_files() {
    const std::vector<info::unitinf_t> units{
        {.id = hero, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {100, 10, 8, 20}}},
        {.id = slime, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {30, 10, 8, 20}}}};
    return {{u"data\\btUnit.dat", content::write_fld(units)}, {u"data\\btConfig.dat", content::write_config({})}};
}

/// A generated floor of the default row with the player in one room and the enemies spread over the rooms' cells.
class crowd_t {
public:
    // archive_ is mounted by the initialiser, before the body looks up the two unit records.
    explicit crowd_t(std::int32_t enemies) : archive_(game_files()) {
        data::clear_store();
        unit::unit_hooks() = {};
        logic::use_hooks() = {};
        if (!holder_.CreateRogueMap({1, 2, 3, 4}, nullptr, nullptr, stratum::layout_mode::random, 5000)) {
            throw std::runtime_error("no floor");
        }
        const auto& floor = *holder_.floor();
        // Filled row by row with x running fastest, so front() is the open cell with the smallest
        // y and back() the one with the largest. The placing below relies on this order.
        std::vector<math::point_t> open;
        for (std::int32_t y = 0; y < floor.height(); ++y) {
            for (std::int32_t x = 0; x < floor.width(); ++x) {
                if (floor.floor_cell_index({x, y}) != -1 && floor.cell(math::point_t{x, y}).ground != 0) {
                    open.push_back({x, y});
                }
            }
        }
        // Three cells for each enemy and one for the player. With 60 enemies and just 181 open
        // cells, the last enemy (i = 59) takes index 180 - 177 = 3, so the unsigned index neither
        // wraps nor reaches the player's cell 0.
        if (open.size() < static_cast<std::size_t>(enemies) * 3 + 1) {
            throw std::runtime_error("too small a floor");
        }
        std::int32_t serial = 1;
        // The player has to be the first unit: both kinds of turn take units_[0] as the target and
        // start their loops at 1.
        units_.push_back(unit::make_player_unit(unit::unit_params_t::make(nullptr, serial, info::find_unitinf(hero),
                                                                          open.front(), 2, 1, {1, 2, 3, 4}, nullptr)));
        // Every third open cell from the far end, so that the enemies start apart and in several rooms.
        for (std::int32_t i = 0; i < enemies; ++i) {
            // With 200 open cells the enemies take indices 199, 196, 193 and so on.
            const math::point_t at = open[open.size() - 1 - static_cast<std::size_t>(i) * 3];
            // The last of the four numbers is the enemy's index, so no two enemies are made from
            // the same four.
            units_.push_back(unit::make_enemy_unit(
                unit::unit_params_t::make(nullptr, serial, info::find_unitinf(slime), at, 4, 0x200,
                                          {5, 6, 7, static_cast<std::uint32_t>(i)}, nullptr),
                true, 1));
        }
        // start_ runs parallel to units_, player included; reset() pairs the two by index.
        for (const auto& unit : units_) {
            start_.push_back(unit->position());
        }
    }
    ~crowd_t() { data::clear_store(); }

    /// Back where they started, with fresh controllers, so that every turn measured is the same turn.
    void reset() {
        // Units go back one after another, so for a moment one may share a cell with another that
        // has not been put back yet. Only positions and controllers are restored; anything else a
        // turn changed on a unit would carry over into the next iteration.
        for (std::size_t i = 0; i < units_.size(); ++i) {
            ai::place_unit_at(*units_[i], start_[i]);
            units_[i]->ai.reset();
        }
    }

    /// One turn: the act pass and the move pass for every enemy, remembering the cells walked as the turn does.
    std::size_t turn() {
        // The adapter is made anew each turn over the same floor and units, and its making is part
        // of the time measured.
        crowd_floor_t floor(holder_.floor(), units_);
        act::order_list_t orders;
        std::weak_ptr<act::action_t> action;
        std::size_t moved = 0;
        // Every enemy finishes the act pass before the first one starts the move pass, so moves
        // are chosen with all the act decisions already made. The order list and the step action
        // are shared by the whole turn.
        for (const auto pass : {ai::think_pass_t::act, ai::think_pass_t::move}) {
            for (std::size_t i = 1; i < units_.size(); ++i) {
                auto& unit = *units_[i];
                ai::think_args_t args{.orders = &orders, .step_action = &action, .player = units_[0], .pass = pass};
                // Counts results, not enemies: one that reported a move in both passes would add
                // two.
                if (ai::think_npc(floor, unit, args) == ai::think_result::moved) {
                    ++moved;
                }
                // Logged after the thinking, so the cell is the one the enemy ended on. It happens
                // in both passes and whether or not the enemy moved, which makes two entries'
                // worth of work for each enemy in a turn.
                auto& log = logic::controller_of(unit);
                logic::log_visit(log.cells, floor.grid().grid_no(unit.position()), 8);
            }
        }
        return moved;
    }

    /// The same enemies stepping straight toward the player by the step test alone.
    std::size_t greedy_turn() {
        crowd_floor_t floor(holder_.floor(), units_);
        std::size_t moved = 0;
        const math::point_t goal = units_[0]->position();
        for (std::size_t i = 1; i < units_.size(); ++i) {
            auto& unit = *units_[i];
            const math::point_t at = unit.position();
            // The sign of the distance on each axis. From (7, 9) toward (10, 4) the step is (1,
            // -1), a diagonal.
            const math::point_t step{(goal.x > at.x) - (goal.x < at.x), (goal.y > at.y) - (goal.y < at.y)};
            for (std::int32_t d = 0; d < 8; ++d) {
                // Only the direction that equals the step is tested, so a blocked enemy stays
                // where it is and looks for no way round.
                if (logic::direction_step(d) == step && ai::can_step_dir(floor, unit, d, 0)) {
                    // Placed at once, so enemies later in the list are tested with this one
                    // already on its new cell.
                    ai::place_unit_at(unit, at + step);
                    ++moved;
                    break;
                }
            }
        }
        return moved;
    }

private:
    // Members are destroyed from the last to the first, so the units go before the floor and the
    // archive is unmounted last. The destructor's body clears the store before any of them goes.
    bench::mounted_archive_t archive_;
    stratum::stratum_holder_t holder_;
    std::vector<std::shared_ptr<unit::unit_t>> units_;
    std::vector<math::point_t> start_;
};

void npc_turn_ours(benchmark::State& state) {
    crowd_t crowd(static_cast<std::int32_t>(state.range()));
    std::size_t moved = 0;
    for (auto _ : state) {
        // The reset is timed too, but it is the same work in both benchmarks.
        crowd.reset();
        moved = crowd.turn();
    }
    // The count of the last iteration, not a sum. Compared with the bare run it shows how much
    // walking each time paid for.
    state.counters["moved"] = static_cast<double>(moved);
}
BENCHMARK(npc_turn_ours)->Name("npc_turn/ours")->Arg(30)->Arg(60)->Unit(benchmark::kMicrosecond);

void npc_turn_bare(benchmark::State& state) {
    crowd_t crowd(static_cast<std::int32_t>(state.range()));
    std::size_t moved = 0;
    for (auto _ : state) {
        crowd.reset();
        moved = crowd.greedy_turn();
    }
    state.counters["moved"] = static_cast<double>(moved);
}
BENCHMARK(npc_turn_bare)->Name("npc_turn/bare")->Arg(30)->Arg(60)->Unit(benchmark::kMicrosecond);

} // namespace
