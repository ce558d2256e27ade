#include "store/save/slot_list.h"

#include "foundation/system/log.h"
#include "platform/os/file.h"

#include <utility>
#include <vector>

namespace velmora::data {
namespace {

/// Empty until it is scanned.
std::vector<slot_entry_t> entries;

} // namespace

const slot_entry_t& slot_entry(slot_t slot) {
    static const slot_entry_t blank;
    refresh_slot_table(false);
    return is_game_slot(slot) ? entries[slot] : blank;
}

void set_slot_entry(slot_t slot, slot_entry_t entry) {
    refresh_slot_table(false);
    entries.at(slot) = std::move(entry);
}

void refresh_slot_table(bool force) {
    if (force || entries.empty()) {
        entries.resize(slot_count);
        for (slot_t slot = 0; slot < slot_count; ++slot) {
            entries[slot] = read_slot_entry(slot);
        }
    }
}

void forget_slot_table() {
    entries.clear();
}

slot_entry_t read_slot_entry(slot_t slot, WRITE_KIND kind, os::code_page_t code_page) {
    const quiet_debug_scope_t quiet;
    const std::u16string path = slot_path(slot, kind);
    const std::optional<os::file_info_t> file = os::file_info(path);
    const std::optional<os::bytes_t> content = file ? load_zipped_file(path) : std::nullopt;
    const std::optional<save_header_t> header = content ? decode_save_header(*content, code_page) : std::nullopt;
    return header && header->filled ? slot_entry_t{*header, file->write_time, true} : slot_entry_t{};
}

std::optional<slot_t> newest_slot(slot_t first, slot_t end) {
    std::optional<slot_t> newest;
    for (slot_t slot = first; slot < end; ++slot) {
        if (slot_entry(slot).exists && (!newest || slot_entry(slot).time > slot_entry(*newest).time)) {
            newest = slot;
        }
    }
    return newest;
}

} // namespace velmora::data
