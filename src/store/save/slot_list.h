#pragma once

#include "platform/os/file_time.h"
#include "store/save/save_image.h"
#include "store/save/slots.h"

#include <optional>

/// What is in each slot, so that menus need not open the files. The folder is scanned on first use.
namespace velmora::data {

struct slot_entry_t {
    save_header_t header;
    os::file_time_t time; ///< Of the last write.
    bool exists = false;
    /// There is a file, but no save can be read from it. Saving over it is as saving over a game.
    bool damaged = false;

    /// A save, or a file that was one.
    [[nodiscard]] bool taken() const { return exists || damaged; }

    friend bool operator==(const slot_entry_t&, const slot_entry_t&) = default;
};

/// A blank entry for a slot that holds no game.
[[nodiscard]] const slot_entry_t& slot_entry(slot_t slot);
/// For those who have just changed the slot's file.
void set_slot_entry(slot_t slot, slot_entry_t entry);

/// Each damaged file gets a line in the log.
void refresh_slot_table(bool force);
/// Makes the next use scan again.
void forget_slot_table();
/// As at the start of the program: the next scan also reports damaged files that a scan has reported already.
void reset_slot_table();

/// Looks at the file itself, which may be an earlier title's. Blank, without a message, when there is none or an
/// earlier title's header marks no save, and damaged when it is no save. A header of the game's own that marks no
/// save is damaged.
[[nodiscard]] slot_entry_t read_slot_entry(slot_t slot, WRITE_KIND kind = WRITE_KIND::save,
                                           os::code_page_t code_page = CP_THREAD_ACP);

/// The slot from first up to but not including end that was written last; the first one among equals.
[[nodiscard]] std::optional<slot_t> newest_slot(slot_t first, slot_t end);

} // namespace velmora::data
