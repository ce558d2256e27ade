#include "store/save/slot_files.h"

#include "foundation/files/file_lookup.h"
#include "foundation/files/save_file.h"
#include "foundation/system/log.h"
#include "platform/os/file.h"
#include "platform/os/format.h"
#include "platform/os/path.h"
#include "store/save/slot_journal.h"
#include "store/save/slot_list.h"
#include "store/save/thumbnail.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace velmora::data {
namespace {

bool says_missing(os::file_status_t status) {
    return status.error == os::file_error_t::file_not_found || status.error == os::file_error_t::path_not_found;
}

/// Replaces several files, or none. While it does, its journal lies beside its work files.
class transaction_t {
public:
    transaction_t() : stem_(free_stem()) {}
    transaction_t(const transaction_t&) = delete;
    transaction_t& operator=(const transaction_t&) = delete;
    ~transaction_t() { remove_files(); }

    /// Names a file that goes when the transaction ends.
    std::u16string work_file(std::u16string_view extension) {
        return work_files_.emplace_back(stem_ + std::u16string(extension));
    }

    enum class source_t {
        may_be_missing, ///< Then the target goes.
        required,       ///< A game that has vanished since the slot list saw it must not cost the target its own.
    };

    /// Backs the target up. The source is not read before commit().
    [[nodiscard]] bool plan(std::u16string target, std::u16string source, std::u16string backup,
                            source_t kind = source_t::may_be_missing) {
        const slot_step_t& step = steps_.emplace_back(slot_step_t{.target = std::move(target),
                                                                  .source = std::move(source),
                                                                  .backup = std::move(backup),
                                                                  .source_required = kind == source_t::required});
        return mirror_file(step.backup, step.target);
    }

    [[nodiscard]] slot_change_t commit() {
        if (!write_journal(steps_)) {
            return slot_change_t::not_done;
        }
        for (std::size_t done = 0; done < steps_.size(); ++done) {
            if (!take_step(steps_[done])) {
                return roll_back(done);
            }
        }
        return slot_change_t::done;
    }

private:
    /// Backups that a failing disk has left may be all there is of a save, so their names are not reused.
    static std::u16string free_stem() {
        const std::u16string first = os::with_extension(slot_path(work_slot), u"");
        std::u16string stem = first;
        for (int number = 2; !os::find_files(stem + u".*").empty(); ++number) {
            stem = os::format(u"%s-%d", first, number);
        }
        return stem;
    }

    bool write_journal(const std::vector<slot_step_t>& steps) {
        if (journal_.empty()) {
            journal_ = stem_ + std::u16string(journal_extension);
        }
        return SaveFile(journal_, encode_slot_journal(steps), true);
    }

    slot_change_t roll_back(std::size_t done) {
        std::vector<slot_step_t> way_back;
        for (const slot_step_t& step : std::span(steps_).first(done)) {
            way_back.push_back(step.reversed());
        }
        // Should the way back fail too, the next start is to go on backwards. Without this journal it finishes the
        // change instead, which also leaves every game in a slot.
        std::ignore = write_journal(way_back);
        bool restored = true;
        for (const slot_step_t& step : way_back) {
            if (!take_step(step)) {
                DebugPrintW(u"saveload: error. \"%s\" could not be put back from \"%s\".", ShownPath(step.target),
                            ShownPath(step.source));
                restored = false;
            }
        }
        if (restored) {
            return slot_change_t::not_done;
        }
        keep_files_ = true;
        forget_slot_table();
        return slot_change_t::unfinished;
    }

    /// The journal goes last. Without one, the work files must be copies of what the slots hold, and with one, any
    /// that is missing tells the next start that the change is over.
    void remove_files() {
        if (keep_files_) {
            return;
        }
        bool removed = true;
        for (const std::u16string& file : work_files_) {
            removed = delete_file(file) && removed;
        }
        if (removed && !journal_.empty()) {
            delete_file(journal_);
        }
    }

    std::u16string stem_;
    std::u16string journal_;
    std::vector<slot_step_t> steps_;
    std::vector<std::u16string> work_files_;
    bool keep_files_ = false;
};

/// Copies a thumbnail to a work file, as another slot's.
bool stage_thumbnail(std::u16string_view staged, slot_t new_slot, slot_t old_slot) {
    return mirror_file(staged, thumbnail_path(old_slot)) && patch_thumbnail_slot(staged, new_slot, old_slot);
}

/// Whether the slot list promises a file that is gone. The list is then mended.
bool has_vanished(slot_t slot) {
    if (!slot_entry(slot).taken() || os::file_exists(slot_path(slot))) {
        return false;
    }
    set_slot_entry(slot, {});
    return true;
}

std::u16string interrupt_backup_path() {
    return CreateWriteFileName(WRITE_KIND::save, interrupt_backup_number(interrupt_slot));
}

/// In one step, so the save is in one of the two places whatever happens.
bool move_interrupt_save(std::u16string_view from, std::u16string_view to) {
    const os::file_status_t status = os::replace_file(from, to, true);
    if (!status) {
        DebugPrintW(u"saveload: error. \"%s\" could not be moved. %lu", ShownPath(from), status.code());
    }
    refresh_slot_table(true);
    return static_cast<bool>(status);
}

} // namespace

slot_change_t copy_slot(slot_t target, slot_t source) {
    if (!is_user_slot(target) || source > last_auto_slot || !slot_entry(source).exists || has_vanished(source)) {
        return slot_change_t::not_done;
    }
    if (target == source) {
        return slot_change_t::done;
    }
    transaction_t files;
    const std::u16string thumbnail = files.work_file(u".snap.wrk");
    // The thumbnail goes first: until the very last step, the target's game is untouched.
    if (!files.plan(thumbnail_path(target), thumbnail, files.work_file(u".snap.bak")) ||
        !files.plan(slot_path(target), slot_path(source), files.work_file(u".body.bak"),
                    transaction_t::source_t::required) ||
        !stage_thumbnail(thumbnail, target, source)) {
        return slot_change_t::not_done;
    }
    const slot_change_t change = files.commit();
    if (change == slot_change_t::done) {
        set_slot_entry(target, slot_entry(source));
    }
    return change;
}

slot_change_t swap_slots(slot_t x, slot_t y) {
    if (!is_user_slot(x) || !is_user_slot(y) || has_vanished(x) || has_vanished(y) ||
        !(slot_entry(x).taken() || slot_entry(y).taken())) {
        return slot_change_t::not_done;
    }
    if (x == y) {
        return slot_change_t::done;
    }
    transaction_t files;
    const std::u16string old_x = files.work_file(u".b.body.bak");
    const std::u16string old_y = files.work_file(u".a.body.bak");
    const std::u16string thumbnail_x = files.work_file(u".a.snap.wrk");
    const std::u16string thumbnail_y = files.work_file(u".b.snap.wrk");
    // An empty slot is filled before the other is emptied.
    const auto plan_x = [&] { return files.plan(slot_path(x), old_y, old_x); };
    const auto plan_y = [&] { return files.plan(slot_path(y), old_x, old_y); };
    if (!(slot_entry(x).exists ? plan_y() && plan_x() : plan_x() && plan_y()) ||
        !files.plan(thumbnail_path(x), thumbnail_x, files.work_file(u".b.snap.bak")) ||
        !files.plan(thumbnail_path(y), thumbnail_y, files.work_file(u".a.snap.bak")) ||
        !stage_thumbnail(thumbnail_x, x, y) || !stage_thumbnail(thumbnail_y, y, x)) {
        return slot_change_t::not_done;
    }
    const slot_change_t change = files.commit();
    if (change == slot_change_t::done) {
        slot_entry_t entry = slot_entry(x);
        set_slot_entry(x, slot_entry(y));
        set_slot_entry(y, std::move(entry));
    }
    return change;
}

bool delete_slot(slot_t slot) {
    if (!is_user_slot(slot) || !delete_file(slot_path(slot))) {
        return false;
    }
    delete_thumbnail(slot);
    set_slot_entry(slot, {});
    return true;
}

void consume_interrupt_save() {
    move_interrupt_save(slot_path(interrupt_slot), interrupt_backup_path());
}

void restore_interrupt_backup() {
    const std::u16string path = slot_path(interrupt_slot);
    const std::u16string backup = interrupt_backup_path();
    if (!os::file_exists(path) && os::file_exists(backup) && move_interrupt_save(backup, path)) {
        delete_thumbnail(interrupt_slot);
    }
}

bool delete_file(std::u16string_view path) {
    if (path.empty()) {
        return false;
    }
    const os::file_status_t status = os::remove_file(path);
    return status || says_missing(status);
}

} // namespace velmora::data
