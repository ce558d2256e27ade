// What the passives that Mira wears or takes on do as she moves on the proving ground's floor 9030, which spreads no
// passive over its cells: the watchful charm catches her second wind as a foe comes within reach of her step, the
// glow charm lights her aura while she stands on a lantern mark, the blindfold shuts her sight into the circle of her
// own cell, as in a passage, from her first move on, and her lantern twinkle shows the twinkling aura.

#include "app/sample/cellars_fixture.h"
#include "battle/logic/controller.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "data/tables/unit.h"
#include "interface/actor/actor.h"
#include "interface/actor/bases.h"
#include "interface/hud/cockpit.h"
#include "interface/hud/overlays.h"
#include "interface/stage_facade.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace test {
namespace {

using namespace velmora;

/// A floor of one row of rooms whose record spreads nothing over its cells.
constexpr std::int32_t plain_floor = 9030;
/// Worn, the watchful charm holds passives 152 and 153, each naming Mira's Second Wind (10 HP) at a sure chance; the
/// glow charm holds passive 79 and a passive-119 pair of 1.5 and 1.25 for its aura.
constexpr std::int32_t watchful_charm = 0x05000880, glow_charm = 0x05000881;
/// Mira's rush, a dash of up to three cells that stops before a unit in the way; her blindfold lays on her, for three
/// turns, the condition whose passive 29 limits her sight to her own cell.
constexpr gameid::SKILL_ID rush = 0x100006C0, blindfold = 0x10000880;
constexpr gameid::CONDITION_ID blindfolded = 0x24000800;
/// Mira's lantern twinkle lays on her, for two turns, the condition whose passive-95 row shows the twinkling aura.
constexpr gameid::SKILL_ID lantern_twinkle = 0x10000881;
constexpr gameid::CONDITION_ID twinkling = 0x24000801;
constexpr std::int32_t twinkle_aura = 4;
/// A rat's shrinking dust lays on its target the condition that halves its size.
constexpr gameid::SKILL_ID shrinking_dust = 0x10000604;
constexpr gameid::CONDITION_ID shrunk = 0x24000035;
/// The lantern mark: a stop of record 1014, where passive 79 applies.
constexpr std::int32_t lantern_mark = 1014;
/// The aura that passive 79 shows.
constexpr std::int32_t passive79_aura = 2;

/// The start script's Lua that gives Mira the item to wear before the floor is laid out.
std::string wearing(std::int32_t item) {
    return "_DAT_MakeItem(" + std::to_string(item) +
           ", 1, 0, 16)\n    assert(DAT_AddItem())\n    assert(DAT_Equip(10))";
}

class ProvingPassives : public cellars_fixture_t {
protected:
    ProvingPassives() : cellars_fixture_t("proving_passives", ground_t::proving) {}

    /// Lays a stop of the record on the cell, as a script does.
    void lay_stop(std::int32_t record, math::point_t cell) {
        game->lua("assert(_BTL_AddAnyUnit(" + std::to_string(record) + ", " + std::to_string(cell.x - 2) + ", " +
                  std::to_string(cell.y - 2) + ", 0, 0, 0, 0, 0) ~= 0)");
        game->frames(30);
    }

    /// How often the log says that Mira got 10 hit points back.
    [[nodiscard]] static std::size_t second_winds() {
        const std::string log = log_text();
        std::size_t count = 0;
        for (std::size_t at = log.find("recovers 10 HP"); at != std::string::npos;
             at = log.find("recovers 10 HP", at + 1)) {
            ++count;
        }
        return count;
    }

    [[nodiscard]] static const Interface::actor_aura_t* mira_aura(std::int32_t id) {
        const auto actor = stage().stage().find_actor(mira()->id());
        return actor ? actor->aura(id) : nullptr;
    }

    /// With Mira wearing the watchful charm and the floor's foes gone: a rat four cells below her, a step that leaves
    /// it out of reach, and a step up to it. Gives the Second Winds that each step caught.
    std::pair<std::size_t, std::size_t> steps_up_to_a_rat() {
        if (!stand_above_open_column(4)) {
            ADD_FAILURE() << "no open column on the floor";
            return {};
        }
        const math::point_t start = mira()->position();
        const auto foe = add_unit_at(rat, {start.x, start.y + 4});
        if (!foe) {
            ADD_FAILURE() << "no rat";
            return {};
        }
        mira()->set_hp(10, true);
        step_south();
        wait_for_turn();
        const std::size_t far = second_winds();
        EXPECT_GE(foe->position().y - mira()->position().y, 2) << "the rat keeps out of reach on its turn";
        carry_mira_to(*game, {foe->position().x, foe->position().y - 2}, 4);
        step_south();
        wait_for_turn();
        return {far, second_winds() - far};
    }
};

// With the watchful charm worn, a step that brings a rat within reach, whose bite reaches her now and not before, and
// which she now reaches too, catches Mira's Second Wind at once, once for each of the charm's two passives that found
// the rat: she gets her hit points back before the rat bites. A step that brings no foe within reach catches nothing.
TEST_F(ProvingPassives, AWatchfulCharmCatchesMirasSecondWindAsAFoeComesWithinReach) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(plain_floor, wearing(watchful_charm)));
    ASSERT_TRUE(mira()->has_passive(152) && mira()->has_passive(153));
    const auto [far, near] = steps_up_to_a_rat();
    shot("second_wind_on_reach");
    EXPECT_EQ(far, 0u) << log_text();
    EXPECT_EQ(near, 2u) << log_text();
    EXPECT_THAT(log_text(), testing::ContainsRegex("recovers 10 HP(.|\n)*takes [0-9]+ damage")) << "before the bite";
    // From 10 of her 30 hit points, two winds bring her to the full 30, and the bite takes a few of them.
    EXPECT_GT(mira()->hp(), 20.0);
}

// Pip goes down first, and Mira, who wears the charm, takes the floor over from Pip with the switch key: her steps
// catch her Second Wind as they do when she went down herself.
TEST_F(ProvingPassives, TheCharmWorksForTheHeroWhoTakesTheFloorOver) {
    ASSERT_NO_FATAL_FAILURE(
        enter_floor(plain_floor, "BTL_EnterPlayer(20)\n    _BTL_SetActivePlayer(20)\n    " + wearing(watchful_charm)));
    ASSERT_EQ(scene().player()->record()->id, 20);
    command("Z");
    game->frames(60);
    ASSERT_EQ(scene().player()->record()->id, 10);
    ASSERT_TRUE(mira()->has_passive(152));
    EXPECT_EQ(steps_up_to_a_rat().second, 2u) << log_text();
}

// With the glow charm worn, Mira's aura lights while she stands on a lantern mark and goes when she steps off it. Her
// rush carries her onto the mark: the rush's own performance lights the aura, with the charm's pair as its sizes.
TEST_F(ProvingPassives, TheGlowCharmLightsMirasAuraOnALanternMark) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(plain_floor, wearing(glow_charm)));
    ASSERT_TRUE(mira()->has_passive(79));
    ASSERT_TRUE(stand_above_open_column(3));
    const math::point_t start = mira()->position();
    lay_stop(lantern_mark, {start.x, start.y + 1});
    ASSERT_TRUE(add_unit_at(rat, {start.x, start.y + 2}));
    ASSERT_EQ(mira_aura(passive79_aura), nullptr);

    ASSERT_NO_FATAL_FAILURE(hand_over_use(rush));
    ASSERT_EQ(mira()->position(), (math::point_t{start.x, start.y + 1})) << "she stops on the mark, before the rat";
    EXPECT_EQ(battle::logic::controller_of(*mira()).passive79_state, 1);
    const Interface::actor_aura_t* aura = mira_aura(passive79_aura);
    ASSERT_NE(aura, nullptr) << "the aura is lit";
    EXPECT_FLOAT_EQ(aura->params().a, 1.5f);
    EXPECT_FLOAT_EQ(aura->params().b, 1.25f);
    game->frames(30);
    shot("glow_on_the_mark");

    clear_enemies();
    step_south();
    wait_for_turn();
    EXPECT_EQ(battle::logic::controller_of(*mira()).passive79_state, -1);
    EXPECT_EQ(mira_aura(passive79_aura), nullptr) << "the aura goes off the mark";
    shot("glow_off_the_mark");
}

// Blindfolded, Mira sees as in a passage with a sight of her own cell: her rush, the first move she makes so, opens
// that circle of sight in its own performance, and the steps after it keep the one circle. Once the blindfold is off,
// her next step in the room lets it go.
TEST_F(ProvingPassives, ABlindfoldShutsMirasSightIntoHerOwnCellFromHerFirstMove) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(plain_floor));
    ASSERT_TRUE(stand_above_open_column(4));
    const math::point_t start = mira()->position();
    battle::logic::pc_t& pc = battle::logic::pc_of(*mira());
    ASSERT_EQ(pc.scope_token, nullptr) << "she stands in a room";
    ASSERT_EQ(stage().cockpit().live_scope(), nullptr);

    ASSERT_NO_FATAL_FAILURE(hand_over_use(blindfold));
    ASSERT_TRUE(mira()->has_condition(blindfolded));
    EXPECT_EQ(stage().cockpit().live_scope(), nullptr) << "no move, no circle yet";

    ASSERT_TRUE(add_unit_at(rat, {start.x, start.y + 2}));
    ASSERT_NO_FATAL_FAILURE(hand_over_use(rush));
    ASSERT_EQ(mira()->position().y, start.y + 1);
    ASSERT_NE(pc.scope_token, nullptr);
    EXPECT_EQ(*pc.scope_token, 0u);
    const Interface::scope_t* shown = stage().cockpit().live_scope().get();
    ASSERT_NE(shown, nullptr) << "the rush's performance shows the circle";
    EXPECT_EQ(shown->kind(), 0);
    shot("blindfolded");

    clear_enemies();
    const unsigned* token = pc.scope_token.get();
    step_south();
    wait_for_turn();
    EXPECT_EQ(pc.scope_token.get(), token) << "a step keeps the one circle";
    EXPECT_EQ(stage().cockpit().live_scope().get(), shown);

    for (int turn = 0; turn < 4 && mira()->has_condition(blindfolded); ++turn) {
        command("Return");
    }
    ASSERT_FALSE(mira()->has_condition(blindfolded));
    carry_mira_to(*game, start, 4);
    step_south();
    wait_for_turn();
    game->frames(60);
    EXPECT_EQ(pc.scope_token, nullptr);
    EXPECT_EQ(stage().cockpit().live_scope(), nullptr) << "in the room she sees it whole again";
    shot("sight_back");
}

// Mira's lantern twinkle gives her the passive that shows the twinkling aura: its sparks run around her while the
// condition lasts, also once a rat's dust has shrunk her, and the aura goes with the condition.
TEST_F(ProvingPassives, ALanternTwinkleShowsTheTwinklingAuraWhileItLasts) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(plain_floor));
    clear_enemies();
    ASSERT_EQ(mira_aura(twinkle_aura), nullptr);
    const std::size_t effects = live_effects();
    ASSERT_NO_FATAL_FAILURE(hand_over_use(lantern_twinkle));
    ASSERT_TRUE(mira()->has_condition(twinkling));
    const Interface::actor_aura_t* aura = mira_aura(twinkle_aura);
    ASSERT_NE(aura, nullptr);
    EXPECT_FLOAT_EQ(aura->params().a, 1.0f);
    game->frames(20);
    EXPECT_GT(live_effects(), effects) << "the sparks run";
    shot("twinkling");

    const auto foe = add_unit_at(rat, {mira()->position().x, mira()->position().y + 1});
    ASSERT_TRUE(foe);
    foe->dir = 0;
    ASSERT_TRUE(resolve_use(*foe, shrinking_dust));
    game->frames(120);
    ASSERT_TRUE(mira()->has_condition(shrunk));
    EXPECT_NE(mira_aura(twinkle_aura), nullptr) << "the aura, on her shrunken body";
    EXPECT_GT(live_effects(), effects) << "the sparks run on";
    shot("twinkling_shrunk");
    clear_enemies();

    for (int turn = 0; turn < 4 && mira()->has_condition(twinkling); ++turn) {
        command("Return");
    }
    ASSERT_FALSE(mira()->has_condition(twinkling));
    game->frames(30);
    EXPECT_EQ(mira_aura(twinkle_aura), nullptr);
}

} // namespace
} // namespace test
