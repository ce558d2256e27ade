/*
 * Plays short scripts and works the system, save, load and import screens by keys, mouse and pad,
 * then checks the questions, the messages and the files that result. Slots count from zero in the
 * code, but the screens and file names count from one: slot 1 is No. 2 and save002.dat.
 * Overwriting, deleting and returning to the title start on No and need Left before Return, while
 * loading and quitting go ahead on Return alone. Several tests change files or make writing fail
 * under the running game, then check that earlier saves survive.
 */
#include "app/front_end/fixture.h"
#include "foundation/system/registry.h"
#include "frontend/saves/slot_card.h"
#include "platform/os/code_page.h"
#include "platform/support/file_faults.h"
#include "process/run_state.h"
#include "process/system_menus.h"
#include "store/save/slot_list.h"
#include "store/save/thumbnail.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>

namespace test {
namespace {

using namespace velmora::data;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

// A save point followed by three pages. say(n) shows page n, which at() reports; the background's
// 160 is a0 in hex, the green that the picture check of a thumbnail looks for.
constexpr std::string_view three_pages =
    R"(_setbgcolor(0, 160, 0) _save("Chapter one", "", false) say(1) say(2) say(3) )";

// Places on the save and load screens.
constexpr math::point_t card[] = {{300, 160}, {300, 260}, {300, 360}};
// A tool stays chosen for the clicks that follow: copy and swap take a first card and then a
// second, delete takes one.
constexpr math::point_t copy_tool{745, 650};
constexpr math::point_t swap_tool{877, 650};
constexpr math::point_t delete_tool{1009, 650};

class Menus : public front_end_fixture_t {
protected:
    static std::vector<slot_t> saved_slots() {
        std::vector<slot_t> slots;
        for (slot_t slot = 0; slot < slot_count; ++slot) {
            if (read_slot_entry(slot).exists) {
                slots.push_back(slot);
            }
        }
        return slots;
    }

    // Reads the page's text from the thumbnail file of the slot. value() needs a file that can be
    // read, so this is for slots known to be saved.
    static std::u16string page_in(slot_t slot) {
        return read_thumbnail_file(thumbnail_path(slot)).value().record.title;
    }
};

TEST_F(Menus, SlotRowsCutTheirTextsAfterAWordAndSaySo) {
    play("say(1)");
    const frontend::pen_t pen(17);
    constexpr std::u16string_view page = u"And the boatman left something in the post box for you.";
    constexpr float wide = 4000;
    // At 4000 the page fits and comes back unchanged. The next call passes 52 characters, which
    // end in the y of "you."; with the last argument true that stump is dropped and an ellipsis
    // follows "for".
    EXPECT_EQ(frontend::fit_slot_text(page, pen, wide), page);
    // A page that the thumbnail kept only the start of ends with its last whole word.
    EXPECT_EQ(frontend::fit_slot_text(page.substr(0, 52), pen, wide, true),
              u"And the boatman left something in the post box for…");
    // Half of the page's own width forces a cut in the middle. on_screen() converts the pen's
    // measure into the units in which the limit is given.
    const std::u16string cut = frontend::fit_slot_text(page, pen, frontend::on_screen(pen.width_of(page)) / 2);
    ASSERT_TRUE(cut.ends_with(u"…")) << os::to_utf8(cut);
    // The ellipsis is one UTF-16 unit, so taking one off leaves the kept text. A space at that
    // place in the page proves that the cut fell between words.
    const std::u16string_view kept = std::u16string_view(cut).substr(0, cut.size() - 1);
    EXPECT_TRUE(page.starts_with(kept) && page[kept.size()] == u' ') << os::to_utf8(cut);
    EXPECT_GT(kept.size(), 10U);
}

TEST_F(Menus, SaveQuitAndContinueOnTheSamePage) {
    // Its saves take the screen's picture.
    draw_frames();
    play(three_pages);
    turn();
    run_for(0.5);
    press({"F6"});
    EXPECT_EQ(stack(), "Script SystemMenu");
    press({"Return", "Down", "Return"});
    EXPECT_THAT(saved_slots(), ElementsAre(1));
    // The thumbnail is the scene's, without the shade of the menus.
    EXPECT_THAT(read_thumbnail_file(thumbnail_path(1))->picture.at(128, 30), IsColor(0xff00a000));

    press({"Escape", "Up", "Up", "Return"});
    EXPECT_EQ(box(), "Quit the game?");
    // The question is already open, so this must add nothing: the count of 2 is the system menu
    // and the box.
    run_command(command::exit);
    EXPECT_EQ(open_menu_count(), 2U) << "the question is not asked twice";
    press({"Return"});
    EXPECT_FALSE(game->running());

    start_story();
    press({"F6", "Down", "Return", "Return"});
    EXPECT_THAT(box(), StartsWith("Load No. 2?"));
    press({"Return"});
    EXPECT_EQ(stack(), "Script");
    EXPECT_EQ(at(), 2);
}

TEST_F(Menus, TheLoadScreenOpensOnTheNewestNumberedSave) {
    // Its saves take the screen's picture.
    draw_frames();
    play(three_pages);
    game->frames(2);
    // The numbered save holds page 1 and the automatic one page 2, so opening on No. 2 shows that
    // a number counts for more than being newer.
    save(1);
    turn();
    game->frames(2);
    // The automatic save is newer, on a page after the numbered slots.
    save(first_auto_slot);
    run_lua("_LoadMenu()");
    if (const char* const shots = std::getenv("FOLGRIN_SHOTS")) {
        game->shot(std::string(shots) + "/load_screen_opens.png");
    }
    press({"Return"});
    EXPECT_THAT(box(), StartsWith("Load No. 2?"));
    frontend::close_all_menus();
    game->frames(2);

    // Without a numbered save it opens on the newest of the others.
    std::filesystem::remove(write_folder() / "save/save002.dat");
    // The file was removed without the game's doing, so the table has to be read again before the
    // screen opens.
    refresh_slot_table(true);
    run_lua("_LoadMenu()");
    press({"Return"});
    EXPECT_THAT(box(), StartsWith("Load Auto 1?"));
}

TEST_F(Menus, KeepTheirKeysFromAChoiceAndGiveItBack) {
    std::vector<bool> heard;
    const message_hook_t hook = add_message_hook([&](bool opening) { heard.push_back(opening); });
    play(R"(ask(true, "Left", "Right") say(10 + GetVar("Result")))");
    press({"F6", "Down", "Down", "Down", "Return", "Escape"});
    EXPECT_EQ(stack(), "Script");
    // Still 0, so the choice has not taken the Return meant for the menu. Answered afterwards it
    // sets Result to 1, and say(10 + 1) makes 11.
    EXPECT_EQ(at(), 0);
    EXPECT_THAT(heard, ElementsAre(true, false));
    press({"Down", "Return"});
    EXPECT_EQ(at(), 11);
}

TEST_F(Menus, WorkWithAPadAlone) {
    // Its saves take the screen's picture.
    draw_frames();
    // Connects a pad with nothing pressed, so that the first tap is seen as a new press.
    window::inject_gamepad(0, window::gamepad_t{});
    RegistryWriteDword(1, u"main", u"PadEnable");
    play(three_pages);
    run_command(command::system_menu);
    game->frames(3);
    // To the second page by the shoulder, over the right edge to the third, and round by the tools and the tabs.
    tap_pad({XINPUT_GAMEPAD_A, XINPUT_GAMEPAD_RIGHT_SHOULDER, XINPUT_GAMEPAD_DPAD_RIGHT, XINPUT_GAMEPAD_DPAD_RIGHT,
             XINPUT_GAMEPAD_A});
    tap_pad({XINPUT_GAMEPAD_DPAD_UP, XINPUT_GAMEPAD_DPAD_RIGHT, XINPUT_GAMEPAD_DPAD_UP, XINPUT_GAMEPAD_A});
    EXPECT_THAT(saved_slots(), ElementsAre(20, 34));
    tap_pad({XINPUT_GAMEPAD_B, XINPUT_GAMEPAD_B});
    EXPECT_FALSE(toplevel_menu_open());
    // Still page 1: none of the taps on A reached the story beneath the menus.
    EXPECT_EQ(at(), 1);
}

TEST_F(Menus, AskBeforeOverwritingAndStartOnNo) {
    // Its saves take the screen's picture.
    draw_frames();
    play(three_pages);
    game->frames(2);
    save(0);
    turn();
    run_lua("_SaveMenu(true)");
    press({"Return"});
    EXPECT_EQ(box(), "Overwrite No. 1?");
    // The cursor stands on No, so this leaves page 1 in the slot; the next press asks again and
    // moves to Yes first.
    press({"Return"});
    EXPECT_EQ(page_in(0), u"This is page 1.");
    press({"Return", "Left", "Return"});
    EXPECT_EQ(page_in(0), u"This is page 2.");
    EXPECT_FALSE(toplevel_menu_open());
}

TEST_F(Menus, CopySwapAndDeleteWithTheMouse) {
    play(three_pages);
    game->frames(2);
    save(0);
    turn();
    game->frames(2);
    save(1);
    run_lua("_LoadMenu()");
    // A load screen is open already, so a second one is refused with false.
    EXPECT_EQ(eval("_LoadMenu()"), "false");

    for (const math::point_t place : {copy_tool, card[2], card[0], card[2]}) { // An empty slot is no source.
        click(place);
    }
    EXPECT_EQ(page_in(2), u"This is page 1.");
    // The swap puts page 2 in slot 0 and page 1 in slot 1; delete then asks about the copy made in
    // slot 2.
    for (const math::point_t place : {swap_tool, card[0], card[1], delete_tool, card[2]}) {
        click(place);
    }
    EXPECT_EQ(page_in(0), u"This is page 2.");
    EXPECT_THAT(box(), StartsWith("Delete No. 3?"));
    press({"Left", "Return"});
    EXPECT_THAT(saved_slots(), ElementsAre(0, 1));

    for (const math::point_t place : {copy_tool, card[0], card[1]}) {
        click(place);
    }
    EXPECT_EQ(box(), "Overwrite No. 2?");
    // Set up once the question is open, so the failure falls on the copy itself. Slot 1 must keep
    // the page 1 that the swap gave it.
    const file_faults_t full(os::file_operation_t::write);
    press({"Left", "Return"});
    EXPECT_EQ(box(), "The save could not be copied.");
    EXPECT_EQ(page_in(1), u"This is page 1.");
}

TEST_F(Menus, ADamagedSaveShowsAsSuchAndIsNotSavedOverUnasked) {
    // Its saves take the screen's picture.
    draw_frames();
    play(three_pages);
    game->frames(2);
    save(0);
    save(1);
    const std::filesystem::path file = write_folder() / "save/save001.dat";
    // Two kinds of loss: slot 0 keeps half of its data and counts as damaged, while slot 1 lacks
    // just its picture, which must not turn up in the log.
    std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
    std::filesystem::remove(write_folder() / "save/save002.bmp");
    refresh_slot_table(true);
    EXPECT_THAT(log.take(), HasSubstr("save001.dat\" cannot be loaded."));

    run_lua("_LoadMenu()");
    if (const char* const shots = std::getenv("FOLGRIN_SHOTS")) {
        game->shot(std::string(shots) + "/damaged_save.png");
    }
    click(card[0]);
    EXPECT_THAT(box(), StartsWith("No. 1 could not be loaded."));
    frontend::close_all_menus();
    game->frames(2);
    EXPECT_THAT(log.take(), testing::Not(HasSubstr("save002.bmp")));

    run_lua("_SaveMenu(true)");
    press({"Up", "Return"});
    EXPECT_EQ(box(), "The save in No. 1 is damaged. Overwrite it?");
    press({"Left", "Return"});
    EXPECT_TRUE(slot_entry(0).exists);
}

TEST_F(Menus, SayWhenASwapCannotBePutBackEither) {
    play(three_pages);
    save(0);
    turn();
    game->frames(2);
    save(1);
    run_lua("_LoadMenu()");
    int replaced = 0;
    const file_faults_t faults([&](os::file_operation_t operation, std::u16string_view path) {
        // The && stops early, so ++replaced counts replacements of .dat files only. The first
        // succeeds and those after it fail: the swap breaks off half way, and putting the slots
        // back fails too.
        const bool fails = operation == os::file_operation_t::replace && path.ends_with(u".dat") && ++replaced > 1;
        return fails ? os::file_error_t::disk_full : os::file_error_t::none;
    });
    for (const math::point_t place : {swap_tool, card[0], card[1]}) {
        click(place);
    }
    EXPECT_THAT(box(), StartsWith("The saves could not be swapped, nor the slots put back as they were.\nThey will be "
                                  "put right the next time the game starts."));
}

TEST_F(Menus, SlotCommandsAskByTheirMode) {
    play(three_pages);
    save(0);
    // The second argument is the mode. For saving, -1 does not ask, 0 asks where a save would be
    // overwritten, and 1 asks for an empty slot too. Loading an empty slot says so even with -1,
    // and slot 111 brings up no box.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"_SaveGameFile(0, -1)", ""},
        {"_SaveGameFile(0, 0)", "Overwrite No. 1?"},
        {"_SaveGameFile(1, 0)", ""},
        {"_SaveGameFile(2, 1)", "Save to No. 3?"},
        {"_SaveGameFile(111, 1)", ""},
        {"_LoadGameFile(0, 0)", "Load No. 1?"},
        {"_LoadGameFile(5, -1)", "There is no save in No. 6."},
        {"_LoadGameFile(0, -1)", ""},
    };
    for (const auto& [code, question] : cases) {
        run_lua(code);
        // Compares the first line of the box. Without a line break find() returns npos and
        // substr() takes the whole text, which is empty if no box is open.
        EXPECT_EQ(box().substr(0, box().find('\n')), question) << code;
        frontend::close_all_menus();
    }
    // Slot 1 was saved without a question; slot 2 is missing because its question was closed
    // unanswered.
    EXPECT_THAT(saved_slots(), ElementsAre(0, 1));
}

TEST_F(Menus, QuickSaveIsSilentAndQuickLoadAsks) {
    play(three_pages);
    run_command(command::quick_save);
    turn();
    // Goes over the first quick save in slot 99 without asking, so the load below leads from page
    // 3 back to page 2.
    run_command(command::quick_save);
    EXPECT_THAT(saved_slots(), ElementsAre(99));
    turn();
    run_command(command::quick_load);
    game->frames(2);
    press({"Return"});
    EXPECT_EQ(at(), 2);
}

TEST_F(Menus, TellOfAFailedSaveOrLoadAndTheGameGoesOn) {
    // say(9) stands before the save point, so a save asked for on that page is refused.
    play(std::string("say(9) ") + std::string(three_pages));
    run_command(command::quick_save);
    EXPECT_EQ(box(), "The game cannot be saved now.");
    frontend::close_all_menus();
    game->frames();
    turn();
    save(0);
    {
        // The fault ends with this block, and the failed write has to leave the earlier save in
        // the slot.
        const file_faults_t full(os::file_operation_t::write);
        run_command(command::save_slot, command::mode_minus);
    }
    EXPECT_THAT(box(), StartsWith("The game could not be saved to No. 1."));
    EXPECT_THAT(saved_slots(), ElementsAre(0));
    frontend::close_all_menus();

    std::filesystem::resize_file(write_folder() / "save/save001.dat", 40);
    run_command(command::load_slot, command::mode_minus);
    EXPECT_THAT(box(), StartsWith("No. 1 could not be loaded."));
    game->frames(2);
    // The first Return closes the message, the second turns from page 1 to page 2.
    press({"Return", "Return"});
    EXPECT_EQ(at(), 2);
}

TEST_F(Menus, AScriptWaitsForItsScreenAndAReplayPassesIt) {
    // The label opens the save screen and ends at once, yet the story must not reach page 2 until
    // that screen is closed.
    play(R"(_save("", "", false) say(1) call("start", "offer") say(2))", "function labels.offer() _SaveMenu(true) end");
    press({"Return"});
    EXPECT_EQ(stack(), "Script SystemMenu") << "the label that ended took its own process with it";
    press({"Escape"});
    EXPECT_EQ(at(), 2);
    // The save point lies before the call, so loading runs through the label again and has to
    // arrive on page 2 without opening the screen.
    save(0);
    load(0);
    EXPECT_EQ(at(), 2);
    EXPECT_FALSE(toplevel_menu_open());
}

TEST_F(Menus, ReturnToTheTitleAfterAQuestion) {
    play(three_pages, "function labels.restart() say(7) end");
    // The last Return takes No and the game stays on page 1; the system menu is still open, so the
    // next press can ask again and agree.
    press({"F6", "Up", "Up", "Up", "Return", "Return"});
    EXPECT_EQ(at(), 1);
    press({"Return", "Left", "Return"});
    EXPECT_EQ(at(), 7);
    EXPECT_EQ(stack(), "Script");
}

TEST_F(Menus, APausedGameAsksInTheDesktopsBox) {
    play(three_pages);
    run_state().paused = true;
    run_command(command::exit);
    // No key press is needed: the question is asked and answered within run_command().
    EXPECT_FALSE(game->running());
}

TEST_F(Menus, ImportGivesTheScriptTheChosenSlot) {
    play(three_pages);
    save(1);
    const std::filesystem::path earlier = write_folder().parent_path() / "folgrin_2/save";
    // A folder beside this game's own stands for an earlier part that has one save, in slot 1.
    write_file(earlier / "save002.dat", read_file(write_folder() / "save/save002.dat"));

    // Nothing was saved under folgrin_1, so a box names that part and Result becomes -1, which no
    // slot number can be.
    run_lua(R"(_SetImportSource("folgrin_1", "Part one", -1, 0) _ImportMenu(0))");
    EXPECT_THAT(box(), HasSubstr("Part one"));
    press({"Return"});
    EXPECT_EQ(eval(R"(GetVar("Result"))"), "-1");

    run_lua(R"(_SetImportSource("folgrin_2", "Part two", -1, 0) _ImportMenu(0))");
    press({"Return", "Down", "Return"});
    EXPECT_THAT(box(), StartsWith("Import No. 2?"));
    press({"Return"});
    EXPECT_EQ(eval(R"(GetVar("Result"))"), "1");
    EXPECT_FALSE(toplevel_menu_open());
}

} // namespace
} // namespace test
