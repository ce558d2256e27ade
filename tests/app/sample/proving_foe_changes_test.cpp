// What can happen to a foe of the proving ground on the running floor, with the npc phase acting on its own after
// each of Mira's turns: her binding line holds a cellar rat in place for the turns that its condition lasts, and her
// frost breath turns a rat into an ice block, which is a rat again when the frost is gone; and a mimic moth left alone
// hides as a dusty cocoon, and is a moth again once Mira comes up to it; and her spur lifts a key foe a level at its
// turn start, and leaves a common one as it was.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "data/tables/unit.h"
#include "stratum/stratum.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

namespace test {
namespace {

using namespace velmora;
using testing::ElementsAre;

/// Mira's binding line gives what stands on the three cells ahead the bound condition, for three of its turns; the
/// condition holds its carrier in place (passive 25 with its moving bit).
constexpr gameid::SKILL_ID binding_line = 0x10000481;
constexpr gameid::CONDITION_ID bound = 0x24000070;
/// Her frost breath freezes what stands on the cell ahead for two of its turns: the frozen body of a common foe of one
/// cell is the race 290, the ice block.
constexpr gameid::SKILL_ID frost_breath = 0x10000482;
constexpr gameid::CONDITION_ID frozen = 0x24000011;
constexpr std::int32_t ice_block = 290, north = 0, east = 2, south = 4;
/// The mimic moth hides at every chance it gets (passive 84 at a chance of one), as the dusty cocoon.
constexpr std::int32_t mimic_moth = 111, dusty_cocoon = 112;
constexpr gameid::CONDITION_ID hidden = 0x24000019;
/// Mira's spur gives what stands on the cell ahead the condition of a level to come, which a key foe takes at
/// its turn start.
constexpr gameid::SKILL_ID spur = 0x100008C1;
constexpr gameid::CONDITION_ID spurred = 0x2400002d;

class ProvingFoeChanges : public cellars_fixture_t {
protected:
    ProvingFoeChanges() : cellars_fixture_t("foe_changes", ground_t::proving) {}

    /// Takes every unit but Mira off the floor: the foes, and the wisp, who would draw a foe's bites.
    static void leave_mira_alone() {
        std::vector<gameid::UNIT_ID> ids;
        for (const auto& [id, object] : scene().units()) {
            const auto* unit = dynamic_cast<const battle::unit::unit_t*>(object.get());
            if (unit != nullptr && unit != mira().get()) {
                ids.push_back(id);
            }
        }
        for (const gameid::UNIT_ID id : ids) {
            scene().remove_unit(id);
        }
    }
};

// A rat two cells north of Mira, whom she faces, comes up to her at its first free turn. Bound for three turns, it
// stays on its cell through the three npc phases that run its condition down to its end, and steps up beside her in the
// next, once the condition is gone.
TEST_F(ProvingFoeChanges, ABoundFoeStaysOnItsCellForTheTurnsOfItsHoldAndThenComesOn) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    leave_mira_alone();
    const math::point_t cell{mira()->rect.left, mira()->rect.top - 2};
    clear_cell(cell);
    const auto foe = add_unit_at(rat, cell);
    ASSERT_TRUE(foe);
    mira()->dir = north;
    const math::point_t held_at = foe->position();
    const auto distance_to_mira = [&] {
        const math::point_t at = foe->position();
        const math::point_t mira_at = mira()->position();
        return std::max(std::abs(at.x - mira_at.x), std::abs(at.y - mira_at.y));
    };
    ASSERT_EQ(distance_to_mira(), 2);

    ASSERT_TRUE(resolve_use(*mira(), binding_line));
    game->frames(120);
    ASSERT_TRUE(foe->has_condition(bound)) << log_text();

    std::vector<math::point_t> cells;
    std::vector<bool> held;
    for (int turn = 0; turn < 4; ++turn) {
        mira()->set_hp(mira()->max_hp(), true);
        foe->set_hp(foe->max_hp(), false);
        command("Return");
        cells.push_back(foe->position());
        held.push_back(foe->has_condition(bound));
    }
    shot("bound_and_free");
    EXPECT_THAT(std::vector(cells.begin(), cells.begin() + 3), testing::Each(held_at)) << log_text();
    EXPECT_EQ(distance_to_mira(), 1) << log_text();
    EXPECT_THAT(held, ElementsAre(true, true, true, false));
}

// Frozen, the rat becomes an ice block: the log names it so, and its hit points and their maximum stay the rat's, as a
// unit's stats grow from the race it was made as. It stays a block through the npc phases that run the frost down; at
// the phase that ends the frost it is a cellar rat again, and bites as one.
TEST_F(ProvingFoeChanges, AFrozenFoeIsAnIceBlockUntilTheFrostEndsAndThenItsOwnRaceAgain) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    leave_mira_alone();
    const math::point_t cell{mira()->rect.left, mira()->rect.top - 1};
    clear_cell(cell);
    const auto foe = add_unit_at(rat, cell);
    ASSERT_TRUE(foe);
    mira()->dir = north;
    const double rat_max = foe->max_hp();
    const double rat_hp = foe->hp();

    ASSERT_TRUE(resolve_use(*mira(), frost_breath));
    game->frames(120);
    ASSERT_TRUE(foe->has_condition(frozen)) << log_text();
    ASSERT_TRUE(foe->record());
    EXPECT_EQ(foe->record()->id, ice_block);
    EXPECT_EQ(foe->max_hp(), rat_max);
    EXPECT_EQ(foe->hp(), rat_hp);
    shot("frozen");

    std::vector<std::int32_t> races;
    for (int turn = 0; turn < 3; ++turn) {
        mira()->set_hp(mira()->max_hp(), true);
        foe->set_hp(foe->max_hp(), false);
        command("Return");
        races.push_back(foe->record() ? foe->record()->id : 0);
    }
    shot("thawed");
    EXPECT_THAT(races, ElementsAre(ice_block, ice_block, rat)) << log_text();
    EXPECT_FALSE(foe->has_condition(frozen));
    EXPECT_EQ(foe->max_hp(), rat_max);
    EXPECT_THAT(log_text(), testing::HasSubstr("[ff8000]Ice Block[] takes"));
    EXPECT_THAT(log_text(), testing::HasSubstr("[ff8000]Cellar Rat[] attacks."));
}

// Put in the middle of a room that Mira is not in, the mimic moth hides at its first turn start and takes its
// disguise's body and name, whose record holds no hiding passive. It stays hidden while Mira is away; brought beside
// it, she is what reveals it at its next turn start, and it is a mimic moth again.
TEST_F(ProvingFoeChanges, AHiddenFoeWearsItsDisguiseUntilMiraComesUpToItAndThenItsOwnRaceAgain) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    leave_mira_alone();
    const auto& floor = scene().floor();
    ASSERT_TRUE(floor);
    const std::int32_t miras_room = floor->floor_cell_index(mira()->position());
    std::optional<math::point_t> middle;
    for (std::int32_t room = 0; room < floor->room_count() && !middle; ++room) {
        const math::rect_t bounds = floor->room_bounds(room);
        if (room != miras_room && bounds.right - bounds.left >= 5 && bounds.bottom - bounds.top >= 5) {
            middle = math::point_t{(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
        }
    }
    ASSERT_TRUE(middle) << "a second room of five cells square";
    clear_cell(*middle);
    const auto foe = add_unit_at(mimic_moth, *middle);
    ASSERT_TRUE(foe);

    std::vector<std::int32_t> races;
    for (int turn = 0; turn < 2; ++turn) {
        mira()->set_hp(mira()->max_hp(), true);
        command("Return");
        races.push_back(foe->record() ? foe->record()->id : 0);
    }
    EXPECT_TRUE(foe->has_condition(hidden)) << log_text();
    EXPECT_THAT(races, ElementsAre(dusty_cocoon, dusty_cocoon));

    // She faces away from it: her swing does not reveal it.
    carry_mira_to(*game, {middle->x, middle->y + 1}, south);
    command("Return");
    shot("revealed");
    EXPECT_FALSE(foe->has_condition(hidden)) << log_text();
    ASSERT_TRUE(foe->record());
    EXPECT_EQ(foe->record()->id, mimic_moth);
    EXPECT_THAT(log_text(), testing::HasSubstr("[ff8000]Mimic Moth[] attacks.")) << "named by its own race";
}

// Spurred, a key foe goes up a level at its next turn start, and the log says so; the spur is then spent. A common foe
// spurred with it keeps its level and its spur.
TEST_F(ProvingFoeChanges, ASpurredKeyFoeGoesUpALevelAtItsTurnStartWhereACommonFoeDoesNot) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    leave_mira_alone();
    const math::point_t at = mira()->position();
    for (const math::point_t cell : {at + math::point_t{0, -1}, at + math::point_t{0, 1}, at + math::point_t{1, 0}}) {
        clear_cell(cell);
    }
    const auto key = add_unit_at(rat, at + math::point_t{0, -1}, key_enemy);
    const auto common = add_unit_at(rat, at + math::point_t{0, 1});
    ASSERT_TRUE(key && common);
    const std::int32_t key_level = key->level();
    const std::int32_t common_level = common->level();

    for (const std::int32_t facing : {north, south}) {
        mira()->dir = facing;
        ASSERT_TRUE(resolve_use(*mira(), spur));
        game->frames(120);
    }
    ASSERT_TRUE(key->has_condition(spurred)) << log_text();
    ASSERT_TRUE(common->has_condition(spurred)) << log_text();
    EXPECT_EQ(key->level(), key_level);

    mira()->set_hp(mira()->max_hp(), true);
    mira()->dir = east;
    command("Return");
    shot("spurred");
    EXPECT_EQ(key->level(), key_level + 1) << log_text();
    EXPECT_FALSE(key->has_condition(spurred));
    EXPECT_THAT(log_text(), testing::HasSubstr("[ff8000]Cellar Rat[] is spurred on. ")) << "the key foe's line";
    EXPECT_THAT(log_text(), testing::HasSubstr("Cellar Rat[] went up a level!"));
    EXPECT_EQ(common->level(), common_level);
    EXPECT_TRUE(common->has_condition(spurred));
}

} // namespace
} // namespace test
