/*
 * Runs a small scripted game in which tests can save, load and restart. The constructor writes the
 * script before restart_program, which reloads and executes it. save and load go through the
 * game's own commands, while money_in and save_files look at the disk without touching the running
 * state.
 */
#include "store/support/save_fixture.h"

#include "process/process.h"
#include "script/host.h"
#include "script/variables.h"
#include "store/import/import_source.h"
#include "store/save/hooks.h"
#include "store/state/chunk.h"
#include "store/state/script_values.h"
#include "support/sandbox.h"

#include "klib/kdl_reader.h"

#include <filesystem>

namespace test {

using namespace velmora::data;

save_fixture_t::save_fixture_t(std::vector<script::family_t> families) : scripts(files, std::move(families)) {
    // Both labels yield at once, so the story stays suspended where a test left it.
    scripts.write_labels("story",
                         "function label.top() coroutine.yield() end function label.inn() coroutine.yield() end");
    save_hooks() = {};
    restart_program();
    log.take();
}

save_fixture_t::~save_fixture_t() {
    save_hooks() = {};
    reset_saves();
    reset_import();
}

// Hooks and files are left alone, so a test can restart in the middle and load what it saved. The
// reload has to come before ExecScript, which needs the label "top".
void save_fixture_t::restart_program() {
    ReleaseAllProcesses();
    reset_scripts();
    reset_saves();
    reset_import();
    clear_store();
    ReloadScript();
    reset_game_state();
    ExecScript(script_path(u"story"), "top");
}

save_result_t save_fixture_t::save(slot_t slot, std::int32_t money, std::u16string_view title) {
    // The money has to be set before the image is built, since the image is what gets written.
    set_ivalue(ivalue::money, money);
    build_save_image({title, "inn", false, slot == interrupt_slot ? image_kind_t::interrupt : image_kind_t::main});
    return SaveGameData(save_command_id(slot), true);
}

load_result_t save_fixture_t::load(slot_t slot) {
    return LoadScriptData(save_folder_t::own, load_command_id(slot), load_mode_t::resume);
}

std::optional<std::int32_t> save_fixture_t::money_in(std::u16string_view path) {
    const std::optional<save_image_t> image = read_save_file(path);
    if (!image) {
        return std::nullopt;
    }
    script::variable_table_t variables;
    // The chunks begin with a block of script variables. ReadNamedValueBlock reports its length,
    // and the store chunk starts right after it. The variables go to a local table, which keeps
    // the game's own untouched.
    const os::byte_view_t chunk =
        std::span(image->chunks).subspan(ReadNamedValueBlock(variables, image->chunks).value());
    // The store chunk is serialized twice: its "ivalue" entry is a binary value that has to be
    // deserialized again.
    return velmora::kdl_deserialize(velmora::kdl_deserialize(chunk)["ivalue"].to_binary())[ivalue::money].to_int();
}

std::map<std::string, os::bytes_t> save_fixture_t::save_files() const {
    std::map<std::string, os::bytes_t> found;
    std::error_code no_folder;
    // With an error code, a missing folder gives an end iterator instead of an exception, so the
    // result is an empty map.
    for (const auto& entry : std::filesystem::directory_iterator(save_folder(), no_folder)) {
        found[entry.path().filename()] = read_file(entry.path());
    }
    return found;
}

os::bytes_t store_chunk() {
    os::bytes_t chunk;
    write_store_state(chunk);
    return chunk;
}

} // namespace test
