#include "app/dialogs/text_input.h"

#include "app/dialogs/controls.h"
#include "data/locale/product_name.h"
#include "foundation/system/product.h"
#include "platform/window/main_window.h"
#include "platform/window/queue.h"
#include "process/dialog_box_mode.h"

namespace app {
namespace {

using enum dialog::kind_t;

constexpr int prompt_text = 1440;
constexpr int text_edit = 1441;

constexpr caption_t ok_caption{u"OK", u"OK"};
constexpr caption_t cancel_caption{u"Cancel", u"キャンセル"};

std::shared_ptr<INPUTTEXTINFO>& request_slot() {
    static std::shared_ptr<INPUTTEXTINFO> slot;
    return slot;
}

void run_dialog(INPUTTEXTINFO& request) {
    dialog::dialog_t box(text_input_dialog_id, ProductName(), {220, 76});
    box.add(label, prompt_text, {8, 6, 204, 20}, request.prompt);
    auto& edit = box.add(dialog::kind_t::edit, text_edit, {8, 30, 204, 12}, request.text);
    edit.max_length = request.maximum_length;
    box.add(button, IDOK, {96, 54, 56, 14}, ok_caption.text()).is_default = true;
    box.add(button, IDCANCEL, {156, 54, 56, 14}, cancel_caption.text());
    box.focus(text_edit);
    request.state = INPUTTEXTINFO::shown;
    request.accepted = false;
    if (box.run() == IDOK) {
        request.text = box[text_edit].text;
        request.accepted = true;
    }
}

} // namespace

std::shared_ptr<INPUTTEXTINFO> RequestTextInput(std::u16string prompt, std::u16string text) {
    if (const auto& current = request_slot(); current && current->state == INPUTTEXTINFO::requested) {
        current->state = INPUTTEXTINFO::superseded;
    }
    request_slot() = std::make_shared<INPUTTEXTINFO>(INPUTTEXTINFO{std::move(prompt), std::move(text)});
    window::post(window::main_window(), WM_TEXT_INPUT);
    return request_slot();
}

void ShowTextInputRequest() {
    const std::shared_ptr<INPUTTEXTINFO> request = request_slot();
    if (!request || request->state != INPUTTEXTINFO::requested) {
        return;
    }
    request->state = INPUTTEXTINFO::opening;
    {
        const dialog_box_scope_t dialog_box_mode;
        run_dialog(*request);
    }
    request->state = INPUTTEXTINFO::closed;
}

const std::u16string& ProgramFilePath() {
    static const std::u16string path = ExecutablePath();
    return path;
}

} // namespace app
