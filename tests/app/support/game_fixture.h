#pragma once

#include "drive/drive.h"
#include "foundation/support/log_capture.h"
#include "process/commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string_view>

namespace test {

/// Saves the screen's picture for a person to look at, as save_shot does, only when pictures are wanted: the play
/// fixtures draw their frames then.
void save_shot(const drive_t& game, std::string_view name);

/// The whole game, on the bare game's files (sample_game.h) and the test's own settings and saves.
class game_fixture_t : public testing::Test {
protected:
    game_fixture_t();

    /// Ends the run before, if any. `game` is the new one. It leaves its frames undrawn unless the test draws.
    drive_t& start(dialog::responder_scope_t::responder_t responder = {});
    /// For a test that reads pixels (a screenshot, a thumbnail, the screen): its frames are drawn, from the next start
    /// on and in the run going on.
    void draw_frames();
    /// Puts a script in place of the game's, or beside them.
    static void write_script(std::string_view name, std::string_view text);
    /// Posts a command to the main window, and lets that handle it.
    void run_command(command::id_t id, std::uint16_t high_word = 0);
    /// Presses and releases the key, and lets what it does play for `frames`.
    void press(std::string_view key, int frames = 30) {
        game->key(key);
        game->frames(frames);
    }

    /// Where the game writes its saves, log and screenshots.
    [[nodiscard]] static std::filesystem::path write_folder();

    log_capture_t log;
    std::optional<drive_t> game;

private:
    bool drawing_ = false;
};

} // namespace test
