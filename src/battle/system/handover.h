#pragma once

#include <cstdint>

namespace velmora::info {
struct skillinf_t;
}

namespace velmora::battle {

/// A skill that a use handed over. Once the floor run is free the player performs it, the smallest key first.
struct handover_entry_t {
    const info::skillinf_t* skill = nullptr;
    /// The hand-over's priority.
    std::int32_t key = 0;
};

} // namespace velmora::battle
