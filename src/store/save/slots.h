#pragma once

#include "foundation/files/file_kinds.h"

#include <cstdint>
#include <optional>
#include <string>

/// How save slots are numbered, and where their files lie.
namespace velmora::data {

using slot_t = std::int32_t;

inline constexpr slot_t user_slot_count = 100;
inline constexpr slot_t first_auto_slot = 100;
inline constexpr slot_t last_auto_slot = 109;
inline constexpr slot_t interrupt_slot = 110;
/// The slots that hold a game.
inline constexpr slot_t slot_count = 111;
/// Names the work files of a copy or a swap.
inline constexpr slot_t work_slot = 111;
inline constexpr slot_t global_data_slot = 980;

[[nodiscard]] constexpr bool is_user_slot(slot_t slot) {
    return slot >= 0 && slot < user_slot_count;
}

[[nodiscard]] constexpr bool is_auto_slot(slot_t slot) {
    return slot >= first_auto_slot && slot <= last_auto_slot;
}

[[nodiscard]] constexpr bool is_game_slot(slot_t slot) {
    return slot >= 0 && slot < slot_count;
}

/// Players count their slots from 1, and so do the files.
inline constexpr std::int32_t slot_base = 1;

[[nodiscard]] constexpr std::int32_t slot_file_number(slot_t slot) {
    return slot <= work_slot ? slot + slot_base : slot;
}

/// The file that an interrupt save becomes once it is loaded.
[[nodiscard]] constexpr std::int32_t interrupt_backup_number(slot_t slot) {
    return slot_file_number(slot) + 200;
}

[[nodiscard]] std::u16string slot_path(slot_t slot, WRITE_KIND kind = WRITE_KIND::save);
[[nodiscard]] std::u16string thumbnail_path(slot_t slot);

// The window's commands for the slots. A slot that holds no game has the id 0.
[[nodiscard]] int save_command_id(slot_t slot);
[[nodiscard]] int load_command_id(slot_t slot);
[[nodiscard]] std::optional<slot_t> slot_of_save_command(int id);
[[nodiscard]] std::optional<slot_t> slot_of_load_command(int id);

} // namespace velmora::data
