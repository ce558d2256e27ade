/*
 * Builds the settings page for the mouse cursor, explanation balloons, F1 key, texture filtering,
 * screen effects and battle. open_graphics_page lays out the controls, fills the lists, shows the
 * settings and then connects the handlers; a selection can only be shown once its list is filled.
 * Lists and sliders change the settings in memory as they are moved, while the boxes are read when
 * the page closes, which is also when the settings are stored. The texture filters are the
 * exception, stored and redrawn at each choice.
 */
#include "app/dialogs/settings/graphics_page.h"

#include "app/dialogs/controls.h"
#include "app/dialogs/settings/pages.h"
#include "app/frame/frame.h"
#include "data/locale/caption.h"
#include "data/locale/messages.h"
#include "device/d3d/app.h"
#include "device/d3d/image_cache.h"
#include "foundation/system/registry.h"
#include "platform/os/format.h"
#include "process/cursor/cursor_table.h"
#include "process/display/screen_mode.h"
#include "settings/options.h"
#include "settings/settings.h"

#include <algorithm>

namespace app {
namespace {

using enum dialog::kind_t;
using enum settings::option_t;

constexpr int auto_move_box = 1203;
constexpr int cursor_speed_label = 1204;
constexpr int cursor_speed_slider = 1205;
constexpr int balloon_box = 1206;
constexpr int balloon_label = 1207;
constexpr int balloon_slider = 1208;
constexpr int window_disguise_list = 1209;
constexpr int full_screen_disguise_list = 1210;
constexpr int cursor_image_list = 1211;
constexpr int pause_inactive_box = 1212;
constexpr int effects_box = 1213;
constexpr int filter_min_list = 1214;
constexpr int filter_mag_list = 1215;
constexpr int reset_button = 1216;
constexpr int image_cache_box = 1352;
constexpr int battle_skip_box = 1336;
constexpr int battle_text_box = 1337;
constexpr int battle_exclamation_box = 1358;
constexpr int battle_sort_list = 1359;

// Milliseconds per notch of the balloon slider. Positions 0 to 3 stand for 0, 500, 1000 and 1500,
// and a time between two notches is shown at the lower one, as 700 / 500 gives 1.
constexpr std::int32_t balloon_step = 500;
// The slider runs the other way from the setting: position = 5 - speed, so speed 1 sits at 4 and
// speed 4 at 1. The same subtraction turns a position back into a speed.
constexpr int fastest_cursor = 5;
constexpr std::int32_t balloon_format = 65;
// Message 80 is the format and the messages right after it name the speeds, so speed 3 is named by
// message 83. They must stay consecutive.
constexpr std::int32_t cursor_speed_format = 80;
constexpr std::int32_t first_filter_caption = 56;
constexpr int filter_kinds = 6;

// The two labels without a caption get their text from show_labels. The reset button is not a row;
// open_graphics_page adds it at 188, below the right column, which ends at 108 + 76 = 184.
constexpr layout_row_t layout[] = {
    {group, dialog::no_id, {4, 2, 170, 68}, {u"Mouse cursor", u"マウスカーソル"}},
    {check_box, auto_move_box, {12, 13, 156, 10}, {u"Move the cursor to menus", u"メニューへ自動で移動する"}},
    {label, cursor_speed_label, {12, 26, 156, 8}},
    {slider, cursor_speed_slider, {10, 35, 158, 14}},
    {label, dialog::no_id, {12, 55, 36, 8}, {u"Look", u"形"}},
    {combo_box, cursor_image_list, {50, 53, 118, 12}},

    {group, dialog::no_id, {4, 74, 170, 44}, {u"Explanations", u"説明の吹き出し"}},
    {check_box, balloon_box, {12, 85, 156, 10}, {u"Show explanations", u"説明を表示する"}},
    {label, balloon_label, {12, 101, 62, 8}},
    {slider, balloon_slider, {76, 98, 92, 14}},

    {group, dialog::no_id, {4, 122, 170, 44}, {u"F1 key", u"F1キー"}},
    {label, dialog::no_id, {12, 134, 62, 8}, {u"In a window", u"ウィンドウ時"}},
    {combo_box, window_disguise_list, {76, 132, 92, 12}},
    {label, dialog::no_id, {12, 149, 62, 8}, {u"In full screen", u"全画面時"}},
    {combo_box, full_screen_disguise_list, {76, 147, 92, 12}},

    {group, dialog::no_id, {180, 2, 167, 44}, {u"Texture filtering", u"テクスチャの補間"}},
    {label, dialog::no_id, {188, 14, 60, 8}, {u"Reduced", u"縮小時"}},
    {combo_box, filter_min_list, {250, 12, 91, 12}},
    {label, dialog::no_id, {188, 29, 60, 8}, {u"Enlarged", u"拡大時"}},
    {combo_box, filter_mag_list, {250, 27, 91, 12}},

    {group, dialog::no_id, {180, 50, 167, 54}, {u"Game", u"ゲーム"}},
    {check_box, image_cache_box, {188, 61, 155, 10}, {u"Keep pictures in memory", u"画像をメモリーに残す"}},
    {check_box,
     pause_inactive_box,
     {188, 74, 155, 10},
     {u"Pause while in the background", u"非アクティブ時に一時停止"}},
    {check_box, effects_box, {188, 87, 155, 10}, {u"Screen effects in story scenes", u"シナリオの画面効果"}},

    {group, dialog::no_id, {180, 108, 167, 76}, {u"Battle", u"戦闘"}},
    {check_box, battle_skip_box, {188, 119, 155, 10}, {u"Always allow skipping", u"いつでもスキップできる"}},
    {check_box, battle_text_box, {188, 132, 155, 10}, {u"Always show unit information", u"ユニット情報を常に表示"}},
    {check_box,
     battle_exclamation_box,
     {188, 145, 155, 10},
     {u"Stop in surprise at encounters", u"遭遇時に驚いて止まる"}},
    {label, dialog::no_id, {188, 163, 58, 8}, {u"Organize items", u"アイテム整理"}},
    {combo_box, battle_sort_list, {250, 161, 91, 12}},
};

constexpr tooltip_t tooltips[] = {
    {balloon_box, 66},
    {balloon_slider, 67},
    {auto_move_box, 68},
    {cursor_speed_slider, 69},
    {cursor_image_list, 74},
    {effects_box, 73},
    {image_cache_box, 192},
    {filter_min_list, 55},
    {filter_mag_list, 55},
    {window_disguise_list, 140},
    {full_screen_disguise_list, 141},
    {reset_button, 198},
    {pause_inactive_box, 194},
};

constexpr tooltip_t battle_tooltips[] = {
    {battle_skip_box, 10}, {battle_text_box, 11}, {battle_sort_list, 14}, {battle_exclamation_box, 16}};

// CursorAutoMove and BalloonEnable are also written at each click, because show_labels enables or
// disables their sliders from the setting while the page is still open.
constexpr option_box_t option_boxes[] = {
    {effects_box, AdvEffectEnable},
    {image_cache_box, EnableImageCache},
    {auto_move_box, CursorAutoMove},
    {balloon_box, BalloonEnable},
};

constexpr option_box_t battle_boxes[] = {
    {battle_skip_box, BtlSkipEnable}, {battle_text_box, BtlTextVisible}, {battle_exclamation_box, BtlExclamation}};

/// What the page stores when it closes, each unless it is at its default and not stored yet.
constexpr settings::option_t stored_options[] = {
    BalloonEnable, BalloonTime,       AdvEffectEnable, EnableImageCache,   ShadowEnable,
    GlareEnable,   BumpEnable,        ReflectLevel,    CursorAutoMove,     CursorSpeed,
    CursorImage,   LimitDifferenceCG, HSceneSkip,      WindowDisguiseType, FullScreenDisguiseType,
};

// LimitDifferenceCG and HSceneSkip have no control on this page but are reset with it. The texture
// filters are absent because reset treats them separately. PauseInactive is here but not in
// stored_options, as close stores it only when its box could be changed.
constexpr settings::option_t reset_options[] = {
    BalloonEnable, BalloonTime,       AdvEffectEnable, EnableImageCache,   CursorAutoMove,         CursorSpeed,
    CursorImage,   LimitDifferenceCG, HSceneSkip,      WindowDisguiseType, FullScreenDisguiseType, PauseInactive,
};

/// Options of other places that the reset puts back to their defaults from the next start.
constexpr settings::option_t erased_options[] = {ShadowEnable, GlareEnable, BumpEnable, ReflectLevel};

constexpr settings::option_t battle_options[] = {BtlSkipEnable, BtlTextVisible, BtlReopen, BtlExclamation, BtlSortMode};

void fill_tooltips(dialog::panel_t& page) {
    set_tooltips(page, tooltips);
    for (const auto [id, message] : battle_tooltips) {
        page[id].tooltip = message_text_or_empty(message_group_t::app, message);
    }
}

// The data of an item is the number of items before it, so it equals the index: messages 17 to 20
// get 0 to 3.
std::vector<dialog::item_t> battle_items(std::initializer_list<std::int32_t> messages) {
    std::vector<dialog::item_t> items;
    for (const std::int32_t message : messages) {
        items.push_back({std::u16string(message_text_or_empty(message_group_t::app, message)), std::ssize(items)});
    }
    return items;
}

std::uint32_t device_anisotropy() {
    const D3DApp* const holder = D3DApp::instance();
    return holder ? holder->capabilities().max_anisotropy : gfx::capabilities_t{}.max_anisotropy;
}

// Reads the settings and not the controls, so a handler must write its new value to memory before
// it calls this.
void show_labels(dialog::panel_t& page) {
    const settings::shell_t& shell = settings::shell();
    page[balloon_label].text =
        os::format(system_message(balloon_format), shell.balloon_time / 1000, shell.balloon_time / 100 % 10);
    page[balloon_label].enabled = page[balloon_slider].enabled = shell.balloon_enable;
    const settings::input_t& input = settings::input();
    page[cursor_speed_label].text =
        os::format(system_message(cursor_speed_format), system_message(cursor_speed_format + input.cursor_speed));
    page[cursor_speed_label].enabled = page[cursor_speed_slider].enabled = input.cursor_auto_move;
}

/// A full screen always pauses while another program is in front, so the choice is the framed window's only.
bool pause_choice_available() {
    return is_framed();
}

void show_values(dialog::panel_t& page) {
    show_options(page, option_boxes);
    const bool choice = pause_choice_available();
    // In full screen the box shows a disabled tick whatever the setting says. close skips the box
    // in that case, so the forced tick does not overwrite the player's own choice.
    page[pause_inactive_box].checked = !choice || settings::shell().pause_inactive;
    page[pause_inactive_box].enabled = choice;
    page[cursor_image_list].selection = settings::input().cursor_image;
    page[window_disguise_list].selection = settings::shell().window_disguise_type;
    page[full_screen_disguise_list].selection = settings::shell().full_screen_disguise_type;
    page[balloon_slider].value = settings::shell().balloon_time / balloon_step;
    page[cursor_speed_slider].value = fastest_cursor - settings::input().cursor_speed;
    page[filter_min_list].select_data(settings::graphics().texture_filter_min);
    page[filter_mag_list].select_data(settings::graphics().texture_filter_mag);
    show_options(page, battle_boxes);
    page[battle_sort_list].selection = settings::battle().sort_mode;
    // A stored index may lie beyond what its list offers. The full screen list has three items,
    // for example, so a type of 3 would point past its end; the list then shows no selection.
    for (dialog::control_t& list : page.controls()) {
        if (list.kind == combo_box && list.selection >= std::ssize(list.items)) {
            list.selection = -1;
        }
    }
    show_labels(page);
}

/// A list whose selected index is a setting.
void follow_index(dialog::panel_t& page, int id, settings::option_t option) {
    page[id].on_change = [&page, id, option] {
        // No selection is -1, which show_values also uses for an index out of range. It leaves the
        // setting as it was.
        if (const int index = page[id].selection; index >= 0) {
            settings::set(option, index);
        }
    };
}

// Unlike follow_index this takes the item's data and not its position, and it stores the choice
// and redraws at once, so the filters need no entry in stored_options. With nothing selected it
// does nothing.
void follow_filter(dialog::panel_t& page, int id, settings::option_t option) {
    page[id].on_change = [&page, id, option] {
        if (const dialog::item_t* const item = page[id].selected()) {
            settings::set(option, static_cast<std::int32_t>(item->data));
            settings::store_unless_default(option);
            D3DApplication::Redraw();
        }
    };
}

void reset(dialog::panel_t& page) {
    for (const settings::option_t option : reset_options) {
        settings::restore_default(option);
    }
    for (const settings::option_t option : erased_options) {
        settings::erase(option);
    }
    for (const settings::option_t option : {TextureFilterMin, TextureFilterMag}) {
        // The filters in use stay until they are next chosen or read.
        if (settings::is_stored(option)) {
            // Writes to the registry only, past the settings in memory, and only where a value is
            // stored already.
            RegistryWriteDword(settings::default_of(option), settings::main_section, settings::name_of(option));
        }
    }
    for (const settings::option_t option : battle_options) {
        settings::restore_default(option);
    }
    // close will take the boxes again, so they must show the restored values first; the old ticks
    // would otherwise be written back over the defaults.
    show_values(page);
    // show_values has just selected the filters still in use, so the lists can be moved on to the
    // defaults only after it.
    page[filter_min_list].select_data(settings::default_of(TextureFilterMin));
    page[filter_mag_list].select_data(settings::default_of(TextureFilterMag));
}

void close(dialog::panel_t& page) {
    // Options without a box here keep their values: unit information in reopened menus, and the limit on
    // differing pictures.
    take_options(page, battle_boxes);
    settings::store_battle_settings();
    take_options(page, option_boxes);
    for (const settings::option_t option : stored_options) {
        settings::store_unless_default(option);
    }
    if (pause_choice_available()) {
        settings::shell().pause_inactive = page[pause_inactive_box].checked;
        settings::store_unless_default(PauseInactive);
    }
    // Checked after the boxes were taken, so that switching the cache off drops its pictures as
    // this page closes.
    if (!settings::graphics().image_cache) {
        D3D_ClearImageCache();
    }
}

} // namespace

// With a limit of 4 the kinds 0 to 3 are offered: kind 3 needs 1 << 2 = 4, while kind 4 needs 8. A
// limit of 0 or 1 leaves kinds 0 and 1, which are accepted before the shift, as kind 0 would shift
// by -1.
std::vector<dialog::item_t> texture_filter_items(std::uint32_t max_anisotropy) {
    std::vector<dialog::item_t> items;
    for (int kind = 0; kind < filter_kinds; ++kind) {
        // From 2 on, kind k is anisotropy of degree 2^(k-1).
        if (kind < 2 || max_anisotropy >= (1u << (kind - 1))) {
            items.push_back({std::u16string(system_message(first_filter_caption + kind)), kind});
        }
    }
    return items;
}

void open_graphics_page(dialog::panel_t& page) {
    add_controls(page, layout);
    add_reset_button(page, reset_button, {247, 188, 100, 15}, [&page] { reset(page); });

    // CursorImage stores the position in this table, so reordering the table changes which cursor
    // a stored number means.
    for (const cursor_set_t& cursor : cursor_table()) {
        page[cursor_image_list].items.push_back({cursor.name, std::ssize(page[cursor_image_list].items)});
    }
    page[window_disguise_list].items = message_items({158, 142, 143, 144});
    page[full_screen_disguise_list].items = message_items({158, 142, 143});
    page[battle_sort_list].items = battle_items({17, 18, 19, 20});

    dialog::control_t& balloons = page[balloon_slider];
    balloons.minimum = 0;
    balloons.maximum = 3;
    balloons.tick = 1;
    dialog::control_t& speed = page[cursor_speed_slider];
    speed.minimum = 1;
    speed.maximum = 4;
    speed.tick = 1;

    // Defaults that an earlier reset wrote to the registry reach the settings in memory here.
    settings::load(TextureFilterMin);
    settings::load(TextureFilterMag);
    page[filter_min_list].items = texture_filter_items(device_anisotropy());
    page[filter_mag_list].items = texture_filter_items(device_anisotropy());
    show_values(page);

    // The handlers are connected after show_values has put in the first values, so that filling
    // the page cannot run them.
    page[auto_move_box].on_click = [&page] {
        settings::input().cursor_auto_move = page[auto_move_box].checked;
        show_labels(page);
    };
    page[balloon_box].on_click = [&page] {
        settings::shell().balloon_enable = page[balloon_box].checked;
        show_labels(page);
    };
    speed.on_change = [&page] {
        settings::input().cursor_speed = fastest_cursor - page[cursor_speed_slider].value;
        show_labels(page);
    };
    balloons.on_change = [&page] {
        settings::shell().balloon_time = page[balloon_slider].value * balloon_step;
        show_labels(page);
    };
    follow_index(page, window_disguise_list, WindowDisguiseType);
    follow_index(page, full_screen_disguise_list, FullScreenDisguiseType);
    follow_index(page, cursor_image_list, CursorImage);
    follow_index(page, battle_sort_list, BtlSortMode);
    follow_filter(page, filter_min_list, TextureFilterMin);
    follow_filter(page, filter_mag_list, TextureFilterMag);

    fill_tooltips(page);
    page.on_close = [&page] { close(page); };
}

} // namespace app
