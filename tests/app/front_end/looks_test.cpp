/*
 * Walks through the title, parts, system, save, load and staff screens by keyboard and takes a
 * picture of each. The walk passes if the right processes are left at the end and the log tells of
 * no error or missing file. One test runs it with the pack and the frame pictures removed, the
 * other in Japanese at 1920 by 1080.
 */
#include "app/front_end/title_fixture.h"
#include "data/locale/localize_info.h"
#include "foundation/files/file_lookup.h"
#include "foundation/system/registry.h"
#include "script/host.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace test {
namespace {

/// With FOLGRIN_SHOTS set, it leaves a picture of every screen.
class Looks : public title_fixture_t {
protected:
    void walk_through(const std::string& name) {
        using kind_t = frontend::staff_line_t::kind_t;
        // Written before the game starts, under the name that _BeginStaffroll() asks for below.
        put_data("staff",
                 content::write_staff_roll(
                     {{kind_t::heading, 0, 0, u"Story 物語"}, {.text = u"Ann Author"}, {.text = u"山田 花子"}}));
        const auto shot = [&](const std::string& screen) { save_shot(*game, name + "_" + screen); };
        start_title();
        shot("title");
        run_lua(R"(_SetMemory("night"))");
        press({"Up", "Return", "Return"});
        shot("parts");
        press({"Escape", "Escape", "Return"});
        run_for(0.5);
        // Fills a slot, so that the save and load screens have a card to show.
        save(0);
        press({"F6"});
        shot("system");
        press({"Return", "Down", "Return"});
        shot("save");
        press({"Return"});
        shot("question");
        press(
            {"Escape", "Escape", "Down", "Return", "Down", "Down", "Down", "Down", "Down", "Return", "Down", "Return"});
        shot("load");
        // Closes the menus still open, so that the script and the staff roll alone make up the
        // stack checked below.
        frontend::close_all_menus();
        run_lua(R"(_BeginStaffroll("staff", true))");
        run_for(4);
        shot("staff");
        EXPECT_EQ(stack(), "Script Staffroll");
        EXPECT_THAT(log.take(), testing::Not(testing::ContainsRegex("[Ee]rror|not found")));
    }
};

TEST_F(Looks, EveryScreenWorksWithoutArt) {
    draw_frames();
    start();
    // Writes _global as a loose script while it can still be read, since the pack is removed below
    // and the walk needs the script.
    write_script("_global", os::as_text(LoadFile(script_path(u"_global")).value()));
    game.reset();
    std::filesystem::remove(game_folder() / "game.pak");
    for (int number = 0; number < 5; ++number) {
        std::filesystem::remove(game_folder() / "bmp" / ("frame" + std::to_string(number) + ".png"));
    }
    walk_through("plain");
}

TEST_F(Looks, EveryScreenWorksInJapaneseOnALargeScreen) {
    draw_frames();
    // Language and size have to be stored before walk_through(), which starts the game.
    INTERNATIONAL::store_language(0x411);
    RegistryWriteDword(1920, u"main", u"ScreenWidth");
    RegistryWriteDword(1080, u"main", u"ScreenHeight");
    walk_through("japanese");
    run_command(command::exit);
    EXPECT_EQ(box(), "ゲームを終了しますか？");
}

} // namespace
} // namespace test
