#pragma once

#include "device/sound/direct_sound.h"

namespace app {

/// Brings everything up, in an order that later steps rely on. False when the run is to end.
[[nodiscard]] bool start_up(sound_output_t sound);

} // namespace app
