// A floor script's rewards and camera on the proving ground: the reward items that a script lays round a cell, drawn
// from the drop tables in force, and the lens that a script's framing gives the camera.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "core/world/has_3d.h"
#include "data/tables/unit.h"
#include "interface/actor/actor.h"
#include "interface/actor/footer.h"
#include "interface/implement.h"
#include "interface/stage_facade.h"
#include "settings/screen.h"
#include "store/items/identification.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <vector>

namespace test {
namespace {

using namespace velmora;

class ProvingScriptRewards : public cellars_fixture_t {
protected:
    ProvingScriptRewards() : cellars_fixture_t("proving_script_rewards", ground_t::proving) {}

    static constexpr std::int32_t practice_floor = 9001;
};

// A script's reward draws from the drop tables in force and lays what it draws round the cell it names (script cells
// are two less than the floor's), one to a cell: at the first rank the food supply and then the breakable one, of the
// two that the floor's drops offer. Each rises and comes down on its cell, shows its name and is known from then on;
// the draws leave the floor's later item draws as they would have been, and with no unit asking for it the script is
// answered 0.
TEST_F(ProvingScriptRewards, AScriptsRewardLaysDropItemsRoundItsCell) {
    constexpr std::int32_t food_supply = 0x06000010, breakable_supply = 0x06000011;
    lay_proving_table("btUnit", [](std::string& text) {
        add_table_row(text, R"({"id": "0x06000010", "kind": 10, "appearance": "0x21000060", "price": 3,
     "stack_limit": 9, "initial_stack": 1, "flags": [1, 0, 0, 0, 0, 0, 0, 0]})");
        add_table_row(text, R"({"id": "0x06000011", "kind": 10, "appearance": "0x21000061", "price": 3,
     "stack_limit": 9, "initial_stack": 1, "flags": [1, 0, 0, 0, 0, 0, 0, 0]})");
    });
    lay_proving_table("btDropped", [](std::string& text) {
        add_table_row(text, R"({"id": "0x06000010", "rate": [1, 3, 100, 100]})");
        add_table_row(text, R"({"id": "0x06000011", "rate": [1, 3, 100, 100]})");
    });
    ASSERT_NO_FATAL_FAILURE(enter_floor(practice_floor));
    clear_enemies();
    const math::point_t at = mira()->position();
    const std::size_t before = scene().floor_objects().size();
    const auto engine = scene().item_rng;
    const auto acquire = scene().acquire_rngs;
    for (const std::int32_t id : {food_supply, breakable_supply}) {
        ASSERT_NE(data::item_kind_state(id).state, data::item_kind_state_t::state_t::known) << std::hex << id;
    }

    game->lua("reward_count = _BTL_AddRewardItem(" + std::to_string(at.x - 2) + ", " + std::to_string(at.y - 2) +
              ", 4, 0.5, 0, false)");
    game->lua("assert(reward_count == 0, tostring(reward_count))");
    // Each reward's body rises and comes down again on its cell.
    std::map<gameid::UNIT_ID, std::pair<float, float>> heights;
    for (std::size_t i = before; i < scene().floor_objects().size(); ++i) {
        heights.emplace(scene().floor_objects()[i].object->id(), std::pair{1e9f, -1e9f});
    }
    for (int frame = 0; frame < 90; ++frame) {
        game->frames();
        for (auto& [id, lowest_highest] : heights) {
            if (const auto actor = stage().stage().find_actor(id); actor && actor->draw_position()) {
                lowest_highest.first = std::min(lowest_highest.first, actor->draw_position()->y);
                lowest_highest.second = std::max(lowest_highest.second, actor->draw_position()->y);
            }
        }
        if (frame == 10) {
            shot("reward_lifted");
        }
    }

    std::vector<std::int32_t> laid;
    std::set<std::pair<std::int32_t, std::int32_t>> cells;
    for (std::size_t i = before; i < scene().floor_objects().size(); ++i) {
        const auto& object = scene().floor_objects()[i].object;
        ASSERT_NE(object->record(), nullptr);
        laid.push_back(object->record()->id);
        const auto actor = stage().stage().find_actor(object->id());
        ASSERT_TRUE(actor && actor->footer() && actor->footer()->text_drawer()) << "the reward shows its name";
        std::u16string name;
        object->display_name(name);
        EXPECT_EQ(actor->footer()->text_drawer()->text, velmora::wstring_t(name));
        const auto [lowest, highest] = heights.at(object->id());
        EXPECT_GT(highest, lowest + 0.5f) << "the reward was lifted";
        EXPECT_FLOAT_EQ(actor->draw_position()->y, lowest) << "and is back on the floor";
        const math::point_t cell = object->position();
        EXPECT_LE(std::max(std::abs(cell.x - at.x), std::abs(cell.y - at.y)), 3) << "round the cell named";
        EXPECT_TRUE(cells.emplace(cell.x, cell.y).second) << "one item to a cell";
    }
    EXPECT_EQ(laid, (std::vector<std::int32_t>{food_supply, breakable_supply}));
    for (const std::int32_t id : {food_supply, breakable_supply}) {
        EXPECT_EQ(data::item_kind_state(id).state, data::item_kind_state_t::state_t::known) << std::hex << id;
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
