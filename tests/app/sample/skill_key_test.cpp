// Mira's first skill key in the lighthouse cellars: Insert casts her Lantern Flare at a rat in the line ahead, which
// costs her MP and starts the flare's effect. FOLGRIN_SHOTS keeps a picture of it.

#include "app/support/game_fixture.h"
#include "app/support/sample_game.h"
#include "battle/system/battle_launch.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "effect/effect.h"
#include "platform/support/graphics_fixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <string>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t rat = 101;

class SkillKey : public game_fixture_t {
protected:
    SkillKey() { install_sample_game(); }

    /// Starts the story at the cellars, turns its two pages and goes down until the first floor's title has gone.
    void go_down() {
        write_script("start", "local labels = script('start')\nfunction labels.top() exec('story', 'cellars') end\n");
        start();
        for (int page = 0; page < 2; ++page) {
            game->frames(150);
            game->key("Return");
        }
        for (int frame = 0; frame < 600 && !battle::current_battle(); ++frame) {
            game->frames();
        }
        ASSERT_TRUE(battle::current_battle()) << log.take();
        game->frames(240);
    }

    [[nodiscard]] static battle::system_t& scene() { return *battle::current_battle(); }

    /// A rat of the cellars on the cell `ahead` cells in front of Mira, who faces down at the start.
    std::shared_ptr<battle::unit::unit_t> rat_ahead(int ahead) {
        const auto player = scene().player();
        EXPECT_EQ(player->dir, 4);
        const math::point_t cell{player->rect.left, player->rect.top + ahead};
        // Script cells are two less than the floor's.
        game->lua("assert(_BTL_AddAnyUnit(" + std::to_string(rat) + ", " + std::to_string(cell.x - 2) + ", " +
                  std::to_string(cell.y - 2) + ", 0, 0, 0, 0, 0) ~= 0)");
        game->frames(30);
        for (const auto& [id, object] : scene().units()) {
            auto unit = std::dynamic_pointer_cast<battle::unit::unit_t>(object);
            if (unit && unit->rect.left == cell.x && unit->rect.top == cell.y) {
                return unit;
            }
        }
        return nullptr;
    }

    [[nodiscard]] static std::size_t live_effects() {
        std::size_t live = 0;
        for (std::size_t slot = 0; slot < CEffect::TableSize(); ++slot) {
            live += CEffect::TableEntry(slot) != nullptr ? 1 : 0;
        }
        return live;
    }
};

TEST_F(SkillKey, FirstSkillKeyCastsMirasFlareOnTheRatAhead) {
    go_down();
    const auto target = rat_ahead(2);
    ASSERT_TRUE(target);
    const double hp = target->hp();
    const std::int32_t mp = battle::unit::player_mp_capped();
    ASSERT_GE(mp, 1) << "Mira can pay for the flare";
    const std::size_t before = live_effects();

    game->key("Insert");
    std::size_t most = before;
    for (int frame = 0; frame < 150; ++frame) {
        game->frames();
        most = std::max(most, live_effects());
        if (frame == 20) {
            save_shot(game->screen(), "skill_key_flare");
        }
    }
    EXPECT_EQ(battle::unit::player_mp_capped(), mp - 1) << "of " << battle::unit::player_max_mp();
    EXPECT_GT(most, before) << "the flare's effect played";
    EXPECT_LT(target->hp(), hp) << "the flare reaches two cells down the line";
    EXPECT_THAT(log.take(), testing::Not(testing::ContainsRegex("[Ee]rror|not found")));
}

} // namespace
} // namespace test
