#pragma once

#include "platform/window/messages.h"

#include <cstdint>
#include <memory>
#include <string>

/// A line of text that a script asks the player for. The script keeps the request and polls it; the main window opens
/// the dialog from its message loop, not from inside the script call.

/// Tells the main window that a script wants a text. The lParam is the address of the request slot.
inline constexpr std::uint32_t WM_TEXT_INPUT = WM_USER + 23;

struct INPUTTEXTINFO {
    enum state_t : std::int32_t { requested, opening, shown, closed, superseded };

    std::u16string prompt;
    /// The initial text, and after OK the typed one.
    std::u16string text;
    /// In characters; 0 for no limit.
    std::int32_t maximum_length = 2147483647;
    std::int32_t state = requested;
    /// Confirmed with OK.
    bool accepted = false;
};

using text_request_slot_t = std::shared_ptr<INPUTTEXTINFO>;

/// A request that has not been shown yet gives way to the new one, which the main window is told of.
std::shared_ptr<INPUTTEXTINFO> RequestTextInput(std::u16string prompt, std::u16string text);
/// The current request, which the main window's message points at; empty when there is none.
[[nodiscard]] text_request_slot_t& text_request_slot();
/// Takes the current request away, so that a script collects its answer once.
[[nodiscard]] std::shared_ptr<INPUTTEXTINFO> TakeTextInput();
