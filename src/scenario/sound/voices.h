#pragma once

namespace scenario {

/// Some voice is still sounding.
[[nodiscard]] bool voice_playing();
void stop_all_voices();
/// The frame's step, for every channel.
void StepBackVoices(double seconds);

} // namespace scenario
