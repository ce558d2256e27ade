/*
 * Writes test data files and unloads the game data after each write, so that the next read sees
 * the new file. Documents and config cells are first converted to bytes and then pass through
 * put_file, which does both steps.
 */
#include "data/support/data_folder.h"

#include "content/kdl_json.h"
#include "data/game_data.h"
#include "platform/os/code_page.h"
#include "support/sandbox.h"

namespace test {

data_folder_t::data_folder_t() {
    velmora::unload_game_data();
}

data_folder_t::~data_folder_t() {
    velmora::unload_game_data();
}

void data_folder_t::put_file(std::u16string_view name, os::byte_view_t bytes) {
    write_file(game_folder() / "data" / (os::to_utf8(name) + ".dat"), bytes);
    velmora::unload_game_data();
}

void data_folder_t::put_document(std::u16string_view name, std::string_view json) {
    put_file(name, content::kdl_from_json(json));
}

void data_folder_t::put_config(const std::map<std::int32_t, velmora::config_cell_t>& cells) {
    put_file(u"btConfig", content::write_config(cells));
}

} // namespace test
