#pragma once

#include "store/save/save_image.h"

#include <optional>
#include <string_view>

/// The global game data: a copy of the latest automatic save, of which only the memory variables count. All games
/// share those.
namespace velmora::data {

/// Takes the memory variables over. False when there is no readable global data.
bool merge_global_game_data();

/// Writes the current value of one variable into the global data or, without a name, of all memory variables.
bool update_global_game_data(std::optional<std::string_view> name);

/// After an automatic save. A failure is logged.
void replace_global_game_data(std::u16string_view saved_file, const save_image_t& image);

} // namespace velmora::data
