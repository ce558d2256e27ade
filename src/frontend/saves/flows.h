#pragma once

#include "frontend/texts.h"
#include "store/save/slots.h"

#include <functional>
#include <string>

// Saving and loading as the player meets them: with the questions before, and a report of every failure.
namespace frontend {

using velmora::data::slot_t;

inline constexpr slot_t quick_slot = velmora::data::user_slot_count - 1;

enum class confirm_t { never = -1, if_at_stake = 0, always = 1 };

/// "No. 3", "Auto 1".
[[nodiscard]] std::u16string slot_name(slot_t slot);
/// A text that names a slot.
[[nodiscard]] std::u16string text_about(text_t text, slot_t slot);

/// There is no game in progress then.
[[nodiscard]] bool at_title();
[[nodiscard]] bool may_save();
[[nodiscard]] bool may_load();
[[nodiscard]] bool quick_save_exists();

/// The question before saving over the slot's save, or over its damaged file.
[[nodiscard]] text_t overwrite_question(slot_t slot);
/// `on_saved` runs after a save that succeeded, which may be after a question.
void save_to_slot(slot_t slot, confirm_t confirm, std::function<void()> on_saved);
void load_from_slot(slot_t slot, confirm_t confirm);

/// For the main window's slot commands; any other id is ignored. The id says which way, the sign of `mode` is a
/// confirm_t, and a `slot` of -1 takes the quick slot in place of the id's.
void save_load_command(int id, int mode, int slot);
void quick_save();
void quick_load();

} // namespace frontend
