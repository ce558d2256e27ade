/*
 * Runs the modal window that comes before the game and reduces it to two answers: IDOK means go
 * on, any other result ends the run. The constructor builds the controls, opens the notices and,
 * while the archives are not ready, polls to enable the start button. Each change of tab fills a
 * page anew. The start handler may keep the window open, depending on the resolution list, a
 * sign-in test and the player's answers.
 */
#include "app/dialogs/launcher.h"

#include "app/dialogs/controls.h"
#include "app/dialogs/info_page.h"
#include "app/dialogs/settings/device_page.h"
#include "app/network/account.h"
#include "app/window/links.h"
#include "data/locale/messages.h"
#include "data/locale/product_name.h"
#include "foundation/files/archives.h"
#include "platform/dialog/message_box.h"
#include "platform/os/launch.h"
#include "process/dialog_keep_alive.h"
#include "process/display/display_modes.h"
#include "process/message_box.h"
#include "settings/settings.h"
#include "settings/start_up.h"

#include <chrono>

namespace app {
namespace {

using namespace std::chrono_literals;
using enum dialog::kind_t;

constexpr int notices_tab_message = 50;
constexpr int settings_tab_message = 51;
constexpr int loading_message = 88;
constexpr int start_message = 89;
constexpr int login_failed_message = 171;
constexpr int no_resolution_message = 197;

constexpr int manual_link = 41028;
constexpr int key_config_button = 1271;
constexpr auto ready_poll = 100ms;
constexpr auto running_login_wait = 1000ms;
constexpr auto login_wait = 5000ms;

constexpr dialog::place_t tabs_place{6, 6, 367, 240};
constexpr math::point_t page_origin{10, 22};
constexpr math::extent_t page_size{359, 220};
// The device page is wider than the information page; it fills the tab area from edge to edge.
constexpr math::point_t device_page_origin{tabs_place.x + tabs_place.width - device_page_size.width, 22};

constexpr caption_t quit_caption{u"Quit", u"終了"};
constexpr caption_t manual_caption{u"Display the manual", u"マニュアルを表示する"};
constexpr caption_t key_config_caption{u"Key Customize", u"キー設定"};

// The values double as positions in the tab row: on_change passes the row's selection straight to
// open_tab, so the items must be listed in this order.
enum tab_t { notices_tab, settings_tab };

class launcher_t {
public:
    launcher_t() : box_(launcher_dialog_id, ProductName(), {379, 277}) {
        auto& tab_row = box_.add(tabs, launcher_tabs, tabs_place);
        tab_row.items = {{std::u16string(system_message(notices_tab_message)), notices_tab},
                         {std::u16string(system_message(settings_tab_message)), settings_tab}};
        tab_row.selection = notices_tab;
        tab_row.on_change = [this] { open_tab(box_[launcher_tabs].selection); };
        box_.add(link, manual_link, {8, 256, 120, 10}, manual_caption.text()).on_click = [] {
            OpenMenuLink(command::manual);
        };
        // There is no key configuration program here.
        auto& keys = box_.add(button, key_config_button, {136, 254, 72, 16}, key_config_caption.text());
        keys.visible = false;
        keys.enabled = false;
        auto& start = box_.add(button, IDOK, {216, 254, 84, 16}, system_message(loading_message));
        start.is_default = true;
        start.enabled = false;
        start.on_click = [this] { on_start(); };
        box_.add(button, IDCANCEL, {306, 254, 67, 16}, quit_caption.text());
        open_tab(notices_tab);
        // The first check is made at once; the timer is needed only when the archives are not
        // ready yet.
        if (!enable_start_when_ready()) {
            box_.every(ready_poll, [this] { enable_start_when_ready(); });
        }
        box_.focus(launcher_tabs);
    }

    start_answer_t run() {
        const dialog_keep_alive_scope_t keep_alive(box_);
        return box_.run() == IDOK ? start_answer_t::go_on : start_answer_t::end_run;
    }

private:
    // Answers whether the button is enabled. Once it is, later ticks of the timer return early and
    // leave the text and state alone.
    bool enable_start_when_ready() {
        if (!PakReady() || box_[IDOK].enabled) {
            return box_[IDOK].enabled;
        }
        box_[IDOK].text = system_message(start_message);
        box_[IDOK].enabled = true;
        return true;
    }

    void open_tab(int tab) {
        // Needed for calls that do not come from the tab row, such as on_start sending the player
        // to the settings.
        box_[launcher_tabs].selection = tab;
        dialog::panel_t& page = box_.open_page(tab == notices_tab ? page_origin : device_page_origin);
        if (tab == notices_tab) {
            fill_info_page(page, {}, page_size);
            return;
        }
        // Ending with IDCANCEL makes run() answer end_run, so this process does not go on into the
        // game after the page has started a new one.
        OpenDevicePage(page, [this] { box_.end(IDCANCEL); });
    }

    // No is the default button and everything but Yes counts as No, so the game starts only on a
    // deliberate choice.
    bool player_starts_anyway(int message, int caption) {
        return dialog::message_box(system_message(message), system_message(caption), dialog::icon_t::warning,
                                   dialog::buttons_t::yes_no_default_no) == IDYES;
    }

    void on_start() {
        if (display_lists().ResolutionChoices.empty()) {
            // The settings are opened before the question, so a player who answers No is already
            // on the page where the screen can be changed.
            if (box_[launcher_tabs].selection != settings_tab) {
                open_tab(settings_tab);
            }
            if (!player_starts_anyway(no_resolution_message, message_caption::warning)) {
                return;
            }
        }
        // A test begun earlier, for example on the settings page, gets one second. If it has not
        // finished by then, the window ends with IDOK and no second test is started.
        if (network::login_test_t::running() && !network::login_test_t::wait(running_login_wait)) {
            box_.end(IDOK);
            return;
        }
        if (settings::network().connect && !settings::account_data().empty()) {
            network::login_test_t::start({}, {});
            network::login_test_t::wait(login_wait);
            // The result of the wait above is not used: a timeout and a refused sign-in are both
            // judged by login_confirmed, and both lead to the same question.
            if (!network::login_confirmed() && !player_starts_anyway(login_failed_message, message_caption::error)) {
                return;
            }
        }
        box_.end(IDOK);
    }

    dialog::dialog_t box_;
};

} // namespace

start_answer_t ShowLauncher() {
    prepare_account();
    return launcher_t().run();
}

void prepare_account() {
    network::restore_account();
}

} // namespace app
