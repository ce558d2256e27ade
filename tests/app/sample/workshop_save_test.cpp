// The workshop at the top of the cellar steps, played with the keys a player presses: its Save and Load rows open their
// screens, and once the screen has been left Mira is back in the workshop, not on her way down the steps.
// FOLGRIN_SHOTS keeps a picture of the workshop after the save.

#include "app/sample/play_fixture.h"
#include "battle/system/battle_launch.h"
#include "platform/support/graphics_fixture.h"
#include "store/save/slot_list.h"

#include <gmock/gmock.h>

#include <string>

namespace test {
namespace {

using namespace velmora;

class WorkshopSave : public play_fixture_t {
protected:
    void enter_workshop() {
        write_script("start", "local labels = script('start')\nfunction labels.top() exec('story', 'hill') end\n");
        start();
        read_until([] { return top_scene() == "Camp"; });
        long_frames(10);
    }

    /// The frames until the scene is on top, or so many have gone by; whether it came, with nothing else on the way.
    bool comes_back_to_camp() {
        for (int frame = 0; frame < 200; ++frame) {
            long_frames(1);
            if (battle::current_battle()) {
                return false;
            }
        }
        return top_scene() == "Camp";
    }
};

// The rows from the top: Belongings, Switch, Settings, Save, Load, Close; Up from the top reaches Close.
TEST_F(WorkshopSave, SavingOrLoadingComesBackToTheWorkshopAndCloseGoesOnDown) {
    enter_workshop();
    press({"Down", "Down", "Down", "Return"}, 10);
    read_until([] { return top_scene() == "SystemMenu"; }, 200);
    long_frames(8);
    press({"Return"}, 10);
    EXPECT_TRUE(data::read_slot_entry(0).exists) << "the save was written";
    press({"Escape"}, 10);
    EXPECT_TRUE(comes_back_to_camp()) << "after the save screen, the workshop; now " << top_scene();
    save_shot(game->screen(), "workshop_save_back");

    // The load screen, left without loading.
    press({"Down", "Down", "Down", "Down", "Return"}, 10);
    read_until([] { return top_scene() == "SystemMenu"; }, 200);
    long_frames(8);
    press({"Escape"}, 10);
    EXPECT_TRUE(comes_back_to_camp()) << "after the load screen, the workshop; now " << top_scene();

    press({"Up", "Return"}, 10);
    read_until([] { return battle::current_battle() != nullptr; }, 3000);
}

} // namespace
} // namespace test
