#pragma once

#include "scenario/state/waits.h"

namespace scenario {

/// Darkens the whole back buffer as far as the curtain is closed. The borders round the logical screen go first.
void draw_curtain(const curtain_t& curtain);

} // namespace scenario
