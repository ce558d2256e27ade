/*
 * Finds the save folders of earlier titles and runs a queue of requests, each of which loads one
 * save and copies parts of it into the salvage. One static state holds the current source, the
 * queue and the folder answers. make_current() also points the import folder at the source, so it
 * has to run before inspect() loads from there.
 */
#include "store/import/import_source.h"

#include "data/text/text_table.h"
#include "foundation/files/base_folders.h"
#include "foundation/system/log.h"
#include "foundation/system/product.h"
#include "platform/os/file.h"
#include "platform/os/folders.h"
#include "store/import/salvage.h"
#include "store/save/hooks.h"
#include "store/save/load_game.h"
#include "store/state/tables.h"

#include <algorithm>
#include <deque>
#include <map>
#include <utility>

namespace velmora::data {
namespace {

constexpr std::int32_t no_saves_text = 61;

struct import_request_t {
    import_source_t source;
    slot_t slot = 0;
    std::uint32_t flags = 0;
};

struct import_state_t {
    import_source_t source;
    std::deque<import_request_t> requests;
    std::map<std::u16string, std::u16string, std::less<>> folders;
};

import_state_t& state() {
    static import_state_t instance;
    return instance;
}

// Refuses separators, the colon and the wildcards * and ?, so that the title stays one level below
// the maker's folder. A name of only dots and blanks, such as "..", fails too, and so does an
// empty one.
bool is_folder_name(std::u16string_view title) {
    return title.find_first_of(u"\\/:*?") == title.npos && title.find_first_not_of(u". ") != title.npos;
}

std::u16string search_folder(std::u16string_view title) {
    if (!is_folder_name(title)) {
        if (!title.empty()) {
            DebugPrintW(u"import: error. \"%s\" is not the name of a folder.", title);
        }
        return {};
    }
    const std::u16string folder = os::format(u"%s\\%s", maker_folder_name, title);
    const auto matches = os::find_files(os::format(u"%s%s\\save\\save???.dat", os::documents_folder(), folder));
    // all_of is also true when nothing matches, so the folder counts only if at least one match is
    // a file.
    return std::ranges::all_of(matches, &os::file_info_t::is_folder) ? std::u16string() : folder;
}

void make_current(import_source_t source) {
    // The lookup has to read the title before the next line moves the source away.
    SetImportBaseFolder(find_newest_save(source.title));
    state().source = std::move(source);
}

bool inspect(slot_t slot) {
    // Without a folder of the title's, the import folder is the documents folder itself.
    return import_available() &&
           LoadScriptData(save_folder_t::import, load_command_id(slot), load_mode_t::inspect) == load_result_t::ok;
}

} // namespace

std::u16string find_newest_save(std::u16string_view title) {
    auto& folders = state().folders;
    const auto found = folders.find(title);
    // An empty answer is kept as well, so saves added later are not noticed until reset_import().
    return found != folders.end() ? found->second : folders[std::u16string(title)] = search_folder(title);
}

void set_import_source(import_source_t source, slot_t slot, std::uint32_t flags) {
    auto& requests = state().requests;
    // The flags are the key: the queue holds at most one request for each value of them.
    const auto queued = std::ranges::find(requests, flags, &import_request_t::flags);
    if (queued == requests.end()) {
        if (slot >= 0) {
            requests.push_back({source, slot, flags});
        }
    } else if (source.title.empty()) {
        requests.erase(queued);
    } else if (slot >= 0) {
        *queued = {source, slot, flags};
    }
    // A negative slot queues nothing, but still changes the current source.
    make_current(std::move(source));
}

const import_source_t& import_source() {
    return state().source;
}

void clear_import_requests() {
    state().requests.clear();
}

bool import_available() {
    return !find_newest_save(state().source.title).empty();
}

std::u16string import_available_text() {
    return import_available() ? std::u16string() : os::format(bt_text(0, no_saves_text), state().source.display_name);
}

bool apply_import_data() {
    while (!state().requests.empty()) {
        const import_request_t request = std::move(state().requests.front());
        // Taken off before the load, so a request that fails is gone while those behind it stay
        // queued.
        state().requests.pop_front();
        make_current(request.source);
        if (!inspect(request.slot)) {
            return false;
        }
        salvage_store(identify_series_title(request.source.title), request.flags);
    }
    return true;
}

bool test_import_slot(slot_t slot) {
    // The battle document is read before the scripts are reinitialized, which happens even when
    // the load failed.
    const bool usable = inspect(slot) && stored_battle_document().empty();
    save_hooks().reinitialize_scripts();
    return usable;
}

void reset_import() {
    state() = {};
    salvage() = {};
}

} // namespace velmora::data
