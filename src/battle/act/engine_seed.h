#pragma once

#include "foundation/system/seed_source.h"

#include <cstdint>

namespace velmora::battle::act {

/// Gives a 32-bit random engine its state from the process-wide seed source, which never hands out 0.
inline void seed_from_source(std::uint32_t& word) {
    word = seed_source()[0];
}

} // namespace velmora::battle::act
