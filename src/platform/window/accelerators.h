#pragma once

#include "platform/window/messages.h"

#include <cstdint>
#include <span>

namespace window {

/// A key that stands for a command while exactly these modifiers are held.
struct accelerator_t {
    std::uint8_t key = 0;
    std::uint16_t command = 0;
    bool shift = false;
    bool control = false;
    bool alt = false;
};

/// When the message presses a key of the table, sends its window the WM_COMMAND and answers true: the message is
/// then not to be dispatched.
bool translate_accelerator(std::span<const accelerator_t> table, const message_t& message);

} // namespace window
