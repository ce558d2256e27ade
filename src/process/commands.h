#pragma once

#include "platform/window/messages.h"

#include <cstdint>

// What the rest of the program can ask of the main window. Scripts know some of these numbers.

/// Saves the window's place and closes it, without a question.
inline constexpr std::uint32_t WM_CLOSE_NOW = WM_USER + 10;
/// Blocks for wparam milliseconds; with lparam set, only while the window stays in front.
inline constexpr std::uint32_t WM_WAIT = WM_USER + 12;
/// Gives the framed window the size of the screen setting.
inline constexpr std::uint32_t WM_FIT_WINDOW = WM_USER + 16;
/// wparam is 1 when the program has become the active one, and 0 when it no longer is.
inline constexpr std::uint32_t WM_ACTIVATION = WM_USER + 18;
/// lparam is the screen mode that the game has gone back to.
inline constexpr std::uint32_t WM_SCREEN_MODE_FAILED = WM_USER + 19;
inline constexpr std::uint32_t WM_REACQUIRE_INPUT = WM_USER + 20;
// These two are for the top process.
inline constexpr std::uint32_t WM_SETTINGS_CHANGED = WM_USER + 22;
inline constexpr std::uint32_t WM_WINDOW_CREATED = WM_USER + 26;

/// The low word of a WM_COMMAND's wparam.
namespace command {

using id_t = std::uint16_t;

inline constexpr id_t toggle_battle_text = 1337;

/// Add the slot: 0 to 99 are the player's, 100 to 109 the automatic ones, and 110 the interrupt save.
inline constexpr id_t load_slot = 40200;
inline constexpr int load_slot_count = 111;
inline constexpr id_t save_slot = 40400;
inline constexpr int save_slot_count = 100;
/// The high words that give a slot command the mode +1 and -1.
inline constexpr std::uint16_t mode_plus = 0x7f00;
inline constexpr std::uint16_t mode_minus = 0x7f01;

inline constexpr id_t quick_load = 41000;
inline constexpr id_t quick_save = 41001;
inline constexpr id_t return_to_title = 41002;
inline constexpr id_t exit = 41003;

inline constexpr id_t switch_screen_mode = 41004;
inline constexpr id_t screenshot = 41005;
inline constexpr id_t post_screenshot = 41006;
inline constexpr id_t capture_jpeg = 41007;
inline constexpr id_t capture_png = 41008;
inline constexpr id_t capture_bmp = 41009;
inline constexpr id_t open_screenshot_folder = 41010;

// These five also name the pages of the settings dialog.
inline constexpr id_t system_information_page = 41011;
inline constexpr id_t volume_page = 41012;
inline constexpr id_t message_page = 41013;
inline constexpr id_t graphics_page = 41014;
inline constexpr id_t voice_page = 41015;
/// Waits until Enter is let go, which would otherwise close the dialog.
inline constexpr id_t settings = 41050;
inline constexpr id_t settings_at_once = 41051;

inline constexpr id_t frame_overlay = 41016;
inline constexpr id_t skip_mode = 41017;
inline constexpr id_t auto_mode = 41018;
inline constexpr id_t back_log = 41019;
inline constexpr id_t system_menu = 41020;

inline constexpr id_t maker_site = 41021;
inline constexpr id_t product_page = 41022;
inline constexpr id_t add_on_page = 41023;
inline constexpr id_t store_page = 41025;
inline constexpr id_t second_store_page = 41037;
inline constexpr id_t download_store_page = 41038;
inline constexpr id_t second_download_store_page = 41039;
inline constexpr id_t maker_shop = 41040;
inline constexpr id_t support_mail = 41026;
inline constexpr id_t manual = 41028;
inline constexpr id_t version = 41029;

inline constexpr id_t disguise = 41027;
inline constexpr id_t end_disguise = 41032;
/// Runs the start script anew, at its label "restart".
inline constexpr id_t restart = 41036;
inline constexpr id_t open_popup_menu = 41041;
inline constexpr id_t leave_popup_menu = 41042;

} // namespace command

// Both do nothing while there is no main window.
void post_to_main_window(std::uint32_t message, window::wparam_t wparam = 0, window::lparam_t lparam = 0);
void post_command(command::id_t id, std::uint16_t high_word = 0);
