// The proving ground's boss floor, 9020, with the key enemies that a script puts on it: the drain warden and his
// brother, two of one family, which the floor counts as its bosses while either stands. The camera frames them, a
// fall or a turn beside them is worth three times its DP, the first brother to fall leaves no special record, the
// second one does, and with the last key enemy every foe of the floor goes. FOLGRIN_SHOTS keeps a picture of the
// framing.

#include "app/sample/cellars_fixture.h"
#include "battle/act/action.h"
#include "battle/act/hud_suborders.h"
#include "battle/system/battle_launch.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "data/tables/unit.h"
#include "foundation/util/grid.h"
#include "script/host.h"
#include "store/valets/youriki.h"
#include "support/sandbox.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t boss_floor = 9020;
constexpr gameid::SKILL_ID plain_attack = 0x10000001;
constexpr std::int32_t wisp = 40;
/// The drain warden and his brother: one family, both counted with it.
constexpr std::int32_t warden = 175, brother = 176;
/// What the boss floor's growth gives each companion for a special record.
constexpr std::int32_t special_record_points = 3;

class ProvingBosses : public cellars_fixture_t {
protected:
    ProvingBosses() : cellars_fixture_t("proving_bosses", ground_t::proving) {}

    /// Starts a battle on the boss floor with Mira and the wisp, and no foe yet.
    void enter_boss_floor() {
        enter_floor(boss_floor, "    BTL_AddValet(40)\n    BTL_SetValetActive(40, true)", R"(
-- A key enemy's strength goes by the stage's rank; this stage is of the first.
function BTL_GetStageRank(stage)
    return 1
end)");
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(find_race(wisp)) << "the wisp follows Mira";
    }

    [[nodiscard]] static std::int32_t dp() {
        return static_cast<std::int32_t>(std::trunc(battle::unit::player_deviltry()));
    }

    /// What the script answers of the floor's bosses.
    [[nodiscard]] static bool boss_alive() {
        const auto answer = CallScriptFunction("BTL_IsBossAlive", {}, 1);
        return answer && !answer->empty() && answer->front().boolean();
    }

    /// A free cell at least `apart` cells from Mira, searched outward from the cells that far off in the four ways.
    [[nodiscard]] static std::optional<math::point_t> cell_away_from_mira(std::int32_t apart) {
        const math::point_t at = mira()->position();
        for (const math::point_t way : {math::point_t{0, 1}, {1, 0}, {0, -1}, {-1, 0}}) {
            const auto cell = free_cell_beside({at.x + way.x * (apart + 1), at.y + way.y * (apart + 1)});
            if (cell && std::max(std::abs(cell->x - at.x), std::abs(cell->y - at.y)) >= apart) {
                return cell;
            }
        }
        return std::nullopt;
    }

    /// Mira is carried beside the foe, left with one hit point, and strikes it with her plain attack. The blow's
    /// action, played on the stage.
    std::shared_ptr<battle::act::action_t> fell(battle::unit::unit_t& foe) {
        const auto beside = free_cell_beside(foe.position());
        EXPECT_TRUE(beside) << "room beside the foe";
        if (!beside) {
            return nullptr;
        }
        if (std::max(std::abs(mira()->position().x - foe.position().x),
                     std::abs(mira()->position().y - foe.position().y)) > 1) {
            carry_mira_to(*game, *beside, 0);
        }
        mira()->dir = facing_toward(foe.position());
        foe.set_hp(1, false);
        auto action = resolve_use(*mira(), plain_attack);
        game->frames(150);
        return action;
    }

    [[nodiscard]] static bool stands(const std::shared_ptr<battle::unit::unit_t>& unit) {
        return scene().units().contains(unit->id());
    }

    /// On the boss floor with no DP yet, the warden stands off while Mira's blow fells a rat beside her. The blow's
    /// action, with the rat gone; null, with a failure, when it could not be struck.
    std::shared_ptr<battle::act::action_t> fell_a_rat_while_the_warden_stands() {
        const auto far = cell_away_from_mira(3);
        EXPECT_TRUE(far);
        const auto warden_unit = far ? add_unit_at(warden, *far, key_enemy) : nullptr;
        EXPECT_TRUE(warden_unit);
        const auto below = free_cell_beside(mira()->position());
        EXPECT_TRUE(below);
        const auto falls = warden_unit && below ? add_unit_at(rat, *below) : nullptr;
        EXPECT_TRUE(falls);
        EXPECT_TRUE(boss_alive());
        EXPECT_EQ(dp(), 0);
        if (!falls) {
            return nullptr;
        }
        auto blow = fell(*falls);
        EXPECT_FALSE(stands(falls));
        return blow;
    }
};

// The two brothers are the floor's bosses: the camera frames the point between them and lets go of Mira. The first
// to fall leaves his brother standing, so neither a special record nor the end of the floor's foes comes of it. The
// second is the last of the family and the last key enemy: the wisp takes the floor's special record points, and the
// rat that stood by goes with him.
TEST_F(ProvingBosses, TheBrothersAreTheFloorsBossesUntilTheLastOfThemFalls) {
    ASSERT_NO_FATAL_FAILURE(enter_boss_floor());
    const auto beside = free_cell_beside(mira()->position());
    ASSERT_TRUE(beside);
    const math::point_t below = *beside;
    const auto first = add_unit_at(warden, below, key_enemy);
    ASSERT_TRUE(first);
    const auto far = cell_away_from_mira(3);
    ASSERT_TRUE(far);
    const auto second = add_unit_at(brother, *far, key_enemy);
    ASSERT_TRUE(second);
    const auto rat_cell = free_cell_beside(mira()->position());
    ASSERT_TRUE(rat_cell);
    const auto rat_by = add_unit_at(rat, *rat_cell);
    ASSERT_TRUE(rat_by);
    EXPECT_TRUE(boss_alive());
    EXPECT_EQ(data::vyriki_value(wisp), 0);

    game->lua("nan = 0/0; assert(_BTL_LookBoss(1, nan, nan, nan, nan, nan, nan, nan, nan, 1))");
    // The camera eases toward the point it was given.
    game->frames(360);
    const math::vec3_t a = grid_cell_world(below);
    const math::vec3_t b = grid_cell_world(*far);
    const math::vec3_t target = scene().scene().active.camera.position;
    EXPECT_NEAR(target.x, (a.x + b.x) / 2, 0.5F);
    EXPECT_NEAR(target.z, (a.z + b.z) / 2, 0.5F);
    const math::vec3_t home = grid_cell_world(mira()->position());
    EXPECT_GT(std::hypot(target.x - home.x, target.z - home.z), 5.0F) << "the camera has left Mira";
    shot("bosses_framed");
    game->lua("assert(_BTL_LookPlayer(1))");
    game->frames(120);

    ASSERT_TRUE(fell(*first));
    EXPECT_FALSE(stands(first));
    EXPECT_TRUE(stands(second));
    EXPECT_TRUE(stands(rat_by)) << "a key enemy still stands";
    EXPECT_TRUE(boss_alive());
    EXPECT_EQ(data::vyriki_value(wisp), 0) << "his brother stands: no special record, and the floor gives no other";

    ASSERT_TRUE(fell(*second));
    EXPECT_FALSE(stands(second));
    EXPECT_FALSE(stands(rat_by)) << "the last key enemy takes every foe with him";
    EXPECT_FALSE(boss_alive());
    EXPECT_EQ(data::vyriki_value(wisp), special_record_points);
    game->lua("assert(not _BTL_LookBoss(1, nan, nan, nan, nan, nan, nan, nan, nan, 1))");
    wait_for_turn();
}

// A rat that Mira's blow fells while a boss stands is worth btConfig 51's 1 DP (a foe felled by a use while a
// companion follows) times the boss factor of btConfig 52, 3.
TEST_F(ProvingBosses, AFallWhileABossStandsIsWorthThreeTimesItsDp) {
    ASSERT_NO_FATAL_FAILURE(enter_boss_floor());
    const auto blow = fell_a_rat_while_the_warden_stands();
    ASSERT_TRUE(blow);
    EXPECT_EQ(dp(), 3);
    std::vector<std::int32_t> shown;
    for (const auto& suborder : blow->suborders) {
        if (const auto* gauge = dynamic_cast<const battle::act::show_dp_t*>(suborder.get())) {
            shown.push_back(gauge->dp);
        }
    }
    EXPECT_THAT(shown, testing::ElementsAre(3));
}

// The boss factor is the one of the btConfig that the run reads: a run on the ground with a factor of 2 laid over it
// pays 2 for the fall, and the next run in the same process, back on the ground's own 3, pays 3.
TEST_F(ProvingBosses, EachRunPaysTheBossFactorOfItsOwnBtConfig) {
    lay_proving_config([](std::string& text) {
        const std::string factor = R"("52": {"value": 3)";
        const std::size_t at = text.find(factor);
        ASSERT_NE(at, std::string::npos) << "btConfig 52";
        text.replace(at, factor.size(), R"("52": {"value": 2)");
    });
    ASSERT_NO_FATAL_FAILURE(enter_boss_floor());
    ASSERT_TRUE(fell_a_rat_while_the_warden_stands());
    EXPECT_EQ(dp(), 2) << "the factor laid over the ground";

    std::filesystem::remove(game_folder() / "data" / "btConfig.dat");
    ASSERT_NO_FATAL_FAILURE(enter_boss_floor());
    ASSERT_TRUE(fell_a_rat_while_the_warden_stands());
    EXPECT_EQ(dp(), 3) << "the ground's own factor, in a run after one that read another";
}

// A player turn that starts while the wisp follows Mira gives the turn's DP: 1, times the boss factor of btConfig 52
// while a boss stands, 3.
TEST_F(ProvingBosses, ATurnWhileABossStandsGivesThreeTimesTheTurnsDp) {
    ASSERT_NO_FATAL_FAILURE(enter_boss_floor());
    const auto far = cell_away_from_mira(3);
    ASSERT_TRUE(far);
    ASSERT_TRUE(add_unit_at(warden, *far, key_enemy));
    ASSERT_TRUE(boss_alive());
    ASSERT_EQ(dp(), 0);
    const auto open = free_cell_beside(mira()->position());
    ASSERT_TRUE(open);
    mira()->dir = facing_toward(*open);
    command("Return");
    EXPECT_EQ(dp(), 3);
}

// A rat that stands by with a loaf in its pockets goes with the last key enemy, and the loaf does not go with it: it
// lands on the floor within a cell of where the rat stood.
TEST_F(ProvingBosses, AFoeThatGoesWithTheLastKeyEnemyLeavesWhatItCarried) {
    ASSERT_NO_FATAL_FAILURE(enter_boss_floor());
    const auto beside = free_cell_beside(mira()->position());
    ASSERT_TRUE(beside);
    const auto boss = add_unit_at(warden, *beside, key_enemy);
    ASSERT_TRUE(boss);
    const auto far = cell_away_from_mira(3);
    ASSERT_TRUE(far);
    const auto rat_by = add_unit_at(rat, *far);
    ASSERT_TRUE(rat_by);
    auto* carrier = dynamic_cast<battle::unit::enemy_unit_t*>(rat_by.get());
    ASSERT_TRUE(carrier);
    carrier->carry_item({.id = bread, .info = info::find_unitinf(bread)});
    const math::point_t stood = rat_by->position();
    const auto loaves_near = [&] {
        int count = 0;
        for (const auto& entry : scene().floor_objects()) {
            const auto* item = dynamic_cast<const battle::unit::litem_t*>(entry.object.get());
            if (item && item->item.id == bread && std::abs(item->position().x - stood.x) <= 1 &&
                std::abs(item->position().y - stood.y) <= 1) {
                ++count;
            }
        }
        return count;
    };
    ASSERT_EQ(loaves_near(), 0);

    ASSERT_TRUE(fell(*boss));
    EXPECT_FALSE(stands(rat_by)) << "the last key enemy takes every foe with him";
    EXPECT_EQ(loaves_near(), 1) << "the loaf lies where the rat stood";
    shot("loaf_left");
}

} // namespace
} // namespace test
