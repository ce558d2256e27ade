/*
 * Builds a small modal dialog from a script's request and writes the player's answer back into
 * that request. Building is separate from running, so the dialog can be made without being shown.
 */
#include "scenario/flow/text_input.h"

#include "data/locale/messages.h"
#include "data/locale/product_name.h"
#include "platform/dialog/dialog.h"

namespace scenario {
namespace {

constexpr int text_input_dialog_id = 1356;
constexpr int cancel_message = 129;
constexpr int ok_message = 130;

} // namespace

std::unique_ptr<dialog::dialog_t> make_text_input_dialog(const INPUTTEXTINFO& request) {
    using enum dialog::kind_t;
    auto box = std::make_unique<dialog::dialog_t>(text_input_dialog_id, ProductName(), math::extent_t{220, 64});
    box->add(label, text_input_prompt, {6, 6, 208, 10}, request.prompt);
    box->add(edit, text_input_edit, {6, 20, 208, 12}, request.text).max_length = request.maximum_length;
    // The two buttons sit evenly in the width of 220: 40 units on the left, 66 for each button, 8
    // between them and 40 on the right.
    box->add(button, IDOK, {40, 40, 66, 16}, system_message(ok_message)).is_default = true;
    box->add(button, IDCANCEL, {114, 40, 66, 16}, system_message(cancel_message));
    box->focus(text_input_edit);
    return box;
}

void ask_for_text(INPUTTEXTINFO& request) {
    const std::unique_ptr<dialog::dialog_t> box = make_text_input_dialog(request);
    // Both are set before run(), which waits for the player. Any result but IDOK leaves accepted
    // false and the text untouched.
    request.accepted = false;
    request.state = INPUTTEXTINFO::shown;
    if (box->run() == IDOK) {
        request.text = (*box)[text_input_edit].text;
        request.accepted = true;
    }
}

} // namespace scenario
