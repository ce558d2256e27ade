// A floor script's rewards and camera on the proving ground: the reward items that a script lays round a cell, drawn
// from the drop tables in force, and the lens that a script's framing gives the camera.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "core/world/has_3d.h"
#include "data/tables/unit.h"
#include "settings/screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <set>
#include <string>

namespace test {
namespace {

using namespace velmora;

class ProvingScriptRewards : public cellars_fixture_t {
protected:
    ProvingScriptRewards() : cellars_fixture_t("proving_script_rewards", ground_t::proving) {}

    static constexpr std::int32_t practice_floor = 9001;
};

// A script's reward draws from the drop tables in force and lays what it draws round the cell it names (script cells
// are two less than the floor's), one to a cell; its draws leave the floor's later item draws as they would have
// been, and with no unit asking for it the script is answered 0.
TEST_F(ProvingScriptRewards, AScriptsRewardLaysDropItemsRoundItsCell) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(practice_floor));
    clear_enemies();
    const math::point_t at = mira()->position();
    const std::size_t before = scene().floor_objects().size();
    const auto engine = scene().item_rng;
    const auto acquire = scene().acquire_rngs;

    game->lua("reward_count = _BTL_AddRewardItem(" + std::to_string(at.x - 2) + ", " + std::to_string(at.y - 2) +
              ", 4, 0, 0, false)");
    game->frames(60);
    game->lua("assert(reward_count == 0, tostring(reward_count))");

    std::set<std::pair<std::int32_t, std::int32_t>> cells;
    for (std::size_t i = before; i < scene().floor_objects().size(); ++i) {
        const auto& object = scene().floor_objects()[i].object;
        const info::unitinf_t* record = object->record();
        ASSERT_NE(record, nullptr);
        const std::uint32_t kind_byte = static_cast<std::uint32_t>(record->id) >> 24;
        EXPECT_TRUE(kind_byte == 2 || kind_byte == 3 || kind_byte == 4 || kind_byte == 6) << std::hex << record->id;
        EXPECT_TRUE(record->kind == info::unit_kind_t::weapon || record->kind == info::unit_kind_t::protector ||
                    record->kind == info::unit_kind_t::accessory || record->kind == info::unit_kind_t::material)
            << std::hex << record->id;
        const math::point_t cell = object->position();
        EXPECT_LE(std::max(std::abs(cell.x - at.x), std::abs(cell.y - at.y)), 3) << "round the cell named";
        EXPECT_TRUE(cells.emplace(cell.x, cell.y).second) << "one item to a cell";
    }
    EXPECT_EQ(scene().item_rng, engine) << "the floor's item draws go on as before the reward";
    EXPECT_EQ(scene().acquire_rngs, acquire);
    shot("reward_laid");
}

// A script's framing that names a lens gives the camera that field of view, widened only on a screen narrower than
// sixteen by nine.
TEST_F(ProvingScriptRewards, AScriptsFramingGivesTheCameraItsLens) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(practice_floor));
    constexpr double degrees = 40;
    game->lua("nan = 0/0; assert(_BTL_LookBoss(0, nan, nan, nan, nan, nan, nan, " + std::to_string(degrees) +
              ", nan, 1))");
    game->frames(30);
    const float fov = scene().scene().perspective_preset->fov_y;
    const float given = static_cast<float>(degrees * std::numbers::pi / 180);
    if (settings::screen().aspect >= 16.0 / 9.0) {
        EXPECT_FLOAT_EQ(fov, given);
    } else {
        EXPECT_GT(fov, given);
    }
    EXPECT_TRUE(wait_until([&] { return std::abs(scene().scene().active.perspective.fov_y - fov) < 0.01F; }, 600))
        << "the camera eases to the lens";
    shot("lens");
    game->lua("assert(_BTL_LookPlayer(1))");
    wait_for_turn();
}

} // namespace
} // namespace test
