/*
 * Checks how the player's account is kept and how a login answer is read and applied. Names go to
 * the registry with the password left blank, and the password comes back through restore_account.
 * The account record, the registry value and the login state are shared by the whole process, so
 * the steps inside a test build on each other and cannot be reordered freely. The last test
 * follows an answer from the login thread to the thread that takes it.
 */
#include "app/network/account.h"

#include "app/network/site_fixture.h"
#include "foundation/files/zip.h"
#include "platform/window/queue.h"

#include <gmock/gmock.h>

#include <thread>

namespace {

using namespace testing;
using namespace app::network;
using namespace std::chrono_literals;
using Account = test::site_fixture_t;

// Unpacks the registry value and cuts it at the first NUL, so the expected texts need no
// terminator; a text without a NUL comes back whole. "(none)" tells a missing value from an empty
// one.
std::string stored_text() {
    const auto blob = RegistryRead(u"main", u"UserAccount", 4096);
    if (!blob) {
        return "(none)";
    }
    const auto bytes = ZipToByte(*blob).value();
    return std::string(bytes.begin(), std::find(bytes.begin(), bytes.end(), 0));
}

TEST_F(Account, KeepsThePasswordOutOfTheRegistry) {
    EXPECT_FALSE(store_account({"a&b=c", "p@ss word"})) << "a test has no keyring, so it lasts for this run";
    // The separators inside the name are escaped, & as %26 and = as %3D; unescaped, "a&b=c" would
    // read as a second field.
    EXPECT_EQ(stored_text(), "username=a%26b%3Dc&password=");
    EXPECT_EQ(current_account().user, "a&b=c");
    EXPECT_EQ(current_account().password, "p@ss word");

    // The next start finds the name in the registry and the password where it was kept.
    settings::account_data() = RegistryRead(u"main", u"UserAccount", 4096).value();
    // The record was just replaced by the registry's copy, so a password seen after
    // restore_account cannot be left over from store_account.
    EXPECT_EQ(current_account().password, "");
    restore_account();
    EXPECT_EQ(current_account().password, "p@ss word");
    // The login is confirmed between the two restores, so a second restore that dropped the
    // confirmation would be noticed.
    apply_login_answer({.code = 100, .reached = true});
    restore_account();
    EXPECT_TRUE(login_confirmed()) << "restoring twice changes nothing";

    clear_account();
    EXPECT_EQ(stored_text(), "(none)");
    EXPECT_TRUE(settings::account_data().empty());
}

TEST_F(Account, MovesAPasswordThatAnOlderRunStored) {
    // Builds a record that still has the password in its text, with the NUL that ends it.
    // Restoring has two duties here: blank the password in the registry and still hand it to
    // current_account.
    const std::string old_text = make_account_text({"ann", "old"}) + '\0';
    RegistryWrite(u"main", u"UserAccount", REG_BINARY, ByteToZip(6, os::as_bytes(old_text)).value());
    restore_account();
    EXPECT_EQ(stored_text(), "username=ann&password=");
    EXPECT_EQ(current_account().password, "old");
}

TEST_F(Account, TheAccountTextStaysWithinItsBuffer) {
    // An & takes three characters once escaped, so two names made only of & give the longest text.
    // The limit counts unescaped characters: of max_account_field + 20, exactly max_account_field
    // come back.
    const std::string long_name(max_account_field + 20, '&');
    const std::string text = make_account_text({long_name, long_name});
    EXPECT_LT(text.size(), account_text_size);
    EXPECT_EQ(read_account_text(text).user, std::string(max_account_field, '&'));
    EXPECT_EQ(read_account_text("nothing here").user, "");
}

TEST(LoginAnswer, IsReadLineByLine) {
    struct case_t {
        std::string answer;
        int code;
        std::string message;
        std::vector<std::pair<std::string, std::string>> parameters;
    };
    // The first line gives the code and the message, the later ones the parameters in order. A CR
    // before the LF is dropped, a key with an empty value is kept, and an empty answer reads as
    // code -1 with the message "Error".
    const std::vector<case_t> cases = {
        {"100 Welcome back\nnickname=Ann\n", 100, "Welcome back", {{"nickname", "Ann"}}},
        {"100 Hi\r\nnickname=Ann\r\nrank=3\r\n", 100, "Hi", {{"nickname", "Ann"}, {"rank", "3"}}},
        {"100 Hi\nempty=\nnext=1\n", 100, "Hi", {{"empty", ""}, {"next", "1"}}},
        {"300 Wrong password\n", 300, "Wrong password", {}},
        {"", -1, "Error", {}},
    };
    for (const case_t& expected : cases) {
        const login_answer_t answer = parse_login_answer(expected.answer);
        EXPECT_EQ(answer.code, expected.code) << expected.answer;
        EXPECT_EQ(answer.message, expected.message) << expected.answer;
        EXPECT_EQ(answer.parameters, expected.parameters) << expected.answer;
    }
    // Of 130 parameters 128 are kept; the surplus is dropped without spoiling the rest of the
    // answer.
    std::string many = "100 ok\n";
    for (int i = 0; i < 130; ++i) {
        many += "k" + std::to_string(i) + "=v\n";
    }
    EXPECT_EQ(parse_login_answer(many).parameters.size(), 128U);
}

TEST(LoginAnswer, ParametersAreListedByKey) {
    clear_account();
    // A refused login, code 300, still makes its parameters readable. The keys "Item" and "item"
    // differ only in case, to show how the search goes on.
    apply_login_answer({.code = 300, .parameters = {{"Item", "a"}, {"x", "b"}, {"item", "c"}}, .reached = true});
    EXPECT_FALSE(login_confirmed());
    EXPECT_EQ(GetLoginParam("ITEM"), "a");
    // Without a key the last search continues: "ITEM" stopped at "Item", so the next match is
    // "item" with "c", and after that there is none. Naming a key starts again from the top, which
    // is how "x" is found although it stands before "item".
    EXPECT_EQ(GetLoginParam(std::nullopt), "c");
    EXPECT_EQ(GetLoginParam(std::nullopt), std::nullopt);
    EXPECT_EQ(GetLoginParam("x"), "b");
}

TEST_F(Account, TheLoginThreadHandsItsAnswerToTheMainThread) {
    serve([](httplib::Server& routes) {
        routes.Get("/site/login.html", [](const httplib::Request& request, httplib::Response& reply) {
            const bool known = request.has_param("account");
            reply.set_content(known ? "100 Signed in\nnickname=Ann\n" : "300 Who?\n", "text/plain");
        });
    });
    consent_and_sign_up();
    EXPECT_FALSE(login_confirmed());

    std::vector<std::function<void()>> delivered;
    std::mutex lock;
    std::optional<login_answer_t> shown;
    // The first callable receives the finished task and only queues it, under the lock because
    // another thread may call it. The second gets the answer once the queued task is run.
    login_test_t::start(
        [&](std::function<void()> task) {
            const std::scoped_lock guard(lock);
            delivered.push_back(std::move(task));
        },
        [&](const login_answer_t& answer) { shown = answer; });
    EXPECT_TRUE(login_test_t::running() || !delivered.empty());
    for (int tries = 0; tries < 500; ++tries) {
        // The guard lives as long as the if statement, so the lock is free during the sleep and
        // the task can be queued. 500 tries of 10 ms bound the wait to about five seconds.
        if (const std::scoped_lock guard(lock); !delivered.empty()) {
            break;
        }
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_FALSE(login_confirmed()) << "nothing changes until the main thread takes the answer";
    ASSERT_EQ(delivered.size(), 1U);
    // Running the task here is what applies the answer: it confirms the login, fills `shown` and
    // ends the running state.
    delivered.front()();
    EXPECT_TRUE(login_confirmed());
    EXPECT_EQ(shown->message, "Signed in");
    EXPECT_EQ(GetLoginParam("nickname"), "Ann");
    EXPECT_FALSE(login_test_t::running());

    // The launcher's sign-in waits for the thread itself.
    store_account({"ann", "other"});
    login_test_t::start({}, {});
    EXPECT_TRUE(login_test_t::wait(5000ms));
    EXPECT_TRUE(login_confirmed());

    // An answer that comes after the launcher gave up waiting still signs the player in.
    store_account({"ann", "late"});
    login_test_t::start({}, {});
    // The result is ignored because the answer may or may not be there yet; the loop below then
    // waits until the login has stopped running.
    login_test_t::wait(0ms);
    for (int tries = 0; tries < 500 && login_test_t::running(); ++tries) {
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(login_confirmed());
    EXPECT_EQ(GetLoginParam("nickname"), "Ann");
}

} // namespace
