#pragma once

#include "store/save/save_image.h"
#include "store/save/slots.h"

#include <optional>
#include <string_view>

/// Saving takes two steps. At a save point the game is put into an image in memory; later, perhaps pages on, the image
/// is written to a slot together with the way to the current page.
namespace velmora::data {

enum class save_result_t {
    ok = 0,
    write_failed = 2, ///< Logged. The slot is as it was.
    build_failed = 3, ///< Logged.
    no_slot = 4,
    exists = 5, ///< A user slot holds a game, and overwriting was not allowed.
};

enum class image_kind_t { main, interrupt };

struct save_request_t {
    /// With a title the request is a save point: the script variables and the place to resume at are taken too. An
    /// empty title, or one that starts with "*", stands for the previous title. Without one, only the store is taken.
    std::optional<std::u16string_view> title;
    /// Empty for the label that is running.
    std::string_view label;
    /// Also writes the image: to the next automatic slot, or to the interrupt slot.
    bool save = false;
    image_kind_t kind = image_kind_t::main;
    /// Empty for the script that is running; read with a title only.
    std::string_view script;
};

/// A script name or a label that is too long for a save fails it, and all writes until the next save point.
save_result_t build_save_image(const save_request_t& request);

/// Writes the prepared image to the slot of a save command.
[[nodiscard]] save_result_t SaveGameData(int command_id, bool overwrite);

/// The header of the main image.
[[nodiscard]] const save_header_t& current_save_header();

/// The text beside the picture of the save that was loaded last.
[[nodiscard]] const std::u16string& loaded_save_text();

/// The slot of the latest automatic save.
[[nodiscard]] slot_t current_auto_slot();

/// Forgets the images, the slot list and the turn of the automatic slots, as at the start of the program.
void reset_saves();

} // namespace velmora::data
