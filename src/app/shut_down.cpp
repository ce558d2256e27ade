/*
 * Takes the run down in stages: the game's own layers, then the devices they draw and play
 * through, then the state that would outlive the run, and last the archives and the log. Start-up
 * can give up at several points, so these stages also run when the window, the devices or the
 * scripts never came up. The hooks are emptied at the very end, because the first stage still
 * calls through them.
 */
#include "app/shut_down.h"

#include "app/frame/frame.h"
#include "app/hooks.h"
#include "app/start_script.h"
#include "app/start_up.h"
#include "app/window/main_window.h"
#include "battle/act/motion.h"
#include "battle/resolve/range_table.h"
#include "core/scene/core.h"
#include "core/scene/cursor_service.h"
#include "data/game_data.h"
#include "data/locale/localize_info.h"
#include "device/d3d/app.h"
#include "device/input/di_application.h"
#include "device/sound/direct_sound.h"
#include "device/sound/game_sound.h"
#include "device/sound/music.h"
#include "device/sound/voices.h"
#include "foundation/files/archives.h"
#include "foundation/system/log.h"
#include "foundation/system/registry.h"
#include "interface/actor/hugs.h"
#include "interface/hud/manual.h"
#include "interface/hud/sound_release.h"
#include "platform/dialog/appearance.h"
#include "platform/os/close_signals.h"
#include "platform/os/fatal_signals.h"
#include "platform/window/queue.h"
#include "process/cursor/auto_move.h"
#include "process/cursor/cursor.h"
#include "process/cursor/cursor_table.h"
#include "process/disguise.h"
#include "process/display/display_modes.h"
#include "process/display/screen_mode.h"
#include "process/run_state.h"
#include "process/system_menus.h"
#include "process/typed_text.h"
#include "puppet/catalogue.h"
#include "script/host.h"
#include "settings/sound_fades.h"
#include "settings/start_up.h"
#include "store/keys/key_config.h"
#include "ui/widget/frame_box.h"
#include "ui/widget/menu/lines.h"

namespace app {
namespace {

void stop_game() {
    set_running_disguise(nullptr);
    hooks().front_end.shut_down();
    // Calls the scenario's reset if the scripts had started, so it must come before that hook's
    // own shut_down.
    stop_script_layer();
    run_state().quitting = true;
    hooks().scenario.shut_down();
    hooks().widgets.shut_down();
    velmora::Interface::clear_operation_guides();
    // Sounds still fading out stop now, before the device goes.
    velmora::Interface::enable_sound_release(false);
    hooks().frame_menus.shut_down();
    hooks().store.shut_down();
}

// The window goes after Direct3D, which start_device set up on its surface. The music and the
// buffers go before DirectSound, on which start_sound built them.
void stop_devices() {
    ReleaseCursors();
    D3DApplication::reset_frame();
    DIApplication::Release();
    D3DApp::Release();
    MusicWindow::Destroy();
    velmora::sound::clear_buffers();
    DirectSound::Release();
    DestroyMainWindow();
    window::reset_queue();
}

// These values belong to the process, not to the run, so a second start_up would otherwise begin
// with what this run left in them.
void forget_run() {
    reset_scripts();
    set_open_menu_count(0);
    typed_text().clear();
    cursor_table().clear();
    velmora::core::reset_cursor_service();
    velmora::data::KEYCFG::reset_instance();
    velmora::widget::menu_backdrop_enabled() = false;
    velmora::widget::menu::default_menu_item_colour() = 0;
    reset_cursor_auto_move();
    reset_screen_mode();
    reset_display_settings();
    reset_run_state();
    velmora::sound::reset_voices();
    ResetSoundFades();
    // Undoes the switch-off in stop_game, which would otherwise last into the next run.
    velmora::Interface::enable_sound_release(true);
    velmora::unload_game_data();
    velmora::battle::logic::reset_range_table();
    velmora::battle::act::reset_motion_table();
    // A run on another game folder must find its own bodies and leaps, not those
    // this one read.
    velmora::puppet::reset_catalogue();
    velmora::Interface::forget_hug_leap_seconds();
    settings::reset();
    ForgetCustomKeys();
    // Also drops the icon and the tooltip callback that set_up_dialogs put there.
    dialog::appearance() = {};
}

void close_files() {
    // The empty handler replaces the one from open_window, which posts to a main window that is
    // destroyed by now.
    os::on_close_signals({});
    os::log_fatal_signals_to({});
    UnmountPakFiles();
    reset_localization();
    DetachLogFile();
    set_debug_output_flag(true);
}

} // namespace

void shut_down() {
    // Comes first so that the held-back settings are written before forget_run resets them; once
    // the first frame has settled them, this does nothing.
    settle_start_up_writes();
    stop_game();
    stop_devices();
    forget_run();
    close_files();
    hooks() = {};
    velmora::core::see_through_hooks() = {};
}

} // namespace app
