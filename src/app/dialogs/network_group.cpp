/*
 * Ties the controls of the account group to the network settings and the stored account.
 * ConnectAccountControls installs the handlers, which hold the page by reference and so need it to
 * outlive them. The two switches change the setting first and then call RefreshAccountControls,
 * which copies settings and account back into the controls. A sign-in test reports later through
 * the page's poster, and its callback refreshes the group once more.
 */
#include "app/dialogs/network_group.h"

#include "app/dialogs/controls.h"
#include "app/network/account.h"
#include "app/network/update.h"
#include "data/locale/messages.h"
#include "foundation/strings/conversions.h"
#include "foundation/system/registry.h"
#include "platform/dialog/message_box.h"
#include "process/message_box.h"
#include "settings/settings.h"

namespace app {
namespace {

using enum dialog::kind_t;
using dialog::icon_t;

constexpr int user_label = 1289;
constexpr int password_label = 1291;

constexpr int clear_question = 166;
constexpr int unreachable_message = 167;
constexpr int signed_in_caption = 168;
constexpr int connecting_message = 169;
constexpr int test_message = 170;
constexpr int signed_in_code = 100;
constexpr std::int32_t option_default = 1;

constexpr caption_t run_only_notice{
    u"There is no keyring on this computer, so the password is kept only until the game ends.",
    u"このコンピューターにはキーリングがないため、パスワードはゲームを終了するまでしか保持されません。"};

// The controls that follow the connection switch. connect_box is left out on purpose: disabled
// with the rest, it could not be used to turn the network on again.
constexpr int account_controls[] = {auto_update_box, user_label,           password_label,   user_edit,
                                    password_edit,   clear_account_button, login_test_button};

void store_switch(std::u16string_view name, bool on) {
    RegistryWriteDwordUnlessDefault(u"main", name, on ? 1 : 0, option_default);
}

void store_account_of(dialog::panel_t& page) {
    const auto field = [&](int id) { return wide_to_acp(page[id].text.substr(0, network::max_account_field)); };
    if (!network::store_account({field(user_edit), field(password_edit)})) {
        static bool told = false;
        // The exchange sets the flag and returns its old value, so the notice appears at the first
        // failure only and later ones in the same run stay silent.
        if (!std::exchange(told, true)) {
            dialog::message_box(run_only_notice.text(), system_message(message_caption::information),
                                icon_t::information);
        }
    }
}

void clear_account_of(dialog::panel_t& page) {
    if (dialog::message_box(system_message(clear_question), system_message(message_caption::question), icon_t::question,
                            dialog::buttons_t::yes_no_default_no) != IDYES) {
        return;
    }
    network::clear_account();
    // The fields are emptied by hand, as nothing refreshes the page after this.
    page[user_edit].text.clear();
    page[password_edit].text.clear();
}

void test_login(dialog::panel_t& page) {
    page[login_test_button].enabled = false;
    network::login_test_t::start(page.poster(), [&page](const network::login_answer_t& answer) {
        if (!answer.reached) {
            dialog::message_box(system_message(unreachable_message), system_message(message_caption::error));
        } else {
            // The message arrives in code page 932 (Shift-JIS) and goes through UTF-8 (65001) to
            // UTF-16.
            const std::u16string text = utf8_to_wide(convert_code_page(932, 65001, answer.message));
            dialog::message_box(
                text, system_message(answer.code == signed_in_code ? signed_in_caption : message_caption::error));
        }
        // Must come before the refresh, which has the last word: if the player switched the
        // network off during the test, the button ends up disabled after all.
        page[login_test_button].enabled = true;
        RefreshAccountControls(page);
    });
    // Called right after the start, so that the button shows the connecting text while the test
    // runs.
    RefreshAccountControls(page);
}

} // namespace

void ConnectAccountControls(dialog::panel_t& page, std::function<void()> end_dialog) {
    page[connect_box].on_click = [&page] {
        settings::network().connect = page[connect_box].checked;
        store_switch(u"ConnectNetwork", settings::network().connect);
        RefreshAccountControls(page);
    };
    page[auto_update_box].on_click = [&page, end_dialog = std::move(end_dialog)] {
        settings::network().auto_update = page[auto_update_box].checked;
        store_switch(u"AutoUpdate", settings::network().auto_update);
        RefreshAccountControls(page);
        // Ticking the box looks for an update at once, provided both switches are on. end_dialog
        // is tested last, so an empty one does not prevent the check, only the closing.
        if (settings::network().connect && settings::network().auto_update && network::RunUpdateCheck() && end_dialog) {
            end_dialog();
        }
    };
    for (const int id : {user_edit, password_edit}) {
        page[id].max_length = static_cast<int>(network::max_account_field);
        // The account is stored when either field is left, and both fields are written together as
        // one account.
        page[id].on_leave = [&page] { store_account_of(page); };
    }
    page[password_edit].password = true;
    page[clear_account_button].on_click = [&page] { clear_account_of(page); };
    page[login_test_button].on_click = [&page] { test_login(page); };
    RefreshAccountControls(page);
}

void RefreshAccountControls(dialog::panel_t& page) {
    const settings::network_t& network = settings::network();
    page[connect_box].checked = network.connect;
    page[auto_update_box].checked = network.auto_update;
    for (const int id : account_controls) {
        page[id].enabled = network.connect;
    }
    // The loop above has just enabled this button along with the others, so a running test has to
    // switch it off afterwards.
    if (network.connect && network::login_test_t::running()) {
        page[login_test_button].enabled = false;
    }
    const network::account_t account = network::current_account();
    page[user_edit].text = acp_to_wide(account.user);
    page[password_edit].text = acp_to_wide(account.password);
    page[login_test_button].text = system_message(network::login_test_t::running() ? connecting_message : test_message);
}

} // namespace app
