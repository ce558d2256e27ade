/*
 * Checks what fill_action_fields writes into an action: its serial, the remembered player, the
 * stage flag and the list of units involved. A test makes the action with action_by and then fills
 * it, passing a player and a registry that may each be null where they are not needed. The passive
 * that keeps the stage still is in the fixture's tables from the start, but a unit holds it only
 * after give_still_stage.
 */
#include "battle/turn/action_fields.h"

#include "battle/system/event_serial.h"
#include "battle/turn/display_serial.h"
#include "battle/turn/phase_fixture.h"
#include "data/tables/passive.h"
#include "data/tables/skill.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

namespace velmora::battle::turn {
namespace {

using testing::ElementsAre;

// Fills all coordinates when there is no player, so a missing position cannot be mistaken for cell
// (0, 0).
constexpr std::int32_t no_cell = std::numeric_limits<std::int32_t>::min();
constexpr gameid::CONDITION_ID still_stage = 0x24000050;

class ActionFields : public testing::Test {
protected:
    ActionFields() {
        cast.store.data.put_table(info::condition_table, {{.id = still_stage}});
        cast.store.data.put_table(info::passive_table, {{.id = still_stage, .serial = 1, .kind = 29}});
        // A fixed start makes the expected serial independent of the tests that ran before.
        event_serial() = 1;
    }

    static void give_still_stage(unit::unit_t& unit) {
        const info::passiveinf_t* record = &info::passive_table.equal_range(still_stage).front();
        unit.conditions_for_update().push_back(
            {record->kind, {still_stage, 1, record}, info::find_conditioninf(still_stage), 99});
        // Results cached before the push could hide the new passive, and the stage test does ask
        // about the hero before giving it.
        unit.clear_caches();
    }

    static std::shared_ptr<act::action_t> action_by(const unit::unit_t& user, const info::skillinf_t& skill) {
        return act::make_act_action(act::user_t(user, false, false, 0), 1, false, nullptr, 0, skill, 0);
    }

    test::phase_cast_t cast;
};

TEST_F(ActionFields, AnActionRemembersThePlayerAndTheSerialOfItsMaking) {
    const auto hero = cast.player({3, 4});
    const auto action = action_by(*hero, {});
    (void)advance_display_serial();
    // The action was made before the counter moved from 1 to 2, so the expected 2 shows that the
    // serial is read while the fields are filled.
    fill_action_fields(*action, nullptr, hero.get(), nullptr);
    EXPECT_EQ(action->serial, 2u);
    EXPECT_EQ(action->player_at_start.unit, hero->id());
    // The right and bottom edges are exclusive, so the single cell (3, 4) is the area from (3, 4)
    // to (4, 5).
    EXPECT_EQ(action->player_at_start.area, (math::rect_t{3, 4, 4, 5}));
    EXPECT_EQ(action->origin(), (math::point_t{3, 4}));

    // Filling again without a player overwrites the remembered one. The user is still the hero at
    // (3, 4), so the missing origin shows that origin() follows the remembered player and not the
    // user.
    fill_action_fields(*action, nullptr, nullptr, nullptr);
    EXPECT_EQ(action->player_at_start.unit, 0);
    EXPECT_EQ(action->player_at_start.area, (math::rect_t{no_cell, no_cell, no_cell, no_cell}));
    EXPECT_EQ(action->origin(), (math::point_t{no_cell, no_cell}));
}

// The stage keeps still only for a framed use by the player's side, or a use framed by its skill, while the player
// holds the passive that asks for it.
TEST_F(ActionFields, TheStageKeepsStillForAFramedUseWhileThePlayerAsksForIt) {
    const auto hero = cast.player({1, 1});
    const auto slime = cast.enemy({2, 1}, 0, 0x000);
    // Apart from its cell, this slime differs from the other only in the last argument, and that
    // is enough for its framed use to be treated like the hero's.
    const auto key_slime = cast.enemy({3, 1}, 0, 0x200);
    info::skillinf_t framed{};
    framed.flags.set(info::skill_flag_t::frames_action);
    info::skillinf_t framed_reaction{};
    framed_reaction.flags.set(info::skill_flag_t::frames_reaction);
    info::skillinf_t plain{};
    info::skillinf_t always{};
    // This skill is the framed one plus always_framed, so the change from false to true for the
    // ordinary slime is due to that one flag.
    always.flags.set(info::skill_flag_t::always_framed);
    always.flags.set(info::skill_flag_t::frames_action);

    // Makes a new action for each question, so no earlier answer carries over. The result is
    // inverted: a clear stage_flag means that the stage keeps still.
    const auto still = [&](const unit::unit_t& user, const info::skillinf_t& skill) {
        const auto action = action_by(user, skill);
        action->user.shape = user.type;
        fill_action_fields(*action, nullptr, hero.get(), nullptr);
        return !action->stage_flag;
    };
    EXPECT_FALSE(still(*hero, framed)) << "the player does not hold the passive yet";
    give_still_stage(*hero);
    EXPECT_TRUE(still(*hero, framed));
    EXPECT_TRUE(still(*hero, framed_reaction));
    EXPECT_TRUE(still(*key_slime, framed));
    EXPECT_FALSE(still(*slime, framed));
    EXPECT_TRUE(still(*slime, always));
    EXPECT_FALSE(still(*hero, plain));
}

TEST_F(ActionFields, ASkillOverEveryUnitListsTheLivingUnits) {
    const auto hero = cast.player({1, 1});
    const auto up = cast.enemy({2, 1});
    const auto down = cast.enemy({3, 1});
    // Half a point is above zero, yet the unit is expected to be left out, so it already counts as
    // fallen.
    down->set_hp(0.5, false);
    unit_registry_t registry;
    registry.add(hero, {0, false});
    registry.add(up, {1, false});
    registry.add(down, {2, false});
    info::skillinf_t everyone{};
    everyone.flags.set(info::skill_flag_t::involves_all_units);
    const auto all = action_by(*hero, everyone);
    fill_action_fields(*all, nullptr, hero.get(), &registry);
    // ElementsAre compares the order too: the ids come in the order in which the units were
    // registered.
    EXPECT_THAT(all->unit_ids, ElementsAre(hero->id(), up->id()));

    // The same registry is passed, so the empty list comes from the skill lacking
    // involves_all_units.
    const auto one = action_by(*hero, {});
    fill_action_fields(*one, nullptr, hero.get(), &registry);
    EXPECT_TRUE(one->unit_ids.empty());
}

} // namespace
} // namespace velmora::battle::turn
