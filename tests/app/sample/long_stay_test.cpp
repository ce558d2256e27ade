// A long stay on a cellar floor: at a hundred turns, and again at two hundred, the battle log says that Mira has
// lingered and the HUD's alarm blinks once. FOLGRIN_SHOTS keeps a picture of each warning.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "data/locale/localize_info.h"
#include "interface/hud/cockpit.h"
#include "interface/hud/overlays.h"
#include "interface/stage_facade.h"
#include "platform/os/code_page.h"

#include <gmock/gmock.h>

#include <string>

namespace test {
namespace {

using namespace velmora;
using testing::HasSubstr;
using testing::Not;

struct warning_lines_t {
    const char* first;
    const char* second;
    /// The workshop's notice of an empty post box, which has the first warning's number among the general texts.
    const char* post_box;
};

constexpr warning_lines_t english{"The lantern's flame dips: Mira has stayed long on this floor.",
                                  "The flame dips lower still. It is high time to move on.", "No parcels are waiting."};
constexpr warning_lines_t japanese{"ランプの炎がゆらいだ。この階に長くいすぎたようだ。",
                                   "炎がさらに小さくなった。そろそろ先へ進もう。", "届け物はありません。"};

class LongStay : public cellars_fixture_t, public testing::WithParamInterface<bool> {
protected:
    LongStay() : cellars_fixture_t(GetParam() ? "long_stay_ja" : "long_stay_en") {}

    [[nodiscard]] static const warning_lines_t& lines() { return GetParam() ? japanese : english; }

    [[nodiscard]] static Interface::cockpit_t& cockpit() { return stage().cockpit(); }

    [[nodiscard]] static std::int32_t turns_spent() {
        const battle::turn_record_t& turn = scene().turn();
        return turn.turn_number - turn.base_turn;
    }

    /// The test's shortcut over a long wait: the floor counts its turns as though Mira had been on it for that many.
    static void have_stayed(std::int32_t turns) {
        battle::turn_record_t& turn = scene().turn();
        turn.base_turn = turn.turn_number - turns;
    }

    /// Mira swings at the air for one turn, kept in health; true when the HUD's alarm showed meanwhile.
    bool wait_a_turn() {
        mira()->set_hp(mira()->max_hp(), true);
        game->key("Return");
        bool alarm = false;
        for (int frame = 0; frame < 600 && !(frame > 20 && turn_ready()); ++frame) {
            game->frames();
            alarm = alarm || cockpit().live_alert() != nullptr;
        }
        game->frames(10);
        return alarm || cockpit().live_alert() != nullptr;
    }
};

TEST_P(LongStay, TheFloorWarnsAtAHundredTurnsAndAgainAtTwoHundred) {
    if (GetParam()) {
        INTERNATIONAL::store_language(0x411);
    }
    go_down();
    have_stayed(97);
    // Up to the hundredth turn nothing is said.
    while (turns_spent() < 99) {
        EXPECT_FALSE(wait_a_turn()) << "an alarm at " << turns_spent() << " turns";
    }
    EXPECT_THAT(log_text(), Not(HasSubstr(lines().first)));
    EXPECT_TRUE(wait_a_turn()) << "no alarm at a hundred turns";
    ASSERT_EQ(turns_spent(), 100);
    shot("first");
    EXPECT_THAT(log_text(), HasSubstr(lines().first));
    EXPECT_THAT(log_text(), Not(HasSubstr(lines().post_box))) << "the warning took the workshop's text";
    // One blink, not the roused floor's lasting alarm. The blink may have started as late as the frame in which the
    // turn came back, when the turn's start had a DP change to show first.
    constexpr double blink_seconds = Interface::override_image_t::fade_in_seconds +
                                     Interface::override_image_t::hold_seconds +
                                     Interface::override_image_t::fade_out_seconds;
    game->frames(static_cast<int>(blink_seconds * 60) + 10);
    EXPECT_EQ(cockpit().live_alert(), nullptr) << "the warning's alarm goes on";
    EXPECT_FALSE(wait_a_turn()) << "the first warning came again";

    have_stayed(199);
    EXPECT_TRUE(wait_a_turn()) << "no alarm at two hundred turns";
    shot("second");
    EXPECT_THAT(log_text(), HasSubstr(lines().second));
}

INSTANTIATE_TEST_SUITE_P(Languages, LongStay, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "ja" : "en"; });

} // namespace
} // namespace test
