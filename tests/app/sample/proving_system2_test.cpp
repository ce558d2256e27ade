// What a foe keeps of a blow from a unit that is out of play, and the charm that a companion takes from one of its own
// side, on the proving ground's running floor.

#include "app/sample/cellars_fixture.h"
#include "battle/act/action.h"
#include "battle/logic/controller.h"
#include "battle/system/system.h"
#include "battle/unit/conditions.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "script/host.h"
#include "stratum/stratum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace test {
namespace {

using namespace velmora;

constexpr gameid::SKILL_ID plain_attack = 0x10000001, shrinking_dust = 0x10000604;
/// The charm on its user, the charm on the cell ahead, and a mark of three turns on its user.
constexpr gameid::SKILL_ID self_charm = 0x10000EE0, charm_ahead = 0x10000EE1, self_mark = 0x10000EE2;
/// A plain blow whose performance takes in every unit of the floor.
constexpr gameid::SKILL_ID blow_for_all = 0x10000EE3;
constexpr gameid::CONDITION_ID shrunk = 0x24000035, charmed = 0x24000009, mark = 0x24000A70;
constexpr std::int32_t wisp = 40;
/// A rat two cells wide and tall.
constexpr std::int32_t big_rat = 305;

double remaining(const battle::unit::unit_t& unit, gameid::CONDITION_ID id) {
    const auto& list = unit.conditions();
    const auto found = std::ranges::find_if(list, [&](const auto& entry) { return entry.passive.id == id; });
    return found != list.end() ? found->remaining : -1;
}

class ProvingSystem2 : public cellars_fixture_t {
protected:
    ProvingSystem2() : cellars_fixture_t("proving_system2", ground_t::proving) {}

    void uses(battle::unit::unit_t& user, gameid::SKILL_ID skill) {
        ASSERT_TRUE(resolve_use(user, skill));
        game->frames(120);
    }
};

// A shrunken Mira is out of play: the rat she strikes keeps its own cell, the way it faces once the blow has turned
// it toward her, and the turn, which its next decision turns on. Struck by Mira in play, it keeps nothing.
TEST_F(ProvingSystem2, AFoeStruckFromOutOfPlayRemembersWhereItStood) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    for (const bool shrunken : {false, true}) {
        SCOPED_TRACE(shrunken ? "shrunken" : "in play");
        clear_enemies();
        if (shrunken) {
            const auto duster = use_from_beside_mira(rat, shrinking_dust, south_of_mira());
            ASSERT_TRUE(duster);
            game->frames(120);
            scene().remove_unit(duster->id());
            ASSERT_TRUE(mira()->has_condition(shrunk));
            ASSERT_TRUE(mira()->forced_active);
        }
        const auto foe = rat_ahead(1);
        ASSERT_TRUE(foe);
        ASSERT_TRUE(foe->ai);
        foe->set_hp(foe->max_hp(), false);
        foe->dir = 2;
        mira()->dir = 4;
        const math::point_t at = foe->position();
        const std::int32_t turn = scene().turn().turn_number;
        ASSERT_NO_FATAL_FAILURE(uses(*mira(), plain_attack));

        const battle::logic::target_memo_t memo = foe->ai->memo_a;
        if (shrunken) {
            EXPECT_EQ(memo.memo_cell, at.x + at.y * scene().floor()->width());
            EXPECT_EQ(memo.memo_key, 0);
            EXPECT_EQ(memo.memo_turn, turn);
            shot("struck_from_out_of_play");
        } else {
            EXPECT_FALSE(memo.is_set());
        }
    }
}

// The charm that the wisp puts on itself comes from its own side: later conditions on it run a turn shorter. The
// charm that Mira puts on it comes from another side and shortens nothing.
TEST_F(ProvingSystem2, ACompanionCharmedByItsOwnSideTakesShorterConditions) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    const auto companion = find_race(wisp);
    ASSERT_TRUE(companion);
    ASSERT_TRUE(companion->ai);

    const auto beside = free_cell_beside(companion->position());
    ASSERT_TRUE(beside);
    carry_mira_to(*game, *beside, 4);
    mira()->dir = facing_toward(companion->position());
    ASSERT_NO_FATAL_FAILURE(uses(*mira(), charm_ahead));
    ASSERT_TRUE(companion->has_condition(charmed));
    EXPECT_FALSE(companion->ai->shortens_conditions);
    ASSERT_NO_FATAL_FAILURE(uses(*companion, self_mark));
    EXPECT_EQ(remaining(*companion, mark), 3);

    ASSERT_NO_FATAL_FAILURE(uses(*companion, self_charm));
    EXPECT_TRUE(companion->ai->shortens_conditions);
    (void)battle::unit::remove_conditions_from(*companion, mark);
    ASSERT_NO_FATAL_FAILURE(uses(*companion, self_mark));
    EXPECT_EQ(remaining(*companion, mark), 2);
    shot("charmed_companion");
}

// A blow whose performance takes in every unit lists, by id, the units of the registry of companions that still have a
// hit point: the wisp, not the wisp down to half a point. A plain blow lists none.
TEST_F(ProvingSystem2, APerformanceForEveryUnitListsTheCompanionsStillStanding) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    const auto foe = rat_ahead(1);
    ASSERT_TRUE(foe);
    const auto companion = find_race(wisp);
    ASSERT_TRUE(companion);
    mira()->dir = 4;
    const struct {
        gameid::SKILL_ID skill;
        double companion_hp;
        bool listed;
    } cases[] = {{plain_attack, 18, false}, {blow_for_all, 18, true}, {blow_for_all, 0.5, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.skill << " at " << c.companion_hp);
        foe->set_hp(foe->max_hp(), false);
        companion->set_hp(c.companion_hp, false);
        const auto action = resolve_use(*mira(), c.skill, false);
        ASSERT_TRUE(action);
        EXPECT_EQ(action->unit_ids,
                  c.listed ? std::vector<gameid::UNIT_ID>{companion->id()} : std::vector<gameid::UNIT_ID>{});
    }
}

// The script's question of the way from a cell toward Mira, on the running floor: from her own cell none (-1), south
// from three cells above her, east from two cells to her left, and from the top-left cell of a two-cell rat one up and
// to the left of her, south-east towards her from the rat's centre; north-east from the rat a cell lower, east from it
// a cell further left.
TEST_F(ProvingSystem2, TheScriptAsksTheWayTowardMiraFromACell) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    const math::point_t at = mira()->position();
    const struct {
        math::point_t cell;
        std::int32_t race;
        std::int32_t way;
    } cases[] = {{at, 0, -1},
                 {at + math::point_t{0, -3}, 0, 4},
                 {at + math::point_t{-2, 0}, 0, 2},
                 {at + math::point_t{-1, -1}, 0, 3},
                 {at + math::point_t{-1, -1}, big_rat, 3},
                 {at + math::point_t{-1, 0}, big_rat, 1},
                 {at + math::point_t{-2, -1}, big_rat, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cell.x << ", " << c.cell.y << " race " << c.race);
        // Script cells are two less than the floor's.
        const auto answer = CallScriptFunction("_Btl_GetOppositeDir", {c.cell.x - 2, c.cell.y - 2, c.race}, 1);
        ASSERT_TRUE(answer && !answer->empty());
        EXPECT_EQ(answer->front().number(), c.way);
    }
}

} // namespace
} // namespace test
