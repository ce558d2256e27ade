/*
 * Drives the sample game by polling: each step tests a goal, presses Return if a page waits, and
 * runs one frame. The free functions read the scene, the page and the script's values, and the
 * fixture's methods build on them with its long frames. The game must be running before any method
 * that steps it, since they all dereference `game`.
 */
#include "app/sample/play_fixture.h"

#include "app/support/sample_game.h"
#include "platform/os/code_page.h"
#include "process/process.h"
#include "scenario/message/back_log.h"
#include "scenario/message/typing.h"
#include "scenario/state/waits.h"
#include "script/host.h"

#include <gmock/gmock.h>

#include <stdexcept>

namespace test {
namespace {

void one_frame(drive_t& game, double seconds) {
    // Only the excess over a standard frame is added here; at the default length it is zero.
    game.clock().advance(seconds - drive_t::frame_seconds);
    game.frames();
}

} // namespace

std::string top_scene() {
    return TopProcess() ? TopProcess()->name() : "";
}

std::string story_page() {
    const auto& pages = scenario::msgwin_state().entries();
    // A newest page without lines also gives an empty string, which keeps `front()` off an empty
    // list.
    return pages.empty() || pages.back().lines.empty() ? "" : os::to_utf8(pages.back().lines.front());
}

std::int32_t script_number(std::string_view function, const script_values_t& arguments) {
    const auto answer = CallScriptFunction(function, arguments, 1);
    return answer ? static_cast<std::int32_t>(answer->front().number()) : -1;
}

std::int32_t script_var(std::string_view name) {
    return script_number("GetVar", {std::string(name)});
}

bool turn_pages_until(drive_t& game, const std::function<bool()>& goal, int limit, double frame_seconds) {
    for (int frame = 0; frame < limit; ++frame) {
        // Tested before the key, so a page that meets the goal is not turned away.
        if (goal()) {
            return true;
        }
        if (scenario::page_wait().pending()) {
            game.key("Return");
        }
        one_frame(game, frame_seconds);
    }
    // The last frame may have brought the goal; with a limit of 0 this is the only test.
    return goal();
}

play_fixture_t::play_fixture_t() {
    install_sample_game();
}

void play_fixture_t::TearDown() {
    // Closed before the log is taken, so that lines logged while closing are checked too.
    game.reset();
    // A file that the game lacks or cannot read is logged, and a run must meet none.
    EXPECT_THAT(log.take(),
                testing::Not(testing::ContainsRegex("[Ee]rror|ERROR|[Ww]arning|not found|[Cc]ould not|[Mm]issing")));
}

void play_fixture_t::long_frames(int count) {
    for (; count > 0; --count) {
        one_frame(*game, long_frame);
    }
}

void play_fixture_t::press(std::initializer_list<std::string_view> keys, int frames) {
    for (const std::string_view key : keys) {
        game->key(key);
        long_frames(frames);
    }
}

void play_fixture_t::read_until(const std::function<bool()>& goal, int limit) {
    if (!turn_pages_until(*game, goal, limit, long_frame)) {
        std::string where = "stuck in " + top_scene();
        // In the cellars, the floor tells where the way stopped.
        if (const std::int32_t floor = script_var("cellar_floor"); floor > 0) {
            where += " on floor " + std::to_string(floor);
        }
        throw std::runtime_error(where + " at \"" + story_page() + "\"\n" + log.take());
    }
    // No key is pressed in these frames, about 0.27 s in all, so the page reached is not turned.
    long_frames(4);
}

void play_fixture_t::read_to(std::string_view words) {
    // Only the page's first line is searched, so words further down never match and the read ends
    // in the throw.
    read_until([&] { return story_page().find(words) != std::string::npos && !scenario::text_is_typing(); });
}

} // namespace test
