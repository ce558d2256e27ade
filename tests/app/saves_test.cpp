/*
 * Puts saves through the running game: images are built or files laid into the save folder, the
 * game is started anew, and slot entries, script values and the log tell what the start made of
 * them. The fixture's constructor has already started one game on an idle script, and a test's
 * later starts use the same write folder.
 */
#include "app/hooks.h"
#include "app/support/game_fixture.h"
#include "store/save/save_game.h"
#include "store/save/slot_list.h"
#include "store/state/script_values.h"
#include "support/sandbox.h"

#include <gmock/gmock.h>

#include <utility>
#include <vector>

namespace velmora::data {
namespace {

class GameSaves : public test::game_fixture_t {
protected:
    GameSaves() {
        write_script("start", "function load_init() end "
                              "local labels = script('start') function labels.top() while true do yield() end end");
        start().frames();
    }
};

TEST_F(GameSaves, AConsumedInterruptSaveIsBackAtTheNextStart) {
    set_ivalue(ivalue::money, 500);
    ASSERT_EQ(build_save_image({.title = u"", .save = true, .kind = image_kind_t::interrupt}), save_result_t::ok);

    // Loading takes the entry out of the list, yet the second pass loads the same 500 again, so
    // the start in between has to bring the save back.
    for (int run = 0; run < 2; ++run) {
        start().frames();
        EXPECT_EQ(ivalue_at(ivalue::money), 0);
        game->lua("_LoadGameData(110)");
        game->frames();
        EXPECT_EQ(ivalue_at(ivalue::money), 500);
        EXPECT_FALSE(slot_entry(interrupt_slot).exists);
    }
}

TEST_F(GameSaves, TheStartTakesInWhatAnInterruptedSwapLeftAndTidiesTheSaveFolder) {
    set_ivalue(ivalue::money, 500);
    ASSERT_EQ(build_save_image({.title = u"Left behind", .save = false}), save_result_t::ok);
    ASSERT_EQ(SaveGameData(save_command_id(4), true), save_result_t::ok);
    game.reset();
    const std::filesystem::path folder = write_folder() / "save";
    // Slot index 4 is the file save005.dat, since the file numbers count from one, as index 0 is
    // No. 1 in the log.
    std::filesystem::rename(folder / "save005.dat", folder / "save112.a.body.bak");
    test::write_file(folder / "save112.a.snap.wrk", "picture");
    test::write_file(folder / "fol1234ABCD.tmp", "half a save");

    start().frames();
    EXPECT_EQ(slot_entry(0).header.title, u"Left behind");
    EXPECT_THAT(log.take(), testing::HasSubstr("It is now in No. 1."));
    for (const char* const left : {"save112.a.body.bak", "save112.a.snap.wrk", "fol1234ABCD.tmp"}) {
        EXPECT_FALSE(exists(folder / left)) << left;
    }
}

TEST_F(GameSaves, ScriptsHandSlotCommandsToTheFrontEnd) {
    std::vector<std::pair<int, int>> commands;
    app::hooks().front_end.save_load_command = [&](command::id_t id, int mode, int) {
        commands.emplace_back(id, mode);
    };
    // The slot is added to a base and the mode comes down to -1, 0 or 1: 105 with -3 becomes 40400
    // + 105 = 40505 with -1, and 2 with 0 becomes 40202 with 0.
    game->lua("_SaveGameFile(105, -3) _LoadGameFile(2, 0) _LoadGameFile(-1, 8)");
    game->handle_messages();
    EXPECT_THAT(commands, testing::ElementsAre(std::pair(40505, -1), std::pair(40202, 0), std::pair(40309, 1)));
}

} // namespace
} // namespace velmora::data
