/*
 * Times saving a fixed battle, restoring it, and doing both in turn. A busy_floor_t mounts small
 * tables and installs global hooks, busy() fills a scene from them, and save() turns that scene
 * into bytes which a second scene restores. The hooks, the store and the current system are global
 * state, so each benchmark declares the fixture before its scenes, and it is destroyed after them.
 * After a successful restore the current system is cleared or pointed elsewhere before the
 * restored scene goes out of scope.
 */
#include "act_stage.h"
#include "battle/system/saved_battle.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/saved.h"
#include "battle/unit/unit.h"
#include "battle/unit/unit_hooks.h"
#include "content/config_writer.h"
#include "content/fld_writer.h"
#include "core/node/pre_shared.h"
#include "data/tables/floor.h"
#include "data/tables/level.h"
#include "data/tables/unit.h"
#include "klib/kdl_reader.h"
#include "klib/kdl_writer.h"
#include "mounted_archive.h"
#include "store/state/reset.h"
#include "stratum/layout.h"
#include "stratum/stratum.h"

#include <benchmark/benchmark.h>

#include <stdexcept>

// The save of a busy floor: the battle written into its document, and a new scene built again from it.
namespace {

using namespace velmora;
using namespace velmora::battle;

// Ids shared by the table rows and the factories below. fox, slime and golem count on from hero as
// 0x101, 0x102 and 0x103, while herb and pit have values of their own.
enum : std::int32_t { hero = 0x100, fox, slime, golem, herb = 0x06000001, pit = 0x03000001 };

constexpr math::extent_t room{40, 30};
constexpr std::int32_t companions = 3;
constexpr std::int32_t enemies = 40;
constexpr std::int32_t items = 30;
constexpr std::int32_t traps = 15;

std::vector<content::archive_file_t> game_files() {
    using info::unit_kind_t;
    // busy() looks its units up by these ids, so an id used there needs a row here.
    const std::vector<info::unitinf_t> units{
        {.id = hero, .kind = unit_kind_t::unit, .size = 1, .unit = {.growth_base = {50, 5, 5, 5}}},
        {.id = fox, .kind = unit_kind_t::unit, .size = 1, .unit = {.growth_base = {40, 5, 5, 5}}},
        {.id = slime, .kind = unit_kind_t::unit, .size = 1, .unit = {.growth_base = {30, 5, 5, 5}}},
        {.id = golem, .kind = unit_kind_t::unit, .size = 1, .unit = {.growth_base = {90, 5, 5, 5}}},
        {.id = pit, .kind = unit_kind_t::trap},
        {.id = herb, .kind = unit_kind_t::consumable}};
    // The level and floor tables exist but hold no rows, and the config is written from default
    // values.
    return {{u"data\\btUnit.dat", content::write_fld(units)},
            {u"data\\btConfig.dat", content::write_config({})},
            {u"data\\btLevel.dat", content::write_fld(std::vector<info::levelinf_t>{})},
            {u"data\\btFloorFolgrin.dat", content::write_fld(std::vector<info::floorinf_t>{})}};
}

/// Scenes on a stage without drawing, whose saved floor is a plain room laid out again on restore.
class busy_floor_t {
public:
    // archive_ is constructed before this body runs, so the store is cleared with the new files
    // already in place. Each set of hooks is emptied before its entries are assigned, so nothing
    // from an earlier benchmark stays behind.
    busy_floor_t() : archive_(game_files()) {
        data::clear_store();
        unit::unit_hooks() = {};
        unit::unit_hooks().find_unit = [](system_t* system, gameid::UNIT_ID id) {
            return system != nullptr ? system->find_unit(id) : nullptr;
        };
        scene_hooks() = {};
        scene_hooks().make_facade = [](system_t&) { return std::make_unique<bench::act_stage_t>(); };
        auto& hooks = saved_battle_hooks();
        hooks = {};
        // The recipe carries the size of `room`, 40 by 30, and load_floor turns it back into a
        // layout. busy() lays out the same `room` directly; if the two differed, saved positions
        // might not fit the restored floor.
        hooks.floor_source = [](const system_t&) {
            return stratum::floor_recipe_t{
                .type = stratum::recipe_type::sized, .name = "room", .x = room.width, .z = room.height};
        };
        // The layout depends on x and z alone: the recipe's name and the last argument are
        // ignored, so repeated restores ask for the same floor.
        hooks.load_floor = [](system_t& system, const stratum::floor_recipe_t& recipe, std::int32_t) {
            stratum::stratum_holder_t holder(*system.stratum_ref().floor);
            return holder.build(nullptr, nullptr, stratum::plain_layout({recipe.x, recipe.z}));
        };
    }
    busy_floor_t(const busy_floor_t&) = delete;
    busy_floor_t& operator=(const busy_floor_t&) = delete;
    // This body runs before archive_ is destroyed, so the hooks and the store are emptied while
    // the files are still mounted.
    ~busy_floor_t() {
        scene_hooks() = {};
        unit::unit_hooks() = {};
        saved_battle_hooks() = {};
        system_t::set_current(nullptr);
        data::clear_store();
    }

    static std::shared_ptr<system_t> scene() { return pre_shared::make<system_t>(false, true); }

    /// A player carrying an enemy, companions, enemies, items and traps spread over the room, engines moved on.
    static std::shared_ptr<system_t> busy() {
        // Although static, this needs a living busy_floor_t, whose hooks and tables the scene and
        // the lookups below depend on.
        auto system = scene();
        stratum::stratum_holder_t holder(*system->stratum_ref().floor);
        if (!holder.build(nullptr, nullptr, stratum::plain_layout(room))) {
            throw std::runtime_error("no floor");
        }
        // A reference, so starting at 40 and the increments for traps and items move the system's
        // own counter. Each trap and item takes its id from the present value and then advances
        // it.
        std::int32_t& serial = system->unit_serial();
        serial = 40;
        std::int32_t next_cell = 0;
        // Hands out a new cell on each call, three columns apart and at least two from the edges.
        // With 36 usable columns a row takes 12 cells: call 0 gives (2, 2), call 1 gives (5, 2)
        // and call 12 gives (2, 3). The 89 things placed here end at (14, 9), so larger counts
        // have room before the floor runs out.
        const auto cell = [&] {
            const std::int32_t at = next_cell++ * 3;
            return math::point_t{2 + at % (room.width - 4), 2 + at / (room.width - 4)};
        };
        const auto make = [&](std::int32_t race, math::point_t at, std::uint32_t type) {
            return unit::unit_params_t::make(system.get(), serial, info::find_unitinf(race), at, 2, type,
                                             {5, 6, 7, static_cast<std::uint32_t>(serial)}, nullptr);
        };
        const auto player = unit::make_player_unit(make(hero, cell(), unit::type_bit::player));
        system->add_unit(player);
        for (std::int32_t i = 0; i < companions; ++i) {
            system->add_unit(
                unit::make_valet_unit(make(fox, cell(), 2), {static_cast<std::uint32_t>(i + 1), true}, 77 + i));
        }
        std::shared_ptr<unit::unit_t> carried;
        for (std::int32_t i = 0; i < enemies; ++i) {
            // Every fourth enemy is a golem, starting with the first, which makes 10 golems and 30
            // slimes. The last argument cycles through 1 to 9.
            auto enemy = unit::make_enemy_unit(make(i % 4 == 0 ? golem : slime, cell(), 0x100), true, 1 + i % 9);
            system->add_unit(enemy);
            // Keeps the first enemy, a golem. It is dereferenced after the loop, so `enemies` must
            // stay above zero.
            if (!carried) {
                carried = enemy;
            }
        }
        static_cast<void>(unit::unit_t::begin_hold(*player, *carried));
        for (std::int32_t i = 0; i < traps; ++i) {
            system->append_floor_object(unit::make_ltrap(system.get(), unit::unit_id_for_serial(serial++),
                                                         info::find_unitinf(pit), cell(), true, 3, 2));
        }
        for (std::int32_t i = 0; i < items; ++i) {
            system->append_floor_object(unit::make_litem(system.get(), unit::unit_id_for_serial(serial++),
                                                         info::find_unitinf(herb), cell(),
                                                         {.id = herb, .info = info::find_unitinf(herb), .stack = 2}));
        }
        // Moves the turn and two of the random engines off their starting state, so that the save
        // holds a battle already under way.
        system->turn().turn_number = 31;
        system->locate_rng.discard(5);
        system->acquire_rngs[2].discard(3);
        return system;
    }

    static os::bytes_t save(const system_t& system) {
        kdl_writer_t root = kdl_writer_begin_object();
        system.save(root);
        return root.finish();
    }

private:
    bench::mounted_archive_t archive_;
};

/// Building the document of the busy battle and packing it into bytes.
void battle_save(benchmark::State& state) {
    const busy_floor_t floor;
    const auto system = busy_floor_t::busy();
    // Lives outside the loop so that the size from the last iteration can be reported once timing
    // is over.
    std::size_t size = 0;
    for (auto _ : state) {
        const os::bytes_t saved = busy_floor_t::save(*system);
        size = saved.size();
        benchmark::DoNotOptimize(saved.data());
    }
    state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(battle_save)->Name("battle_save/pack")->Unit(benchmark::kMicrosecond);

/// Unpacking the bytes and standing the battle up again in a new scene, its floor laid out anew.
void battle_restore(benchmark::State& state) {
    const busy_floor_t floor;
    os::bytes_t saved;
    {
        // The source battle lives in this block alone. Its bytes outlast it, and the current
        // system is cleared before it is released, so the timed restores start without it.
        const auto system = busy_floor_t::busy();
        saved = busy_floor_t::save(*system);
        system_t::set_current(nullptr);
    }
    std::size_t units = 0;
    for (auto _ : state) {
        // Making the scene, unpacking the bytes and releasing both at the end of the iteration all
        // fall inside the timed loop, along with the restore itself.
        const auto again = busy_floor_t::scene();
        const kdl_value_t root = kdl_deserialize(saved);
        if (!again->restore(root)) {
            state.SkipWithError("the saved battle did not stand again");
            return;
        }
        units = again->units().size();
        system_t::set_current(nullptr);
    }
    state.counters["units"] = static_cast<double>(units);
}
BENCHMARK(battle_restore)->Name("battle_save/unpack")->Unit(benchmark::kMicrosecond);

/// The whole save of one frame's budget: the document built and packed, then unpacked into a new scene.
void battle_round_trip(benchmark::State& state) {
    const busy_floor_t floor;
    const auto system = busy_floor_t::busy();
    for (auto _ : state) {
        const os::bytes_t saved = busy_floor_t::save(*system);
        const auto again = busy_floor_t::scene();
        const kdl_value_t root = kdl_deserialize(saved);
        if (!again->restore(root)) {
            state.SkipWithError("the saved battle did not stand again");
            return;
        }
        // Makes the source battle current again before `again` goes out of scope, so the next save
        // runs with its own system current.
        system_t::set_current(system.get());
    }
    system_t::set_current(nullptr);
}
BENCHMARK(battle_round_trip)->Name("battle_save/round_trip")->Unit(benchmark::kMicrosecond);

} // namespace
