/*
 * Fills the test's game folder, by copying a built game over what is there or by writing one loose
 * text table, and names the drive's program.
 */
#include "app/support/sample_game.h"

#include "content/kdl_json.h"
#include "data/text/text_table.h"
#include "platform/os/byte_io.h"
#include "support/sandbox.h"

#include <filesystem>
#include <string>

namespace test {
namespace {

void install(const char* folder) {
    using enum std::filesystem::copy_options;
    // Files of the same name are replaced and the others stay, so a game laid over the bare one
    // does not clear the folder first.
    std::filesystem::copy(folder, game_folder(), recursive | overwrite_existing);
}

} // namespace

void install_bare_game() {
    install(BARE_FOLDER);
}

void install_sample_game() {
    install(SAMPLE_FOLDER);
}

void install_proving_game() {
    install(PROVING_FOLDER);
}

void use_sample_texts(std::string_view language) {
    const std::filesystem::path source =
        std::filesystem::path(SAMPLE_SOURCE_FOLDER) / ("lang_" + std::string(language)) / "data" / "btText.kdl.json";
    write_file(game_folder() / "data" / "btText.dat", content::kdl_from_json(os::as_text(read_file(source))));
    // The reset comes after the write, so that the next reading finds the new file.
    velmora::reset_bt_text();
}

std::filesystem::path drive_program() {
    return DRIVE_PROGRAM;
}

} // namespace test
