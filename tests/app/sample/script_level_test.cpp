// A game's script sets Mira's level while she stands in the cellars: her record and her unit have the new level
// at once, and so has the floor's status window; the HUD's player box keeps the number that the floor's opening gave
// it and shows the new one from the next floor's opening on, here the same floor taken up again. FOLGRIN_SHOTS keeps
// pictures of the box before and after, and of the status window.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "camp/scene/system.h"
#include "camp/viewer/status_viewer.h"
#include "interface/hud/cockpit.h"
#include "interface/hud/hp_gauges.h"
#include "interface/stage_facade.h"
#include "platform/os/code_page.h"
#include "store/state/tables.h"
#include "ui/widget/font_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace test {
namespace {

using namespace velmora;

class ScriptLevel : public cellars_fixture_t {
protected:
    ScriptLevel() : cellars_fixture_t("script_level") {}

    /// The status window's head (the party's level and the experience to the next) and Mira's block, one text a line.
    static std::string status_texts() {
        const auto scene = camp::current_camp();
        if (!scene || !scene->status_viewer()) {
            return {};
        }
        std::string out;
        const camp::status_viewer_t& window = *scene->status_viewer();
        for (const auto& text : window.head_texts()) {
            out += os::to_utf8(std::u16string_view(text->text())) + "\n";
        }
        for (const auto& text : window.member_texts(0)) {
            out += os::to_utf8(std::u16string_view(text->text())) + "\n";
        }
        return out;
    }

    static std::int32_t box_level() {
        const Interface::pc_drawer_t* panel = stage().cockpit().pc_drawer();
        return panel ? panel->level() : -1;
    }
};

TEST_F(ScriptLevel, MiraTakesTheLevelAtOnceAndHerHudBoxFromTheNextFloorsOpening) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    ASSERT_EQ(mira()->level(), 1);
    ASSERT_EQ(box_level(), 1);
    const double max_hp = mira()->max_hp();

    game->lua("BTL_SetPlayerLevel(60)");
    game->frames(30);
    EXPECT_EQ(data::pc_level_record().level, 60);
    EXPECT_EQ(mira()->level(), 60);
    EXPECT_GT(mira()->max_hp(), max_hp) << "her maxima grow with the level at once";
    EXPECT_EQ(box_level(), 1) << "the box keeps the level that the floor's opening gave it";
    shot("box_before");

    press("Escape", 40);
    const std::string now = status_texts();
    ASSERT_FALSE(now.empty()) << "the floor's menu shows the status window";
    EXPECT_THAT(now, testing::HasSubstr("Lv\n60\n")) << now;
    shot("status_window");
    press("Escape", 40);

    // A turn on the floor saves it; taken up again, the floor's opening fills the box from her record.
    step_south();
    wait_for_turn();
    ASSERT_TRUE(std::filesystem::exists(interrupt_file())) << "the player's turn saved the floor";
    ASSERT_NO_FATAL_FAILURE(come_back_to_saved_floor());
    game->frames(60);
    EXPECT_EQ(mira()->level(), 60);
    EXPECT_EQ(box_level(), 60);
    ASSERT_NE(stage().cockpit().pc_drawer(), nullptr);
    EXPECT_EQ(stage().cockpit().pc_drawer()->max_hp(), static_cast<std::int32_t>(mira()->max_hp()))
        << "and its hit points' row the maximum of her new level";
    shot("box_after");
}

} // namespace
} // namespace test
