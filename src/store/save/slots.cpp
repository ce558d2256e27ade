/*
 * Maps slot numbers to file paths, and to window command ids and back. Commands exist only for
 * slots that pass is_game_slot, while slot_path takes the work slot and the global data slot too.
 */
#include "store/save/slots.h"

#include "platform/os/path.h"
#include "process/commands.h"

namespace velmora::data {
namespace {

// With a first id of 500, id 610 gives slot 110, and 611 or 499 gives nothing.
std::optional<slot_t> slot_of(int id, int first_id) {
    return id >= first_id && is_game_slot(id - first_id) ? std::optional(id - first_id) : std::nullopt;
}

} // namespace

std::u16string slot_path(slot_t slot, WRITE_KIND kind) {
    return CreateWriteFileName(kind, slot_file_number(slot));
}

std::u16string thumbnail_path(slot_t slot) {
    const std::u16string body = slot_path(slot);
    return body.empty() ? body : os::with_extension(body, u".bmp");
}

int save_command_id(slot_t slot) {
    return is_game_slot(slot) ? command::save_slot + slot : 0;
}

int load_command_id(slot_t slot) {
    return is_game_slot(slot) ? command::load_slot + slot : 0;
}

std::optional<slot_t> slot_of_save_command(int id) {
    return slot_of(id, command::save_slot);
}

std::optional<slot_t> slot_of_load_command(int id) {
    return slot_of(id, command::load_slot);
}

} // namespace velmora::data
