/*
 * Times resolve_skill() for one attack that hits 30 or 60 enemies at once. The helpers write a
 * range, a skill and two units into an archive held in memory; the benchmark mounts it, places the
 * units in an open room and hooks area collection up to that scene. Each iteration heals the
 * enemies and resolves the attack afresh, and the target count is checked after the loop. The
 * store, the range table and the hooks are global, so they are reset before the run and again
 * after it.
 */
#include "battle/act/action.h"
#include "battle/logic/attack.h"
#include "battle/logic/use_request.h"
#include "battle/resolve/hooks.h"
#include "battle/resolve/range_table.h"
#include "battle/resolve/resolve.h"
#include "battle/resolve/unit_scene.h"
#include "battle/unit/kinds.h"
#include "battle/unit/saved.h"
#include "battle/unit/unit_hooks.h"
#include "content/config_writer.h"
#include "content/fld_writer.h"
#include "content/kdl_json.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "mounted_archive.h"
#include "store/state/reset.h"

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

namespace {

using namespace velmora;
using namespace velmora::battle::logic;

// Must stay equal to the key "100" in range_document(), through which the skill finds its cells.
constexpr std::int32_t square_range = 100;
constexpr std::int32_t all_open_selector = 0x220000f0;
constexpr gameid::SKILL_ID sweep = 0x10000201;
enum : std::int32_t { fox = 0x100, slime };

/// A 15 x 15 square around the user.
std::string range_document() {
    // Lists x, y offsets from the user, 15 * 15 - 1 = 224 pairs beginning "-7, -7, -6, -7". The
    // user's own cell (0, 0) is left out.
    std::string square;
    for (std::int32_t y = -7; y <= 7; ++y) {
        for (std::int32_t x = -7; x <= 7; ++x) {
            if (x != 0 || y != 0) {
                // The separator goes before every pair but the first, because JSON allows no
                // trailing comma.
                square += (square.empty() ? "" : ", ") + std::to_string(x) + ", " + std::to_string(y);
            }
        }
    }
    return R"({"100": {"1": [0, [)" + square + R"(]]}})";
}

/// A physical attack on every foe of the square, as one hit; a companion's range is otherwise its straight lines.
info::skillinf_t sweep_record() {
    info::skillinf_t skill{.id = sweep,
                           .range_id = square_range,
                           .selector_id = all_open_selector,
                           .kind = 2,
                           .scale = 1,
                           .ratio = 1,
                           .element = info::skillinf_t::no_element};
    skill.params[0] = info::attack_flag::physical;
    skill.flags = {info::skill_flag_t::range_of_all_cells};
    // Sets 0x20 in byte 8 of the flags. The assignment above replaces all the flags, so this has
    // to come after it, and the OR keeps what it set.
    skill.flags.bytes[0x54 - 0x4c] |= 2 << 4;
    return skill;
}

std::vector<content::archive_file_t> game_files() {
    // Enemies with hit points enough for every run of the loop.
    const std::vector<info::unitinf_t> units{
        {.id = fox, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {100, 10, 8, 20}}},
        {.id = slime, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {30000, 10, 8, 20}}}};
    return {{u"data\\btRange.dat", content::kdl_from_json(range_document())},
            {u"data\\btUnit.dat", content::write_fld(units)},
            {u"data\\btSkill.dat", content::write_fld(std::vector<info::skillinf_t>{sweep_record()})},
            {u"data\\btConfig.dat", content::write_config({})}};
}

/// A companion in the middle of a 40 x 40 room resolves one attack on every enemy of the 15 x 15 square around it.
void resolve_area_skill(benchmark::State& state) {
    // Whatever an earlier benchmark left in the global state is dropped before the first lookup,
    // so the result does not depend on the order in which benchmarks run.
    data::clear_store();
    const bench::mounted_archive_t archive(game_files());
    reset_range_table();
    battle::unit::unit_hooks() = {};
    strike_hooks() = {};
    use_hooks() = {};
    connect_damage_kinds();

    std::int32_t serial = 1;
    std::vector<std::shared_ptr<battle::unit::unit_t>> units;
    const auto user =
        battle::unit::make_valet_unit(battle::unit::unit_params_t::make(nullptr, serial, info::find_unitinf(fox),
                                                                        {20, 20}, 2, 0x2, {1, 2, 3, 4}, nullptr),
                                      {0, false}, 0);
    // The user stays at index 0; the healing loop starts at 1 to pass over it.
    units.push_back(user);
    const auto enemies = static_cast<std::int32_t>(state.range());
    // Enemies on every other column of the square, eight to a row, never on the user's cell.
    for (std::int32_t i = 0; i < enemies; ++i) {
        // The square round (20, 20) covers 13 to 27 on both axes. Enemy 9 lands on (15, 14). Every
        // x is odd, so none can be the user's 20. Fifteen rows of eight hold 120 enemies; beyond
        // that they would fall outside the square and the check after the loop would throw.
        const math::point_t at{13 + 2 * (i % 8), 13 + i / 8};
        auto enemy =
            battle::unit::make_enemy_unit(battle::unit::unit_params_t::make(nullptr, serial, info::find_unitinf(slime),
                                                                            at, 0, 0x100, {5, 6, 7, 8}, nullptr),
                                          true, 1);
        enemy->type = 0x100;
        units.push_back(std::move(enemy));
    }
    // One open room.
    const plain_floor_t floor(40, 40, floor_cell_view_t{3, 1, 1});
    unit_scene_t scene(floor, units);
    // The lambda holds the local scene by reference, so the hook must not be called after this
    // function returns. It is emptied below, while the scene still exists.
    use_hooks().collect_area = [&](const area_request_t& request) { return collect_area_entries(scene, request); };

    const auto* skill = info::skill_table.find(sweep);
    std::size_t subjects = 0;
    for (auto _ : state) {
        // Struck every time, the enemies start each use unhurt.
        for (std::size_t i = 1; i < units.size(); ++i) {
            // Without this the damage would add up over the iterations and the enemies would in
            // time be defeated, which changes the work. The healing is inside the timed loop.
            units[i]->set_hp(units[i]->max_hp(), false);
        }
        // A new list for each use, so orders do not pile up and make later iterations different
        // from the first.
        battle::act::order_list_t orders;
        std::weak_ptr<battle::act::action_t> made;
        level_result_ctx_t request(skill, 0, nullptr, 0);
        resolve_options_t options;
        benchmark::DoNotOptimize(resolve_skill(orders, made, *user, request, options));
        // The weak pointer does not keep the action alive, so it is read while the orders are
        // still in scope. If no action was made the count is 0, and the check after the loop
        // fails.
        const auto order = made.lock();
        subjects = order ? order->subjects.size() : 0;
    }
    // Keeps a wrong setup from passing as a fast result: a missed enemy would mean less work was
    // timed. It looks at the last iteration only.
    if (subjects != static_cast<std::size_t>(enemies)) {
        throw std::runtime_error("every enemy should be a target");
    }
    state.counters["targets"] = static_cast<double>(subjects);
    use_hooks() = {};
    reset_range_table();
    data::clear_store();
}
BENCHMARK(resolve_area_skill)->Arg(30)->Arg(60);

} // namespace
