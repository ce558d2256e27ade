#include "battle/system/event_serial.h"

namespace velmora::battle {

std::uint64_t& event_serial() {
    static std::uint64_t serial = 1;
    return serial;
}

std::uint64_t advance_event_serial() {
    return ++event_serial();
}

} // namespace velmora::battle
