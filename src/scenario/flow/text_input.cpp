#include "scenario/flow/text_input.h"

#include "data/locale/messages.h"
#include "data/locale/product_name.h"
#include "device/input/di_application.h"
#include "platform/dialog/dialog.h"
#include "platform/window/main_window.h"
#include "platform/window/queue.h"
#include "process/dialog_box_mode.h"

#include <utility>

namespace scenario {
namespace {

constexpr int text_input_dialog_id = 1356;
constexpr int cancel_message = 129;
constexpr int ok_message = 130;

std::shared_ptr<INPUTTEXTINFO> pending;

void ask(INPUTTEXTINFO& request) {
    const std::unique_ptr<dialog::dialog_t> box = make_text_input_dialog(request);
    request.done = false;
    request.state = INPUTTEXTINFO::shown;
    if (box->run() == IDOK) {
        request.text = (*box)[text_input_edit].text;
        request.done = true;
    }
}

} // namespace

void request_text_input(std::u16string prompt, std::u16string text) {
    // The keys that led up to the request are not meant for the dialog.
    window::discard_messages(window::main_window(), WM_KEYFIRST, WM_KEYLAST);
    DIApplication::ClearState(true);
    pending = std::make_shared<INPUTTEXTINFO>(INPUTTEXTINFO{.prompt = std::move(prompt), .text = std::move(text)});
    window::post(window::main_window(), WM_TEXT_INPUT);
}

std::shared_ptr<INPUTTEXTINFO> take_text_input() {
    return std::exchange(pending, nullptr);
}

void show_text_input() {
    // The script may take the request away, or make another, while the dialog shows.
    if (const std::shared_ptr<INPUTTEXTINFO> request = pending; request && request->state == INPUTTEXTINFO::requested) {
        request->state = INPUTTEXTINFO::handed_over;
        const dialog_box_scope_t dialog_box_mode;
        ask(*request);
    }
}

std::unique_ptr<dialog::dialog_t> make_text_input_dialog(const INPUTTEXTINFO& request) {
    using enum dialog::kind_t;
    auto box = std::make_unique<dialog::dialog_t>(text_input_dialog_id, ProductName(), math::extent_t{220, 64});
    box->add(label, text_input_prompt, {6, 6, 208, 10}, request.prompt);
    box->add(edit, text_input_edit, {6, 20, 208, 12}, request.text).max_length = request.max_length;
    box->add(button, IDOK, {40, 40, 66, 16}, system_message(ok_message)).is_default = true;
    box->add(button, IDCANCEL, {114, 40, 66, 16}, system_message(cancel_message));
    box->focus(text_input_edit);
    return box;
}

} // namespace scenario
