// A save of an earlier title of the series, laid in that title's folder beside the game's own, is carried over through
// the script functions of the import: the game finds it, salvages it and hands its things over to the post box.

#include "app/sample/play_fixture.h"
#include "app/support/sample_game.h"
#include "platform/os/file.h"
#include "store/save/slots.h"
#include "support/sandbox.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <string>

namespace test {
namespace {

constexpr std::int32_t fox_bell = 0x05000001;
constexpr std::int32_t bread = 0x02000001;

class EarlierTitleImport : public game_fixture_t {
protected:
    EarlierTitleImport() {
        install_sample_game();
        write_script("start",
                     "local labels = script('start')\nfunction labels.top()\n while true do yield() end\nend\n");
    }

    /// Plays the earlier title: Mira carries the bell and a loaf, and the game is saved in its first slot, which is
    /// then moved into that title's folder.
    void lay_earlier_save(const std::string& title) {
        start().frames(2);
        game->lua("_DAT_MakeItem(" + std::to_string(fox_bell) + ", 1, 0, 16) DAT_AddItem() _DAT_MakeItem(" +
                  std::to_string(bread) + ", 1, 0, 16) DAT_AddItem() _save('Earlier', '', false)");
        game->lua("_SaveGameFile(0, -1)");
        game->frames(2);
        game.reset();
        const std::filesystem::path saved = os::resolve_path(velmora::data::slot_path(0));
        ASSERT_TRUE(std::filesystem::exists(saved)) << log.take();
        const std::filesystem::path folder = write_folder().parent_path() / title / "save";
        std::filesystem::create_directories(folder);
        std::filesystem::rename(saved, folder / saved.filename());
    }
};

TEST_F(EarlierTitleImport, CarriesTheThingsOfAnEarlierTitlesSaveIntoThePostBox) {
    ASSERT_NO_FATAL_FAILURE(lay_earlier_save("folgrin_2"));
    start().frames(2);
    game->lua("SetVar('none', _SetImportSource('folgrin_1', 'The first', -1, 4) or _IsAvailableImport() and 1 or 0)");
    EXPECT_EQ(script_var("none"), 0) << "a title without saves offers none";

    game->lua("_SetImportSource('folgrin_2', 'The second', 0, 4) SetVar('available', _IsAvailableImport() and 1 or 0)");
    EXPECT_EQ(script_var("available"), 1);

    // The salvage loads the earlier save, its variables too: what is told comes after it.
    const auto in_post_box = [](std::int32_t item) {
        return "DAT_HasDelivery(" + std::to_string(item) + ") and 1 or 0";
    };
    game->lua("local salvaged = _ApplyImportData() SetVar('salvaged', salvaged and 1 or 0) SetVar('early', " +
              in_post_box(fox_bell) + ")");
    EXPECT_EQ(script_var("salvaged"), 1) << log.take();
    EXPECT_EQ(script_var("early"), 0) << "nothing is handed over yet";
    game->lua("SetVar('handed_over', BTL_ApplyImported() and 1 or 0) SetVar('bell', " + in_post_box(fox_bell) +
              ") SetVar('loaf', " + in_post_box(bread) + ")");
    EXPECT_EQ(script_var("handed_over"), 1);
    EXPECT_EQ(script_var("bell"), 1) << "the bell waits in the post box";
    EXPECT_EQ(script_var("loaf"), 1) << "the loaf waits in the post box";
}

} // namespace
} // namespace test
