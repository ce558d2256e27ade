/*
 * Exercises the lookup of localized message texts, which come from a language's local.json and
 * fall back on built-in texts. The first request after reset_messages loads the texts and later
 * ones reuse them, so a test has to put its file in place before it asks. The file is written
 * loose through install, or packed into an archive to see what a request gets while the archive's
 * index is still being made. Failures are checked through the captured log as well as the returned
 * text.
 */
#include "data/locale/messages.h"

#include "content/archive_writer.h"
#include "data/locale/key_aliases.h"
#include "data/support/language.h"
#include "foundation/files/archives.h"
#include "foundation/files/file_kinds.h"
#include "foundation/support/log_capture.h"
#include "platform/os/clock.h"
#include "platform/window/key_codes.h"
#include "support/damage.h"
#include "support/sandbox.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace testing;
using enum message_group_t;

class Messages : public Test {
protected:
    // The reset has to follow the write: texts that are already loaded, or have already failed to
    // load, are not read from disk again by themselves.
    static void install(std::string_view text) {
        test::write_file(test::game_folder() / "lang_ja-JP/data/local.json", text);
        reset_messages();
    }

    // Declared before the language, so capture begins before the language is installed and ends
    // after it is removed.
    test::log_capture_t log;
    test::language_scope_t language{R"({"tag": "ja-JP"})"};
};

TEST_F(Messages, EveryKindOfValueBecomesText) {
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so its exact digits show that
    // whole numbers do not pass through one. A list stands for its first element, so [[1, 2]]
    // gives the text of [1, 2], and the empty list at number 10 has none to give.
    install(
        R"({"saveload": ["文", "", -5, 9007199254740993, 2.5, 1234567.5, true, ["a", "b"], [[1, 2]], {"k": 1}, []]})");
    std::vector<std::u16string_view> texts;
    for (int number = 0; number <= 10; ++number) {
        texts.push_back(message_text_or_builtin(saveload, number).value());
    }
    EXPECT_THAT(texts, ElementsAre(u"文", u"", u"-5", u"9007199254740993", u"2.5", u"1.23457e+06", u"true", u"a",
                                   u"[1,2]", uR"({"k":1})", u""));
    EXPECT_EQ(log.take(), "Error: 'local.json': saveload: 10: Decode error. (0x8000000b)\n");
}

TEST_F(Messages, BuiltInTextsFillTheGaps) {
    // An empty string is a text of its own and hides the built-in one, while null and [null] count
    // as gaps. A group of the wrong shape, such as the object under system, leaves its built-in
    // texts in force.
    install(R"({"pad_xinput": ["", null, [null]], "system": {}, "app": ["own"]})");
    EXPECT_EQ(message_text_or_empty(pad_xinput, 0), u"");
    EXPECT_EQ(message_text_or_empty(pad_xinput, 1), u"[ff4200]B[]");
    EXPECT_EQ(message_text_or_empty(pad_xinput, 2), u"[00bdff]X[]");
    EXPECT_EQ(message_text_or_empty(pad_xinput, 9), u"RStick");
    EXPECT_EQ(message_text_or_empty(pad_dinput, 19), u"20");
    EXPECT_EQ(message_text_or_empty(app, 0), u"own");
    EXPECT_EQ(system_message(235), u"Error");
    // These are the numbers just outside the group, whose last one is 9. One function reports that
    // as no value, the other as an empty text.
    for (const int number : {-1, 10}) {
        EXPECT_EQ(message_text_or_builtin(pad_xinput, number), std::nullopt);
        EXPECT_EQ(message_text_or_empty(pad_xinput, number), u"");
    }
}

TEST_F(Messages, AnUnusableFileIsReportedOnceAndNotRetried) {
    EXPECT_EQ(system_message(236), u"Warning");
    EXPECT_THAT(log.take(), HasSubstr("Error: local.json: Could not load file.\n"));
    // Written without a reset, so the earlier failure still stands: "late" is not found and the
    // log stays empty.
    test::write_file(test::game_folder() / "lang_ja-JP/data/local.json", R"({"system": ["late"]})");
    EXPECT_EQ(system_message(0), u"");
    EXPECT_EQ(log.take(), "");

    // The first text is an empty object behind a UTF-8 byte order mark, which the parser rejects.
    // The second parses but has a list at its root.
    const std::pair<const char*, const char*> files[] = {
        {"\xEF\xBB\xBF{}", "Error: local.json: syntax error at line 1"},
        {"[]", "Error: local.json: Root was not a JSON object.\n"}};
    for (const auto& [text, report] : files) {
        install(text);
        EXPECT_EQ(system_message(236), u"Warning");
        EXPECT_THAT(log.take(), StartsWith(report));
    }
}

TEST_F(Messages, ARequestDuringIndexingDoesNotSettleTheText) {
    const os::byte_view_t json = os::as_bytes(R"({"pad_dinput": ["packed"]})");
    test::write_file(test::game_folder() / "game_ja-JP.pak",
                     content::write_archive({{u"lang_ja-JP/data/local.json", {json.begin(), json.end()}}}));
    ASSERT_TRUE(MountPakFiles(CreateFileName(FILE_KIND::plain, u"*.pak")));
    // Until the index is ready both answers are allowed. The built-in "1" must not be kept,
    // though, or the check after the loop would still see it.
    while (!PakReady()) {
        EXPECT_THAT(message_text_or_empty(pad_dinput, 0), AnyOf(u"1", u"packed"));
    }
    EXPECT_EQ(message_text_or_empty(pad_dinput, 0), u"packed");
    UnmountPakFiles();
}

// A run by the manual clock must not come out otherwise on a busy machine, where the index is late.
TEST_F(Messages, UnderAManualClockTheFirstRequestWaitsForTheIndex) {
    // Enough entries that the index is still being made when the request comes.
    constexpr int filler_files = 20'000;
    const os::byte_view_t json = os::as_bytes(R"({"pad_dinput": ["packed"]})");
    std::vector<content::archive_file_t> files{{u"lang_ja-JP/data/local.json", {json.begin(), json.end()}}};
    for (int number = 0; number < filler_files; ++number) {
        files.push_back({u"filler/" + os::from_utf8(std::to_string(number))});
    }
    test::write_file(test::game_folder() / "game_ja-JP.pak", content::write_archive(files));
    const os::manual_clock_t clock;
    ASSERT_TRUE(MountPakFiles(CreateFileName(FILE_KIND::plain, u"*.pak")));
    // Asked once and without a loop: the call itself has to wait, so the index must be ready when
    // it returns.
    EXPECT_EQ(message_text_or_empty(pad_dinput, 0), u"packed");
    EXPECT_TRUE(PakReady());
    UnmountPakFiles();
}

TEST_F(Messages, KeysAreNamedByAliasOrNumber) {
    // Blanks around a name are ignored, and "007" is read as 7. "13" is the code of VK_RETURN, so
    // it repeats that key and the first text stays. 2147483648 is one more than a 32-bit int
    // holds, and names are case-sensitive.
    install(R"({"keyboard": {" VK_RETURN\t": "enter", "13": "late", "-5": "a", "007": ["b", "c"], "+5": "d",
        "vk_tab": "e", "2147483648": "f", " ": "g", "VK_PAUSE": null}})");
    EXPECT_EQ(keyed_message_text(VK_RETURN), u"enter");
    EXPECT_EQ(keyed_message_text(-5), u"a");
    EXPECT_EQ(keyed_message_text(7), u"b");
    EXPECT_EQ(keyed_message_text(VK_PAUSE), std::nullopt);
    // The reports follow the byte order of the keys, not their order in the file. The blank key is
    // passed over without a report.
    EXPECT_EQ(log.take(), "Error: 'local.json': keyboard: +5: Unknown key.\n"
                          "Error: 'local.json': keyboard: 13: Key is duplicated. (before: VK_RETURN\t)\n"
                          "Error: 'local.json': keyboard: 2147483648: Unknown key.\n"
                          "Error: 'local.json': keyboard: vk_tab: Unknown key.\n");
    EXPECT_EQ(fixed_name_text(VK_NUMPAD7), u"NumPad7");
    EXPECT_EQ(fixed_name_text(VK_RETURN), std::nullopt);
}

// A name that is left out of a run, or added to it, would shift the last one.
TEST(KeyAliases, LongRunsEndOnTheRightCode) {
    const std::pair<const char*, int> keys[] = {{"VK_MODECHANGE", VK_MODECHANGE}, {"VK_DELETE", VK_DELETE},
                                                {"VK_DIVIDE", VK_DIVIDE},         {"VK_F24", VK_F24},
                                                {"VK_OEM_3", VK_OEM_3},           {"VK_OEM_BACKTAB", 0xF5},
                                                {"VK_OEM_CLEAR", VK_OEM_CLEAR},   {"VK_RMENU", VK_RMENU},
                                                {"VK_DOWNARROW", VK_DOWN}};
    for (const auto& [name, code] : keys) {
        EXPECT_EQ(parse_key_id(name), code) << name;
    }
    EXPECT_EQ(parse_key_id("VK_"), std::nullopt);
}

TEST_F(Messages, ThreadsThatAskAtOnceShareOneText) {
    install(R"({"system": ["shared"]})");
    std::array<std::u16string_view, 4> answers;
    {
        // The inner scope joins the threads before the answers are read.
        std::vector<std::jthread> threads;
        for (std::u16string_view& answer : answers) {
            threads.emplace_back([&answer] { answer = system_message(0); });
        }
    }
    for (const std::u16string_view answer : answers) {
        EXPECT_EQ(answer, u"shared");
        // Equal addresses show that the threads got views of one loaded text and not of a copy
        // each.
        EXPECT_TRUE(answer.data() == answers[0].data());
    }
}

TEST_F(Messages, SurviveDamagedFiles) {
    const std::string valid = R"({"system": ["a\u3042", [1.5e3], {"b": null}], "keyboard": {"VK_F1": "c", "9": []}})";
    test::feed_damaged(os::as_bytes(valid), [](os::byte_view_t bytes) {
        install(os::as_text(bytes));
        // Number 238 lies beyond the three system texts of the file, so the built-in text is
        // expected whether the damaged bytes still parse or not.
        EXPECT_EQ(system_message(238), u"Information");
    });
}

} // namespace
