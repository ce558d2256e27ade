// A game saved in the middle of a cellar floor, quit, and loaded in a new run from the title: the floor comes back as
// the player left it. FOLGRIN_SHOTS keeps a picture of each stop.

#include "app/sample/cellars_fixture.h"
#include "battle/system/battle_launch.h"
#include "battle/system/system.h"
#include "interface/hud/cockpit.h"
#include "interface/stage_facade.h"
#include "platform/os/code_page.h"
#include "script/host.h"
#include "store/save/slot_list.h"
#include "store/save/slots.h"
#include "support/sandbox.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <string>

namespace test {
namespace {

using namespace velmora;

class BattleSave : public cellars_fixture_t {
protected:
    BattleSave() : cellars_fixture_t("battle_save") {}

    void walk(std::string_view key) {
        game->hold(key);
        game->frames(20);
        game->release(key);
        game->frames(120);
    }
};

TEST_F(BattleSave, AFloorLeftInTheMiddleComesBackAsItWas) {
    go_down();
    walk("Right");
    walk("Down");
    battle::system_t& battle = *battle::current_battle();
    ASSERT_GT(battle.turn().turn_number, 0) << "the walk took turns";
    ASSERT_TRUE(std::filesystem::exists(interrupt_file())) << "the player's turn saved the floor";
    const floor_picture_t left = floor_picture();
    shot("left");
    // The save goes on from the chapter that went down into the cellars, so that the story goes on past them.
    const data::save_header_t& saved = data::slot_entry(data::interrupt_slot).header;
    EXPECT_EQ(os::to_utf8(saved.title), "The Lighthouse Cellars");
    EXPECT_EQ(saved.script, "story");
    EXPECT_EQ(saved.label, "cellars");

    ASSERT_NO_FATAL_FAILURE(load_saved_floor());
    game->frames(240);
    shot("back");
    EXPECT_EQ(floor_picture(), left);
    auto& stage = dynamic_cast<Interface::stage_facade_t&>(battle::current_battle()->facade());
    EXPECT_TRUE(stage.cockpit().pc_drawer()) << "the player's panel is back";
    EXPECT_TRUE(stage.cockpit().mp_drawer());
    EXPECT_FALSE(std::filesystem::exists(interrupt_file())) << "a save to go on with is taken only once";
    EXPECT_EQ(os::to_utf8(GetFrameScriptName(1).value_or(u"")), "story") << "the story waits for the floor's end";
}

} // namespace
} // namespace test
