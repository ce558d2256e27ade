// A long stay on a cellar floor thickens its air: at the hundredth turn a haze settles over the screen, and at the
// two hundredth a thicker one. A floor taken up again from its save comes back under its haze. FOLGRIN_SHOTS keeps a
// picture of each haze.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "interface/hud/cockpit.h"
#include "interface/hud/overlays.h"
#include "interface/stage_facade.h"

#include <gmock/gmock.h>

namespace test {
namespace {

using namespace velmora;

// The sample's hazes: a little under a third of full opacity, then a little over a half, in steps of 1/255.
constexpr std::int32_t first_haze = 76;
constexpr std::int32_t second_haze = 140;

class FloorHaze : public cellars_fixture_t {
protected:
    FloorHaze() : cellars_fixture_t("floor_haze") {}

    [[nodiscard]] static std::shared_ptr<Interface::miasma_t> haze() { return stage().cockpit().live_miasma(); }

    /// The test's shortcut over a long wait: the floor counts its turns as though Mira had been on it for that many.
    static void have_stayed(std::int32_t turns) {
        battle::turn_record_t& turn = scene().turn();
        turn.base_turn = turn.turn_number - turns;
    }

    /// Mira swings at the air for one turn, kept in health.
    void wait_a_turn() {
        mira()->set_hp(mira()->max_hp(), true);
        game->key("Return");
        for (int frame = 0; frame < 600 && !(frame > 20 && turn_ready()); ++frame) {
            game->frames();
        }
        game->frames(10);
    }
};

TEST_F(FloorHaze, TheHazeThickensAtEachWarningAndComesBackWithTheSavedFloor) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    have_stayed(98);
    wait_a_turn();
    EXPECT_EQ(haze(), nullptr) << "a haze before the hundredth turn";

    wait_a_turn();
    ASSERT_NE(haze(), nullptr) << "no haze at a hundred turns";
    EXPECT_EQ(haze()->level().target(), first_haze);
    EXPECT_LT(haze()->level().shown_exact(), first_haze) << "the haze settles slowly";
    game->frames(900);
    EXPECT_EQ(haze()->level().shown(), first_haze);
    shot("first");

    have_stayed(199);
    wait_a_turn();
    ASSERT_NE(haze(), nullptr);
    EXPECT_EQ(haze()->level().target(), second_haze);
    game->frames(900);
    shot("second");

    // Left on the floor and taken up again, the floor is under its haze from the start.
    ASSERT_NO_FATAL_FAILURE(come_back_to_saved_floor());
    ASSERT_NE(haze(), nullptr) << "the saved floor comes back clear";
    EXPECT_EQ(haze()->level().target(), second_haze);
    EXPECT_EQ(haze()->level().shown(), second_haze) << "the restored haze thickens again from nothing";
}

} // namespace
} // namespace test
