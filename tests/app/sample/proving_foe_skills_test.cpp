// Moths of the proving ground choose among the skills of their btMaster rows on their own, in the npc phase that
// follows each of Mira's turns: the ash moth (race 106) opens with its first-turn skill (passive 98, at a chance of
// one) though its row gives it almost no rate, the dust moth (108) uses its skill at half the rate, and the lamp moth
// (109), whose record expands group skills, bites with the members of its group skill rather than the group itself,
// the wick moth (107) flashes its once-a-floor skill (passive 141) once and never again on that floor, and the blink
// moth (110) warps itself to the way out.
// Each falls back on its plain attack when it uses no skill of its own.

#include "app/sample/cellars_fixture.h"
#include "battle/logic/controller.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "data/tables/unit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <memory>
#include <set>
#include <vector>

namespace test {
namespace {

using namespace velmora;
using testing::ElementsAre;

constexpr std::int32_t ash_moth = 106, wick_moth = 107, dust_moth = 108, lamp_moth = 109, blink_moth = 110;
/// The lamp moth's group skill 0x10000395 has the two wings as its members.
constexpr std::int32_t wick_flash = 0x10000391, first_turn_beat = 0x10000392, half_dust = 0x10000393,
                       left_wing = 0x10000396, right_wing = 0x10000397, blink = 0x10000480, plain_attack = 0x10000001;
constexpr gameid::UNIT_ID stairs = 0x01000001;

using uses_t = std::vector<std::vector<std::int32_t>>;

class ProvingFoeSkills : public cellars_fixture_t {
protected:
    ProvingFoeSkills() : cellars_fixture_t("foe_skills", ground_t::proving) {}

    /// What the foe newly used in each of `turns` turns of Mira's, by the memory of its uses that its controller keeps
    /// by itself; after each turn the plain attack is taken out of it again, so that each turn shows it when used.
    uses_t fresh_uses(battle::unit::unit_t& foe, int turns) {
        uses_t uses;
        for (int turn = 0; turn < turns; ++turn) {
            mira()->set_hp(mira()->max_hp(), true);
            foe.set_hp(foe.max_hp(), false);
            std::set<std::int32_t>& used = battle::logic::ai_of(foe).ids;
            const std::set<std::int32_t> before = used;
            command("Return");
            std::vector<std::int32_t> fresh;
            std::ranges::set_difference(used, before, std::back_inserter(fresh));
            uses.push_back(fresh);
            used.erase(plain_attack);
        }
        return uses;
    }

    /// The cell of the floor's way out.
    [[nodiscard]] static math::point_t stairs_cell() {
        for (const auto& entry : scene().floor_objects()) {
            if (entry.object && entry.object->record() && entry.object->record()->id == stairs) {
                return entry.object->position();
            }
        }
        return {-1, -1};
    }

    /// A moth of the race beside Mira, `offset` from her, on a cell cleared first; its controller remembers the
    /// skills it uses from now on.
    std::shared_ptr<battle::unit::unit_t> moth_beside(std::int32_t race, math::point_t offset) {
        const math::point_t cell{mira()->rect.left + offset.x, mira()->rect.top + offset.y};
        clear_cell(cell);
        auto moth = add_unit_at(race, cell);
        if (moth) {
            battle::logic::ai_of(*moth).ids_enabled = true;
        }
        return moth;
    }

    /// The skills that each foe's npc phase used in each of `turns` turns of Mira's, who swings at the empty cell
    /// below her or at a foe beside her; she and the foes are kept at full health. After each turn the foes' memories
    /// of their uses are emptied again.
    std::vector<uses_t> uses_over(const std::vector<std::shared_ptr<battle::unit::unit_t>>& foes, int turns) {
        std::vector<uses_t> uses(foes.size());
        for (int turn = 0; turn < turns; ++turn) {
            mira()->set_hp(mira()->max_hp(), true);
            for (const auto& foe : foes) {
                foe->set_hp(foe->max_hp(), false);
            }
            command("Return");
            for (std::size_t i = 0; i < foes.size(); ++i) {
                std::set<std::int32_t>& used = battle::logic::ai_of(*foes[i]).ids;
                uses[i].emplace_back(used.begin(), used.end());
                used.clear();
            }
        }
        return uses;
    }
};

// On the floor's first turn the ash moth takes its first-turn skill and from then on only its plain attack, as its
// row's rate of a hundredth of a percent gives.
TEST_F(ProvingFoeSkills, AFoeOpensWithItsFirstTurnSkillOnTheFloorsFirstTurnOnly) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    const auto ash = moth_beside(ash_moth, {0, -1});
    ASSERT_TRUE(ash);

    const auto uses = uses_over({ash}, 4);
    shot("first_turn");
    const std::vector<std::int32_t> plain{plain_attack};
    EXPECT_THAT(uses[0], ElementsAre(ElementsAre(first_turn_beat), plain, plain, plain)) << log_text();
}

// The dust moth's skill at half the rate: with the run's seeds fixed, it comes on the turns that its damped draws
// (a foe's chance between 0 and 1) give, three in six, and the plain attack on the others. The lamp moth never uses its
// group skill as such: each turn one of the group's members bites in its place.
TEST_F(ProvingFoeSkills, AFoeUsesItsSkillAtItsRowsRateAndAGroupSkillThroughItsMembers) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    const auto dust = moth_beside(dust_moth, {0, -1});
    const auto lamp = moth_beside(lamp_moth, {-1, 0});
    ASSERT_TRUE(dust && lamp);

    const auto uses = uses_over({dust, lamp}, 6);
    shot("rate_and_group");
    const std::vector<std::int32_t> plain{plain_attack}, dusted{half_dust};
    EXPECT_THAT(uses[0], ElementsAre(plain, dusted, dusted, plain, dusted, plain)) << log_text();
    for (const auto& turn : uses[1]) {
        EXPECT_THAT(turn, ElementsAre(testing::AnyOf(left_wing, right_wing))) << log_text();
    }
}

// The wick moth's row gives its flash a rate of a hundred percent, but the flash may be used once a floor: the moth
// flashes on its first turn beside Mira and only bites from then on. Its controller remembers its uses by itself: the
// skill choice turns the memory on.
TEST_F(ProvingFoeSkills, AFoeUsesItsOnceAFloorSkillOnceAndNeverAgainOnThatFloor) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    const math::point_t cell{mira()->rect.left, mira()->rect.top - 1};
    clear_cell(cell);
    const auto wick = add_unit_at(wick_moth, cell);
    ASSERT_TRUE(wick);
    ASSERT_NE(wick->type >> 8 & 0xffu, 0u) << "a foe";
    ASSERT_EQ(wick->type >> 8 & 0x02u, 0u) << "not a key unit";

    const uses_t uses = fresh_uses(*wick, 4);
    shot("once_a_floor");
    const std::vector<std::int32_t> plain{plain_attack};
    EXPECT_THAT(uses, ElementsAre(ElementsAre(wick_flash), plain, plain, plain)) << log_text();
    EXPECT_TRUE(battle::logic::ai_of(*wick).ids.contains(wick_flash));
}

// The memory of the flash goes into the save of the player's turn: on the floor taken up again, the moth still only
// bites.
TEST_F(ProvingFoeSkills, AFoeHoldsBackItsOnceAFloorSkillOnTheFloorTakenUpAgain) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    const auto wick = moth_beside(wick_moth, {0, -1});
    ASSERT_TRUE(wick);
    const std::vector<std::int32_t> plain{plain_attack};
    ASSERT_THAT(fresh_uses(*wick, 2), ElementsAre(ElementsAre(wick_flash), plain)) << log_text();
    ASSERT_TRUE(std::filesystem::exists(interrupt_file()));

    ASSERT_NO_FATAL_FAILURE(come_back_to_saved_floor());
    ASSERT_TRUE(turn_ready());
    const auto restored = find_race(wick_moth);
    ASSERT_TRUE(restored);
    // The save was written as the last turn began, with that turn's bite still remembered.
    std::set<std::int32_t>& remembered = battle::logic::ai_of(*restored).ids;
    EXPECT_TRUE(remembered.contains(wick_flash));
    remembered.erase(plain_attack);
    EXPECT_THAT(fresh_uses(*restored, 2), ElementsAre(plain, plain)) << log_text();
}

// The blink moth's skill of its own is a warp of itself whose mode is the floor's way out: beside Mira, it uses it on
// its first turn, as its row's rate of a hundred percent gives, stands on the stairs after it, and the log tells of it
// by the line of the warp's message selector.
TEST_F(ProvingFoeSkills, AFoesWarpSkillTakesItToTheWayOut) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    const math::point_t way_out = stairs_cell();
    ASSERT_GE(way_out.x, 0);
    const auto moth = moth_beside(blink_moth, {0, -1});
    ASSERT_TRUE(moth);
    ASSERT_NE(moth->position(), way_out);

    const auto uses = uses_over({moth}, 1);
    shot("blinked_away");
    EXPECT_THAT(uses[0], ElementsAre(ElementsAre(blink))) << log_text();
    EXPECT_EQ(moth->position(), way_out) << log_text();
    EXPECT_THAT(log_text(), testing::HasSubstr("[ff8000]Blink Moth[] slips away through the dark."));
}

} // namespace
} // namespace test
