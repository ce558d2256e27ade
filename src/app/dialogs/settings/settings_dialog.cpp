/*
 * Opens a tabbed dialog and shows one page in it at a time. The table of pages drives it: its
 * order gives the tabs, and each command id becomes the data of its tab, which leads back to
 * CreateSettingsPage when the tab is selected. The first page is made by a direct call before the
 * dialog runs, later ones by the tab handler.
 */
#include "app/dialogs/settings/settings_dialog.h"

#include "app/dialogs/settings/pages.h"
#include "data/locale/caption.h"
#include "data/locale/messages.h"
#include "process/dialog_box_mode.h"
#include "process/dialog_keep_alive.h"

#include <algorithm>
#include <array>

namespace app {
namespace {

struct page_entry_t {
    command::id_t id;
    std::int32_t caption; ///< A system message.
};

// Also the order of the tabs.
constexpr std::array pages{
    page_entry_t{command::volume_page, 15},
    page_entry_t{command::message_page, 16},
    page_entry_t{command::voice_page, 17},
    page_entry_t{command::graphics_page, 18},
    page_entry_t{command::system_information_page, 19},
};

constexpr math::extent_t frame_size{369, 263};
// With these numbers page_origin comes to 8 + 1 = 9 across and 8 + 14 = 22 down.
constexpr dialog::place_t tabs_place{8, 8, 352, 228};
constexpr dialog::place_t close_place{296, 240, 64, 15};
/// Where a page's places count from: inside the tab area, below the row of tabs.
constexpr math::point_t page_origin{tabs_place.x + 1, tabs_place.y + 14};

constexpr caption_t title{u"Settings", u"設定"};
constexpr caption_t close_caption{u"Close", u"閉じる"};

void make_page(dialog::panel_t& page, command::id_t id) {
    switch (id) {
    case command::volume_page: open_volume_page(page); break;
    case command::message_page: open_message_page(page); break;
    case command::voice_page: open_voice_page(page); break;
    case command::graphics_page: open_graphics_page(page); break;
    case command::system_information_page:
        if (system_information_page()) {
            system_information_page()(page);
        }
        break;
    default: break;
    }
}

void show_selected_page(dialog::dialog_t& frame) {
    if (const dialog::item_t* const tab = frame[settings_tabs].selected()) {
        CreateSettingsPage(frame, static_cast<command::id_t>(tab->data));
    } else {
        frame.close_page();
    }
}

} // namespace

// The static is made on the first call, so an owner can connect its page at any point, even during
// static initialization.
page_maker_t& system_information_page() {
    static page_maker_t maker;
    return maker;
}

bool CreateSettingsPage(dialog::dialog_t& frame, command::id_t page) {
    // An unknown command is turned away before open_page, so the page area is left as it was.
    if (std::ranges::find(pages, page, &page_entry_t::id) == pages.end()) {
        return false;
    }
    make_page(frame.open_page(page_origin), page);
    // By now the page area has been opened, even if the result is false because the system
    // information has no maker.
    return page != command::system_information_page || system_information_page();
}

void OpenSettingsDialog(command::id_t page) {
    // Lives until the function ends, so the message below is posted while this scope still holds,
    // but after the inner block has destroyed the dialog.
    const dialog_box_scope_t dialog_box_mode;
    {
        dialog::dialog_t frame(settings_dialog_id, title.text(), frame_size);
        dialog::control_t& tabs = frame.add(dialog::kind_t::tabs, settings_tabs, tabs_place);
        tabs.selection = 0;
        for (const auto [id, caption] : pages) {
            // The size before the push is the index this tab is about to get; message_page finds
            // one item there and selects 1. With no match the selection stays 0.
            if (id == page) {
                tabs.selection = static_cast<int>(tabs.items.size());
            }
            tabs.items.push_back({std::u16string(system_message(caption)), id});
        }
        tabs.on_change = [&frame] { show_selected_page(frame); };
        dialog::control_t& close = frame.add(dialog::kind_t::button, settings_close, close_place, close_caption.text());
        close.is_default = true;
        close.on_click = [&frame] { frame.end(0); };
        show_selected_page(frame);
        // Declared after the frame, so it is destroyed first and never refers to a dialog that is
        // gone.
        const dialog_keep_alive_scope_t keep_alive(frame);
        frame.run();
    }
    post_to_main_window(WM_SETTINGS_CHANGED);
}

} // namespace app
