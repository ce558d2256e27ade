#include "app/dialogs/network_group.h"

#include "app/dialogs/controls.h"
#include "app/network/account.h"
#include "app/network/update.h"
#include "data/locale/messages.h"
#include "foundation/strings/conversions.h"
#include "foundation/system/registry.h"
#include "platform/dialog/message_box.h"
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
constexpr int error_caption = 235;
constexpr int question_caption = 237;
constexpr int information_caption = 238;
constexpr int signed_in_code = 100;
constexpr std::int32_t option_default = 1;

constexpr caption_t group_caption{u"Network", u"ネットワーク"};
constexpr caption_t connect_caption{u"Connect to the internet", u"インターネットに接続する"};
constexpr caption_t update_caption{u"Check for updates at start", u"起動時に更新を確認する"};
constexpr caption_t user_caption{u"User name", u"ユーザー名"};
constexpr caption_t password_caption{u"Password", u"パスワード"};
constexpr caption_t clear_caption{u"Clear the account", u"アカウントを消去"};
constexpr caption_t run_only_notice{
    u"There is no keyring on this computer, so the password is kept only until the game ends.",
    u"このコンピューターにはキーリングがないため、パスワードはゲームを終了するまでしか保持されません。"};

constexpr tooltip_t tooltips[] = {{connect_box, 160},   {auto_update_box, 161},      {user_edit, 162},
                                  {password_edit, 163}, {clear_account_button, 165}, {login_test_button, 164}};

constexpr int account_controls[] = {auto_update_box, user_label,           password_label,   user_edit,
                                    password_edit,   clear_account_button, login_test_button};

void store_switch(std::u16string_view name, bool on) {
    RegistryWriteDwordUnlessDefault(u"main", name, on ? 1 : 0, option_default);
}

void store_account_of(dialog::panel_t& page) {
    const auto field = [&](int id) { return wide_to_acp(page[id].text.substr(0, network::max_account_field)); };
    if (!network::store_account({field(user_edit), field(password_edit)})) {
        static bool told = false;
        if (!std::exchange(told, true)) {
            dialog::message_box(run_only_notice.text(), system_message(information_caption), icon_t::information);
        }
    }
}

void clear_account_of(dialog::panel_t& page) {
    if (dialog::message_box(system_message(clear_question), system_message(question_caption), icon_t::question,
                            dialog::buttons_t::yes_no_default_no) != IDYES) {
        return;
    }
    network::clear_account();
    page[user_edit].text.clear();
    page[password_edit].text.clear();
}

void test_login(dialog::panel_t& page) {
    page[login_test_button].enabled = false;
    network::login_test_t::start(page.poster(), [&page](const network::login_answer_t& answer) {
        if (!answer.reached) {
            dialog::message_box(system_message(unreachable_message), system_message(error_caption));
        } else {
            const std::u16string text = utf8_to_wide(convert_code_page(932, 65001, answer.message));
            dialog::message_box(text,
                                system_message(answer.code == signed_in_code ? signed_in_caption : error_caption));
        }
        page[login_test_button].enabled = true;
        RefreshAccountControls(page);
    });
    RefreshAccountControls(page);
}

} // namespace

void add_network_group(dialog::panel_t& page, math::point_t origin, std::function<void()> end_dialog) {
    const auto at = [&](int x, int y, int width, int height) {
        return dialog::place_t{origin.x + x, origin.y + y, width, height};
    };
    page.add(group, dialog::no_id, at(0, 0, 359, 70), group_caption.text());
    page.add(check_box, connect_box, at(8, 12, 170, 10), connect_caption.text()).on_click = [&page] {
        settings::network().connect = page[connect_box].checked;
        store_switch(u"ConnectNetwork", settings::network().connect);
        RefreshAccountControls(page);
    };
    page.add(check_box, auto_update_box, at(180, 12, 170, 10), update_caption.text()).on_click = [&page, end_dialog] {
        settings::network().auto_update = page[auto_update_box].checked;
        store_switch(u"AutoUpdate", settings::network().auto_update);
        RefreshAccountControls(page);
        if (settings::network().connect && settings::network().auto_update && network::RunUpdateCheck() && end_dialog) {
            end_dialog();
        }
    };
    page.add(label, user_label, at(8, 32, 70, 10), user_caption.text());
    auto& user = page.add(edit, user_edit, at(80, 30, 150, 12));
    page.add(label, password_label, at(8, 50, 70, 10), password_caption.text());
    auto& password = page.add(edit, password_edit, at(80, 48, 150, 12));
    password.password = true;
    for (dialog::control_t* field : {&user, &password}) {
        field->max_length = static_cast<int>(network::max_account_field);
        field->on_leave = [&page] { store_account_of(page); };
    }
    page.add(button, clear_account_button, at(240, 29, 110, 14), clear_caption.text()).on_click = [&page] {
        clear_account_of(page);
    };
    page.add(button, login_test_button, at(240, 47, 110, 14)).on_click = [&page] { test_login(page); };
    set_tooltips(page, tooltips);
    RefreshAccountControls(page);
}

void RefreshAccountControls(dialog::panel_t& page) {
    const settings::network_t& network = settings::network();
    page[connect_box].checked = network.connect;
    page[auto_update_box].checked = network.auto_update;
    for (const int id : account_controls) {
        page[id].enabled = network.connect;
    }
    if (network.connect && network::login_test_t::running()) {
        page[login_test_button].enabled = false;
    }
    const network::account_t account = network::current_account();
    page[user_edit].text = acp_to_wide(account.user);
    page[password_edit].text = acp_to_wide(account.password);
    page[login_test_button].text = system_message(network::login_test_t::running() ? connecting_message : test_message);
}

} // namespace app
