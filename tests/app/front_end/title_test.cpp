/*
 * Drives the fixture's title with keys, clicks and Lua expressions, and checks the stack, the
 * screen, the log and the flag file. One group of tests plays through the title as a player would:
 * starting, continuing, opening the gallery and its sub-menu. The other calls the script functions
 * directly with odd modes, names and data. What a player has seen is kept as bits in slot 999, so
 * several tests depend on what an earlier step has marked or saved.
 */
#include "app/front_end/title_fixture.h"
#include "app/window/window_menu.h"
#include "frontend/title/title.h"
#include "platform/support/file_faults.h"
#include "scenario/message/buttons.h"
#include "script/host.h"
#include "support/damage.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace test {
namespace {

using testing::HasSubstr;

class Title : public title_fixture_t {
protected:
    static std::filesystem::path flag_file() { return write_folder() / "save/save999.dat"; }

    /// Whether the window's menu and the message window offer to save.
    static std::vector<bool> save_offers() {
        // A menu has to be updated before it is asked, since its items are enabled by the state of
        // the game at that moment.
        dialog::menu_t menu = app::make_window_menu();
        app::update_menu_items(menu);
        using scenario::button_t;
        return {menu.items[0].submenu.items[1].enabled, menu.find(command::quick_save)->enabled,
                scenario::ButtonEnabled(button_t::save), scenario::ButtonEnabled(button_t::quick_save)};
    }

    // The cases run in order in one game, so a row can build on the state that the rows before it
    // left. Results are joined by spaces, with nil for a call in the middle that returns nothing.
    void expect_results(std::initializer_list<std::pair<std::string_view, std::string_view>> cases) {
        for (const auto& [expressions, expected] : cases) {
            EXPECT_EQ(eval(expressions), expected) << expressions;
        }
    }
};

TEST_F(Title, StartsAGameAndContinuesItOnceThereIsASave) {
    start_title();
    EXPECT_EQ(stack(), "Script Title");
    click({640, 480});
    EXPECT_EQ(stack(), "Script Title") << "Continue is locked";
    // The cursor begins on Start and passes over the locked Continue, so two steps down go to
    // Gallery and round to Start again.
    press({"Down", "Down", "Return"});
    EXPECT_EQ(eval("started_by"), "11");
    EXPECT_EQ(at(), 1) << "the key that chose does not also turn the page";
    EXPECT_THAT(save_offers(), testing::Each(true)) << "in the story";
    // Moving on to the second message before saving lets the end of the test tell a loaded game
    // from a new one.
    turn();
    save(4);

    run_command(command::restart);
    game->frames(3);
    run_command(command::quick_save);
    EXPECT_EQ(box(), "The game cannot be saved now.");
    game->frames(2);
    // The first Return closes the box. With a save in place one step down now reaches Continue,
    // whose label opens the load menu.
    press({"Return", "Down", "Return"});
    EXPECT_EQ(stack(), "Script Title SystemMenu");
    press({"Return"});
    EXPECT_EQ(stack(), "Script");
    EXPECT_EQ(at(), 2);
}

TEST_F(Title, TheGalleryOpensWhatAStoryHasShownInAnEarlierRun) {
    draw_frames();
    start_title();
    press({"Up", "Return"});
    click(first_picture);
    EXPECT_EQ(stack(), "Script Title");
    EXPECT_THAT(game->screen().at(first_picture.x, first_picture.y), testing::Not(IsColor(water, 60)));
    // Escape takes the Back button, which has the cancel flag, and Return then chooses Start. The
    // story shows the lake before its first message, and that marks it as seen for the second
    // visit.
    press({"Escape", "Return"});
    EXPECT_EQ(at(), 1);

    start_title();
    press({"Up", "Return"});
    EXPECT_THAT(game->screen().at(first_picture.x, first_picture.y), IsColor(water, 60));
    EXPECT_THAT(save_offers(), testing::Each(false)) << "at the title";
    click(first_picture);
    EXPECT_EQ(at(), 20);
    EXPECT_THAT(save_offers(), testing::Each(false)) << "in the gallery";
    EXPECT_THAT(game->screen().at(20, 20), IsColor(sky)) << "the title is the label's background";
    press({"Return"});
    EXPECT_EQ(stack(), "Script Title");

    press({"PageDown"});
    EXPECT_EQ(eval("GetTitlePage()"), "2");
    EXPECT_THAT(game->screen().at(second_picture.x, second_picture.y), IsColor(sky));
    press({"PageDown"});
    EXPECT_EQ(eval("GetTitlePage()"), "2") << "the button is on the first page alone";
}

TEST_F(Title, TheSubMenuOffersOnlyThePartsThatWereSeen) {
    start_title();
    // Names are matched without regard to case, so this marks the night part of entry 1.
    run_lua(R"(_SetMemory("NIGHT"))");
    press({"Up", "Return"});
    click(second_picture);
    // The menu opens on "By day", which has not been seen, so Return does nothing and no message
    // has been reached.
    press({"Return"});
    EXPECT_EQ(at(), 0);
    press({"Down", "Return"});
    EXPECT_EQ(at(), 21);
    press({"Return"});
    click(second_picture);
    press({"Escape"});
    EXPECT_EQ(stack(), "Script Title");
    EXPECT_EQ(eval("GetTitleMode()"), "1") << "the menu's cancel is not the title's too";
}

TEST_F(Title, FadesOutFromACaptureInsideALabel) {
    draw_frames();
    start_title();
    // The capture has to be taken while the title is still there. It keeps the sky on the screen
    // after ExitTitle has removed the title.
    write_script("out", R"(script("out").top = function() CaptureTitle() ExitTitle() say(5) end)");
    ASSERT_TRUE(JumpScriptLabel(script_path(u"out"), "top"));
    game->frames(3);
    EXPECT_EQ(stack(), "Script Script");
    EXPECT_THAT(game->screen().at(20, 20), IsColor(sky));
    press({"Return"});
    EXPECT_EQ(at(), 1);
}

TEST_F(Title, PagesGoRoundAndAbsurdModesAreRefused) {
    start_title();
    // Turns the page and reports where that led, so both fit into one expression.
    game->lua("function step(f) f() return GetTitlePage() end");
    expect_results({
        {"GetTitleMode(), step(NextTitlePage)", "-1 -1"},
        {"SetTitleMode(0), step(NextTitlePage)", "nil -1"},
        {"SetTitleMode(3), SetTitlePageMax(4), step(NextTitlePage), step(NextTitlePage), step(BackTitlePage)",
         "nil nil 4 1 4"},
        {"SetTitleMode(2000000000), SetTitlePage(2), GetTitleMode()", "nil nil 3"},
        {"SetTitlePage(2147483647), step(NextTitlePage)", "nil 1"},
    });
}

// With a page number the name is a format, and "layout%02d" with 3 finds layout03. With -1 it is
// taken as it stands, so "odd%d" is found under that very name. A format that does not fit one
// number is refused and logged.
TEST_F(Title, ItemNamesAreCheckedFormats) {
    draw_frames();
    start_title();
    put_data("layout03", content::write_title_items({{}}));
    put_data("odd%d", content::write_title_items({{}}));
    expect_results({
        {R"(_AddTitleItem("layout%02d", 3, nil))", "true"},
        {R"(_AddTitleItem("odd%d", -1, nil))", "true"},
        {R"(_AddTitleItem("%s%n%s", 3, "%999999999d"))", "false"},
        {R"(SetVar("Result", 5), _ExecTitle(), GetVar("Result"))", "nil nil 5"},
    });
    EXPECT_THAT(log.take(), HasSubstr("Title: AddItem error."));

    run_lua("BeginAddTitleItem() EndAddTitleItem()");
    EXPECT_THAT(game->screen().at(20, 20), IsColor(sky)) << "adding nothing keeps the items";
}

TEST_F(Title, FlagsCountEveryPartButTheStarredOnes) {
    start_title();
    // 258 is 0x102, of which the low byte 2 is kept: the bit of night but not of day. Completing
    // gives 1 + 2 = 3, without the 4 of the starred notes. Called with false it does not store
    // this, so loading the flags again brings back the 2.
    expect_results({
        {R"(CheckFullCompFlag(), CheckFlag("lake"), CheckFlag(nil))", "false false false"},
        {R"(SetSave99Flag(1, 258), CheckFlag("Night"), CheckFlag("day"))", "nil true false"},
        {"SetSave99Flag(-1, 1), GetSave99Flag(-1), GetSave99Flag(2)", "nil 0 0"},
        {R"(SetFullCompFlag(false), GetSave99Flag(1), CheckFullCompFlag(), CheckFlag("*notes"))", "true 3 true false"},
        {"LoadTitleFlagData(999), GetSave99Flag(0), GetSave99Flag(1)", "true 0 2"},
    });

    // Nine parts are one more than the eight bits of an entry can hold, so completing the list
    // fails and marking "i", the ninth, changes nothing. Code page 1252 shows that É and é match
    // too.
    put_data("long", content::write_gallery_names({u"a+b+c+d+e+f+g+h+i", u"Café"}, 1252));
    expect_results({
        {R"(LoadTitleNameData("long"), LoadTitleFlagData(999), SetFullCompFlag(true))", "true true false"},
        {R"(_SetMemory("CAFÉ"), _SetMemory("i"), GetSave99Flag(0), GetSave99Flag(1))", "nil nil 0 1"},
        {R"(LoadTitleNameData("names"), LoadTitleFlagData(999), GetSave99Flag(1))", "true true 2"},
    });
    const std::string logged = log.take();
    EXPECT_THAT(logged, HasSubstr(R"(Title: SetFullCompFlag error: item("a+b+c+d+e+f+g+h+i") 9)"));
    EXPECT_THAT(logged, HasSubstr(R"(Title: SetMeFlag error: item("a+b+c+d+e+f+g+h+i") fname("i"))"));
}

TEST_F(Title, BadDataFilesAreReported) {
    start_title();
    put_data("short", os::as_bytes("abc"));
    const std::pair<std::string_view, std::string_view> cases[] = {
        {R"(LoadTitleScranbleData("short"))", "Title: LoadScranbleCode error."},
        {R"(LoadTitleNameData("missing"))", "Title: LoadName error."},
        {R"(LoadTitleBalloonData("short"))", "Title: LoadBalloon error."},
        {"LoadTitleFlagData(99)", "Title: LoadFlag error."}, // That is a player's slot.
        {R"(LoadTitlePageData("short"))", "Title: LoadPage error."},
        {"LoadTitleFlagData(999)", "Title: LoadFlag error."}, // The names have gone with the pages.
    };
    for (const auto& [code, message] : cases) {
        EXPECT_EQ(eval(code), "false");
        EXPECT_THAT(log.take(), HasSubstr(message)) << code;
    }

    // The object exists while the title runs, which is why the test starts it first.
    frontend::title_object_t& object = *frontend::title_state().object;
    feed_damaged(
        content::write_title_items({{.id = 1, .value = 1, .flags = 1, .area = {0, 0, 9, 9}, .text = u"A"}}),
        [&](os::byte_view_t bytes) {
            object.begin_adding();
            for (const auto& item : frontend::read_title_items(bytes)) {
                object.add(item, false);
            }
            // Adding has to be closed before the cursor moves, as it then moves among the items
            // just added. Whatever the reader still gets out of damaged bytes must pass through
            // all three steps.
            object.end_adding();
            object.move_cursor({0, 1});
        },
        100);
}

TEST_F(Title, AFlagFileThatCannotBeReadIsNotLost) {
    start_title();
    run_lua(R"(_SetMemory("lake"))");
    const os::bytes_t good = read_file(flag_file());
    {
        // The fault ends with this block, so the next call could write the file. It must not,
        // because the flags in memory began empty and would replace those that could not be read.
        const file_faults_t failing(os::file_operation_t::read);
        EXPECT_EQ(eval("LoadTitleFlagData(999)"), "true");
    }
    run_lua(R"(_SetMemory("day"))");
    EXPECT_EQ(read_file(flag_file()), good);

    put_data("other", content::write_scramble_code(99));
    // Another code makes the stored file unreadable, and this time marking a part does write a new
    // one, with the old kept as .bak. Only two results appear because _SetMemory comes last and
    // returns nothing.
    EXPECT_EQ(eval(R"(LoadTitleScranbleData("other"), LoadTitleFlagData(999), _SetMemory("day"))"), "true false");
    EXPECT_EQ(read_file(flag_file().replace_extension(".bak")), good);
}

} // namespace
} // namespace test
