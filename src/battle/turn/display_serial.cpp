#include "battle/turn/display_serial.h"

namespace velmora::battle::turn {
namespace {

std::uint64_t serial = 1;

} // namespace

std::uint64_t display_serial() {
    return serial;
}

std::uint64_t advance_display_serial() {
    return ++serial;
}

void start_display_serial() {
    serial = 1;
}

} // namespace velmora::battle::turn
