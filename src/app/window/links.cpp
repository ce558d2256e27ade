/*
 * Opens web pages, the manual and the screenshot folder outside the game. A command id is looked
 * up in one table to find its registry setting, while the manual is searched for among the data
 * files. Whatever opens goes through leave_full_screen first, so when the player declines the
 * switch to a window, nothing opens.
 */
#include "app/window/links.h"

#include "data/locale/messages.h"
#include "foundation/files/file_kinds.h"
#include "foundation/files/file_lookup.h"
#include "foundation/system/registry.h"
#include "platform/os/file.h"
#include "platform/os/launch.h"
#include "process/dialog_box_mode.h"
#include "process/display/screen_mode.h"
#include "process/display/screenshot.h"
#include "process/message_box.h"

#include <algorithm>

namespace app {
namespace {

constexpr int leave_full_screen_message = 111;
constexpr std::u16string_view links_section = u"links";

struct web_link_t {
    command::id_t id;
    std::u16string_view setting;
};

// Two ids may share a setting, as the two store pages do, but an id must not appear twice, since
// the search stops at the first match.
constexpr web_link_t web_links[] = {
    {command::maker_site, u"MakerSite"},
    {command::product_page, u"ProductPage"},
    {command::add_on_page, u"AddOnPage"},
    {command::store_page, u"StorePage"},
    {command::second_store_page, u"StorePage"},
    {command::download_store_page, u"DownloadStore"},
    {command::second_download_store_page, u"SecondDownloadStore"},
    {command::maker_shop, u"MakerShop"},
};

const web_link_t* find_web_link(command::id_t id) {
    const auto* found = std::ranges::find(web_links, id, &web_link_t::id);
    return found == std::end(web_links) ? nullptr : found;
}

std::u16string manual_path() {
    const std::u16string path = FindDataFile(CreateFileName(FILE_KIND::doc, u"manual.pdf"));
    return os::file_exists(path) ? path : std::u16string();
}

bool player_agrees_to_window() {
    // Held until the answer is in, so that the whole question is asked in dialog box mode.
    const dialog_box_scope_t dialog_box_mode;
    return confirm_with_warning(system_message(leave_full_screen_message));
}

} // namespace

bool is_link(command::id_t id) {
    return id == command::manual || find_web_link(id);
}

std::u16string link_target(command::id_t id) {
    if (const web_link_t* link = find_web_link(id)) {
        return RegistryReadText(links_section, link->setting).value_or(u"");
    }
    return id == command::manual ? manual_path() : std::u16string();
}

void OpenMenuLink(command::id_t id) {
    const std::u16string target = link_target(id);
    // The target is checked first, so that the player is not asked to leave full screen for a link
    // with nothing behind it.
    if (!target.empty() && leave_full_screen()) {
        id == command::manual ? os::open_path(target) : os::open_url(target);
    }
}

void open_screenshot_folder() {
    if (leave_full_screen() && os::make_folders(screenshot_folder())) {
        os::open_path(screenshot_folder());
    }
}

bool leave_full_screen() {
    if (is_framed()) {
        return true;
    }
    if (!player_agrees_to_window()) {
        return false;
    }
    SwitchDisplayMode(screen_mode_t::windowed);
    return true;
}

} // namespace app
