// What a floor's script tells the battle on the proving ground: a word heard and souls drifting in pop up over Mira
// and, when the script asks, say so in the log; a change of MP adds to what Mira has, counted from no more than her
// maximum, and the HUD's MP pips show it; a companion who joins names the deviltry that the larger party opens.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "interface/hud/cockpit.h"
#include "interface/hud/status_drawers.h"
#include "interface/stage_facade.h"
#include "store/state/script_values.h"

#include <gmock/gmock.h>

#include <cstdint>
#include <string>

namespace test {
namespace {

using namespace velmora;
using testing::HasSubstr;
using testing::Not;

/// The cellars' first floor.
constexpr std::int32_t cellar_floor = 1001;

class ProvingSystemNotices : public cellars_fixture_t {
protected:
    ProvingSystemNotices() : cellars_fixture_t("system_notices", ground_t::proving) {}

    void script(const std::string& lua, int frames = 30) {
        game->lua(lua);
        game->frames(frames);
    }
};

TEST_F(ProvingSystemNotices, AWordHeardAndSoulsPopUpAndAreLoggedWhenTheScriptAsks) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(cellar_floor));
    // Slot 0 names no word.
    script("_BTL_PopupKotodama(101, 0, true)");
    EXPECT_THAT(log_text(), Not(HasSubstr("hears the word")));
    // Without the log only the pop-up shows.
    script("_BTL_PopupKotodama(101, 1, false)", 60);
    EXPECT_THAT(log_text(), Not(HasSubstr("hears the word")));
    // A creature of family 100 in slot 1: the cellars' word.
    script("_BTL_PopupKotodama(101, 1, true)", 60);
    shot("word_heard");
    EXPECT_THAT(log_text(), HasSubstr("Mira hears the word "));
    EXPECT_THAT(log_text(), HasSubstr("\u201cHush\u201d"));
    // Souls, several at once, are counted in the line.
    script("_BTL_PopupYoukon(3, true)", 60);
    EXPECT_THAT(log_text(), testing::ContainsRegex("Youkon drift to Mira, in all \\[[0-9a-f]{6}\\]3\\[\\]"));
}

TEST_F(ProvingSystemNotices, AChangeOfMpAddsToWhatMiraHasUpToHerMaximum) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(cellar_floor));
    const std::int32_t maximum = data::ivalue_at(data::ivalue::max_mp);
    ASSERT_GE(maximum, 1);
    Interface::mp_drawer_t* const pips = stage().cockpit().mp_drawer();
    ASSERT_NE(pips, nullptr);

    battle::unit::player_set_mp(0);
    script("BTL_OnChangeMP(1)");
    EXPECT_EQ(battle::unit::player_mp(), 1);
    EXPECT_EQ(pips->current(), 1);
    EXPECT_EQ(pips->maximum(), maximum);

    // MP over the maximum count as the maximum before the change is added.
    battle::unit::player_set_mp(maximum + 3);
    script("BTL_OnChangeMP(1)");
    EXPECT_EQ(battle::unit::player_mp(), maximum + 1);
    EXPECT_EQ(pips->current(), maximum) << "the pips show no more than the maximum";

    // No change leaves the MP, and still shows them.
    battle::unit::player_set_mp(0);
    script("BTL_OnChangeMP(0)");
    EXPECT_EQ(battle::unit::player_mp(), 0);
    EXPECT_EQ(pips->current(), 0);
}

// The deviltry that a party of two opens, Pack Howl, is named once a second companion joins and the script says so.
TEST_F(ProvingSystemNotices, ASecondCompanionJoiningNamesTheDeviltryItOpens) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(cellar_floor, "    BTL_AddValet(40)"));
    constexpr std::string_view opened = "With a new friend along, [ff80ff]Pack Howl[] can be called on now.";
    script("BTL_AddedSummons()");
    EXPECT_THAT(log_text(), Not(HasSubstr(opened))) << "one companion opens nothing new";
    script("BTL_AddValet(41)\nBTL_AddedSummons()", 60);
    EXPECT_THAT(log_text(), HasSubstr(opened));
}

} // namespace
} // namespace test
