// The test driver as a program of its own, as scripts and people run it.

#include "app/support/game_fixture.h"
#include "app/support/sample_game.h"
#include "data/random/draws.h"
#include "foundation/system/seed_source.h"
#include "platform/os/code_page.h"
#include "support/sandbox.h"

#include <gmock/gmock.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace test {
namespace {

using testing::HasSubstr;

constexpr std::string_view settings_file = ".config/HarbelinWorks/folgrin_3/settings.txt";

class Drive : public game_fixture_t {
protected:
    Drive() { install_sample_game(); }

    /// Runs the steps on a home folder of its own, as a player's first start, under `env` with the given arguments.
    /// Answers what it wrote to standard error.
    static std::string run(const std::string& home, const std::string& steps, bool succeeds = true,
                           const std::string& environment = "") {
        const std::filesystem::path folder = home_folder() / home;
        std::filesystem::create_directories(folder);
        write_file(folder / "steps", steps);
        const std::string command = "cd '" + folder.string() + "' && env " + environment + " HOME='" + folder.string() +
                                    "' '" + drive_program().string() + "' <steps >/dev/null 2>errors";
        const int status = std::system(command.c_str());
        const std::string output(os::as_text(read_file(folder / "errors")));
        EXPECT_EQ(status == 0, succeeds) << output;
        return output;
    }
};

TEST_F(Drive, GivesTheSamePixelsInEveryRun) {
    const std::string steps = "lua math.random(1000000)\nframes 90\nkey Return\nframes 45\nclick 640 400\n"
                              "frames 30\nshot picture.png\n";
    const std::string first = run("first", steps);
    run("second", steps);
    const os::bytes_t picture = read_file(home_folder() / "first" / "picture.png");
    EXPECT_GT(picture.size(), 1000U) << first;
    EXPECT_TRUE(picture == read_file(home_folder() / "second" / "picture.png"));
}

// A test may follow others in its process, as the whole-game test's first run does, and its replay in a process of its
// own must still make the same saves.
TEST_F(Drive, AGameStartedAgainInItsProcessDrawsAsTheFirstDid) {
    std::vector<std::uint32_t> draws;
    std::vector<seed_record_t> next_seeds;
    for (int run = 0; run < 2; ++run) {
        start();
        game->frames(30);
        draws.push_back(velmora::xorshift128_next());
        next_seeds.push_back(seed_source());
    }
    EXPECT_EQ(draws[0], draws[1]);
    EXPECT_EQ(next_seeds[0], next_seeds[1]);
}

// Frames left undrawn play as drawn ones, so that a test that looks at no picture may skip the renderer's work. The
// story's pages keep pictures drawn as they open, so frames drawn again after them show no whole picture, and the
// screen is refused.
TEST_F(Drive, FramesLeftUndrawnPlayAsDrawnOnes) {
    std::vector<std::uint32_t> draws;
    draw_frames();
    for (const bool drawing : {true, false}) {
        start();
        game->lua("math.random(1000000)");
        game->frames(90);
        // Leaving the title takes its last picture.
        game->key("Return");
        game->frames(45);
        game->set_drawing(drawing);
        game->click({640, 400});
        game->frames(119);
        game->set_drawing(true);
        game->frames(1);
        if (drawing) {
            EXPECT_NO_THROW((void)game->screen());
        } else {
            EXPECT_THROW((void)game->screen(), std::runtime_error);
        }
        draws.push_back(velmora::xorshift128_next());
    }
    EXPECT_EQ(draws[0], draws[1]);
}

TEST_F(Drive, RefusesToReadAPictureThatWasNotDrawnAndSaysThatTheTestMustDraw) {
    const auto complaint = [](const std::function<void()>& reading) {
        try {
            reading();
        } catch (const std::runtime_error& error) {
            return std::string(error.what());
        }
        return std::string("no complaint");
    };
    start();
    game->frames(30);
    EXPECT_FALSE(game->drawing()) << "a play test leaves its frames undrawn";
    EXPECT_THAT(complaint([&] { (void)game->screen(); }), HasSubstr("must draw"));
    // A frame in which one is due is drawn for it.
    game->lua("_request_snapshot_for_save(true)");
    game->frames(1);
    EXPECT_NO_THROW((void)game->screen());
}

TEST_F(Drive, PlaysTheStoryIntoTheCellars) {
    const std::string steps(os::as_text(read_file(std::filesystem::path(SAMPLE_STEPS_FOLDER) / "lantern_road.steps")));
    const std::string output = run("lantern_road", steps);
    EXPECT_THAT(output, testing::Not(testing::ContainsRegex("[Ee]rror|folgrin_drive:|not found")));
    for (const char* shot : {"title.png", "wood.png", "cellars.png", "wisp.png", "wisp_warm.png", "floor.png"}) {
        EXPECT_GT(read_file(home_folder() / "lantern_road" / shot).size(), 1000U) << shot;
    }
}

TEST_F(Drive, SaysWhatIsWrongWithTheStartScriptAndStillEndsCleanly) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"function (", "start.scb\"]:1: '<name>' expected near '('"},
        {"", "error: LoadScript: script is not found."},
    };
    for (const auto& [script, complaint] : cases) {
        write_script("start", script);
        const std::string home(script.empty() ? "missing" : "broken");
        const std::string output = run(home, "frames 3\n");
        EXPECT_THAT(output, HasSubstr(complaint));
        // The script is named by the file that was opened, as this system spells it.
        EXPECT_THAT(output, testing::Not(testing::ContainsRegex("script is not found\\. [^\n]*[@\\\\]")));
        EXPECT_THAT(std::string(os::as_text(read_file(home_folder() / home / settings_file))),
                    HasSubstr("SafetyQuit=dword:0"));
    }
}

/// An X server of the test's own while it lives, as a desktop without a session bus has.
class x_server_t {
public:
    x_server_t() {
        const std::filesystem::path folder = home_folder() / "x_server";
        std::filesystem::create_directories(folder);
        const std::string command = "cd '" + folder.string() +
                                    "' && { Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>display "
                                    "2>/dev/null & echo $! >pid; }";
        EXPECT_EQ(std::system(command.c_str()), 0);
        pid_ = std::stoi(std::string(os::as_text(read_file(folder / "pid"))));
        for (int tries = 0; tries < 200 && display_.empty(); ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            const std::string written(os::as_text(read_file(folder / "display")));
            if (written.ends_with('\n')) {
                display_ = ":" + written.substr(0, written.size() - 1);
            }
        }
    }
    // The shell that started the server has ended, so it is nobody's child here to wait for.
    ~x_server_t() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
        }
    }
    x_server_t(const x_server_t&) = delete;
    x_server_t& operator=(const x_server_t&) = delete;

    /// Empty when the server did not start.
    [[nodiscard]] const std::string& display() const { return display_; }

private:
    pid_t pid_ = 0;
    std::string display_;
};

// With a display but no session bus, the system's bus library tries to launch a bus for that display and loses a block
// of its own when it cannot; the leak checker must know that block, or every such run ends with a failure.
TEST_F(Drive, EndsCleanlyUnderADisplayWithoutASessionBus) {
    const x_server_t server;
    ASSERT_FALSE(server.display().empty());
    const std::string output =
        run("display", "frames 3\n", true, "-u DBUS_SESSION_BUS_ADDRESS DISPLAY=" + server.display());
    EXPECT_THAT(output, testing::Not(HasSubstr("LeakSanitizer")));
}

TEST_F(Drive, NamesTheLineThatItCannotRun) {
    const std::string output = run("wrong", "frames 2\ndance\nframes 2\n", false);
    EXPECT_THAT(output, HasSubstr("folgrin_drive: line 2: there is no step \"dance\""));
}

} // namespace
} // namespace test
