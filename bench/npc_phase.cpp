/*
 * Times the npc phase on a floor that is generated once and put back to its start before every
 * pass. `generated_floor_t` is the host that `run_npc_phase` asks about units, rooms and state,
 * and it also keeps track of which cells are taken. The decisions come from `walk_or_strike`,
 * installed as a service, which moves units on that floor and adds plain log orders. The services
 * are global and hold references to the floor, so they are set after it is built and cleared
 * before it goes.
 */
#include "battle/turn/npc_phase.h"
#include "battle/act/stage_orders.h"
#include "battle/turn/npc_order.h"
#include "battle/turn/order_makers.h"
#include "battle/unit/kinds.h"
#include "battle/unit/saved.h"
#include "battle/unit/unit_hooks.h"
#include "content/config_writer.h"
#include "content/fld_writer.h"
#include "data/random/draws.h"
#include "data/random/xorshift.h"
#include "data/tables/unit.h"
#include "mounted_archive.h"
#include "store/state/reset.h"
#include "stratum/rogue_map.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

// The npc phase: one whole step of companions and enemies on a generated floor, with the orders it presents.
namespace {

using namespace velmora;
using namespace velmora::battle;

enum : std::int32_t { fox = 0x100, slime };

// The two tables the benchmark supplies. The two kinds of unit differ only in their id and the
// first number of their growth.
std::vector<content::archive_file_t> game_files() {
    const std::vector<info::unitinf_t> units{
        {.id = fox, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {100, 10, 8, 20}}},
        {.id = slime, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {300, 10, 8, 20}}}};
    return {{u"data\\btUnit.dat", content::write_fld(units)}, {u"data\\btConfig.dat", content::write_config({})}};
}

/// A floor of the generator's default row, with the player, four companions and the enemies in its rooms.
class generated_floor_t final : public turn::npc_phase_host_t {
public:
    explicit generated_floor_t(std::int32_t enemies) {
        // A fixed seed, so that every run starts from the same random numbers.
        global_xorshift128() = Xorshift::xorshift_t<128>({7, 11, 362436069, 88675123});
        if (!map_.SplitRect(9, 9, 5, 5, 1, 1, 2, 2) || !map_.SetPass() || !map_.SetTip(10, 10, 13, 13, 6, 6)) {
            throw std::runtime_error("the generator made no floor");
        }
        std::vector<math::point_t> room_cells;
        for (std::int32_t y = 0; y < map_.height; ++y) {
            for (std::int32_t x = 0; x < map_.width; ++x) {
                if (map_.cell(x, y).is_room()) {
                    room_cells.push_back({x, y});
                }
            }
        }
        // Every seventh room cell, so that the units stand apart and have room to walk.
        std::size_t next = 0;
        const auto place = [&]() {
            // The player gets room cell 0, the companions 7, 14, 21 and 28, and the enemies go on
            // from 35. Past the end the count wraps: with 100 room cells, 98 is followed by 105,
            // which is cell 5.
            const math::point_t at = room_cells.at(next % room_cells.size());
            next += 7;
            return at;
        };
        std::int32_t serial = 1;
        hero_ = unit::make_player_unit(unit::unit_params_t::make(nullptr, serial, info::find_unitinf(fox), place(), 2,
                                                                 0x1, {9, 9, 9, 9}, nullptr));
        add(hero_);
        for (std::uint32_t i = 0; i < 4; ++i) {
            add(unit::make_valet_unit(unit::unit_params_t::make(nullptr, serial, info::find_unitinf(fox), place(), 2,
                                                                0x2, {1, 2, 3, i}, nullptr),
                                      {i, false}, 0));
        }
        for (std::int32_t i = 0; i < enemies; ++i) {
            auto enemy = unit::make_enemy_unit(unit::unit_params_t::make(nullptr, serial, info::find_unitinf(slime),
                                                                         place(), 0, 0x200, {5, 6, 7, 8}, nullptr),
                                               true, 1);
            enemy->type = 0x200;
            add(enemy);
        }
        // One flag for each cell, all still free. `reset` marks the cells the units stand on, so
        // it must run before `walkable` or a phase is used.
        taken_.assign(static_cast<std::size_t>(map_.width) * map_.height, false);
        for (const auto& [id, object] : units_) {
            // Kept for `reset`, which puts each unit back on this area.
            start_[id] = object->area();
            // The low two bits of the type mark the player's side. An enemy's 0x200 has neither,
            // so it goes to the enemies. `walk_or_strike` makes the same test.
            auto* unit = static_cast<unit::unit_t*>(object.get());
            ((unit->type & 0x3u) != 0 ? party_ : enemies_).push_back(unit);
        }
    }

    const system_t::unit_map_t& units() override { return units_; }
    unit_registry_t& registry() override { return registry_; }
    std::shared_ptr<unit::player_unit_t> player() override { return hero_; }
    turn::npc_phase_state_t& state() override { return state_; }
    std::deque<logic::reaction_entry_t>& reactions() override { return reactions_; }
    std::deque<logic::reaction_entry_t>& held_reactions() override { return held_reactions_; }
    global_state_t& floor_state() override { return floor_; }
    bool time_stopped() override { return false; }
    logic::cell_grid_t grid() override { return {map_.width, map_.height}; }
    // The map counts its rooms from 1, the host from 0: room 3 is returned as 2. A cell in no
    // room, or outside the map, gives -1.
    std::int32_t room_of(math::point_t cell) override {
        if (cell.x < 0 || cell.y < 0 || cell.x >= map_.width || cell.y >= map_.height) {
            return -1;
        }
        const std::int32_t room = map_.cell(cell.x, cell.y).room;
        return room >= 1 ? room - 1 : -1;
    }
    std::int32_t remembered_player_cell() override { return -1; }
    const std::vector<system_t::floor_object_entry_t>& floor_objects() override { return objects_; }
    std::optional<unit::order_key_t> order_key(gameid::UNIT_ID) override { return std::nullopt; }
    bool halted() override { return false; }
    bool result_decided() override { return false; }
    // The lower bound instead of a draw, so chance does not change the work.
    std::int32_t draw_spawn_count(std::int32_t low, std::int32_t) override { return low; }
    // The benchmark's floor has no record, so no reinforcement is asked for.
    std::optional<turn::spawn_record_t> spawn_record() override { return std::nullopt; }
    std::vector<std::shared_ptr<unit::unit_t>> spawn_enemies(std::int32_t) override { return {}; }
    data::reserve_map_t* reservations() override { return nullptr; }

    /// Everybody back where the floor began, with a fresh turn.
    void reset() {
        // All flags are cleared before any is set. Doing both in the loop below could free a cell
        // that another unit has just been put on.
        taken_.assign(taken_.size(), false);
        for (const auto& [id, object] : units_) {
            auto& unit = static_cast<unit::unit_t&>(*object);
            unit.rect = start_.at(id);
            taken_[index(unit.position())] = true;
            logic::controller_of(unit).begin_turn();
        }
        // The phase's state outlives a pass, so these are set again each time.
        state_.valets_fresh = true;
        state_.enemies_fresh = true;
    }

    // The bounds are tested first, because the map and `taken_` may only be asked about cells
    // inside them.
    [[nodiscard]] bool walkable(math::point_t cell) const {
        return cell.x >= 0 && cell.y >= 0 && cell.x < map_.width && cell.y < map_.height &&
               !map_.cell(cell.x, cell.y).is_wall() && !taken_[index(cell)];
    }
    void move(unit::unit_t& unit, math::point_t to) {
        // The old cell is freed while the unit still stands on it; once the rectangle has changed,
        // its position is the new one. The caller checks `walkable` first, as nothing here stops
        // two units from sharing a cell.
        taken_[index(unit.position())] = false;
        unit.rect = {to.x, to.y, to.x + 1, to.y + 1};
        taken_[index(to)] = true;
    }
    /// The player and its companions, the enemies' foes.
    [[nodiscard]] const std::vector<unit::unit_t*>& party() const { return party_; }
    [[nodiscard]] const std::vector<unit::unit_t*>& enemies() const { return enemies_; }

private:
    [[nodiscard]] std::size_t index(math::point_t cell) const {
        // Row by row: on a map 40 wide, the cell at 3, 2 has index 83.
        return static_cast<std::size_t>(cell.x) + static_cast<std::size_t>(cell.y) * map_.width;
    }
    void add(const std::shared_ptr<unit::unit_t>& unit) {
        units_[unit->id()] = unit;
        // In the order the units came.
        registry_.add(unit, {static_cast<std::uint32_t>(registry_.size()), false});
    }

    ROGUE::CRogueMap map_;
    system_t::unit_map_t units_;
    unit_registry_t registry_;
    std::shared_ptr<unit::player_unit_t> hero_;
    turn::npc_phase_state_t state_;
    std::deque<logic::reaction_entry_t> reactions_;
    std::deque<logic::reaction_entry_t> held_reactions_;
    global_state_t floor_;
    std::vector<system_t::floor_object_entry_t> objects_;
    std::map<gameid::UNIT_ID, math::rect_t> start_;
    std::vector<bool> taken_;
    // Plain pointers into `units_`, which owns the units and never drops one while the floor
    // lives.
    std::vector<unit::unit_t*> party_;
    std::vector<unit::unit_t*> enemies_;
};

/// The decisions: strike a foe beside the unit, else take one step toward the nearest foe, else pass. Each act is
/// one log order, as a decision's presentation would be.
std::int32_t walk_or_strike(generated_floor_t& floor, act::order_list_t& orders, unit::unit_t& unit) {
    const bool enemy = (unit.type & 0x3u) == 0;
    const unit::unit_t* foe = nullptr;
    std::int32_t best = INT32_MAX;
    for (const unit::unit_t* foe_candidate : enemy ? floor.party() : floor.enemies()) {
        const unit::unit_t& other = *foe_candidate;
        // The larger of the two differences, so a diagonal neighbour is at distance 1 like a
        // straight one. From 2, 3 to 5, 4 it is 3.
        const std::int32_t d =
            std::max(std::abs(other.rect.left - unit.rect.left), std::abs(other.rect.top - unit.rect.top));
        // Of several foes equally near, the first in the list wins, which keeps the choice
        // repeatable.
        if (d < best) {
            best = d;
            foe = &other;
        }
    }
    if (foe == nullptr) {
        return -1;
    }
    // A strike only adds its order. No one is hurt, so the number of units stays the same through
    // all passes.
    if (best <= 1) {
        orders.push_back(turn::make_log_order_plain(u"strikes"));
        return 1;
    }
    const math::point_t at = unit.position();
    // Each comparison counts as 0 or 1, so either coordinate changes by at most one. From 2, 3
    // toward a foe at 5, 1 the step is to 3, 2.
    const math::point_t step{at.x + (foe->rect.left > at.x) - (foe->rect.left < at.x),
                             at.y + (foe->rect.top > at.y) - (foe->rect.top < at.y)};
    // A blocked unit passes, adding no order, and does not look for a way around.
    if (!floor.walkable(step)) {
        return -1;
    }
    floor.move(unit, step);
    orders.push_back(turn::make_log_order_plain(u"steps"));
    return 1;
}

void npc_phase(benchmark::State& state) {
    data::clear_store();
    // Mounted before the floor is built, because the floor looks up its units' data while placing
    // them.
    const bench::mounted_archive_t archive(game_files());
    unit::unit_hooks() = {};
    generated_floor_t floor(static_cast<std::int32_t>(state.range()));
    // Emptied first, so that nothing set by an earlier benchmark is left beside the three services
    // installed below.
    turn::npc_phase_services() = {};
    // The generated floor has no scene to ask who is engaged.
    turn::engagement_rule() = {};
    turn::npc_phase_services().think_npc =
        [&floor](act::order_list_t& orders, const std::shared_ptr<unit::unit_t>& unit, std::int32_t, unit::unit_t*,
                 std::int32_t, std::int32_t, std::int32_t, bool) { return walk_or_strike(floor, orders, *unit); };
    const auto turn_start = [](act::order_list_t& orders) { orders.push_back(turn::make_log_order_plain(u"starts")); };
    turn::npc_phase_services().valet_turn_start = [&](act::order_list_t& orders, unit::unit_t&,
                                                      const std::shared_ptr<unit::unit_t>&, std::int32_t,
                                                      bool) { turn_start(orders); };
    turn::npc_phase_services().enemy_turn_start = [&](act::order_list_t& orders, unit::unit_t&,
                                                      const std::shared_ptr<unit::unit_t>&,
                                                      std::int32_t) { turn_start(orders); };
    std::size_t orders = 0;
    for (auto _ : state) {
        // Without this a pass would begin where the last one left the units, and the passes would
        // not time the same work. It runs inside the loop, so its own time is counted too.
        floor.reset();
        const act::order_list_t list = turn::run_npc_phase(floor, *floor.player(), {}, false, false);
        // Only the last pass's count is kept, and it is reported beside the time.
        orders = list.size();
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["orders"] = static_cast<double>(orders);
    // These hold references to the floor and to `turn_start`, both of which end with this
    // function.
    turn::npc_phase_services() = {};
    data::clear_store();
}
// The argument is the number of enemies. With the player and four companions that makes 35 and 65
// units.
BENCHMARK(npc_phase)->Arg(30)->Arg(60)->Unit(benchmark::kMicrosecond);

} // namespace
