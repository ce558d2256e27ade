/*
 * Keeps a table in memory of what each slot's file holds, filled by opening, unpacking and reading
 * the header of each. Lookups and changes first make sure the table is there, so a scan may run
 * inside either. The table does not watch the folder: whoever changes a slot's file has to set its
 * entry, force a refresh or forget the table. The record of reported files is apart from it and
 * outlives a rescan.
 */
#include "store/save/slot_list.h"

#include "foundation/files/file_lookup.h"
#include "foundation/files/zip.h"
#include "foundation/system/log.h"
#include "platform/os/file.h"

#include <set>
#include <utility>
#include <vector>

namespace velmora::data {
namespace {

/// Empty until it is scanned.
std::vector<slot_entry_t> entries;
/// Each damaged file is reported once in a run, unless it changes.
std::set<std::pair<std::u16string, os::file_time_t>> reported;

struct examined_t {
    slot_entry_t entry;
    std::u16string_view problem; ///< Of a damaged file.
};

examined_t examine(slot_t slot, WRITE_KIND kind, os::code_page_t code_page) {
    // Silences the debug messages of the reads below; refresh_slot_table logs the problem itself,
    // once.
    const quiet_debug_scope_t quiet;
    const std::u16string path = slot_path(slot, kind);
    const std::optional<os::file_info_t> file = os::file_info(path);
    if (!file || file->is_folder) {
        return {};
    }
    // Carries the write time but leaves exists false, so a damaged file counts as taken yet is
    // passed over by newest_slot.
    const slot_entry_t damaged{.time = file->write_time, .damaged = true};
    const std::optional<os::bytes_t> packed = LoadFile(path);
    if (!packed) {
        return {damaged, u"It cannot be read."};
    }
    const std::optional<os::bytes_t> content = ZipToByte(*packed);
    if (!content) {
        return {damaged, u"Its packed data are cut short or damaged."};
    }
    const std::optional<save_header_t> header = decode_save_header(*content, code_page);
    if (!header) {
        return {damaged, u"Its header is cut short or of an unknown format."};
    }
    if (header->filled) {
        return {slot_entry_t{*header, file->write_time, true}};
    }
    // The game writes no blank file of its own: one in its own folder is a save whose header was damaged, and shown
    // as an empty slot it would be saved over without a question.
    return kind == WRITE_KIND::save ? examined_t{damaged, u"Its header marks no save."} : examined_t{};
}

} // namespace

// The reference points into the table: a later scan or set_slot_entry changes what it shows, and
// forget_slot_table ends it. Copy the entry to keep it.
const slot_entry_t& slot_entry(slot_t slot) {
    static const slot_entry_t blank;
    refresh_slot_table(false);
    return is_game_slot(slot) ? entries[slot] : blank;
}

void set_slot_entry(slot_t slot, slot_entry_t entry) {
    refresh_slot_table(false);
    // Unlike slot_entry, which answers a bad number with a blank entry, at() throws for one
    // outside the table.
    entries.at(slot) = std::move(entry);
}

void refresh_slot_table(bool force) {
    if (force || entries.empty()) {
        entries.resize(slot_count);
        for (slot_t slot = 0; slot < slot_count; ++slot) {
            const examined_t examined = examine(slot, WRITE_KIND::save, CP_THREAD_ACP);
            // The write time is part of the key, so a damaged file that is written again and is
            // still damaged gets a new line. Sound files never enter the set.
            if (examined.entry.damaged && reported.emplace(slot_path(slot), examined.entry.time).second) {
                DebugPrintW(u"saveload: warning. The save file \"%s\" cannot be loaded. %s", ShownPath(slot_path(slot)),
                            examined.problem);
            }
            entries[slot] = examined.entry;
        }
    }
}

void forget_slot_table() {
    entries.clear();
}

void reset_slot_table() {
    forget_slot_table();
    reported.clear();
}

// Goes past the table: it neither uses nor updates the entry there, and logs no problem.
slot_entry_t read_slot_entry(slot_t slot, WRITE_KIND kind, os::code_page_t code_page) {
    return examine(slot, kind, code_page).entry;
}

std::optional<slot_t> newest_slot(slot_t first, slot_t end) {
    std::optional<slot_t> newest;
    for (slot_t slot = first; slot < end; ++slot) {
        // The strict comparison keeps the earlier slot on a tie: times 5, 9, 9 in slots 0 to 2
        // give slot 1. Without a loadable save in the range, the result is empty.
        if (slot_entry(slot).exists && (!newest || slot_entry(slot).time > slot_entry(*newest).time)) {
            newest = slot;
        }
    }
    return newest;
}

} // namespace velmora::data
