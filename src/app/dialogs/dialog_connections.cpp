/*
 * Ties the shell's dialogs, the network features and the online script functions to the hooks that
 * call them. connect_dialogs() fills the fields it owns in the struct it is given, sets the hooks
 * of the device and system information pages, and then rebuilds the online hooks through
 * connect_online(). Thin wrappers prepare the account or turn results into the answers that the
 * hooks expect.
 */
#include "app/dialogs/dialog_connections.h"

#include "app/dialogs/launcher.h"
#include "app/dialogs/network_group.h"
#include "app/dialogs/post_screenshot.h"
#include "app/dialogs/settings/device_page.h"
#include "app/dialogs/settings/settings_dialog.h"
#include "app/dialogs/shell_dialogs.h"
#include "app/dialogs/system_info_page.h"
#include "app/dialogs/text_input.h"
#include "app/network/account.h"
#include "app/network/info_site.h"
#include "app/network/servers.h"
#include "app/network/update.h"
#include "app/window/links.h"
#include "bindings/online.h"
#include "foundation/net/http_client.h"

#include <array>

namespace app {
namespace {

/// The commands of the maker's pages, by the number that scripts give.
constexpr std::array<std::pair<int, command::id_t>, 8> web_pages{{
    {1, command::maker_site},
    {2, command::product_page},
    {3, command::add_on_page},
    {5, command::store_page},
    {6, command::second_store_page},
    {7, command::download_store_page},
    {8, command::second_download_store_page},
    {9, command::maker_shop},
}};

void connect_online(bindings::online_hooks_t& online) {
    online.signed_in = network::login_confirmed;
    // The account is prepared before each request. A request without a result gives an empty
    // string, so scripts cannot tell it from an empty answer.
    online.request_game_server = [](std::optional<std::string_view> path, std::string_view query) {
        prepare_account();
        return network::InfoSiteGet(path, query).value_or(std::string());
    };
    online.update_available = [] {
        // A new client serves each check and goes away with it; getting any update list counts as
        // an update.
        http_client client({.https_only = true});
        return network::RequestUpdateList(client).has_value();
    };
    online.web_page = [](int which) {
        // Looked up by value because the numbers have a gap: 4, like any other unlisted number,
        // gives an empty address.
        const auto* page = std::ranges::find(web_pages, which, &std::pair<int, command::id_t>::first);
        return page == web_pages.end() ? std::u16string() : link_target(page->second);
    };
    online.open_web_page = network::open_web_page;
    online.login_param = network::GetLoginParam;
}

} // namespace

void connect_dialogs(dialog_hooks_t& dialogs) {
    dialogs.crash_recovery = ShowCrashRecovery;
    dialogs.ask_network_consent = AskNetworkConsent;
    dialogs.check_for_update = [] {
        // True from the check ends the run; otherwise the start goes on.
        return network::RunUpdateCheck() ? start_answer_t::end_run : start_answer_t::go_on;
    };
    dialogs.launcher = ShowLauncher;
    dialogs.support_mail = SendSupportMail;
    dialogs.version = ShowVersion;
    dialogs.post_screenshot = [](std::u16string_view path) {
        prepare_account();
        PostScreenshot(path);
    };
    dialogs.screen_mode_failed = ShowScreenModeFailure;
    dialogs.text_input = ShowTextInputRequest;
    device_page_account_hooks() = {.attach = ConnectAccountControls, .refresh = RefreshAccountControls};
    system_information_page() = [](dialog::panel_t& page) { add_system_info_page(page, {8, 8}); };
    // Emptied before it is filled, so a second connection keeps no old entries.
    bindings::online_hooks() = {};
    connect_online(bindings::online_hooks());
}

} // namespace app
