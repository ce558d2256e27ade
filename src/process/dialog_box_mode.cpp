/*
 * Counts how deeply dialogs are nested, so that just the outermost call pauses or resumes the game
 * and has the cursor applied again.
 */
#include "process/dialog_box_mode.h"

#include "foundation/system/error_names.h"
#include "foundation/system/log.h"
#include "process/cursor/cursor.h"
#include "process/run_state.h"

namespace {

int nesting = 0;

} // namespace

HRESULT EnableDialogBox(bool enable) {
    // A false without a matching true leaves the count at 0, so it never goes negative.
    const bool outermost = enable ? ++nesting == 1 : nesting > 0 && --nesting == 0;
    if (!outermost) {
        DebugPrint("EnableDialogBox(%s): %s: %s", enable ? "true" : "false", "warning", HResultName(S_FALSE));
        return S_FALSE;
    }
    if (enable) {
        run_state().paused = true;
    } else {
        resume_game();
    }
    SetCursorShape(cursor_shape_refresh);
    return S_OK;
}

bool in_dialog_box_mode() {
    return nesting > 0;
}
