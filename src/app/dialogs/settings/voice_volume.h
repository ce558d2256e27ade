#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace app {

/// The small window in which the player sets one speaker's voice volume, hearing the speaker while the thumb moves.
/// Nothing when it is cancelled.
[[nodiscard]] std::optional<int> RunVoiceVolumePopup(std::u16string_view title, std::size_t row, int volume);

/// A preview at a percentage of the voice level.
[[nodiscard]] std::int32_t preview_attenuation(std::int32_t voice_level, int percent);

} // namespace app
