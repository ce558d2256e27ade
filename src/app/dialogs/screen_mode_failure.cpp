/*
 * Tells the player that a change of screen mode failed and asks whether to go on or quit; true
 * means quit. The two failure texts share one place in the layout, and the restored mode decides
 * which of them is visible.
 */
#include "app/dialogs/controls.h"
#include "app/dialogs/shell_dialogs.h"
#include "data/locale/product_name.h"
#include "process/dialog_keep_alive.h"

namespace app {
namespace {

using enum dialog::kind_t;

constexpr int window_failed = 1311;
constexpr int full_screen_failed = 1272;
constexpr int unsupported = 1391;
constexpr int advice = 1312;
constexpr int resume_button = 1434;
constexpr int quit_button = 1435;

// The first two rows have the same rectangle, so exactly one of them may be visible at a time.
constexpr layout_row_t layout[] = {
    {label,
     window_failed,
     {8, 8, 224, 10},
     {u"Switching to a window failed.", u"ウィンドウ表示への切り替えに失敗しました。"}},
    {label,
     full_screen_failed,
     {8, 8, 224, 10},
     {u"Switching to full screen failed.", u"フルスクリーン表示への切り替えに失敗しました。"}},
    {label,
     unsupported,
     {8, 22, 224, 18},
     {u"The monitor may not support this resolution.", u"モニターがこの解像度に対応していない可能性があります。"}},
    {label,
     advice,
     {8, 42, 224, 28},
     {u"Please choose a resolution that the launcher's settings do not mark as unusable in full screen.",
      u"ランチャーの設定で、フルスクリーンで使えないと示されていない解像度を選んでください。"}},
    {button, resume_button, {8, 76, 136, 16}, {u"Go on without switching", u"切り替えずに続ける"}},
    {button, quit_button, {152, 76, 80, 16}, {u"Quit the game", u"ゲームを終了"}},
};

} // namespace

bool ShowScreenModeFailure(screen_mode_t restored) {
    dialog::dialog_t box(screen_mode_failure_dialog_id, ProductName(), {240, 100});
    add_controls(box, layout);
    // Back in full screen means that the window failed, and the other way round.
    const bool window_was_refused = restored != screen_mode_t::windowed;
    box[window_failed].visible = window_was_refused;
    box[full_screen_failed].visible = !window_was_refused;
    // The advice speaks of full screen, so it is left out when the window was refused. The line
    // about the monitor stays in both cases.
    box[advice].visible = !window_was_refused;
    box[resume_button].is_default = true;
    box[resume_button].on_click = [&] { box.end(IDOK); };
    // IDNO is the only result read as quitting; closing the box in another way means going on
    // without switching.
    box[quit_button].on_click = [&] { box.end(IDNO); };
    const dialog_keep_alive_scope_t keep_alive(box);
    return box.run() == IDNO;
}

} // namespace app
