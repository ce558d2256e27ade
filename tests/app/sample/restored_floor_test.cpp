// A cellar floor left in the middle and loaded again from the interrupt save in a new run: the story goes straight
// back into the floor without trying to replay the pages that led there, and the floor map shows Mira at once.
// FOLGRIN_SHOTS keeps a picture of the floor before and after.

#include "app/sample/cellars_fixture.h"
#include "battle/act/screen_suborders.h"
#include "battle/system/battle_launch.h"
#include "battle/system/scene_views.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "core/driver/container.h"
#include "interface/actor/actor.h"
#include "interface/hud/cockpit.h"
#include "interface/implement.h"
#include "interface/stage_facade.h"
#include "process/process.h"
#include "store/save/slots.h"
#include "support/sandbox.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <string>

namespace test {
namespace {

using namespace velmora;
using testing::HasSubstr;
using testing::Not;

class RestoredFloor : public cellars_fixture_t {
protected:
    RestoredFloor() : cellars_fixture_t("restored_floor") {}

    [[nodiscard]] static bool mira_on_the_map() {
        const std::shared_ptr<Interface::actor_t> actor = stage().stage().find_actor(mira()->id());
        return actor && actor->marker().shown;
    }
};

TEST_F(RestoredFloor, ComesBackWithoutReplayingTheStoryAndWithMiraOnTheMap) {
    go_down();
    wait_for_turn(900);
    step_south();
    wait_for_turn();
    ASSERT_TRUE(std::filesystem::exists(interrupt_file())) << "the player's turn saved the floor";
    EXPECT_TRUE(mira_on_the_map()) << "the floor map shows Mira while she plays";
    shot("left");

    // A new run, from the title, as a player who comes back to the game.
    come_back_to_saved_floor();
    shot("back");
    EXPECT_THAT(log.take(), Not(HasSubstr("Script Loading Error")));
    EXPECT_TRUE(mira_on_the_map()) << "the floor map shows Mira before her first step";
}

// Left in the dark while time stood still, the floor comes back dark and still: the darkness is drawn again and the
// floor keeps the token of the stopped time for the run that goes on.
TEST_F(RestoredFloor, ComesBackDarkWithTimeStillStopped) {
    go_down();
    wait_for_turn(900);
    auto& state = scene().global_state();
    state.stop_watch = 5;
    state.dkfh = std::array<float, 2>{0.0f, 0.6f};
    static_cast<void>(stage().driver()->push(stage().show_dark(0.6f, 1)));
    step_south();
    wait_for_turn();
    ASSERT_TRUE(std::filesystem::exists(interrupt_file()));
    ASSERT_TRUE(stage().cockpit().live_dark()) << "dark while she plays";
    shot("dark_left");

    come_back_to_saved_floor();
    shot("dark_back");
    EXPECT_TRUE(scene().global_state().stop_watch.value_or(0) != 0);
    EXPECT_TRUE(stage().cockpit().live_dark()) << "the dark comes back with the floor";
    const auto holder = battle::kind_view(scene()).world_holder().lock();
    ASSERT_TRUE(holder);
    EXPECT_TRUE(holder->world) << "time still stands still on the stage";
}

} // namespace
} // namespace test
