// What the main window's menus hold.

#include "app/window/window_menu.h"
#include "data/locale/caption.h"
#include "data/locale/messages.h"
#include "data/locale/product_name.h"
#include "foundation/system/product.h"
#include "platform/os/format.h"
#include "process/commands.h"

#include <string>
#include <utility>
#include <vector>

namespace app {
namespace {

using dialog::menu_item_t;
using items_t = std::vector<menu_item_t>;

constexpr int maker_site_message = 230;
constexpr int product_page_message = 231;

// Slots count from 0 and are shown from 1: 0 to 99 are the player's, 100 to 109 the automatic
// ones, and 110 is the interrupt save.
constexpr int slots_in_group = 10;
constexpr int first_automatic_slot = 100;
constexpr int interrupt_slot = 110;

// An item left at its defaults serves as the dividing line between groups.
const menu_item_t separator;

// A tab divides the caption from the key shown beside it. The text only names the key; nothing
// here binds it.
menu_item_t item(int id, const caption_t& caption, std::u16string_view shortcut = {}) {
    return {id, shortcut.empty() ? std::u16string(caption.text()) : os::format(u"%s\t%s", caption.text(), shortcut)};
}

// A submenu gets no command id, so it cannot be looked up by command; enable_by_state reaches Load
// and Save by their places instead.
menu_item_t submenu(std::u16string_view text, items_t items) {
    return {.text = std::u16string(text), .submenu = {std::move(items)}};
}

menu_item_t submenu(const caption_t& caption, items_t items) {
    return submenu(caption.text(), std::move(items));
}

/// The list of saves gives them their titles.
items_t slot_group(command::id_t first_command, int first_slot) {
    items_t items;
    for (int slot = first_slot; slot < first_slot + slots_in_group; ++slot) {
        // The slot is added to the first command: slot 42 is loaded by load_slot + 42 and reads
        // 043. The ids from load_slot to load_slot + 110 therefore belong to slots and must not be
        // given to other commands.
        items.push_back({first_command + slot, os::format(u"%03d", slot + 1)});
    }
    return items;
}

items_t player_slots(command::id_t first_command) {
    items_t groups;
    // Makes ten groups of ten, from "001 - 010" to "091 - 100".
    for (int slot = 0; slot < first_automatic_slot; slot += slots_in_group) {
        groups.push_back(
            submenu(os::format(u"%03d - %03d", slot + 1, slot + slots_in_group), slot_group(first_command, slot)));
    }
    return groups;
}

// Only loading offers the automatic slots and the interrupt save; the Save menu uses player_slots
// alone, so it has no entry that would overwrite them.
items_t load_slots() {
    items_t items = player_slots(command::load_slot);
    items.push_back(separator);
    items.push_back(submenu(caption_t{u"&Auto", u"オート(&A)"}, slot_group(command::load_slot, first_automatic_slot)));
    items.push_back(item(command::load_slot + interrupt_slot, {u"&Interrupt save", u"中断データ(&I)"}));
    return items;
}

// Load and Save must stay first and in this order, since window_menu.cpp finds them at places 0
// and 1.
items_t file_menu() {
    return {
        submenu(caption_t{u"&Load", u"ロード(&L)"}, load_slots()),
        submenu(caption_t{u"&Save", u"セーブ(&S)"}, player_slots(command::save_slot)),
        separator,
        item(command::quick_load, {u"Quick l&oad", u"クイックロード(&O)"}),
        item(command::quick_save, {u"&Quick save", u"クイックセーブ(&Q)"}),
        separator,
        item(command::return_to_title, {u"Return to the &title", u"タイトルに戻る(&T)"}),
        item(command::exit, {u"E&xit", u"終了(&X)"}, u"Alt+F4"),
    };
}

// The dash gives way to a real caption each time update_marks runs. That function uses what find
// returns without a check, so the screen mode and image format entries must stay in the menu.
items_t view_menu() {
    return {
        {command::switch_screen_mode, u"-"},
        separator,
        item(command::screenshot, {u"&Save a screenshot", u"スクリーンショットを保存(&S)"}, u"F12"),
        item(command::post_screenshot, {u"Save and &post a screenshot", u"スクリーンショットを投稿(&P)"}, u"Ctrl+F12"),
        submenu(caption_t{u"&Image format", u"画像形式(&I)"},
                {{command::capture_jpeg, u"&JPEG"}, {command::capture_png, u"&PNG"}}),
        item(command::open_screenshot_folder, {u"&Open the screenshot folder", u"保存フォルダーを開く(&O)"}),
    };
}

items_t config_menu() {
    return {
        item(command::settings, {u"&Settings...", u"環境設定(&S)..."}),
        separator,
        item(command::skip_mode, {u"S&kip", u"スキップ(&K)"}, u"F3"),
        item(command::auto_mode, {u"&Auto mode", u"オートモード(&A)"}, u"F4"),
        item(command::back_log, {u"&Read back", u"読み返し(&R)"}, u"F5"),
        item(command::system_menu, {u"System &menu", u"システムメニュー(&M)"}, u"F6"),
    };
}

// The first two captions come from system messages that are filled with a name and an access key.
// enable_links turns off the links whose target is empty.
items_t website_menu() {
    return {
        {command::maker_site, os::format(system_message(maker_site_message), CompanyName(), u"(&O)")},
        {command::product_page, os::format(system_message(product_page_message), ProductName(), u"(&P)")},
        separator,
        item(command::store_page, {u"&Store page", u"ストアページ(&S)"}),
        item(command::maker_shop, {u"&Maker's shop", u"公式ショップ(&M)"}),
        item(command::download_store_page, {u"Download store &1", u"ダウンロード販売 1(&1)"}),
        item(command::second_download_store_page, {u"Download store &2", u"ダウンロード販売 2(&2)"}),
    };
}

items_t help_menu() {
    return {
        submenu(caption_t{u"&Website", u"ウェブサイト(&W)"}, website_menu()),
        item(command::support_mail, {u"Send a &support mail", u"サポートメールを送る(&S)"}),
        separator,
        item(command::disguise, {u"&Disguise", u"画面を隠す(&D)"}, u"F1"),
        separator,
        item(command::manual, {u"&Manual", u"マニュアル(&M)"}),
        item(command::version, {u"&Version information...", u"バージョン情報(&V)..."}),
    };
}

} // namespace

// Builds a new menu at each call, so the bar and the full screen's popup are filled separately.
// File must stay first, because window_menu.cpp relies on its place.
dialog::menu_t make_window_menu() {
    return {{
        submenu(caption_t{u"&File", u"ファイル(&F)"}, file_menu()),
        submenu(caption_t{u"&View", u"表示(&V)"}, view_menu()),
        submenu(caption_t{u"&Config", u"設定(&C)"}, config_menu()),
        submenu(caption_t{u"&Help", u"ヘルプ(&H)"}, help_menu()),
    }};
}

} // namespace app
