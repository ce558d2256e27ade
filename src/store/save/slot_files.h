#pragma once

#include "store/save/slots.h"

#include <string_view>

/// Changes to whole slots: the save, its thumbnail and its entry in the slot list. Each either happens or leaves the
/// slots as they were. Should the disk fail even the way back, or the program be stopped on the way, the next start
/// puts the slots right from the work files in the save folder.
namespace velmora::data {

enum class slot_change_t {
    done,
    not_done,   ///< The slots are as they were.
    unfinished, ///< Neither the change nor the way back could be made. The log names the files.
};

/// From a user or automatic slot that holds a game, to a user slot.
[[nodiscard]] slot_change_t copy_slot(slot_t target, slot_t source);
/// Two user slots, of which one may be empty. A damaged file moves as a save does.
[[nodiscard]] slot_change_t swap_slots(slot_t x, slot_t y);
/// A user slot.
[[nodiscard]] bool delete_slot(slot_t slot);

/// Empties the interrupt slot, whose save can be loaded only once in a run.
void consume_interrupt_save();
/// For the start of the program: a consumed interrupt save comes back, so that a crash does not cost the expedition.
void restore_interrupt_backup();

/// True when the file is gone, or never was there.
bool delete_file(std::u16string_view path);

} // namespace velmora::data
