/*
 * Asks in a desktop box whether to quit, then plays a sound and posts a wait and a close to the
 * main window. The question comes last in the condition, so it is not put while quitting or while
 * another dialog box is up.
 */
#include "frontend/quit_flow.h"

#include "data/locale/caption.h"
#include "device/sound/game_sound.h"
#include "platform/math/convert.h"
#include "process/commands.h"
#include "process/dialog_box_mode.h"
#include "process/message_box.h"
#include "process/run_state.h"

#include <algorithm>

namespace {

constexpr caption_t quit_question{u"Quit the game?", u"ゲームを終了しますか？"};
constexpr double longest_farewell_seconds = 1;

bool player_wants_to_quit() {
    // Has to live until the question is answered, so that dialog box mode spans the whole box.
    const dialog_box_scope_t dialog_box_mode;
    return ask_question(quit_question.text());
}

} // namespace

void RunPreQuit() {
    if (run_state().quitting || in_dialog_box_mode() || !player_wants_to_quit()) {
        return;
    }
    // The window stays until the sound of the answer has been heard.
    const auto sound = velmora::sound::play(u"se001");
    // A sound of 0.4 seconds gives a wait of 400 ms, a longer one than the limit 1000 ms, and none
    // 0.
    const double seconds = sound ? std::min(sound->duration(), longest_farewell_seconds) : 0;
    post_to_main_window(WM_WAIT, math::to_int(seconds * 1000), 1);
    post_to_main_window(WM_CLOSE_NOW);
}
