/*
 * Keeps one process-wide flag for a wanted automatic save and calls a connectable writer, clearing
 * the flag even when no writer is set.
 */
#include "battle/system/auto_save.h"

namespace velmora::battle {

namespace {
bool requested = false;
}

void auto_save(bool perform) {
    if (!perform) {
        requested = true;
        return;
    }
    if (const auto& writer = auto_save_writer()) {
        writer();
    }
    requested = false;
}

bool auto_save_requested() {
    return requested;
}

std::function<void()>& auto_save_writer() {
    static std::function<void()> writer;
    return writer;
}

} // namespace velmora::battle
