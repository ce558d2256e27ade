/*
 * Lays out the launcher's settings page and connects its controls to the settings. The display
 * handlers change the values in memory, store or erase them, and then call refresh_display, which
 * loads the display settings again and copies the result into the controls. The account group is
 * left to the functions in device_page_account_hooks; without an attach function its controls are
 * shown disabled. The controls must be added before anything else, because handlers and refreshes
 * find them by id.
 */
#include "app/dialogs/settings/device_page.h"

#include "app/dialogs/controls.h"
#include "app/dialogs/language_dialog.h"
#include "app/dialogs/settings/pad_selection.h"
#include "data/locale/caption.h"
#include "data/locale/localize_info.h"
#include "data/locale/messages.h"
#include "data/locale/product_name.h"
#include "foundation/system/registry.h"
#include "platform/dialog/message_box.h"
#include "platform/os/folders.h"
#include "platform/os/format.h"
#include "platform/os/launch.h"
#include "process/display/display_modes.h"
#include "settings/options.h"
#include "settings/screen.h"
#include "settings/settings.h"

#include <algorithm>
#include <set>

namespace app {
namespace {

using enum dialog::kind_t;
using enum settings::option_t;

constexpr int best_button = 1276;
constexpr int standard_button = 1277;
constexpr int full_colour_box = 1273;
constexpr int full_screen_box = 1272;
constexpr int resolution_list = 1274;
constexpr int restore_resolution_button = 1275;
constexpr int vsync_box = 1278;
constexpr int hardware_cursor_box = 1280;
constexpr int composition_box = 1282;
constexpr int d3d9_on_12_box = 1296;
constexpr int shader_box = 1279;
constexpr int mip_map_box = 1281;
constexpr int wheel_box = 1284;
constexpr int movie_skip_box = 1285;
constexpr int new_movie_box = 1286;
// The account ids from here to test_button repeat the numbers in network_group.h, whose functions
// look the controls up on this page. The two sets must stay equal.
constexpr int connect_box = 1287;
constexpr int update_box = 1288;
constexpr int user_name_edit = 1290;
constexpr int password_edit = 1292;
constexpr int clear_account_button = 1293;
constexpr int test_button = 1294;
constexpr int language_button = 1439;
constexpr int reset_button = 1295;

constexpr std::int32_t display_format = 232;
constexpr std::int32_t restart_failed = 245;
// The number of Direct3D 9's D3DFMT_D15S1, 73 in decimal.
constexpr std::int32_t depth_d15s1 = 0x49;

// The boxes for desktop composition and D3D9On12 have the same rectangle; that does no harm as
// long as hide_meaningless_options hides both.
constexpr layout_row_t layout[] = {
    {group, 1425, {8, 2, 348, 58}, {u"Screen", u"画面"}},
    {button, best_button, {18, 16, 114, 16}, {u"Highest quality", u"最高画質"}},
    {button, standard_button, {18, 38, 114, 16}, {u"Standard settings", u"標準設定"}},
    {check_box, full_colour_box, {162, 7, 112, 8}, {u"Full colour", u"フルカラー"}},
    {check_box, full_screen_box, {162, 16, 111, 8}, {u"Full screen", u"フルスクリーン"}},
    {label, 1426, {162, 32, 41, 8}, {u"Resolution", u"解像度"}},
    {combo_box, resolution_list, {162, 41, 186, 146}},
    {button, restore_resolution_button, {288, 25, 60, 14}, {u"Default size", u"標準の大きさ"}},

    {group, 1394, {6, 66, 144, 120}, {u"Options", u"オプション"}},
    {check_box, vsync_box, {17, 82, 126, 8}, {u"Vertical sync", u"垂直同期"}},
    {check_box, hardware_cursor_box, {17, 96, 126, 8}, {u"Hardware cursor", u"ハードウェアカーソル"}},
    {check_box, composition_box, {17, 110, 126, 8}, {u"No desktop composition", u"デスクトップ効果を切る"}},
    {check_box, d3d9_on_12_box, {17, 110, 126, 8}, {u"Prefer D3D9On12", u"D3D9On12を使う"}},
    {check_box, shader_box, {17, 124, 126, 8}, {u"Shaders", u"シェーダー"}},
    {check_box, mip_map_box, {17, 138, 126, 8}, {u"Mipmaps", u"ミップマップ"}},
    {check_box, wheel_box, {17, 152, 126, 8}, {u"Mouse wheel", u"マウスホイール"}},
    {check_box, movie_skip_box, {17, 167, 126, 8}, {u"Do not play movies", u"ムービーを再生しない"}},
    {check_box, new_movie_box, {17, 176, 129, 8}, {u"New movie playback", u"新しいムービー再生"}},

    {group, 1355, {162, 66, 198, 84}},
    {check_box, connect_box, {174, 65, 114, 10}, {u"Connect to the internet", u"インターネットに接続する"}},
    {check_box, update_box, {180, 81, 150, 10}, {u"Check for updates at start", u"起動時に更新を確認する"}},
    {label, 1289, {185, 99, 54, 8}, {u"User name", u"ユーザー名"}},
    {edit, user_name_edit, {240, 97, 95, 12}},
    {label, 1291, {185, 114, 54, 8}, {u"Password", u"パスワード"}},
    {edit, password_edit, {240, 113, 95, 12}},
    {button, clear_account_button, {186, 132, 66, 12}, {u"Clear", u"消去"}},
    {button, test_button, {270, 132, 66, 12}, {u"Test", u"接続テスト"}},

    {group, dialog::no_id, {162, 154, 198, 32}},
    {check_box, pad_enable_box, {168, 153, 100, 10}, {u"Use a game pad", u"ゲームパッドを使う"}},
    {combo_box, pad_mode_list, {168, 168, 42, 30}},
    {combo_box, pad_device_list, {216, 168, 138, 276}},

    {button, language_button, {6, 192, 144, 15}, {u"Change the language...", u"言語の変更..."}},
};

constexpr tooltip_t tooltips[] = {
    {1272, 1},   {1273, 2},   {1274, 94},  {1275, 105}, {1277, 119}, {1276, 104}, {1316, 103}, {1317, 97},
    {1319, 98},  {1320, 99},  {1278, 100}, {1280, 101}, {1279, 107}, {1283, 108}, {1349, 205}, {1343, 205},
    {1284, 127}, {1285, 109}, {1286, 193}, {1281, 195}, {1282, 196}, {1296, 199}, {1295, 198}, {1287, 160},
    {1288, 161}, {1290, 162}, {1292, 163}, {1294, 164}, {1293, 165}, {1439, 246},
};

struct option_row_t {
    int box;
    settings::option_t option;
};

/// The boxes that one handler stores, each unless it is at its default and not stored yet. The boxes of options that
/// mean nothing here stay hidden and leave their values alone.
constexpr option_row_t device_options[] = {
    {vsync_box, Vsync},       {hardware_cursor_box, HWCursor}, {shader_box, ShaderEnable},
    {wheel_box, WheelEnable}, {mip_map_box, MipMap},
};

// Only copies values into the controls and stores nothing. It shows the state that
// LoadDisplaySettings left, which is why refresh_display loads first.
void show_display(dialog::panel_t& page) {
    const display_lists_t& lists = display_lists();
    dialog::control_t& resolutions = page[resolution_list];
    resolutions.items.clear();
    for (const std::u16string& text : lists.item_texts()) {
        // The list's size is read before the push, so each item's data is its own position,
        // beginning with 0. choose_resolution uses the selection as an index into
        // ResolutionChoices, so both lists must keep the same order.
        resolutions.items.push_back({text, std::ssize(resolutions.items)});
    }
    // -1 leaves the list without a selection when the current mode is not among the choices.
    resolutions.selection = lists.current ? static_cast<int>(*lists.current) : -1;

    dialog::control_t& best = page[best_button];
    best.items.clear();
    // Only with several adapters does the split button get a menu. The set keeps each adapter
    // once, in rising order, however many modes it has. Adapter 0 is shown to the player as 1,
    // while the item's data keeps the 0 that highest_quality expects.
    if (lists.has_several_adapters()) {
        std::set<std::int32_t> adapters;
        for (const DisplayModeEntry& mode : lists.AllDisplayModes) {
            adapters.insert(mode.adapter);
        }
        for (const std::int32_t adapter : adapters) {
            best.items.push_back({os::format(system_message(display_format), adapter + 1), adapter});
        }
    }

    page[full_screen_box].checked = settings::display().fullscreen;
    // The mask keeps the bits for one to four intervals and the immediate flag, 0x80000000.
    // Direct3D's default (0) and one interval (1) both tick the box; only the bare immediate flag
    // leaves it clear.
    page[vsync_box].checked =
        (present_parameters().presentation_interval & 0x8000000F) != D3DPRESENT_INTERVAL_IMMEDIATE;
    page[hardware_cursor_box].checked = settings::input().hardware_cursor;
    page[shader_box].checked = settings::graphics().shader_enable;
    page[wheel_box].checked = settings::input().wheel_enable;
    page[mip_map_box].checked = settings::graphics().mip_map;
}

void refresh_display(dialog::panel_t& page) {
    LoadDisplaySettings();
    show_display(page);
}

// Uses the first monitor in the list, whichever adapter is chosen in the settings.
math::extent_t desktop_size() {
    const std::vector<monitor_t> monitors = current_monitors();
    return monitors.empty() ? math::extent_t{} : monitors.front().desktop.size;
}

void take_screen_size(math::extent_t size) {
    settings::set_screen_size(size);
}

// The values go into memory first, because settings::store is given only the option and not a
// value. All four are stored, even those that equal their defaults.
void store_chosen_mode(const DisplayModeEntry& mode) {
    take_screen_size(mode.size);
    settings::display().refresh_rate = mode.refresh_rate;
    settings::display().adapter = mode.adapter;
    for (const settings::option_t option : {ScreenWidth, ScreenHeight, RefreshRate, DisplayAdapter}) {
        settings::store(option);
    }
}

void full_screen_changed(dialog::panel_t& page) {
    const bool checked = page[full_screen_box].checked;
    settings::display().fullscreen = checked;
    const math::extent_t desktop = desktop_size();
    // A window must be smaller than the desktop in both directions. On a desktop of 1920 by 1080,
    // a size of 1920 by 1080 or 1280 by 1080 is given up for the default, while 1280 by 720 is
    // kept. Full screen skips the check.
    if (const math::extent_t size = settings::screen().size;
        !checked && (size.width >= desktop.width || size.height >= desktop.height)) {
        take_screen_size(DefaultScreenSize());
        for (const settings::option_t option : {ScreenWidth, ScreenHeight, DisplayAdapter}) {
            settings::erase(option);
        }
    }
    // Comes before the refresh, so that the reloaded page already agrees with the box the player
    // clicked.
    settings::store_unless_default(Fullscreen);
    refresh_display(page);
}

// Shared by all boxes in the table, so one click stores all five. Every box is read before the
// call at the end, because the refresh in there overwrites the boxes from the settings. That call
// also checks the window size and stores the full-screen option.
void options_changed(dialog::panel_t& page) {
    for (const auto [box, option] : device_options) {
        settings::set(option, page[box].checked);
        settings::store_unless_default(option);
    }
    full_screen_changed(page);
}

void choose_resolution(dialog::panel_t& page) {
    const int index = page[resolution_list].selection;
    // Ignores -1, the value for no selection, and positions past the end. The chosen mode is a
    // reference into the display lists, so it is stored before refresh_display loads the display
    // settings again.
    if (const auto& choices = display_lists().ResolutionChoices; index >= 0 && index < std::ssize(choices)) {
        store_chosen_mode(choices[static_cast<std::size_t>(index)]);
        refresh_display(page);
    }
}

// Removes the stored values instead of writing defaults over them, unlike standard_settings, which
// stores its mode outright.
void restore_resolution(dialog::panel_t& page) {
    take_screen_size(DefaultScreenSize());
    for (const settings::option_t option : {ScreenWidth, ScreenHeight, RefreshRate, DisplayAdapter}) {
        settings::erase(option);
    }
    refresh_display(page);
}

void standard_settings(dialog::panel_t& page) {
    // Full screen is turned off only if the option was stored before; otherwise it keeps its
    // present value and stays unstored.
    if (settings::is_stored(Fullscreen)) {
        settings::display().fullscreen = false;
        settings::store(Fullscreen);
    }
    // The zeros are refresh rate and adapter, in the order that highest_quality uses as well.
    store_chosen_mode({DefaultScreenSize(), 0, 0});
    refresh_display(page);
}

void highest_quality(dialog::panel_t& page, std::int32_t adapter) {
    const auto& modes = display_lists().AllDisplayModes;
    // Searches from the end, so the adapter's last entry wins and the order of the list decides
    // what counts as best. With modes for adapters 0, 0 and 1, asking for adapter 0 gives the
    // second entry.
    const auto last = std::ranges::find(modes.rbegin(), modes.rend(), adapter, &DisplayModeEntry::adapter);
    DisplayModeEntry mode{};
    if (last != modes.rend()) {
        mode = *last;
    } else {
        // The adapter has no listed mode, so the monitor's present desktop size and rate serve
        // instead. With two monitors, adapter 1 takes the second one, and a number outside the
        // list takes the first.
        const std::vector<monitor_t> monitors = current_monitors();
        const monitor_t& monitor = adapter >= 0 && adapter < std::ssize(monitors)
                                       ? monitors[static_cast<std::size_t>(adapter)]
                                       : monitors.front();
        mode = {monitor.desktop.size, monitor.desktop.refresh_rate, adapter};
    }
    // Stored without asking whether it is the default, so standard_settings later finds the option
    // stored and turns it off again.
    settings::display().fullscreen = true;
    settings::store(Fullscreen);
    store_chosen_mode(mode);
    refresh_display(page);
}

/// The writes of the draw-quality choice. The page offers no such list, but its reset chooses the first quality.
void store_draw_quality(int quality) {
    const auto write = [](settings::option_t option, std::int32_t value) {
        settings::set(option, value);
        settings::store(option);
    };
    write(DrawMode, quality);
    // Qualities 0, 1 and 2 give FieldReduce 0, 1, 1 and CharReduce 0, 0, 1, and the depth format
    // leaves 0 only from quality 2 on. A quality outside 0 to 2 does not touch the two reduce
    // options.
    write(DepthFormat, quality > 1 ? depth_d15s1 : 0);
    if (quality >= 0 && quality <= 2) {
        write(FieldReduce, quality >= 1 ? 1 : 0);
        write(CharReduce, quality >= 2 ? 1 : 0);
    }
}

void change_language(const std::function<void()>& close_launcher) {
    // A cancelled box, an unchanged language and a failure all end here without a message.
    if (ShowLanguageDialog(false) != language_choice_t::stored) {
        return;
    }
    // The new process is started before this launcher closes, so if the start fails the player
    // still has this one and sees the message. Without a way to close the launcher no restart is
    // tried, and the message appears as well.
    if (close_launcher && restart_program_hook() && restart_program_hook()()) {
        close_launcher();
        return;
    }
    dialog::message_box(system_message(restart_failed), ProductName(), dialog::icon_t::warning);
}

// Puts every group of the page back, in an order that matters: defaults first, then the values
// that go beyond them, then the refresh that shows the outcome. The user name and password are not
// cleared here.
void reset(dialog::panel_t& page) {
    for (const settings::option_t option :
         {Fullscreen, Fullcolor, DepthFormat, FieldReduce, CharReduce, HWCursor, Vsync}) {
        settings::restore_default(option);
    }
    for (const settings::option_t option :
         {ShaderEnable, WheelEnable, MipMap, DwmComposition, D3D9On12, MovieSkip, EvrMode2}) {
        settings::restore_default(option);
    }
    take_screen_size(DefaultScreenSize());
    for (const settings::option_t option : {ScreenWidth, ScreenHeight, RefreshRate, DisplayAdapter}) {
        settings::erase(option);
    }
    // Runs after the defaults were restored and turns the hardware cursor on whatever its default
    // is, but only where the box can be used.
    if (page[hardware_cursor_box].enabled) {
        page[hardware_cursor_box].checked = true;
        settings::input().hardware_cursor = true;
        settings::store_unless_default(HWCursor);
    }
    // Must follow the restoring above, since it writes DepthFormat, FieldReduce and CharReduce
    // again. With quality 0 these three and DrawMode end up stored as 0.
    store_draw_quality(0);
    refresh_display(page);
    ResetPadChoice(page);
    settings::network() = {.connect = true, .auto_update = true};
    settings::store(ConnectNetwork);
    settings::store(AutoUpdate);
    // Comes after both switches are set and stored, so the hook finds the new values when it
    // updates the account group.
    if (device_page_account_hooks().refresh) {
        device_page_account_hooks().refresh(page);
    }
}

void hide_meaningless_options(dialog::panel_t& page) {
    // Colour depth, desktop composition, the other drawing layer and the movie options mean nothing here.
    for (const int id : {full_colour_box, composition_box, d3d9_on_12_box, movie_skip_box, new_movie_box}) {
        page[id].visible = false;
    }
}

void attach_account(dialog::panel_t& page, std::function<void()> end_dialog) {
    if (device_page_account_hooks().attach) {
        device_page_account_hooks().attach(page, std::move(end_dialog));
        return;
    }
    for (const int id : {connect_box, update_box, user_name_edit, password_edit, clear_account_button, test_button}) {
        page[id].enabled = false;
    }
    // The disabled boxes still show the current settings, though they cannot be changed here.
    page[connect_box].checked = settings::network().connect;
    page[update_box].checked = settings::network().auto_update;
}

} // namespace

device_page_account_hooks_t& device_page_account_hooks() {
    static device_page_account_hooks_t hooks;
    return hooks;
}

// The default is put in whenever the hook is empty: it starts this same executable and answers
// whether that worked. A function installed earlier is kept.
hook_t<bool()>& restart_program_hook() {
    static hook_t<bool()> restart;
    if (!restart) {
        restart = [] { return os::start_program(os::executable_path()).has_value(); };
    }
    return restart;
}

// Expects a page without these controls. The handlers keep a reference to the page, so it must
// live as long as they can be called.
void OpenDevicePage(dialog::panel_t& page, std::function<void()> close_launcher) {
    add_controls(page, layout);
    add_reset_button(page, reset_button, {246, 192, 114, 15}, [&page] { reset(page); });
    page[resolution_list].font = console_font();
    page[password_edit].password = true;
    hide_meaningless_options(page);
    // With a single language there is nothing to choose, so the button is hidden and disabled.
    if (GetLocalizeInfo().languages.size() <= 1) {
        page[language_button].enabled = page[language_button].visible = false;
    }
    set_tooltips(page, tooltips);

    page[full_screen_box].on_click = [&page] { full_screen_changed(page); };
    for (const auto [box, option] : device_options) {
        page[box].on_click = [&page] { options_changed(page); };
    }
    page[resolution_list].on_change = [&page] { choose_resolution(page); };
    page[restore_resolution_button].on_click = [&page] { restore_resolution(page); };
    page[standard_button].on_click = [&page] { standard_settings(page); };
    // BestAdapter is read at the click and not while the page is built, so a later reload of the
    // display settings is taken into account.
    page[best_button].on_click = [&page] { highest_quality(page, display_lists().BestAdapter); };
    // The arrow of the split button names the monitor.
    page[best_button].on_change = [&page] {
        if (const dialog::item_t* const item = page[best_button].selected()) {
            // The item's data is the adapter number counted from 0, as show_display stored it, not
            // the number in the caption.
            highest_quality(page, static_cast<std::int32_t>(item->data));
        }
    };
    // Takes a copy, because the original is moved into attach_account below; the two lines must
    // not change places.
    page[language_button].on_click = [close_launcher] { change_language(close_launcher); };

    // Fills the controls for the first time; until here the boxes and the resolution list do not
    // show the settings.
    refresh_display(page);
    InitPadControls(page);
    attach_account(page, std::move(close_launcher));
    page.on_close = [&page] { page[pad_device_list].enabled = false; };
}

} // namespace app
