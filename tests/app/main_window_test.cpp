/*
 * Runs the main window around an idle game whose top process is a probe that records messages,
 * frame times and paints. Input is injected or commands are sent, messages and frames are handled,
 * and the result is read from the run state, the registry, the window or the probe. Hooks stand in
 * for dialogs and for the parts of the game that the menus ask about. Settings outlive a game, so
 * some tests call start() again to see what a new one reads back.
 */
#include "app/dialogs/settings/settings_dialog.h"
#include "app/hooks.h"
#include "app/main_loop.h"
#include "app/support/idle_game.h"
#include "app/window/window_menu.h"
#include "data/locale/localize_info.h"
#include "device/d3d/app.h"
#include "device/input/di_application.h"
#include "foundation/strings/work_buffers.h"
#include "foundation/system/registry.h"
#include "platform/dialog/message_box.h"
#include "platform/dialog/user.h"
#include "platform/graphics/picture.h"
#include "platform/window/displays.h"
#include "platform/window/gl_surface.h"
#include "platform/window/input.h"
#include "platform/window/key_codes.h"
#include "platform/window/main_window.h"
#include "platform/window/queue.h"
#include "platform/window/timers.h"
#include "process/disguise.h"
#include "process/display/screen_mode.h"
#include "process/message_box.h"
#include "process/run_state.h"
#include "process/system_menus.h"
#include "process/typed_text.h"
#include "settings/devices.h"
#include "settings/screen.h"
#include "settings/settings.h"
#include "support/sandbox.h"

#include <gmock/gmock.h>

namespace {

using namespace testing;
using namespace std::chrono_literals;
using app::hooks;
using MainWindow = test::idle_game_t;

// The optional keeps a value that is missing apart from a stored 0.
std::optional<std::int32_t> stored(std::u16string_view name) {
    return RegistryReadDword(u"main", name);
}

// Answers every request to close with the value a test has put in the field, and refuses until
// then.
struct fixed_disguise_t : disguise_t {
    close_answer_t answer = close_answer_t::refuse;
    close_answer_t on_close() override { return answer; }
};

// Builds the menu anew for each call, so it shows the state of that moment. A pointer that find()
// returns into an unnamed result is good until the end of the statement.
dialog::menu_t current_menu() {
    dialog::menu_t menu = app::make_window_menu();
    app::update_menu_items(menu);
    return menu;
}

// By default losing the focus leaves the game running. With pause_inactive set it pauses and
// silences the sounds, and coming back resumes the looping ones alone.
TEST_F(MainWindow, RunsInTheBackgroundUnlessToldOtherwise) {
    const auto activate = [&](bool active) {
        window::inject_activation(active);
        game->handle_messages();
    };
    activate(false);
    EXPECT_FALSE(run_state().paused);
    EXPECT_EQ(stored(u"SafetyPause"), 1);

    activate(true);
    settings::shell().pause_inactive = true;
    std::shared_ptr<DSSound> loop;
    std::shared_ptr<DSSound> once;
    for (auto* sound : {&loop, &once}) {
        // 80000 bytes at 8000 one-byte samples a second last ten seconds, so the sound that plays
        // once has not simply run out when it is found silent.
        ASSERT_EQ(DirectSound::CreateBuffer(*sound, 0, {audio::make_format(1, 8000, 8), os::bytes_t(80000)}), S_OK);
        (*sound)->Play(sound == &loop ? DSBPLAY_LOOPING : 0);
    }
    activate(false);
    EXPECT_TRUE(run_state().paused);
    EXPECT_EQ(stored(u"SafetyPause"), 0);
    EXPECT_FALSE(loop->IsPlaying() || once->IsPlaying());

    activate(true);
    EXPECT_FALSE(run_state().paused);
    EXPECT_EQ(loop->GetStatus(), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    EXPECT_FALSE(once->IsPlaying());
}

// The first click arrives while the window is inactive and is used up by activating it. Presses
// are counted in paint, where a game would see them, so the second click makes exactly one.
TEST_F(MainWindow, KeepsTheActivatingClickFromTheGame) {
    int presses = 0;
    probe->paint = [&] { presses += DIApplication::get()->mouse_buttons().pressed(DIApplication::left_button); };
    window::inject_activation(false);
    game->click({50, 50});
    EXPECT_EQ(presses, 0);
    EXPECT_THAT(probe->messages, Not(Contains(WM_LBUTTONDOWN)));
    game->click({50, 50});
    EXPECT_EQ(presses, 1);
}

// Two tasks and two key events wait in the queue, but two frames run: one for the key going down
// and one for it coming up. Both get a time of 0 because the game is paused.
TEST_F(MainWindow, WhilePausedRunsAFrameOnlyForInput) {
    run_state().paused = true;
    window::post_task([] {});
    window::inject_key('A', true);
    window::inject_key('A', false);
    window::post_task([] {});
    // Without this the loop would have no reason to return, since a paused game waits for
    // messages.
    window::set_timer(1s, [](window::timer_id_t) { post_to_main_window(WM_CLOSE_NOW); });
    // Clears any sign of earlier input, which would otherwise bring a frame of its own.
    DIApplication::get()->take_input_arrived();
    app::run_main_loop();
    EXPECT_THAT(probe->times, ElementsAre(0, 0));
    EXPECT_TRUE(run_state().window_destroyed);
}

TEST_F(MainWindow, HandlesMessagesAndFramesWithWorkBuffersOfTheirOwn) {
    std::vector<work_phase_t> phases;
    window::post_task([&] { phases.push_back(WorkBufferPhase()); });
    // Other messages may stand in the queue before the task, so the loop goes on until it has run.
    while (phases.empty()) {
        ASSERT_TRUE(app::handle_next_message());
    }
    EXPECT_THAT(phases, ElementsAre(work_phase_t::messages));
    app::run_frame();
    EXPECT_EQ(WorkBufferPhase(), work_phase_t::frame) << "set before the frame's refresh";
}

// The place stored must be the one from before minimising, not wherever the system puts a
// minimised window.
TEST_F(MainWindow, KeepsThePlaceOfAWindowClosedWhileMinimised) {
    window::move_window({70, 80});
    window::minimise();
    post_to_main_window(WM_CLOSE_NOW);
    game->handle_messages();
    EXPECT_FALSE(game->running());
    EXPECT_EQ(settings::read_window_rect({}).origin(), (math::point_t{70, 80}));
}

TEST_F(MainWindow, BringsAStoredPlaceOffTheMonitorBackOntoIt) {
    const math::rect_t monitor = window::monitor_rect(0);
    // Closing, a game stores where its window is.
    game.reset();
    // The stored place is 500 pixels past the right edge and 300 above the top, so the window
    // comes back flush with those two edges. The second half does the same for the opposite
    // corner.
    settings::store_window_rect(math::rect_t::at({monitor.right + 500, monitor.top - 300}, {100, 100}));
    start();
    EXPECT_EQ(window::window_rect().right, monitor.right);
    EXPECT_EQ(window::window_rect().top, monitor.top);

    // The game has to be gone before the next place is stored, or it would write its own over it.
    game.reset();
    settings::store_window_rect(math::rect_t::at({monitor.left - 900, monitor.bottom + 40}, {100, 100}));
    start();
    EXPECT_EQ(window::window_rect().left, monitor.left);
    EXPECT_EQ(window::window_rect().bottom, monitor.bottom);
}

TEST_F(MainWindow, AWindowForAPictureAsLargeAsTheDesktopFitsOnIt) {
    const math::rect_t monitor = window::monitor_rect(0);
    const int bar = window::main_surface()->reserved_height();
    ASSERT_GT(bar, 0);
    // The bar comes on top of the picture, so a picture 720 high needs a surface of 720 plus the
    // bar.
    settings::set_screen_size({1280, 720});
    FitFramedWindow();
    EXPECT_EQ(window::main_surface()->size(), (math::extent_t{1280, 720 + bar}));

    // A picture of the monitor's size leaves no room for the bar and the frame, so the window has
    // to come out smaller than the picture asks for.
    settings::set_screen_size(monitor.size());
    FitFramedWindow();
    PlaceWindowedWindow();
    const math::rect_t placed = window::window_rect();
    // A rectangle equals its intersection with the monitor exactly when it lies wholly inside.
    EXPECT_EQ(placed.intersected(monitor), placed)
        << placed.left << ' ' << placed.top << ' ' << placed.right << ' ' << placed.bottom;
    // The picture keeps its shape, below the bar, as tall as the rest of the window.
    const math::rect_t picture = window::main_surface()->picture_area();
    EXPECT_EQ(picture.top, bar);
    EXPECT_NEAR(picture.bottom, window::main_surface()->size().height, 1);
    EXPECT_NEAR(static_cast<double>(picture.width()) / picture.height(),
                static_cast<double>(monitor.width()) / monitor.height(), 0.01);
}

TEST_F(MainWindow, SwitchesToFullScreenAndBack) {
    int enter_presses = 0;
    // Counts both Enter keys in every frame, so a press that leaks through during either switch
    // shows up at the end.
    probe->paint = [&] {
        const auto& keys = DIApplication::get()->keys();
        enter_presses += keys.pressed(VK_RETURN) + keys.pressed(VK_NUMPADENTER);
    };
    const auto alt_enter = [&] {
        game->hold("Left Alt");
        game->key("Return");
        game->release("Left Alt");
    };
    alt_enter();
    EXPECT_TRUE(IsFullScreenOnPrimary());
    EXPECT_FALSE(D3D_App().present_parameters().windowed);
    EXPECT_EQ(window::main_surface()->reserved_height(), 0);
    // Leaving the window stores its place.
    EXPECT_TRUE(RegistryValue(u"main", u"WindowRect"));
    // The item names the mode it would switch to, not the current one.
    EXPECT_EQ(current_menu().find(command::switch_screen_mode)->text, u"Window\tAlt+Enter");

    // Full screen differs from a window here: losing the focus minimises and pauses the game even
    // though pause_inactive has not been set.
    window::inject_activation(false);
    game->frames();
    EXPECT_TRUE(window::is_minimised() && run_state().paused);
    window::inject_activation(true);
    game->frames();
    EXPECT_FALSE(window::is_minimised() || run_state().paused);

    alt_enter();
    EXPECT_TRUE(is_framed() && D3D_App().present_parameters().windowed);
    EXPECT_GT(window::main_surface()->reserved_height(), 0);
    game->frames(2);
    EXPECT_EQ(enter_presses, 0) << "the key that switches the screen turns no page";
    game->key("Return");
    EXPECT_EQ(enter_presses, 1);
}

TEST_F(MainWindow, GoesBackAndReportsWhenASwitchHasFailed) {
    SwitchDisplayMode(screen_mode_t::full_screen);
    std::vector<screen_mode_t> reports;
    // The hook answers true, and by the end of the two frames the game is back in a window and
    // closed.
    hooks().dialogs.screen_mode_failed = [&](screen_mode_t mode) {
        reports.push_back(mode);
        return true;
    };
    screen_mode_request() = screen_mode_t::windowed;
    game->frames(2);
    EXPECT_THAT(reports, ElementsAre(screen_mode_t::windowed));
    EXPECT_TRUE(D3D_App().present_parameters().windowed);
    EXPECT_FALSE(game->running());
}

TEST_F(MainWindow, OffersItsMenusAtTheTopOfTheFullScreen) {
    SwitchDisplayMode(screen_mode_t::full_screen);
    game->click({300, 300});
    EXPECT_THAT(probe->messages, Not(Contains(WM_ENTERMENULOOP)));

    bool paused_in_menu = false;
    // An open menu runs a message loop of its own, so frames() does not return until it closes.
    // The timer has to be set beforehand to type the letters from inside that loop, and it removes
    // itself so that they are typed once.
    window::set_timer(100ms, [&](window::timer_id_t id) {
        window::kill_timer(id);
        paused_in_menu = run_state().paused;
        for (const std::uint8_t letter : {'V', 'I', 'J'}) {
            window::inject_key(letter, true);
            window::inject_key(letter, false);
        }
    });
    // A point above the top edge opens the menus, whereas the click in the middle did not.
    window::inject_pointer({300, -50});
    game->frames();
    EXPECT_TRUE(paused_in_menu);
    EXPECT_FALSE(run_state().paused);
    EXPECT_EQ(stored(u"CaptureFormat"), 1);
}

TEST_F(MainWindow, ClosesOnlyWhenThePlayerAgrees) {
    // Refusing comes first, since agreeing ends the game.
    for (const bool agrees : {false, true}) {
        post_to_main_window(WM_SYSCOMMAND, SC_CLOSE);
        // The probe claims WM_DESTROY for itself, and the window must close all the same once the
        // player agrees.
        probe->consumed_message = WM_DESTROY;
        game->frames(2);
        game->key(agrees ? "Return" : "Escape");
        EXPECT_EQ(game->running(), !agrees);
        EXPECT_EQ(stored(u"SafetyQuit"), !agrees);
    }
}

TEST_F(MainWindow, LetsTheTopProcessKeepAMessageFromTheWindow) {
    // While the probe consumes key presses, Pause does not reach the window's own handling. With 0
    // it consumes nothing and the same key pauses the game.
    probe->consumed_message = WM_KEYDOWN;
    game->key("Pause");
    EXPECT_FALSE(run_state().paused);
    probe->consumed_message = 0;
    game->key("Pause");
    EXPECT_TRUE(run_state().paused);
}

TEST_F(MainWindow, ShowsRequestedBoxesAndWaits) {
    const double before = os::clock_seconds();
    window::send(window::main_window(), WM_WAIT, 200, 1);
    EXPECT_NEAR(os::clock_seconds() - before, 0.24, 1e-6);

    // Both boxes get the answer Yes. It ends the game when it equals quit_answer, so the first box
    // lets the game go on and the second closes it.
    post_message_box({.text = u"Go on?", .buttons = dialog::buttons_t::yes_no, .quit_answer = IDNO});
    game->frames();
    EXPECT_TRUE(game->running());
    post_message_box({.text = u"Stop?", .buttons = dialog::buttons_t::yes_no, .quit_answer = IDYES});
    game->frames();
    EXPECT_FALSE(game->running());
}

TEST_F(MainWindow, HidesBehindADisguise) {
    draw_frames();
    const auto disguise = std::make_shared<fixed_disguise_t>();
    set_running_disguise(disguise);
    // Painting white shows whether the game still gets to draw: the screen stays black behind the
    // disguise.
    probe->paint = [] { D3D_Device().clear(D3DCLEAR_TARGET, 0xffffffff); };
    // None of these three may have an effect now: the screen keeps its mode, and the game keeps
    // running because the disguise refuses to close.
    game->key("Pause");
    run_command(command::switch_screen_mode);
    run_command(command::exit);
    EXPECT_THAT(probe->times, Each(0));
    EXPECT_EQ(game->screen().at(9, 9), 0xff000000);
    EXPECT_TRUE(is_framed() && game->running());

    dialog::menu_t menu = current_menu();
    EXPECT_FALSE(menu.find(command::settings)->enabled);
    EXPECT_TRUE(menu.find(command::exit)->enabled && menu.find(command::disguise)->checked);

    // With this answer the same command closes the game without a question.
    disguise->answer = disguise_t::close_answer_t::close_at_once;
    run_command(command::exit);
    EXPECT_FALSE(game->running());
}

TEST_F(MainWindow, StoresThatTheBattleTextIsOff) {
    run_command(command::toggle_battle_text);
    EXPECT_THAT(probe->messages, Contains(WM_SETTINGS_CHANGED));
    // A new game reads its settings from the store, so this shows that the change was written and
    // not just kept in memory.
    start();
    EXPECT_FALSE(settings::battle().text_visible);
}

TEST_F(MainWindow, TurnsSlotCommandsIntoSavesAndLoads) {
    std::vector<std::tuple<int, int, int>> calls;
    hooks().front_end.save_load_command = [&](int id, int mode, int slot) { calls.emplace_back(id, mode, slot); };
    // The first two commands carry no slot and report -1 for it, with modes 1 and -1. A slot
    // command keeps its own id, and its second argument sets the mode: 0x7f00 gives 1, 0x7f01
    // gives -1 and none gives 0.
    run_command(41000);
    run_command(41001);
    run_command(40207);
    run_command(40207, 0x7f00);
    run_command(40499, 0x7f01);
    EXPECT_THAT(calls, ElementsAre(FieldsAre(40200, 1, -1), FieldsAre(40400, -1, -1), FieldsAre(40207, 0, 0),
                                   FieldsAre(40207, 1, 0), FieldsAre(40499, -1, 0)));
}

TEST_F(MainWindow, OpensTheSettingsOnlyOnceEnterIsUp) {
    std::vector<int> pages;
    hooks().dialogs.settings = [&](int page) { pages.push_back(page); };
    game->key("F8");
    game->hold("Return");
    // Enter is still held, so this request waits. The list shows just the page that F8 opened, and
    // the second page follows in the frames after the release.
    run_command(command::settings);
    EXPECT_THAT(pages, ElementsAre(41012));
    game->release("Return");
    game->frames();
    EXPECT_THAT(pages, ElementsAre(41012, 41050));
}

TEST_F(MainWindow, EnablesItsMenuItemsByWhatIsGoingOn) {
    const auto enabled = [](int id) { return current_menu().find(id)->enabled; };
    app::scenario_status_t status{.skip_allowed = true, .auto_mode = true};
    bool question = false;
    // The hooks refer to the local variables, so changing question further down changes the next
    // answer without setting a hook again.
    hooks().scenario.status = [&] { return status; };
    hooks().front_end.message_box_open = [&] { return question; };
    hooks().store.quick_save_exists = [] { return false; };
    hooks().front_end.nothing_to_save = [] { return false; };
    EXPECT_TRUE(enabled(command::quick_save) && enabled(command::skip_mode) && enabled(command::post_screenshot));
    EXPECT_FALSE(enabled(command::quick_load) || enabled(command::maker_site));

    // The link's item is enabled once the registry holds an address for it.
    RegistryWriteText(u"links", u"MakerSite", u"https://example.org/");
    hooks().frame_menus.waiting_for_input = [] { return true; };
    // An open menu rules out quick saving and skipping, but exit, auto mode and the link remain. A
    // message box, tested last, takes exit away as well.
    set_open_menu_count(1);
    EXPECT_TRUE(enabled(command::maker_site) && enabled(command::auto_mode) && enabled(command::exit));
    EXPECT_FALSE(enabled(command::quick_save) || enabled(command::skip_mode));
    EXPECT_FALSE(current_menu().items[0].submenu.items[0].enabled);

    question = true;
    EXPECT_FALSE(enabled(command::exit) || enabled(command::settings) || enabled(command::return_to_title) ||
                 enabled(command::post_screenshot));
}

TEST_F(MainWindow, NamesSkippingInTheMenuBarAsTheSettingsDo) {
    for (const bool japanese : {false, true}) {
        if (japanese) {
            // The language is read at the start of a game, so it has to be stored before start().
            INTERNATIONAL::store_language(0x411);
            start();
        }
        dialog::dialog_t frame{app::settings_dialog_id, u"settings", {369, 263}};
        app::CreateSettingsPage(frame, command::message_page);
        dialog::menu_t menu = current_menu();
        std::u16string name = menu.find(command::skip_mode)->text;
        // Cuts off the access key in brackets and the shortcut after the tab, as
        // "Window\tAlt+Enter" would become "Window". The text must contain one of the two, because
        // resize would throw on npos.
        name.resize(name.find_first_of(u"(\t"));
        std::erase(name, u'&');
        EXPECT_EQ(name, dialog::user_t(frame)[1419].text) << GetLocalizeInfo().langid;
        frame.close_page();
    }
}

TEST_F(MainWindow, KeepsTheLastTypedCharacters) {
    // 91 + 9 makes 100 characters, of which the last 79 are kept: 70 times x and the word.
    window::inject_text(std::u16string(91, u'x') + u"DebugDraw");
    game->handle_messages();
    EXPECT_EQ(typed_text().text(), std::string(70, 'x') + "DebugDraw");
    // The text contains "debug" but does not end with it. The full word matches in any case and is
    // used up by the first take, so the second finds nothing.
    EXPECT_FALSE(typed_text().take("debug"));
    EXPECT_TRUE(typed_text().take("debugdraw"));
    EXPECT_FALSE(typed_text().take("debugdraw"));
}

TEST_F(MainWindow, SavesScreenshotsWithoutBarsAndUnderFreeNames) {
    // The game is 16 to 9, so at a width of 800 the picture is 450 high and the remaining 150 rows
    // of the screen are bars. The files must have the size without them.
    RegistryWriteDword(800, u"main", u"ScreenWidth");
    RegistryWriteDword(600, u"main", u"ScreenHeight");
    start().key("F12");
    game->key("F12");
    // This command chooses the format and saves nothing itself: three presses of F12 make the
    // three files.
    run_command(command::capture_jpeg);
    game->key("F12");

    std::vector<std::string> names;
    for (const auto& file : std::filesystem::directory_iterator(write_folder() / "ss")) {
        names.push_back(file.path().filename());
        EXPECT_EQ(gfx::read_picture_info(test::read_file(file)).value().size, (math::extent_t{800, 450}));
    }
    // The expression has to match a whole name, so the file with (1), which got its number because
    // the plain name was taken, cannot pass for the first.
    EXPECT_THAT(names,
                UnorderedElementsAre(MatchesRegex("24010._[0-9]{6}.png"), EndsWith("(1).png"), EndsWith(".jpg")));
}

} // namespace
