#include "app/dialogs/text_input.h"

#include "foundation/system/product.h"
#include "process/dialog_box_mode.h"
#include "process/text_input.h"
#include "scenario/flow/text_input.h"

namespace app {

void ShowTextInputRequest() {
    // Each request posts one message: a request that was already shown, or taken away, has nothing left to show.
    const std::shared_ptr<INPUTTEXTINFO> request = text_request_slot();
    if (!request || request->state != INPUTTEXTINFO::requested) {
        return;
    }
    request->state = INPUTTEXTINFO::opening;
    {
        const dialog_box_scope_t dialog_box_mode;
        scenario::ask_for_text(*request);
    }
    request->state = INPUTTEXTINFO::closed;
}

const std::u16string& ProgramFilePath() {
    static const std::u16string path = ExecutablePath();
    return path;
}

} // namespace app
