/*
 * Puts the questions about quitting and returning to the title, and carries out a yes. Both go
 * through ask(), so quit() and restart() may run long after the request has returned. Quitting
 * only posts messages to the main window.
 */
#include "frontend/menus/quit_flow.h"

#include "device/sound/game_sound.h"
#include "frontend/menus/message_box.h"
#include "frontend/texts.h"
#include "platform/math/convert.h"
#include "process/commands.h"
#include "process/dialog_box_mode.h"
#include "process/run_state.h"
#include "scenario/flow/script_calls.h"
#include "scenario/state/reader_input.h"

#include <algorithm>

namespace frontend {
namespace {

constexpr double longest_farewell_seconds = 1;

void quit() {
    // The window stays until the sound of the answer has been heard.
    const auto sound = velmora::sound::play(scenario::decide_sound);
    // In seconds: a sound of 0.4 makes a wait of 400 ms, one of 3 is cut to 1000 ms, and no sound
    // means no wait.
    const double seconds = sound ? std::min(sound->duration(), longest_farewell_seconds) : 0;
    post_to_main_window(WM_WAIT, math::to_int(seconds * 1000), 1);
    post_to_main_window(WM_CLOSE_NOW);
}

void restart() {
    scenario::exec_script();
    scenario::play_system_sound(scenario::decide_sound);
}

// The box is known by its text alone, so the question must be worded exactly as ask() received it.
bool is_asked(text_t question) {
    return std::ranges::any_of(open_menu_list(), [&](const auto& menu) {
        const auto* box = dynamic_cast<const messagebox_t*>(menu.get());
        return box && box->text() == text_of(question);
    });
}

} // namespace

bool quit_forbidden() {
    // An open in-game question does not count while the desktop's box would serve, so the player
    // can then still be asked.
    return run_state().quitting || (is_asked(text_t::ask_quit) && !needs_native_box());
}

} // namespace frontend

void RunPreQuit() {
    using namespace frontend;
    if (!quit_forbidden() && !in_dialog_box_mode()) {
        ask(text_of(text_t::ask_quit), quit);
    }
}

void RunPreRestart() {
    using namespace frontend;
    if (!is_open<messagebox_t>()) {
        ask(text_of(text_t::ask_title), restart, answer_t::no);
    }
}
