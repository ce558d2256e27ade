/*
 * Checks the script functions that describe the environment, encode text for requests and reach
 * the network. The hooks are replaced by recorders that note each request or opened page and give
 * fixed answers, so nothing leaves the process. A test then compares the script's results with
 * what the recorders saw. Consent is read from the network settings, apart from the signed-in
 * hook.
 */
#include "bindings/families.h"
#include "bindings/online.h"
#include "script/support/script_test_base.h"
#include "settings/settings.h"

#include <gmock/gmock.h>

namespace {

using namespace testing;

struct OnlineBindings : test::script_test_t {
    OnlineBindings() : script_test_t({bindings::bind_online}) {
        bindings::online_hooks() = {};
        bindings::online_hooks().signed_in = [] { return true; };
        bindings::online_hooks().request_game_server = [this](std::optional<std::string_view> path,
                                                              std::string_view query) {
            // A missing path is written as "(none)", so a nil from the script can be told from an
            // empty path.
            requests.push_back(std::string(path.value_or("(none)")) + "?" + std::string(query));
            return std::string("reply");
        };
        bindings::online_hooks().update_available = [this] {
            requests.push_back("update");
            return true;
        };
        bindings::online_hooks().web_page = [](int which) {
            return which == 2 ? std::u16string(u"https://example.invalid/game") : std::u16string();
        };
        bindings::online_hooks().open_web_page = [this](std::u16string_view url) {
            opened.emplace_back(url);
            return true;
        };
    }
    // The recorders hold a pointer to this fixture and must not outlive it. The settings are reset
    // too, since one test turns the connection on.
    ~OnlineBindings() override {
        bindings::online_hooks() = {};
        settings::network() = {};
    }

    std::vector<std::string> requests;
    std::vector<std::u16string> opened;
};

TEST_F(OnlineBindings, TellTheEnvironment) {
    expect_results({
        {"return IsDebug(), IsLeague(), IsStreaming(), IsSkipBattle(), IsSkipTrain(), IsEntryRanking(), _IsSteam()",
         "false, false, false, false, false, false, false"},
        {"return _GetTosnavel(), _GetFolgrin(), _GetPemdaro(), _GetKalvinet(), _GetDurmiva()", "0, 3, 0, 0, 0"},
        {"set_btlskipmode_id(4) return get_btlskipmode_id(), get_btlskipmode_text(4) == ''", "0, true"},
        {"return _QueryName(4) == '', _QueryName(3) ~= ''", "true, true"},
        {"return IsDebug(1)",
         "error: error in function 'IsDebug'.\n     argument #1 is 'number'; '[no object]' expected.\n"},
    });
}

TEST_F(OnlineBindings, EncodeAsTheServerExpects) {
    // In the quoted Lua code '\\169' reaches the script as a decimal escape for one byte. With
    // true, + and / are written as %2b and %2f, while = and line breaks stay as they are. Each 57
    // bytes give 76 characters and then a break, even at the very end: three escaped characters
    // for each of the 76 plus the break make 230. For 6000 bytes it is 8000 characters and 105
    // breaks of two, so 8210.
    expect_results({
        {"return _EncodeBase64('abc', false) == 'YWJj', _EncodeBase64('ab', false) == 'YWI='", "true, true"},
        {"return _EncodeBase64('', false) == '', _EncodeBase64(nil, true) == ''", "true, true"},
        {"return _EncodeBase64('\\169', true), _EncodeBase64('\\169\\191', true)", "\"qQ==\", \"qb8=\""},
        {"return _EncodeBase64('\\251\\255', false), _EncodeBase64('\\251\\255', true)", "\"+/8=\", \"%2b%2f8=\""},
        {"return _EncodeBase64(string.rep('\\255', 57), false) == string.rep('/', 76) .. '\\r\\n'", "true"},
        {"return _EncodeBase64(string.rep('\\255', 58), false) == string.rep('/', 76) .. '\\r\\n/w=='", "true"},
        {"return #_EncodeBase64(string.rep('\\255', 57), true)", "230"},
        {"return _EncodeBase64(string.rep('x', 6000), false):len()", "8210"},
        {"return _UrlEncode(' '), _UrlEncode('a/b'), _UrlEncode('~'), _UrlEncode('\"')",
         "\"%20\", \"a%2Fb\", \"~\", \"%22\""},
        {"return #_UrlEncode(string.rep(' ', 3000))", "9000"},
    });
}

TEST_F(OnlineBindings, ConnectOnlyWithConsent) {
    // The signed-in hook answers true throughout, so it is the missing consent alone that gives
    // false and an empty reply here, without one request being made.
    expect_results({
        {"return IsLogin(), _RequestGameServer('news.php', 'a=1'), CheckUpdate()", "false, \"\", false"},
    });
    EXPECT_THAT(requests, IsEmpty());
    settings::network().connect = true;
    expect_results({
        {"return IsLogin(), _RequestGameServer('news.php', 'a=1'), _RequestGameServer(nil, nil), CheckUpdate()",
         "true, \"reply\", \"reply\", true"},
    });
    // Two nils still make a request, one with no path and an empty query.
    EXPECT_THAT(requests, ElementsAre("news.php?a=1", "(none)?", "update"));
}

TEST_F(OnlineBindings, OpenOnlyWebPages) {
    // Page 0 uses the address from the script, and page 2 with an empty address uses the one from
    // the hook. Pages 4 and 9 open nothing, so the 'x' is not passed on.
    scripts.eval("_ShowWebSite(0, 'https://example.invalid/news') _ShowWebSite(2, '') _ShowWebSite(4, 'x')"
                 "_ShowWebSite(9, 'x')");
    EXPECT_THAT(opened, ElementsAre(u"https://example.invalid/news", u"https://example.invalid/game"));
}

} // namespace
