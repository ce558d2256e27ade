#include "app/support/game_fixture.h"

#include "app/support/sample_game.h"
#include "support/sandbox.h"

#include <string>
#include <utility>

namespace test {

game_fixture_t::game_fixture_t() {
    install_bare_game();
}

drive_t& game_fixture_t::start(dialog::responder_scope_t::responder_t responder) {
    game.reset();
    return game.emplace(std::move(responder));
}

void game_fixture_t::write_script(std::string_view name, std::string_view text) {
    write_file(game_folder() / "script" / (std::string(name) + ".scb"), text);
}

void game_fixture_t::run_command(command::id_t id, std::uint16_t high_word) {
    post_command(id, high_word);
    game->handle_messages();
}

std::filesystem::path game_fixture_t::write_folder() {
    return home_folder() / "Documents/HarbelinWorks/folgrin_3";
}

} // namespace test
