#include "battle/turn/display_serial.h"

#include "battle/ai/think.h"

namespace velmora::battle::turn {

// One counter: the decisions count their thinks on it, and the presentation stamps it into lines and actions.

std::uint64_t display_serial() {
    return ai::step_serial();
}

std::uint64_t advance_display_serial() {
    return ++ai::step_serial();
}

} // namespace velmora::battle::turn
