#include "store/save/slot_recovery.h"

#include "foundation/files/file_lookup.h"
#include "foundation/system/log.h"
#include "platform/os/file.h"
#include "platform/os/path.h"
#include "store/save/save_image.h"
#include "store/save/slot_files.h"
#include "store/save/slot_journal.h"
#include "store/save/slot_list.h"
#include "store/save/slots.h"
#include "store/save/thumbnail.h"

#include <algorithm>
#include <set>

namespace velmora::data {
namespace {

std::u16string save_folder() {
    return std::u16string(os::folder_of(slot_path(0)));
}

/// The common start of the names of all work files.
std::u16string work_prefix() {
    return std::u16string(os::file_name(os::with_extension(slot_path(work_slot), u"")));
}

/// A journal's name without its extension; its work files begin so.
std::u16string stem_of(std::u16string_view journal) {
    return std::u16string(journal.substr(0, journal.size() - journal_extension.size()));
}

/// Whether a work file's name belongs to the stem: "save112" has "save112.a.body.bak", but not "save112-2.plan.wrk".
bool belongs_to(std::u16string_view name, std::u16string_view stem) {
    return name.size() > stem.size() && os::same_name(name.substr(0, stem.size()), stem) && name[stem.size()] == u'.';
}

bool is_slot_file(std::u16string_view path, slot_t first, slot_t end) {
    for (slot_t slot = first; slot < end; ++slot) {
        if (os::same_name(path, slot_path(slot)) || os::same_name(path, thumbnail_path(slot))) {
            return true;
        }
    }
    return false;
}

/// A journal changes only the player's slots, from their own files and its work files.
bool keeps_to_its_files(const std::vector<slot_step_t>& steps, std::u16string_view stem) {
    const auto own_or_slot = [stem](std::u16string_view path) {
        return belongs_to(os::file_name(path), stem) || is_slot_file(path, 0, last_auto_slot + 1);
    };
    return std::ranges::all_of(steps, [&](const slot_step_t& step) {
        return is_slot_file(step.target, 0, user_slot_count) && own_or_slot(step.source) && own_or_slot(step.backup);
    });
}

enum class step_state_t { done, to_do, changed_since, unknown };

step_state_t state_of(const slot_step_t& step) {
    const std::optional<bool> done = same_content(step.target, step.source);
    const std::optional<bool> before = same_content(step.target, step.backup);
    if (!done || !before) {
        return step_state_t::unknown;
    }
    return *done ? step_state_t::done : *before ? step_state_t::to_do : step_state_t::changed_since;
}

/// Takes the steps that are still to do. True when nothing is left.
bool settle(const std::vector<slot_step_t>& steps) {
    const bool over = std::ranges::any_of(steps, [](const slot_step_t& step) {
        return (step.source_found && !os::file_exists(step.source)) ||
               (step.backup_found && !os::file_exists(step.backup));
    });
    if (over) {
        return true;
    }
    std::vector<step_state_t> states;
    std::ranges::transform(steps, std::back_inserter(states), state_of);
    if (std::ranges::count(states, step_state_t::unknown) != 0) {
        return false;
    }
    bool settled = true;
    for (std::size_t step = 0; step < steps.size(); ++step) {
        // A file that a later save has replaced is left alone: that save is newer than the change.
        if (states[step] == step_state_t::to_do && !take_step(steps[step])) {
            DebugPrintW(u"saveload: error. \"%s\" could not be made from \"%s\".", ShownPath(steps[step].target),
                        ShownPath(steps[step].source));
            settled = false;
        }
    }
    return settled;
}

void remove_work_files(std::u16string_view folder, std::u16string_view stem) {
    for (const os::file_info_t& file : os::find_files(std::u16string(folder) + std::u16string(stem) + u".*")) {
        if (belongs_to(file.name, stem) && !file.name.ends_with(journal_extension)) {
            delete_file(std::u16string(folder) + file.name);
        }
    }
    delete_file(std::u16string(folder) + std::u16string(stem) + std::u16string(journal_extension));
}

/// The stems whose changes could not be settled; their files stay as they are.
std::set<std::u16string> replay_journals(std::u16string_view folder) {
    std::set<std::u16string> unsettled;
    const std::u16string pattern = std::u16string(folder) + work_prefix() + u"*" + std::u16string(journal_extension);
    for (const os::file_info_t& file : os::find_files(pattern)) {
        const std::u16string path = std::u16string(folder) + file.name;
        const std::u16string stem = stem_of(file.name);
        const std::optional<os::bytes_t> bytes = os::read_file(path);
        const std::optional<std::vector<slot_step_t>> steps =
            bytes ? decode_slot_journal(*bytes, folder) : std::nullopt;
        if (!steps || !keeps_to_its_files(*steps, stem)) {
            // Its games are taken in below, as those of any work file without a journal.
            DebugPrintW(u"saveload: warning. \"%s\" is damaged.", ShownPath(path));
            delete_file(path);
        } else if (settle(*steps)) {
            DebugPrintW(u"saveload: A copy or swap of saves that was interrupted is complete: \"%s\".",
                        ShownPath(path));
            remove_work_files(folder, stem);
        } else {
            DebugPrintW(u"saveload: error. An interrupted copy or swap of saves could not be completed. It is tried "
                        u"again at the next start: \"%s\".",
                        ShownPath(path));
            unsettled.insert(os::fold_name(stem));
        }
    }
    return unsettled;
}

bool is_in_a_slot(std::u16string_view path) {
    for (slot_t slot = 0; slot < slot_count; ++slot) {
        if (same_content(path, slot_path(slot)).value_or(false)) {
            return true;
        }
    }
    return false;
}

std::optional<slot_t> free_user_slot() {
    for (slot_t slot = 0; slot < user_slot_count; ++slot) {
        if (!os::file_info(slot_path(slot))) {
            return slot;
        }
    }
    return std::nullopt;
}

bool holds_a_game(std::u16string_view path) {
    const quiet_debug_scope_t quiet;
    return read_save_file(path).has_value();
}

/// A game that a work file alone holds goes to a free slot. True when the file may go.
bool take_in(std::u16string_view path) {
    if (!holds_a_game(path) || is_in_a_slot(path)) {
        return true;
    }
    const std::optional<slot_t> slot = free_user_slot();
    const bool moved = slot && os::replace_file(path, slot_path(*slot), true);
    if (moved) {
        DebugPrintW(u"saveload: \"%s\" held a game that was in no slot. It is now in No. %d.", ShownPath(path),
                    *slot + slot_base);
    } else {
        DebugPrintW(u"saveload: error. \"%s\" holds a game that is in no slot, and there is no free slot for it.",
                    ShownPath(path));
    }
    return moved;
}

void remove_stray_work_files(std::u16string_view folder, const std::set<std::u16string>& unsettled) {
    for (const os::file_info_t& file : os::find_files(std::u16string(folder) + work_prefix() + u"*")) {
        const bool kept = std::ranges::any_of(
            unsettled, [&](const std::u16string& stem) { return belongs_to(os::fold_name(file.name), stem); });
        const bool work_file = file.name.ends_with(u".bak") || file.name.ends_with(u".wrk");
        if (kept || !work_file || file.is_folder) {
            continue;
        }
        const std::u16string path = std::u16string(folder) + file.name;
        if (!file.name.ends_with(u"body.bak") || take_in(path)) {
            delete_file(path);
        }
    }
}

/// A save that was deleted, or whose writing was stopped, may have left its picture.
void remove_lone_thumbnails() {
    for (slot_t slot = 0; slot < slot_count; ++slot) {
        if (!os::file_info(slot_path(slot)) && os::file_exists(thumbnail_path(slot))) {
            delete_thumbnail(slot);
        }
    }
}

} // namespace

void recover_save_folder() {
    const std::u16string folder = save_folder();
    if (folder.empty() || !os::folder_exists(folder)) {
        return;
    }
    const std::set<std::u16string> unsettled = replay_journals(folder);
    // Before a game is taken in: its free slot may have the picture of a deleted one.
    remove_lone_thumbnails();
    remove_stray_work_files(folder, unsettled);
    os::remove_left_temporaries(folder);
    forget_slot_table();
}

} // namespace velmora::data
