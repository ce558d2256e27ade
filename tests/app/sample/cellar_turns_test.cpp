// Turns on the first cellar floor, played with the keys a player presses: each command moves the turn on, the
// enemies answer it, a struck rat falls and leaves the stage, and Mira's fall loses the battle.
// FOLGRIN_SHOTS keeps a picture of each stop.

#include "app/sample/cellars_fixture.h"
#include "app/sample/play_fixture.h"
#include "battle/system/main.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "interface/stage_facade.h"
#include "store/state/tables.h"

#include <gmock/gmock.h>

namespace test {
namespace {

using namespace velmora;

class CellarTurns : public cellars_fixture_t {
protected:
    CellarTurns() : cellars_fixture_t("cellar_turns") {}

    [[nodiscard]] static std::int32_t turn_number() { return scene().turn().turn_number; }

    /// A rat on the cell below Mira, who is turned to face it.
    std::shared_ptr<battle::unit::unit_t> rat_below() {
        mira()->dir = 4;
        return rat_ahead(1);
    }
};

// A walk and each strike are commands: the turn moves on after each, the npcs answer, and the rat that falls plays
// its fall and leaves the stage with the floor.
TEST_F(CellarTurns, EveryCommandMovesTheTurnAndAFallenRatLeavesTheStage) {
    go_down();
    const std::int32_t opening = turn_number();
    EXPECT_GE(opening, 1) << "the first turn starts with the floor";
    EXPECT_TRUE(scene().turn().caught_up());

    // A short press is one step: held longer, a walk in a lit room goes on to the next cell.
    game->hold("Right");
    game->frames(15);
    game->release("Right");
    wait_for_turn();
    shot("walked");
    EXPECT_EQ(turn_number(), opening + 1);
    EXPECT_TRUE(scene().turn().caught_up());

    const auto rat = rat_below();
    ASSERT_TRUE(rat);
    const gameid::UNIT_ID rat_id = rat->id();
    const double rat_hp = rat->hp();
    int strikes = 0;
    while (scene().units().contains(rat_id) && strikes < 6) {
        battle::unit::player_set_mp(battle::unit::player_max_mp());
        const std::int32_t before = turn_number();
        game->key("Return");
        ++strikes;
        // The strike, and the fall while it plays.
        game->frames(40);
        shot("strike" + std::to_string(strikes) + "_hit");
        game->frames(40);
        shot("strike" + std::to_string(strikes) + "_after");
        wait_for_turn();
        EXPECT_EQ(turn_number(), before + 1) << "strike " << strikes;
        if (strikes == 1) {
            shot("struck");
            EXPECT_LT(rat->hp(), rat_hp);
        }
    }
    EXPECT_FALSE(scene().units().contains(rat_id)) << "the rat fell after " << strikes << " strikes";
    EXPECT_LT(rat->hp(), 1.0);
    game->frames(60);
    shot("fallen");
    EXPECT_FALSE(stage().stage().find_actor(rat_id)) << "the fallen rat's body left the stage";
}

// Space, tapped, lets a turn go by with Mira where she stands; held, it opens the battle menu, which takes no turn.
TEST_F(CellarTurns, SpaceTappedWaitsATurnAndHeldOpensTheMenu) {
    go_straight_down();
    const math::point_t at = mira()->position();
    const std::int32_t dir = mira()->dir;
    const std::int32_t opening = turn_number();
    game->key("Space");
    wait_for_turn();
    EXPECT_EQ(turn_number(), opening + 1);
    EXPECT_EQ(mira()->position(), at);
    EXPECT_EQ(mira()->dir, dir);
    EXPECT_EQ(top_scene(), "Battle");

    game->hold("Space");
    game->frames(60);
    game->release("Space");
    game->frames(30);
    shot("menu");
    EXPECT_EQ(top_scene(), "Camp") << "the battle menu";
    EXPECT_EQ(turn_number(), opening + 1);
}

// The rats answer Mira's turns by attacking her; when she falls the battle has its result, the floor run asks
// whether to look at the log, and a No ends the floor run.
TEST_F(CellarTurns, RatsAttackMiraAndHerFallLosesTheBattle) {
    go_down();
    const auto rat = rat_below();
    ASSERT_TRUE(rat);
    // The rat outlasts Mira's strikes, so that it answers every one of them.
    rat->set_hp(1000.0, false);
    auto player = scene().player();
    const double full = player->hp();
    bool hurt = false;
    for (int turn = 0; turn < 8 && !hurt; ++turn) {
        battle::unit::player_set_mp(battle::unit::player_max_mp());
        command("Return");
        hurt = player->hp() < full;
    }
    EXPECT_TRUE(hurt) << "no rat attacked Mira";
    shot("attacked");

    // Nothing of the test may keep her once she falls: the floor run asks for its player by reference.
    const std::weak_ptr<battle::unit::player_unit_t> mira = player;
    player->set_hp(1.0, true);
    player.reset();
    const auto standing = [&] {
        const auto unit = mira.lock();
        return unit && unit->hp() >= 1.0;
    };
    for (int turn = 0; turn < 12 && standing(); ++turn) {
        battle::unit::player_set_mp(battle::unit::player_max_mp());
        command("Return");
    }
    ASSERT_FALSE(standing()) << "Mira did not fall";
    EXPECT_FALSE(scene().player());
    EXPECT_EQ(data::result_table().result, 3) << "the run ended by the player's defeat";
    shot("lost");
    const std::weak_ptr<battle::main_t> run = scene().run();
    ASSERT_FALSE(run.expired());
    EXPECT_TRUE(run.lock()->is_busy()) << "the question holds the floor run";

    // No: the floor run ends at once.
    game->key("Down");
    game->frames(10);
    game->key("Return");
    game->frames(60);
    EXPECT_TRUE(run.expired());
    shot("after");
}

} // namespace
} // namespace test
