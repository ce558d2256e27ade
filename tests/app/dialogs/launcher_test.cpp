/*
 * Runs the start-up launcher, the screenshot posting and the account controls against a loopback
 * HTTPS server, and compares what the dialogs show with what the server was asked. The fixture
 * sets the routes and points the registry at them; a test then puts handlers into `answers`,
 * starts the game or posts, and checks the texts, boxes and paths that were gathered. The rules
 * and the reply to a post can change between requests, as the routes read them from members each
 * time. The last test feeds the page reader directly.
 */
#include "app/dialogs/info_page.h"
#include "app/dialogs/launcher.h"
#include "app/dialogs/network_group.h"
#include "app/dialogs/post_screenshot.h"
#include "app/network/update.h"
#include "data/locale/localize_info.h"

#include "app/dialogs/dialog_fixture.h"
#include "app/network/account.h"
#include "foundation/system/registry.h"
#include "platform/os/path.h"
#include "platform/support/loopback_server.h"
#include "settings/settings.h"
#include "settings/start_up.h"
#include "support/sandbox.h"

#include <gmock/gmock.h>

#include <atomic>

namespace {

using namespace testing;
using security_t = test::loopback_server_t::security_t;

// The page holds what the reader has to deal with: an entity, a style block, a relative link, a
// link inside a comment and a single-quoted address. Neither the title, the style nor the hidden
// link may reach the notices.
constexpr std::string_view notices = R"(<html><head><title>News</title><style>p {}</style></head>
<body><h1>Notices &amp; news</h1><p>Version 1.01 is out.<br>See <a href="/changes.html">the changes</a>.</p>
<!-- <a href="https://hidden.invalid/">hidden</a> -->
<ul><li><a href='https://example.invalid/shop'>Shop</a></li></ul></body></html>)";

/// The information site on a loopback HTTPS server that the game trusts.
class Launcher : public test::dialog_fixture_t {
protected:
    Launcher() {
        // The handlers use `server` only when a request comes, by which time emplace() has
        // finished; calling url() while the routes are being set up would be too early.
        server.emplace(
            [this](httplib::Server& routes) {
                routes.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response&) {
                    targets.push_back(request.path);
                    // Unhandled lets the request go on to its route, so this only takes note of
                    // the path.
                    return httplib::Server::HandlerResponse::Unhandled;
                });
                routes.Get("/site/", [](const httplib::Request&, httplib::Response& reply) {
                    reply.set_content(std::string(notices), "text/html");
                });
                routes.Get("/site/login.html", [](const httplib::Request& request, httplib::Response& reply) {
                    // The sign-in succeeds when an account is sent at all; its value is not
                    // compared.
                    reply.set_content(request.has_param("account") ? "100 Welcome\nnickname=Ann\n" : "300 No",
                                      "text/plain");
                });
                routes.Get("/update/list.php", [this](const httplib::Request&, httplib::Response& reply) {
                    reply.set_content("101\nname=Folgrin\nmajor=1\nminor=1\nfile=" + server->url("/files/a.bin") +
                                          "\nexec=a.bin\n",
                                      "text/plain");
                });
                routes.Get("/files/a.bin", [](const httplib::Request&, httplib::Response& reply) {
                    reply.set_content(std::string(1000, 'a'), "application/octet-stream");
                });
                routes.Get("/site/ss_regulation.php", [this](const httplib::Request&, httplib::Response& reply) {
                    reply.set_content(rules, "text/plain");
                });
                routes.Post("/site/ss_upload.php", [this](const httplib::Request& request, httplib::Response& reply) {
                    posted = request.get_file_value("comment").content + "|" +
                             request.get_file_value("secret").content + "|" + request.get_file_value("ss").filename +
                             "|" + request.get_file_value("ss").content;
                    reply.set_content(post_answer, "text/plain");
                });
            },
            security_t::trusted);
        RegistryWriteText(u"links", u"InfoSite", utf8_to_wide(server->url("/site/")));
        // The local page differs from the site's, so the text shown tells which one was loaded.
        test::write_file(test::game_folder() / "doc" / "index.html",
                         "<p>Welcome to the game.</p><p>Offline notices are kept here.</p>"
                         "<a href=\"https://example.invalid/\">Our website</a>");
    }

    ~Launcher() override {
        // The game belongs to the base class and would outlive the server, which is a member here,
        // so it has to end first.
        game.reset();
        app::network::clear_account();
        settings::network() = {};
    }

    void store_account() {
        // This also gives consent in memory, so a test that wants it off must set the settings
        // back afterwards.
        settings::network().connect = true;
        app::network::store_account({"ann", "pw"});
    }

    /// Reads the notices page, and starts the game.
    void read_and_start() {
        answers[app::launcher_dialog_id] = [this](dialog::user_t& user) {
            page_text = wide_to_utf8(user[app::info_page_text].text);
            // The links have consecutive ids, so the first id that is not found ends the list.
            for (int id = app::first_page_link; user.dialog().find_anywhere(id); ++id) {
                links.push_back(wide_to_utf8(user[id].text));
            }
            user.accept();
        };
    }

    std::optional<test::loopback_server_t> server;
    std::vector<std::string> targets;
    std::string page_text;
    std::vector<std::string> links;
    std::string rules = "*Please post only pictures of the game.";
    std::string post_answer = "100 Thanks for posting";
    std::string posted;
};

TEST_F(Launcher, WithoutConsentShowsTheLocalPageAndConnectsNowhere) {
    RegistryWriteDword(1, u"main", u"ConnectNetwork");
    store_account();
    // An account is on hand, so the missing consent alone must keep the game from signing in.
    RegistryWriteDword(0, u"main", u"ConnectNetwork");
    settings::network() = {};
    read_and_start();
    ASSERT_TRUE(start(responder()).running());
    EXPECT_EQ(page_text, "Welcome to the game.\nOffline notices are kept here.\nOur website");
    EXPECT_THAT(links, ElementsAre("Our website"));
    EXPECT_THAT(targets, IsEmpty());
    EXPECT_FALSE(app::network::login_confirmed());
}

TEST_F(Launcher, WithConsentShowsTheSiteAndSignsInAtStart) {
    answers[dialog::message_box_id] = [](dialog::user_t& user) { user.click(IDYES); };
    read_and_start();
    // With no stored choice the start asks about the network, and the handler above says Yes.
    RegistryDelete(u"main", u"ConnectNetwork");
    store_account();
    settings::network() = {};
    shot_prefix = "launcher_online";
    ASSERT_TRUE(start(responder()).running());
    EXPECT_EQ(page_text, "Notices & news\nVersion 1.01 is out.\nSee the changes.\nShop");
    EXPECT_THAT(links, ElementsAre("the changes", "Shop"));
    EXPECT_THAT(targets, ElementsAre("/site/", "/site/login.html"));
    EXPECT_TRUE(app::network::login_confirmed());
    EXPECT_EQ(app::network::GetLoginParam("nickname"), "Ann");
}

TEST_F(Launcher, AFailedSignInAsksWhetherToStartAnyway) {
    answers[dialog::message_box_id] = [](dialog::user_t& user) { user.click(IDNO); };
    RegistryWriteDword(1, u"main", u"ConnectNetwork");
    // Nothing is expected to listen on port 1, so signing in fails.
    RegistryWriteText(u"links", u"InfoSite", u"https://127.0.0.1:1/");
    store_account();
    int launcher_shown = 0;
    answers[app::launcher_dialog_id] = [&](dialog::user_t& user) {
        ++launcher_shown;
        // Accepting signs in, fails and raises the question, which is answered with No before this
        // call returns; cancel() then ends the launcher that stayed open.
        user.accept();
        EXPECT_FALSE(user.dialog().ended()) << "No keeps the launcher open";
        user.cancel();
    };
    EXPECT_FALSE(start(responder()).running());
    EXPECT_EQ(launcher_shown, 1);
    ASSERT_THAT(boxes, SizeIs(1));
    EXPECT_THAT(boxes[0], StartsWith("Signing in failed."));
}

TEST_F(Launcher, PostsAScreenshotWithTheCommentAndShowsTheAnswer) {
    ASSERT_TRUE(start().running());
    store_account();
    test::write_file(test::home_folder() / "shot.png", "PNG bytes");
    const std::u16string path = os::from_native_path((test::home_folder() / "shot.png").string());
    struct case_t {
        std::string answer;
        std::string shown;
    };
    // A reply is a number and a text, and the box shows just the text, with the line end cut off.
    // With 100 and no text there is no box, and 50 counts as if the server had not answered.
    const std::vector<case_t> cases = {
        {"100 Thanks for posting", "Thanks for posting"},
        {"300 Too many posts today\r\n", "Too many posts today"},
        {"50", "The server could not be reached."},
        {"100", ""},
    };
    answers[dialog::message_box_id] = [](dialog::user_t& user) {
        // A box without a Yes button makes click() return false, and is then accepted instead.
        if (!user.click(IDYES)) {
            user.accept();
        }
    };
    answers[app::post_screenshot_dialog_id] = [&](dialog::user_t& user) {
        EXPECT_EQ(user[1303].text, u"*Please post only pictures of the game.");
        // This first try has no comment yet, so it raises the first box and leaves the dialog
        // open.
        user.click(1304);
        EXPECT_FALSE(user.dialog().ended()) << "a comment is needed";
        // The 200 characters are cut to 140, and the next text replaces them.
        user.type(1305, std::u16string(200, u'x'));
        EXPECT_EQ(user[1305].text.size(), 140U);
        user.type(1305, u"My party");
        // Ticking this sends the secret field as 1.
        user.click(1306);
        user.click(1304);
    };
    for (const case_t& post : cases) {
        post_answer = post.answer;
        boxes.clear();
        const dialog::responder_scope_t answering(responder());
        shot_prefix = post.answer == cases.front().answer ? "post" : "";
        app::PostScreenshot(path);
        EXPECT_EQ(posted, "My party|1|shot.png|PNG bytes");
        // The missing comment and the confirmation make two boxes each time; an answer to show
        // adds a third.
        ASSERT_THAT(boxes, SizeIs(post.shown.empty() ? 2 : 3)) << "a plain success shows nothing: " << post.answer;
        EXPECT_EQ(boxes[0], "Please enter a comment.");
        EXPECT_EQ(boxes[1], "My party\r\nThe post will be marked as secret.\r\nPost the screenshot with this comment?");
        if (!post.shown.empty()) {
            EXPECT_EQ(boxes[2], post.shown);
        }
    }
}

TEST_F(Launcher, PostingStopsWhenTheSiteRefusesOrIsAway) {
    ASSERT_TRUE(start().running());
    // The default rules start with an asterisk and let the post go on; this text does not, so it
    // is shown as a refusal.
    rules = "You are not signed in.";
    const dialog::responder_scope_t answering(responder());
    // The game started without the network, so this try fails at once; the next has the network
    // but no account. Only the third asks the site.
    app::PostScreenshot(u"shot.png");
    settings::network().connect = true;
    app::network::clear_account();
    app::PostScreenshot(u"shot.png");
    store_account();
    app::PostScreenshot(u"shot.png");
    EXPECT_THAT(boxes, ElementsAre("The server could not be reached.", "The server could not be reached.",
                                   "You are not signed in."));
    EXPECT_THAT(targets, ElementsAre("/site/ss_regulation.php"));
}

TEST_F(Launcher, TheSettingsTabKeepsTheNetworkOptionsAndTestsTheAccount) {
    RegistryWriteDword(1, u"main", u"ConnectNetwork");
    RegistryWriteDword(0, u"main", u"AutoUpdate");
    answers[dialog::message_box_id] = [](dialog::user_t& user) {
        if (!user.click(IDYES)) {
            user.accept();
        }
    };
    answers[app::launcher_dialog_id] = [this](dialog::user_t& user) {
        user.select(app::launcher_tabs, 1);
        shoot(user, "launcher_settings");
        EXPECT_TRUE(user[app::user_edit].enabled);
        user.type(app::user_edit, u"bob&co");
        user.type(app::password_edit, u"pa=ss");
        // Leaving the password field is what stores the account, so the focus has to move before
        // it is read.
        user.move_focus(1);
        EXPECT_EQ(app::network::current_account().password, "pa=ss");
        user.click(app::login_test_button);
        // The button is disabled while the test runs, so its return marks the end and the result
        // can be read.
        user.wait_until([&] { return user[app::login_test_button].enabled; });
        EXPECT_TRUE(app::network::login_confirmed());

        user.click(app::connect_box);
        EXPECT_FALSE(user[app::user_edit].enabled);
        EXPECT_FALSE(user[app::login_test_button].enabled);
        EXPECT_FALSE(settings::network().connect);
        // The device page's reset switches the network back on, with the account controls.
        constexpr int reset_button = 1295;
        user.click(reset_button);
        EXPECT_TRUE(user[app::connect_box].checked);
        EXPECT_TRUE(user[app::auto_update_box].checked);
        EXPECT_TRUE(user[app::user_edit].enabled);
        EXPECT_EQ(user[app::user_edit].text, u"bob&co");
        user.click(app::clear_account_button);
        EXPECT_EQ(user[app::user_edit].text, u"");
        user.cancel();
    };
    EXPECT_FALSE(start(responder()).running());
    EXPECT_THAT(boxes, Contains("Welcome"));
    EXPECT_THAT(boxes, Contains("Remove the stored user name and password?"));
    EXPECT_EQ(RegistryReadDword(u"main", u"ConnectNetwork"), 1);
    // AutoUpdate was 0 at the start, so the reset value was kept although the launcher was
    // cancelled.
    EXPECT_EQ(RegistryReadDword(u"main", u"AutoUpdate"), 1);
    EXPECT_FALSE(RegistryValue(u"main", u"UserAccount"));
    EXPECT_THAT(targets, Contains("/site/login.html"));
}

/// With $FOLGRIN_SHOTS set, it leaves pictures of the launcher's pages, the posting and the download.
TEST_F(Launcher, LooksRightInBothLanguages) {
    for (const std::string language : {"english", "japanese"}) {
        // The game of the first pass has to go before the language is changed and a new one
        // starts.
        game.reset();
        if (language == "japanese") {
            INTERNATIONAL::store_language(0x411);
        }
        RegistryWriteDword(1, u"main", u"ConnectNetwork");
        RegistryDelete(u"links", u"UpdateServer");
        answers[app::launcher_dialog_id] = [&](dialog::user_t& user) {
            shoot(user, language + "_launcher_notices");
            user.select(app::launcher_tabs, 1);
            shoot(user, language + "_launcher_settings");
            user.accept();
        };
        ASSERT_TRUE(start(responder()).running());
        store_account();
        RegistryWriteText(u"links", u"UpdateServer", utf8_to_wide(server->url("/update/list.php")));
        answers[app::post_screenshot_dialog_id] = [&](dialog::user_t& user) {
            user.type(1305, u"勇者の一行");
            shoot(user, language + "_post");
        };
        answers[174] = [language](dialog::user_t& user) {
            shoot(user, language + "_download");
            user.cancel();
        };
        answers[dialog::message_box_id] = [](dialog::user_t& user) { user.click(IDYES) || user.click(IDOK); };
        const dialog::responder_scope_t answering(responder());
        app::PostScreenshot(u"shot.png");
        EXPECT_FALSE(app::network::RunUpdateCheck()) << "cancelled";
        // Without this, the boxes of the next pass's start would get Yes instead of the default
        // answer.
        answers.erase(dialog::message_box_id);
        EXPECT_THAT(GetLocalizeInfo().tag, language == "japanese" ? u"ja-JP" : u"en-US");
    }
}

TEST(InfoPage, ReadsTheTextAndLinksOfAPage) {
    const app::page_content_t page = app::read_html(
        "<p>a&lt;b &#x263A; &#9731;</p>\n\n<div>  two   spaces </div><a href=x>  </a><script>no <a href=y>y</a>"
        "</script>end");
    // Both numeric forms are read: x263A is hexadecimal and 9731 decimal.
    EXPECT_EQ(page.text, u"a<b ☺ ☃\ntwo spaces\nend");
    ASSERT_EQ(page.links.size(), 1U);
    // A link with blank text is listed under its address but adds nothing to the page's text; the
    // one in the script is not listed.
    EXPECT_EQ(page.links[0].text, u"x");
}

} // namespace
