/*
 * Hands one text request at a time from a script to the main window through a shared slot.
 */
#include "process/text_input.h"

#include "platform/window/main_window.h"
#include "platform/window/queue.h"

#include <bit>
#include <utility>

std::shared_ptr<INPUTTEXTINFO> RequestTextInput(std::u16string prompt, std::u16string text) {
    text_request_slot_t& slot = text_request_slot();
    if (slot && slot->state == INPUTTEXTINFO::requested) {
        slot->state = INPUTTEXTINFO::superseded;
    }
    slot = std::make_shared<INPUTTEXTINFO>(INPUTTEXTINFO{.prompt = std::move(prompt), .text = std::move(text)});
    // The slot is a static, so its address outlasts the message. Whoever handles the message finds
    // the request that the slot holds by then.
    window::post(window::main_window(), WM_TEXT_INPUT, 0, std::bit_cast<window::lparam_t>(&slot));
    return slot;
}

text_request_slot_t& text_request_slot() {
    static text_request_slot_t slot;
    return slot;
}

std::shared_ptr<INPUTTEXTINFO> TakeTextInput() {
    return std::exchange(text_request_slot(), nullptr);
}
