/*
 * Reads, merges and rewrites the file of the global slot, whose chunks hold a block of script
 * variables and then the store. Reading also yields the length of that block, which marks where
 * the store begins. Merging copies the memory variables into the running table; updating goes the
 * other way and keeps the file's store bytes.
 */
#include "store/save/global_data.h"

#include "foundation/system/log.h"
#include "platform/os/file.h"
#include "script/variables.h"
#include "store/save/slots.h"

namespace velmora::data {
namespace {

struct global_data_t {
    save_image_t image;
    script::variable_table_t variables;
    std::size_t variables_size = 0;
};

std::optional<global_data_t> read_global_data() {
    const std::u16string path = slot_path(global_data_slot);
    std::optional<save_image_t> image = os::file_exists(path) ? read_save_file(path) : std::nullopt;
    script::variable_table_t variables;
    const std::optional<std::size_t> size = image ? ReadNamedValueBlock(variables, image->chunks) : std::nullopt;
    return size ? std::optional<global_data_t>({std::move(*image), std::move(variables), *size}) : std::nullopt;
}

} // namespace

bool merge_global_game_data() {
    const std::optional<global_data_t> global = read_global_data();
    if (!global) {
        return false;
    }
    for (const std::string& name : MemoryVarNames()) {
        ScriptVarTable().set(name, global->variables.get(name));
    }
    return true;
}

bool update_global_game_data(std::optional<std::string_view> name) {
    // A missing name is unequal to any text, so it goes on to the read and means all memory
    // variables.
    std::optional<global_data_t> global = name == "" ? std::nullopt : read_global_data();
    if (!global) {
        return false;
    }
    for (const std::string& each : name ? std::vector{std::string(*name)} : MemoryVarNames()) {
        global->variables.set(each, ScriptVarTable().get(each));
    }
    // The old block's length finds the store: with 100 of 150 bytes taken by variables, the last
    // 50 are kept, and a new block of 120 makes 170. The view points into the chunks that the next
    // line replaces.
    const os::byte_view_t store_chunk = std::span(global->image.chunks).subspan(global->variables_size);
    global->image.chunks = os::byte_writer_t().bytes(WriteNamedValueBlock(global->variables)).bytes(store_chunk).take();
    return write_save_file(slot_path(global_data_slot), global->image);
}

void replace_global_game_data(std::u16string_view saved_file, const save_image_t& image) {
    const std::u16string path = slot_path(global_data_slot);
    // The image is encoded again only if the copy fails, and the error is logged only if both ways
    // fail.
    if (!os::copy_file(saved_file, path) && !write_save_file(path, image)) {
        DebugPrint("%s:%s: error. Global game data(%d) save error.", "saveload", "SaveGameData", global_data_slot);
    }
}

} // namespace velmora::data
