#pragma once

#include "foundation/util/hook.h"
#include "platform/dialog/menu.h"
#include "platform/window/messages.h"
#include "process/commands.h"
#include "process/display/screen_mode.h"

#include <cstdint>
#include <string_view>

/// The places where start-up, the frame and the main window call the parts of the game that they run.
/// app/connections.cpp fills them.
namespace app {

enum class start_answer_t { go_on, end_run };

/// The dialogs. Each is modal. The caller has entered dialog-box mode for those that say so.
struct dialog_hooks_t {
    // Before the main window exists, in this order.
    hook_t<start_answer_t()> crash_recovery;
    hook_t<start_answer_t()> choose_language;
    /// True when the game may connect. Empty, it may not.
    hook_t<bool()> ask_network_consent;
    hook_t<start_answer_t()> check_for_update;
    hook_t<start_answer_t()> launcher;

    /// Takes a page's command, or any other for the first page.
    hook_t<void(command::id_t page)> settings;
    hook_t<void()> support_mail;

    // In dialog-box mode.
    hook_t<void()> version;
    hook_t<void(std::u16string_view path)> post_screenshot;
    /// Takes the mode that the game has gone back to. True when the player wants to quit.
    hook_t<bool(screen_mode_t mode)> screen_mode_failed;
    /// The request that a script made last, if it has not been shown; it enters dialog-box mode itself.
    hook_t<void()> text_input;
};

struct store_hooks_t {
    /// At start-up, before any script runs.
    hook_t<void()> prepare_saves;
    /// Forgets everything, after the scripts are closed.
    hook_t<void()> shut_down;
    hook_t<bool()> quick_save_exists;
    /// Gives the slot items of the window's menus their texts and states, each time a menu opens.
    hook_t<void(dialog::menu_t&)> fill_slot_menus;
    hook_t<void()> dump_save_info;
};

struct frame_menu_hooks_t {
    /// Loads the default frame, once there is a device.
    hook_t<void()> start;
    hook_t<void()> shut_down;
    /// Sees every message of the main window, ahead of the top process.
    hook_t<void(const window::message_t&)> message;
    hook_t<void(double seconds)> update;
    hook_t<void()> draw;
    hook_t<bool()> waiting_for_input;
};

struct widget_hooks_t {
    hook_t<void(double seconds)> update;
    /// Draws, and then advances the root's frame serial.
    hook_t<void()> draw;
    hook_t<void()> shut_down;
};

/// What the story scenes allow the main window's menu and keys.
struct scenario_status_t {
    bool load_allowed = true;
    bool save_allowed = true;
    bool title_allowed = true;
    bool posting_allowed = true;
    bool system_menu_key_enabled = true;
    bool back_log_allowed = false;
    bool skip_mode = false;
    bool skip_allowed = false;
    bool auto_mode = false;
    bool auto_allowed = false;
};

struct scenario_hooks_t {
    /// Starts the layered models, and stops them before the device goes.
    hook_t<void()> start_models;
    hook_t<void()> shut_down;
    /// Brings the scene to a known state: before the first script, for a restart, and at shut-down. The processes
    /// that are left afterwards are released.
    hook_t<void()> reset;
    /// Run the start script at its label "top", and anew at "restart".
    hook_t<void()> run_start_script;
    hook_t<void()> restart;

    /// In every frame, before the overlay and the cursor are drawn.
    hook_t<void()> take_snapshot_if_requested;
    /// Whether that will take this frame's picture.
    hook_t<bool()> snapshot_requested;
    hook_t<void()> stop_all_voices;
    hook_t<void()> toggle_skip_mode;
    hook_t<void()> toggle_auto_mode;
    hook_t<void()> open_back_log;
    hook_t<scenario_status_t()> status;
};

struct front_end_hooks_t {
    /// First in every frame.
    hook_t<void()> update;
    /// Over everything but the cursor, and in no save's thumbnail.
    hook_t<void()> draw_notice;
    /// `mode` is +1, -1 or 0; `slot` is -1 for the quick save, else 0.
    hook_t<void(command::id_t id, int mode, int slot)> save_load_command;
    hook_t<void()> return_to_title;
    hook_t<bool()> system_menu_allowed;
    /// True when the menu has opened.
    hook_t<bool()> toggle_system_menu;
    hook_t<bool()> message_box_open;
    /// True where no game could be saved: at the title and in its gallery.
    hook_t<bool()> nothing_to_save;
    hook_t<bool()> quit_forbidden;
    hook_t<bool()> disguise_may_change;
    hook_t<void()> toggle_disguise;
    /// Closes whatever is open, before the scene is reset.
    hook_t<void()> shut_down;
};

struct hooks_t {
    dialog_hooks_t dialogs;
    store_hooks_t store;
    frame_menu_hooks_t frame_menus;
    widget_hooks_t widgets;
    scenario_hooks_t scenario;
    front_end_hooks_t front_end;
};

[[nodiscard]] hooks_t& hooks();

/// Fills these hooks, and those that the lower layers declare. It runs before every start.
void connect_subsystems();

} // namespace app
