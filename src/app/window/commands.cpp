/*
 * Carries out the commands that reach the window as messages, with the command's id in the low
 * word of wparam. An id is tried first among the commands that work even in disguise, and the rest
 * are reached only while no disguise is running. Commands that open a dialog or change the
 * disguise clear the held input afterwards, and some mark dialog box mode with a scope object for
 * as long as they last.
 */
#include "app/window/commands.h"

#include "app/frame/frame_overlay.h"
#include "app/hooks.h"
#include "app/start_script.h"
#include "app/window/links.h"
#include "app/window/window_menu.h"
#include "device/input/di_application.h"
#include "device/sound/direct_sound.h"
#include "foundation/files/file_kinds.h"
#include "platform/window/input.h"
#include "platform/window/key_codes.h"
#include "platform/window/queue.h"
#include "process/commands.h"
#include "process/dialog_box_mode.h"
#include "process/disguise.h"
#include "process/display/screen_mode.h"
#include "process/display/screenshot.h"
#include "process/run_state.h"
#include "settings/loudness.h"
#include "settings/options.h"
#include "settings/settings.h"
#include "settings/start_up.h"

namespace app {
namespace {

using settings::option_t;

constexpr std::u16string_view open_sound = u"se001";
constexpr std::u16string_view close_sound = u"se002";
constexpr std::u16string_view refusal_sound = u"se003";
constexpr std::u16string_view shutter_sound = u"se005";

// Mode and slot arguments for save_load_command; run_slot_command passes the same 1 and -1 for its
// plus and minus codes.
constexpr int load_mode = 1;
constexpr int save_mode = -1;
constexpr int quick_slot = -1;

void play(std::u16string_view name) {
    DirectSound::PlayWave(CreateFileName(FILE_KIND::sound, name), LevelToAttenuation(settings::sound_levels().sound));
}

/// Keys that were let go over a dialog would otherwise stay down.
void forget_held_input() {
    DIApplication::ClearState(true);
}

void take_screenshot(bool post) {
    play(shutter_sound);
    // The shutter sounds even if no picture results. Posting needs a path, the request to post and
    // the permission, tested in that order.
    if (const auto path = TakeScreenshot(); path && post && may_post_screenshot()) {
        const dialog_box_scope_t dialog_box_mode;
        hooks().dialogs.post_screenshot(*path);
    }
}

void choose_capture_format(std::int32_t format) {
    settings::shell().capture_format = format;
    settings::store_unless_default(option_t::CaptureFormat);
}

void toggle_battle_text() {
    settings::battle().text_visible = !settings::battle().text_visible;
    settings::store_unless_default(option_t::BtlTextVisible);
    // Posted rather than sent, so it is handled after this command has returned.
    post_to_main_window(WM_SETTINGS_CHANGED);
}

void toggle_disguise() {
    if (!hooks().front_end.disguise_may_change()) {
        return;
    }
    hooks().front_end.toggle_disguise();
    // Asked after the toggle, so this branch runs when the disguise has just ended, not when it
    // begins.
    if (!running_disguise()) {
        resume_game();
        window::set_ime_open(false);
    }
    forget_held_input();
}

void open_popup_menu() {
    if (!is_framed() && !in_dialog_box_mode()) {
        play(open_sound);
        const dialog_box_scope_t dialog_box_mode;
        track_popup_menu();
    }
}

void open_settings(command::id_t page) {
    hooks().dialogs.settings(page);
    forget_held_input();
}

// The Enter that chose the command may still be down, and the dialog would take it as its own.
// While it is held, the message goes back into the queue and arrives here again; once it is up,
// the key messages left over are thrown away and the dialog opens. The command settings_at_once
// skips this wait.
void open_settings_after_enter(const window::message_t& message) {
    if (window::key_is_down(VK_RETURN)) {
        window::post(message);
        return;
    }
    window::discard_messages(message.window, WM_KEYDOWN, WM_KEYUP);
    open_settings(command::settings);
}

void toggle_system_menu() {
    if (hooks().scenario.status().system_menu_key_enabled) {
        // The hook's answer picks the sound: true plays the opening one, false the refusal.
        play(hooks().front_end.toggle_system_menu() ? open_sound : refusal_sound);
    }
}

void show_version() {
    {
        const dialog_box_scope_t dialog_box_mode;
        hooks().dialogs.version();
    }
    forget_held_input();
}

void switch_screen_mode() {
    // Must come before the toggle, which changes the window whose place is being saved.
    SaveWindowRect();
    ToggleDisplayMode();
}

void send_support_mail() {
    // Without leaving full screen first, no mail dialog opens.
    if (leave_full_screen()) {
        hooks().dialogs.support_mail();
    }
}

// The code is the high word of wparam: mode_plus gives 1, mode_minus gives -1, and any other code
// gives 0. The slot passed is 0, not quick_slot.
void run_slot_command(command::id_t id, std::uint16_t code) {
    const int mode = code == command::mode_plus ? 1 : code == command::mode_minus ? -1 : 0;
    hooks().front_end.save_load_command(id, mode, 0);
}

/// False for a command that is none of these.
bool run_even_in_disguise(command::id_t id, window::handle_t main) {
    switch (id) {
    // Sent, not posted, so the close is dealt with before this call returns.
    case command::exit: window::send(main, WM_CLOSE); break;
    case command::screenshot: take_screenshot(false); break;
    case command::post_screenshot: take_screenshot(true); break;
    case command::capture_bmp: choose_capture_format(0); break;
    case command::capture_jpeg: choose_capture_format(1); break;
    case command::capture_png: choose_capture_format(3); break;
    case command::support_mail: send_support_mail(); break;
    case command::disguise: toggle_disguise(); break;
    // Unlike the toggle above, this never starts a disguise.
    case command::end_disguise: running_disguise() ? toggle_disguise() : void(); break;
    case command::restart: restart_scripts(); break;
    case command::open_popup_menu: open_popup_menu(); break;
    case command::leave_popup_menu: play(close_sound); break;
    case command::toggle_battle_text: toggle_battle_text(); break;
    default: return false;
    }
    return true;
}

void run_unless_in_disguise(command::id_t id, const window::message_t& message) {
    switch (id) {
    case command::quick_load: hooks().front_end.save_load_command(command::load_slot, load_mode, quick_slot); break;
    case command::quick_save: hooks().front_end.save_load_command(command::save_slot, save_mode, quick_slot); break;
    case command::return_to_title: hooks().front_end.return_to_title(); break;
    case command::switch_screen_mode: switch_screen_mode(); break;
    case command::open_screenshot_folder: open_screenshot_folder(); break;
    case command::system_information_page:
    case command::volume_page:
    case command::message_page:
    case command::graphics_page:
    case command::voice_page:
    case command::settings_at_once: open_settings(id); break;
    case command::settings: open_settings_after_enter(message); break;
    case command::frame_overlay: toggle_frame_overlay(); break;
    case command::skip_mode: hooks().scenario.toggle_skip_mode(); break;
    case command::auto_mode: hooks().scenario.toggle_auto_mode(); break;
    case command::back_log: hooks().scenario.open_back_log(); break;
    case command::system_menu: toggle_system_menu(); break;
    case command::version: show_version(); break;
    // Whatever is not listed and is not a link goes to the front end as a save or load command, so
    // a new command without a case of its own would end up there.
    default: is_link(id) ? OpenMenuLink(id) : run_slot_command(id, window::high_word(message.wparam));
    }
}

} // namespace

void on_command(const window::message_t& message) {
    const command::id_t id = window::low_word(message.wparam);
    // The order matters: a command that ends the disguise returns true here, so it is not tried
    // again in the second table although no disguise is running any more.
    if (!run_even_in_disguise(id, message.window) && !running_disguise()) {
        run_unless_in_disguise(id, message);
    }
}

// Needs all three: the player's network setting, stored account data, and a scenario that allows
// posting at this moment.
bool may_post_screenshot() {
    return settings::network().connect && !settings::account_data().empty() &&
           hooks().scenario.status().posting_allowed;
}

} // namespace app
