/*
 * Runs a whole game for a test: the constructor puts the bare files in place, start builds a new
 * run in `game`, and the helpers act on that run, whose frames are drawn when the fixture's flag,
 * which outlasts a restart, or the environment asks for it.
 */
#include "app/support/game_fixture.h"

#include "app/support/sample_game.h"
#include "platform/support/graphics_fixture.h"
#include "support/sandbox.h"

#include <cstdlib>
#include <string>
#include <utility>

namespace test {
namespace {

/// Whether a person wants the tests' pictures (save_shot).
bool shots_wanted() {
    // Only its presence counts, so FOLGRIN_SHOTS=0 asks for pictures too.
    return std::getenv("FOLGRIN_SHOTS") != nullptr;
}

} // namespace

void save_shot(const drive_t& game, std::string_view name) {
    if (shots_wanted()) {
        save_shot(game.screen(), name);
    }
}

game_fixture_t::game_fixture_t() {
    install_bare_game();
}

drive_t& game_fixture_t::start(dialog::responder_scope_t::responder_t responder) {
    game.reset();
    game.emplace(std::move(responder));
    game->set_drawing(drawing_ || shots_wanted());
    return *game;
}

void game_fixture_t::draw_frames() {
    drawing_ = true;
    if (game) {
        game->set_drawing(true);
    }
}

void game_fixture_t::write_script(std::string_view name, std::string_view text) {
    write_file(game_folder() / "script" / (std::string(name) + ".scb"), text);
}

void game_fixture_t::run_command(command::id_t id, std::uint16_t high_word) {
    // Posting alone does not handle the command, so the messages are worked off here, before the
    // caller looks at results. start must come first, since `game` is empty until then.
    post_command(id, high_word);
    game->handle_messages();
}

std::filesystem::path game_fixture_t::write_folder() {
    return home_folder() / "Documents/HarbelinWorks/folgrin_3";
}

} // namespace test
