// What a fall leaves for the proving ground's scripts, from real falls on the running floor: on a floor whose every
// fall leaves souls, a foe felled by Mira's blow leaves the floor's count of them on her cell, a special foe the count
// of special ones; and a special foe that falls at its own turn leaves the word that its family's creatures know.

#include "app/sample/cellars_fixture.h"
#include "app/sample/play_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "store/state/script_values.h"

#include <gmock/gmock.h>

#include <cstdint>
#include <string>

namespace test {
namespace {

using namespace velmora;
using testing::HasSubstr;
using testing::Not;

/// Every fall on it leaves souls: four for a common foe, five for a special one.
constexpr std::int32_t soul_floor = 9069;
constexpr std::int32_t common_souls = 4, special_souls = 5;
/// The script's mark of a special foe.
constexpr std::int32_t special_enemy = 2;
constexpr gameid::SKILL_ID plain_attack = 0x10000001;
/// A sting that festers: its wound takes a hit point at each of the bearer's turns.
constexpr gameid::SKILL_ID festering_sting = 0x10000950;

/// What the cellars' scripts do with what a fall leaves, and the word of the rats' family, opened while the script's
/// "open_word" is 1.
constexpr std::string_view cellar_scripts = R"(
function BTL_GetOpenedKotodama(family)
    if family == 100 and GetVar("open_word") == 1 then
        return 0
    end
    return nil
end
function labels.youkon()
    BTL_AddYoukon(GetVar("BtlArg1"))
end
function labels.kotodama()
    SetVar("cellar_words", GetVar("cellar_words") + 1)
end)";

class ProvingDefeatWiring : public cellars_fixture_t {
protected:
    ProvingDefeatWiring() : cellars_fixture_t("defeat_wiring", ground_t::proving) {}

    /// A rat of one hit point on the cell below Mira, who faces it.
    std::shared_ptr<battle::unit::unit_t> weak_rat_below(bool special) {
        clear_enemies();
        const math::point_t below = south_of_mira();
        clear_cell(below);
        mira()->dir = 4;
        auto foe = add_unit_at(rat, below, special ? special_enemy : 0);
        if (foe) {
            foe->set_hp(1, false);
        }
        return foe;
    }

    static std::int32_t youkon() { return data::ivalue_at(data::ivalue::youkon); }
};

// Felled by a blow, a common rat leaves the floor's common count of souls and a special one the special count; each
// drifts to Mira as one line with its count, and adds as many youkon.
TEST_F(ProvingDefeatWiring, AFoeFelledByABlowLeavesTheFloorsSouls) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(soul_floor, {}, cellar_scripts));
    const struct {
        bool special;
        std::int32_t souls;
    } cases[] = {{false, common_souls}, {true, special_souls}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.special ? "a special rat" : "a common rat");
        const auto foe = weak_rat_below(c.special);
        ASSERT_TRUE(foe);
        const std::int32_t before = youkon();
        ASSERT_NO_FATAL_FAILURE(hand_over_use(plain_attack));
        game->frames(120);
        ASSERT_FALSE(scene().units().contains(foe->id())) << log_text();
        EXPECT_EQ(youkon(), before + c.souls) << log_text();
        EXPECT_THAT(log_text(), HasSubstr("Youkon drift to Mira, in all [ffff40]" + std::to_string(c.souls) + "[]"));
        shot(c.special ? "special_souls" : "common_souls");
    }
}

// A special rat that Mira's festering sting fells at its own turn leaves its family's word on her cell once the story
// has opened the word, and she hears it; the word takes the place of the souls, which it leaves while the word is
// still closed.
TEST_F(ProvingDefeatWiring, ASpecialFoeThatFallsAtItsTurnLeavesItsFamilysWordOrElseItsSouls) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(soul_floor, {}, cellar_scripts));
    for (const bool opened : {false, true}) {
        SCOPED_TRACE(opened ? "the word opened" : "the word closed");
        game->lua(std::string("SetVar('open_word', ") + (opened ? "1" : "0") + ")");
        const auto foe = weak_rat_below(true);
        ASSERT_TRUE(foe);
        const gameid::UNIT_ID id = foe->id();
        const std::int32_t words = script_var("cellar_words");
        const std::int32_t before = youkon();
        const std::size_t lines = log_text().size();

        ASSERT_NO_FATAL_FAILURE(hand_over_use(festering_sting));
        ASSERT_FALSE(scene().units().contains(id)) << "the wound fells the rat at its turn\n" << log_text();
        game->frames(120);
        const std::string told = log_text().substr(lines);
        shot(opened ? "word" : "souls");
        EXPECT_EQ(script_var("cellar_words"), words + (opened ? 1 : 0)) << told;
        EXPECT_EQ(youkon(), before + (opened ? 0 : special_souls)) << told;
        if (opened) {
            EXPECT_THAT(told, HasSubstr("Mira hears the word [ffff40]\u201cHush\u201d[]."));
            EXPECT_THAT(told, Not(HasSubstr("Youkon drift")));
        } else {
            EXPECT_THAT(told, HasSubstr("Youkon drift to Mira, in all [ffff40]5[]"));
            EXPECT_THAT(told, Not(HasSubstr("hears the word")));
        }
    }
}

} // namespace
} // namespace test
