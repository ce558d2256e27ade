/*
 * Starts the game in a sandbox under good and bad circumstances and checks what the player, the
 * log and the settings get to see. Tests go through the fixture's start and game.reset, while
 * dialogs_shown builds the application itself to record the order of the dialogs, and one test
 * spawns the game as a separate process so that it can die of a signal. The runs of one test share
 * the write folder and the settings, so the SafetyQuit value and the log of one run decide how the
 * next begins.
 */
#include "app/application.h"
#include "app/dialogs/shell_dialogs.h"
#include "app/hooks.h"
#include "app/support/game_fixture.h"
#include "app/support/sample_game.h"
#include "drive/steps.h"
#include "foundation/system/registry.h"
#include "platform/dialog/message_box.h"
#include "platform/dialog/user.h"
#include "platform/os/code_page.h"
#include "platform/window/main_window.h"
#include "process/process.h"
#include "process/typed_text.h"
#include "script/host.h"
#include "support/sandbox.h"

#include <gmock/gmock.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace {

using namespace testing;
using app::start_answer_t;
using StartUp = test::game_fixture_t;

// Reads the mark by which a start knows how the last run ended: no value before a run has got
// going, 1 while one runs, 0 after a clean end. A start that finds 1 takes the last run for a
// crash.
std::optional<std::int32_t> safety_quit() {
    return RegistryReadDword(u"main", u"SafetyQuit");
}

// The log is UTF-16, two bytes to a character, so the length handed to the reader is half the size
// in bytes; the result is UTF-8 for the matchers.
std::string text_of(const std::filesystem::path& file) {
    const os::bytes_t bytes = test::read_file(file);
    return os::to_utf8(os::byte_reader_t(bytes).fixed_wide_text(bytes.size() / 2));
}

std::string text_of_log(const std::filesystem::path& folder) {
    return text_of(folder / "folgrin_3.log");
}

/// Starts with dialogs that note their turn, and of which one ends the run.
std::string dialogs_shown(std::string_view cancelled = {}) {
    std::string shown;
    const auto answer = [&](std::string_view name) {
        return [&shown, name, cancelled] {
            (shown += name) += ' ';
            return name == cancelled ? start_answer_t::end_run : start_answer_t::go_on;
        };
    };
    const os::manual_clock_t clock;
    app::application_t application(sound_output_t::silent);
    app::dialog_hooks_t& dialogs = app::hooks().dialogs;
    dialogs.crash_recovery = answer("recovery");
    dialogs.choose_language = [] { return start_answer_t::go_on; };
    // This hook answers with a bool, so the closure is made and called on the spot and its answer
    // turned into yes or no.
    dialogs.ask_network_consent = [&] { return answer("consent")() == start_answer_t::go_on; };
    dialogs.check_for_update = answer("update");
    dialogs.launcher = answer("launcher");
    const bool started = application.start();
    return shown + (started ? "window" : "end");
}

TEST_F(StartUp, RunsWithoutAnErrorAndEndsCleanly) {
    start().frames(10);
    EXPECT_FALSE(script_call_stack().empty());
    EXPECT_EQ(safety_quit(), 1);
    game.reset();
    EXPECT_EQ(safety_quit(), 0);
    EXPECT_EQ(TopProcess(), nullptr);

    const std::string text = text_of_log(write_folder());
    EXPECT_THAT(text, ContainsRegex("Product:         .* Ver.1.00 \r\nTime:            2024-01-0.T..:..:00[+-]..:..\r\n"
                                    ".*Locale           .*\\[DirectSound\\].*\\[Direct3D\\].*\\[Input\\]"));
    EXPECT_THAT(text, Not(ContainsRegex("error|not found")));
    // The paths and the facts of the machine are this system's.
    EXPECT_THAT(text, HasSubstr("LogPath:         " + (write_folder() / "folgrin_3.log").string() + "\r\n"));
    EXPECT_THAT(text, AllOf(Not(HasSubstr("\\")), Not(HasSubstr("D3DERR")), Not(HasSubstr(" C: "))));
    // Nor do the devices speak of another system's interfaces; Mesa's renderer without a display draws on the
    // processor.
    EXPECT_THAT(text, AllOf(Not(HasSubstr("RawInput")), Not(HasSubstr("XInput")), Not(HasSubstr("WindowsMessage")),
                            Not(HasSubstr("(0x8878"))));
    EXPECT_THAT(text, HasSubstr("Device Type: SW\r\nBehavior: Software vp\r\n"));
    EXPECT_THAT(text, ContainsRegex("Back Buffer:  [0-9]+x[0-9]+\\(X8R8G8B8 in OpenGL RGB8\\)"));
}

TEST_F(StartUp, AsksInOrderAndStopsWhereThePlayerCancels) {
    // The consent is stored on this first run, so the later ones do not ask for it again. The mark
    // is still missing because the launcher was cancelled before the run set it.
    EXPECT_EQ(dialogs_shown("launcher"), "consent update launcher end");
    EXPECT_EQ(safety_quit(), std::nullopt);
    EXPECT_EQ(dialogs_shown("update"), "update end");
    // This run never marks a clean end.
    EXPECT_EQ(dialogs_shown(), "update launcher window");

    // The run that reached the window left the mark at 1, so the next start opens with the
    // recovery dialog. Cancelling there must leave the crashed run's log as it was.
    const std::string crash_log = text_of_log(write_folder());
    EXPECT_EQ(dialogs_shown("recovery"), "recovery end");
    EXPECT_EQ(text_of_log(write_folder()), crash_log);
}

TEST_F(StartUp, KeepsTheLogOfARunThatEndedBadly) {
    start().frames();
    game.reset();
    EXPECT_FALSE(exists(write_folder() / "folgrin_3.crash.log"));

    // Imitates a crash: the mark says a game is running, and the old log holds "ok" in UTF-16. The
    // length 4 is given because the text has zero bytes in it, and without a length it would end
    // after the o.
    RegistryWriteDword(1, u"main", u"SafetyQuit");
    test::write_file(write_folder() / "folgrin_3.log", std::string_view("o\0k\0", 4));
    start().frames();
    EXPECT_THAT(text_of_log(write_folder()), HasSubstr("Product:"));
    EXPECT_EQ(
        os::to_utf8(os::byte_reader_t(test::read_file(write_folder() / "folgrin_3.crash.log")).fixed_wide_text(2)),
        "ok");
}

TEST_F(StartUp, NamesTheLogItCouldNotKeepAsThisSystemSpellsIt) {
    start().frames();
    game.reset();
    RegistryWriteDword(1, u"main", u"SafetyQuit");
    test::write_file(write_folder() / "folgrin_3.log", std::string_view("o\0k\0", 4));
    const std::filesystem::path kept = write_folder() / "folgrin_3.crash.log";
    // A directory with something in it stands at the target name, so the old log cannot be moved
    // there.
    std::filesystem::create_directories(kept / "in the way");
    log.take();
    start().frames();
    EXPECT_THAT(log.take(), HasSubstr("could not be kept as \"" + kept.string() + "\"."));
}

// The game in a process of its own, waiting for its next step, is sent a bad memory access as a crashing game gets
// one. The log says so at its end, and the next start's crash box shows that line.
TEST_F(StartUp, ACrashBySignalLeavesItsLineForTheNextStartsCrashBox) {
    const std::filesystem::path started = test::home_folder() / "started.png";
    // The child reads its steps from this pipe. It closes its copy of the write end, since a
    // reader that holds a write end itself would never see the end of its input.
    std::array<int, 2> steps{};
    ASSERT_EQ(::pipe(steps.data()), 0);
    posix_spawn_file_actions_t files{};
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, steps[0], STDIN_FILENO);
    posix_spawn_file_actions_addclose(&files, steps[1]);
    const std::string output = (test::home_folder() / "output").string();
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
    // The sanitizers would take the signal for a report of their own, and the process would not die of it.
    const char* const sanitizers = std::getenv("ASAN_OPTIONS");
    // Keeps the caller's options and puts handle_segv=0 last, where it overrides an earlier
    // setting: "a=1" becomes "ASAN_OPTIONS=a=1:handle_segv=0".
    std::string sanitizer_options =
        "ASAN_OPTIONS=" + std::string(sanitizers ? sanitizers : "") + (sanitizers ? ":" : "") + "handle_segv=0";
    std::vector<char*> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (!std::string_view(*entry).starts_with("ASAN_OPTIONS=")) {
            environment.push_back(*entry);
        }
    }
    environment.push_back(sanitizer_options.data());
    environment.push_back(nullptr);
    std::string program = test::drive_program().string();
    std::array<char*, 2> arguments{program.data(), nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, program.c_str(), &files, nullptr, arguments.data(), environment.data()), 0);
    posix_spawn_file_actions_destroy(&files);
    ::close(steps[0]);
    // The picture is the sign that the child is up, as it is written after two frames have run.
    // The loop below looks for it up to 3000 times at 10 ms, about thirty seconds.
    const std::string step = "frames 2\nshot " + started.string() + "\n";
    ASSERT_EQ(::write(steps[1], step.data(), step.size()), static_cast<ssize_t>(step.size()));
    for (int wait = 0; wait < 3000 && !exists(started); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(exists(started)) << test::read_file(output).size();
    // The write end is still open here and is closed only after waitpid, so the child waits for a
    // step and does not meet the end of its input first.
    ASSERT_EQ(::kill(child, SIGSEGV), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(steps[1]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << status;
    EXPECT_EQ(WTERMSIG(status), SIGSEGV) << "the crash stays a crash";
    const std::string line = "The game ended on signal SIGSEGV: a bad memory access.";
    EXPECT_THAT(text_of_log(write_folder()), EndsWith(line + "\r\n"));

    std::string crash_box;
    start([&](dialog::user_t& user) {
        if (user.dialog().id == app::crash_recovery_dialog_id) {
            crash_box = os::to_utf8(user[1267].text);
        }
        if (!user.click(IDNO)) {
            user.accept();
        }
    });
    EXPECT_THAT(crash_box, EndsWith(line));
    // Once the player goes on, the log with that line is kept aside.
    EXPECT_THAT(text_of(write_folder() / "folgrin_3.crash.log"), EndsWith(line + "\r\n"));
}

TEST_F(StartUp, CtrlCAndALogoutCloseTheGameWithoutTheQuitQuestion) {
    for (const int signal : {SIGINT, SIGTERM}) {
        start().frames();
        const std::filesystem::path left_behind = write_folder() / "fol1234ABCD.tmp";
        test::write_file(left_behind, "half a file");
        // Raised in the test's own process, where the game's handler has to be in place; the
        // default action would end the test program.
        std::raise(signal);
        // The signal takes effect while frames run, so they are run until the game closes, at most
        // 100 with 5 ms before each.
        for (int frame = 0; frame < 100 && game->running(); ++frame) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            game->frames();
        }
        // Asked whether to quit, it would still run.
        EXPECT_FALSE(game->running());
        EXPECT_EQ(safety_quit(), 0);

        // This start clears away the half-written file, and as it finds the mark at 0 it keeps no
        // crash log.
        start().frames();
        EXPECT_FALSE(exists(left_behind));
        EXPECT_FALSE(exists(write_folder() / "folgrin_3.crash.log"));
    }
}

TEST_F(StartUp, AsksOnceWhetherItMayConnect) {
    for (const int answer : {IDNO, IDYES}) {
        std::vector<std::string> asked;
        const auto answer_questions = [&](dialog::user_t& user) {
            if (user.dialog().id == dialog::message_box_id) {
                asked.push_back(os::to_utf8(user.dialog().title + u": " + user[dialog::message_text_id].text));
                user.click(answer);
            } else {
                user.accept();
            }
        };
        // Without these two values the start asks its question; the second pass of the loop needs
        // them gone again because the first one stored its answer.
        RegistryDelete(u"main", u"ConnectNetwork");
        RegistryDelete(u"main", u"AutoUpdate");
        start(answer_questions);
        ASSERT_THAT(asked, ElementsAre(StartsWith("Question: May the game connect to the internet")));
        EXPECT_EQ(RegistryReadDword(u"main", u"ConnectNetwork"), answer == IDYES);
        EXPECT_EQ(RegistryReadDword(u"main", u"AutoUpdate"), answer == IDYES);

        asked.clear();
        start(answer_questions);
        EXPECT_THAT(asked, IsEmpty());
    }
}

TEST_F(StartUp, AFirstStartWritesTheSettingsFileOnceBeforeItsFirstFrame) {
    const std::filesystem::path folder = test::home_folder() / ".config/HarbelinWorks/folgrin_3";
    // The folder has to exist before the start because inotify can watch only what is there.
    std::filesystem::create_directories(folder);
    const int watch = inotify_init1(IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    // A file renamed into place and one written directly both count, the first by IN_MOVED_TO and
    // the second by IN_CLOSE_WRITE.
    ASSERT_GE(inotify_add_watch(watch, folder.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE), 0);
    // Reads the queue until it is empty, so a call counts the replacements since the call before.
    const auto replacements = [&] {
        int count = 0;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t size; (size = read(watch, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < size;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                count += event->len > 0 && std::string_view(event->name) == "settings.txt";
                // Events vary in length: the name follows the fixed header and len counts its
                // bytes with their padding, so the step is the sum of both.
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return count;
    };

    start();
    EXPECT_EQ(replacements(), 0);
    game->frames(1);
    EXPECT_EQ(replacements(), 1);
    // What the start settled is there, and a write of the running game goes to the file at once.
    EXPECT_EQ(safety_quit(), 1);
    EXPECT_TRUE(RegistryValue(u"main", u"ConnectNetwork"));
    RegistryWriteDword(7, u"main", u"Probe");
    EXPECT_EQ(replacements(), 1);
    close(watch);
}

TEST_F(StartUp, LeavesARunningInstanceAlone) {
    // Held to the end of the test, it makes the start see a running game. The mark at 1 and the
    // old log would otherwise look like a crash; here they belong to the first instance and must
    // stay untouched.
    const instance_lock_t first_instance;
    RegistryWriteDword(1, u"main", u"SafetyQuit");
    test::write_file(write_folder() / "folgrin_3.log", std::string_view("o\0k\0", 4));
    log.take();
    EXPECT_EQ(dialogs_shown(), "end");
    EXPECT_EQ(text_of_log(write_folder()), "ok");
    EXPECT_EQ(safety_quit(), 1);
    EXPECT_THAT(log.take(), AllOf(HasSubstr("folgrin_3 is running already."), Not(ContainsRegex("error|not found"))))
        << "it loads nothing";
}

TEST_F(StartUp, SaysWhatIsWrongWithTheStartScriptAndStillCloses) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", "script is not found"},
        {"function (", "expected"},
        {"script('start')", "has no label \"top\""},
        {"script('start').top = function() error('out of tea') end", "out of tea"},
    };
    for (const auto& [script, complaint] : cases) {
        write_script("start", script);
        start().frames(2);
        EXPECT_THAT(log.take(), HasSubstr(complaint));
        run_command(command::exit);
        EXPECT_FALSE(game->running());
        EXPECT_EQ(safety_quit(), 0);
    }
}

TEST_F(StartUp, TellsThePlayerWhatIsWrongWithTheGameFolderAndEnds) {
    const std::filesystem::path archive = test::game_folder() / "game.pak";
    const auto cut_archive = [&] { std::filesystem::resize_file(archive, std::filesystem::file_size(archive) / 2); };
    const auto empty_folder = [&] { std::filesystem::remove(archive); };
    const std::tuple<std::function<void()>, std::string, std::string_view> cases[] = {
        {cut_archive, "its file \"" + archive.string() + "\" is damaged.\n\nAn entry does not fit the file.",
         "OpenPakFile: error. An entry does not fit the file."},
        {empty_folder,
         "holds no game. Its first script \"" + (test::game_folder() / "script/start.scb").string() + "\" is missing.",
         "Locale"},
    };
    // The order counts: the archive must be there to be cut in half, and the second case then
    // removes what is left of it.
    for (const auto& [damage, complaint, early_line] : cases) {
        damage();
        std::vector<std::string> boxes;
        start([&](dialog::user_t& user) {
            if (user.dialog().id == dialog::message_box_id) {
                boxes.push_back(os::to_utf8(user[dialog::message_text_id].text));
            }
            user.accept();
        });
        EXPECT_FALSE(game->running());
        ASSERT_EQ(boxes.size(), 1U);
        EXPECT_THAT(boxes[0], HasSubstr(complaint));
        EXPECT_THAT(text_of_log(write_folder()), HasSubstr(complaint)) << "the log has it too";
        EXPECT_THAT(text_of_log(write_folder()), HasSubstr(early_line)) << "said before the log was made";
        // No value or 0 will both do; with 1 the next start would take this one for a crash.
        EXPECT_NE(safety_quit(), 1);
    }
}

TEST_F(StartUp, GivesTheSamePicturesAndDrawsForTheSameSteps) {
    draw_frames();
    const auto play = [&] {
        start();
        for (const char* line : {"lua print('lot', math.random(1000000))", "frames 70", "", "click 40 50"}) {
            run_step(*game, line);
        }
        run_command(command::frame_overlay);
        game->frames();
        const std::string text = log.take();
        // Ten characters from "lot" on are the word, the tab and up to six digits of the random
        // number, so a different draw fails the comparison as a different picture does.
        return std::pair(game->screen(), text.substr(text.find("lot\t"), 10));
    };
    const auto first = play();
    EXPECT_TRUE(play() == first);

    typed_text().clear();
    for (const char* line : {"hold Application", "type lose", "release Application"}) {
        run_step(*game, line);
    }
    EXPECT_EQ(typed_text().text(), "lose") << "typed words reach the debug commands";

    for (const char* line : {"frames", "frames -1", "key Nothing", "hold Nothing", "click 1", "point 1", "pad Z",
                             "lua error()", "dance"}) {
        EXPECT_THROW(run_step(*game, line), std::runtime_error) << line;
    }
}

TEST_F(StartUp, RunsLabelsAsFunctionsThatCallJumpAndReturn) {
    // A call comes back to the line after it, while jump and exec do not. The side story calls
    // itself until own is 3, and a level adds its word only after the inner call has returned,
    // hence side3 side2 side1. As own is local, a level keeps its number while the global depth
    // climbs.
    write_script("start", R"(
        local labels = script("start")
        function labels.top()
            trace = "top"
            call("side-story")
            trace = trace .. " back"
            yield()
            jump("last")
        end
        function labels.last() trace = trace .. " last" exec("side-story", "closing") end
        function labels.restart() trace = tostring(trace) .. " restart" yield() end)");
    write_script("side-story", R"(
        local labels = script("side-story")
        function labels.top()
            depth = (depth or 0) + 1
            local own = depth
            if own < 3 then call("side-story") end
            trace = trace .. " side" .. own
        end
        function labels.closing() trace = trace .. " closing" end)");
    start().frames();
    game->lua("assert(trace == 'top side3 side2 side1 back', trace)");
    // This frame passes the yield: jump runs last, exec goes on to closing, and with no caller to
    // return to the call stack ends up empty.
    game->frames();
    game->lua("assert(trace:find('back last closing$'), trace)");
    EXPECT_TRUE(script_call_stack().empty());

    run_command(command::restart);
    game->frames();
    // The restart enters at its own label, and trace reads nil there because the globals of the
    // run before are gone.
    game->lua("assert(trace == 'nil restart', trace)");
}

} // namespace
