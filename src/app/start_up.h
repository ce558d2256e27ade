#pragma once

#include "device/sound/direct_sound.h"

namespace app {

/// Brings everything up, in an order that later steps rely on. False when the run is to end.
[[nodiscard]] bool start_up(sound_output_t sound);
/// Writes the settings that the start has held back, so that a first start writes the settings file once: called by
/// the first frame, and by the shut-down of a run that never had one.
void settle_start_up_writes();

} // namespace app
