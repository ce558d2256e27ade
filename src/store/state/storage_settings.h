#pragma once

#include <cstdint>

namespace velmora::data {

/// The size of the camp's storage, which the scripts decide.
struct storage_settings_t {
    std::int32_t base_capacity = 0;
    std::int32_t capacity_limit = 0;
    std::int32_t capacity_step = 0; ///< What one bought expansion adds.
    bool valid = false;             ///< False until a script has answered.

    friend bool operator==(const storage_settings_t&, const storage_settings_t&) = default;
};

/// Asks "DAT_GetStorageSettings" once after each reset of the game, as soon as scripts run. Without three numbers for
/// an answer, the settings stay as they were.
[[nodiscard]] storage_settings_t storage_settings();

/// Makes the next call ask again.
void invalidate_storage_settings();

/// Takes these in place of the last answer.
void set_storage_settings(const storage_settings_t& settings);

} // namespace velmora::data
