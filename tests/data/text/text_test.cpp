/*
 * Covers the text table from loading to finished messages. Tests replace the btText document and
 * then look texts up by group, id and list index, which loads the document on the first lookup
 * after the change. On top of that come markup expansion, filling placeholders with coloured
 * names, and the fallbacks shown when an id has no text. Warnings are read from the log capture,
 * where take() also empties it, so each check sees only what is new.
 */
#include "content/kdl_json.h"
#include "data/support/data_folder.h"
#include "data/support/language.h"
#include "data/text/id_text.h"
#include "data/text/key_text.h"
#include "data/text/message.h"
#include "data/text/text_table.h"
#include "foundation/support/log_capture.h"
#include "platform/os/code_page.h"
#include "support/damage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <future>
#include <tuple>

namespace velmora {
namespace {

using testing::AllOf;
using testing::HasSubstr;

class Texts : public testing::Test {
protected:
    void put(std::string_view json) { data.put_document(u"btText", json); }

    test::log_capture_t log;
    test::data_folder_t data;
};

TEST_F(Texts, FindsTextsAndListEntries) {
    // The keys "1" and "01" are the same id and the later one wins. A group key that is no number,
    // "x", counts as group 0.
    put(R"({"3": {"7": ["a", null, "c", 4], "8": ["only"], "9": [], "1": "old", "01": "new", "2": [null, "b"]},
            "x": {"1": "zero"}})");
    EXPECT_EQ(bt_text(3, 7), u"a");
    // A gap inside a list is found but empty, which differs from an index past the end, where
    // nothing is found.
    EXPECT_EQ(bt_text_find_indexed(3, 7, 1)->wide(), u"");
    EXPECT_EQ(bt_text(3, 7, 2), u"c");
    EXPECT_EQ(bt_text(3, 7, 3), u"4");
    EXPECT_EQ(bt_text(3, 8), u"only");
    EXPECT_EQ(bt_text(3, 1), u"new");
    EXPECT_EQ(bt_text(0, 1), u"zero");
    // A list that starts with a gap still gives its id a text, which says so.
    EXPECT_EQ(bt_text(3, 2), u"null");
    EXPECT_EQ(bt_text_find_indexed(3, 2, 1)->wide(), u"b");
    // Four ways to find nothing: an index past the end, an index into a single text, an empty list
    // and an unknown group.
    EXPECT_FALSE(bt_text_find_indexed(3, 7, 4) || bt_text_find_indexed(3, 8, 1) || bt_text_find(3, 9) ||
                 bt_text_find(4, 7));
    // Gaps, numbers and odd keys are accepted without a warning.
    EXPECT_EQ(log.take(), "");
}

TEST_F(Texts, ListEntriesKeepCharactersOutsideTheCodePage) {
    put(R"({"1": {"1": ["あ", "한글 é"]}})");
    // Korean and é do not exist in code page 932, so a round trip through it would lose them; the
    // entry must stay wide.
    EXPECT_EQ(bt_text(1, 1, 1), u"한글 é");
    EXPECT_EQ(bt_text_ansi(bt_text_find(1, 1)), "\x82\xa0");
}

TEST_F(Texts, WarnsOnceAboutWhatItCannotUse) {
    EXPECT_EQ(bt_text(1, 1), u"");
    EXPECT_THAT(log.take(), HasSubstr("): warning: btText load error.\n"));
    // The failed load is remembered, so the second lookup neither tries again nor warns again.
    EXPECT_EQ(bt_text(1, 1), u"");
    EXPECT_EQ(log.take(), "");

    put("[]");
    EXPECT_EQ(bt_text(1, 1), u"");
    EXPECT_THAT(log.take(), HasSubstr("): warning: btText unknown root type.\n"));

    // A bad group or value costs only itself: the warning names id 12, and 13 beside it is still
    // usable.
    put(R"({"0": [], "1": {"12": 5, "13": "kept"}})");
    EXPECT_EQ(bt_text(1, 13), u"kept");
    EXPECT_THAT(log.take(),
                AllOf(HasSubstr("btText unknown group type.\n"), HasSubstr("btText unknown value type. 12\n")));
}

TEST_F(Texts, ThreadsThatRaceForTheFirstLookupAllFindTheText) {
    std::string group;
    // The group is large and the wanted id comes last, so a thread that could read the table while
    // another is still filling it would miss the text.
    for (int id = 0; id < 5000; ++id) {
        group += '"' + std::to_string(id) + R"(": "text",)";
    }
    put(R"({"1": {)" + group + R"("5000": "last"}})");

    std::vector<std::future<const bt_text_t*>> lookups;
    for (int i = 0; i < 4; ++i) {
        // launch::async forces real threads; the default policy could run the lookups one after
        // another inside get().
        lookups.push_back(std::async(std::launch::async, bt_text_find, 1, 5000));
    }
    for (auto& lookup : lookups) {
        EXPECT_NE(lookup.get(), nullptr);
    }
}

TEST_F(Texts, SurviveDamagedFiles) {
    const os::bytes_t valid = content::kdl_from_json(R"({"1": {"7": ["a", null, "c"], "8": "b"}, "2": {"1": "<wx>"}})");
    test::feed_damaged(valid, [this](os::byte_view_t bytes) {
        data.put_file(u"btText", bytes);
        // Results are dropped because damage may change any of them; the point is that lookup and
        // expansion return. Expansion reads group 2, hence the markup there.
        std::ignore = bt_text_find_indexed(1, 7, 2);
        std::ignore = bt_text_expand(1);
        std::ignore = log.take();
    });
}

TEST_F(Texts, ExpandsMarkupAndLeavesPlaceholders) {
    // A <w...> tag leaves its content, while <d>, <s1> and <i?> vanish. Placeholders, unknown tags
    // and a tag that never closes stay as they are. In the last case <wd> leaves d, which forms
    // <d> with the outer brackets and is removed in turn.
    for (const auto& [stored, expanded] : std::vector<std::pair<std::string, std::string>>{
             {"<wFire> hits<d>!", "Fire hits!"},
             {"<w><s1><i?><w5>", "5"},
             {"<str><item><skill><d12><x><>", "<str><item><skill><d12><x><>"},
             {"a < b <d> <wopen", "a < b  <wopen"},
             {"<<wd>>", ""},
         }) {
        put(R"({"2": {"1": ["", ")" + stored + R"("]}})");
        EXPECT_EQ(os::to_utf8(bt_text_expand(1, 1)), expanded);
    }
}

TEST_F(Texts, NamesGoToThePlaceholderOfTheirClass) {
    // The ids are 0x01000001, 0x02000001, 0x08000001 and 0x12000001.
    put(R"({"1": {"20": "Hero", "21": "Imp", "16777217": "Pit", "33554433": "Axe", "134217729": "Gem",
                  "301989889": "Bolt"}})");
    // Applies the ids in the order given and returns the message; text_of is called here for its
    // change to the message.
    const auto filled = [](std::u16string text, std::initializer_list<int> ids) {
        bt_message_t message{std::move(text)};
        for (const int id : ids) {
            text_of(message, id);
        }
        return os::to_utf8(message.text);
    };
    // The first unit fills every <unit>, so none is left for the second.
    EXPECT_EQ(filled(u"<unit>, <unit>", {20, 21}), "[80ffff]Hero[], [80ffff]Hero[]");
    EXPECT_EQ(filled(u"<unit> <trap> <skill>", {21, 0x01000001, 0x12000001}),
              "[ff8000]Imp[] [40ff40]Pit[] [ff80ff]Bolt[]");
    // Items go to <item> first and then to <item2>, in the order of the calls and not of the text.
    EXPECT_EQ(filled(u"<item2> <item>", {0x02000001, 0x08000001}), "[ffff40]Gem[] [ffff40]Axe[]");
    // A skill without a text still uses up its placeholder and leaves an empty coloured pair. No
    // id here belongs to <item>, so that one stays.
    EXPECT_EQ(filled(u"<skill> <item>", {0x09000001, 0x11000001, 0x10000001}), "[ff80ff][] <item>");
}

TEST(Message, InsertsTextsAsTheyStand) {
    bt_message_t message{u"<str> pays <num><col>"};
    // These sequences have a meaning in regex replacements or format strings. They must arrive
    // unchanged, and the inserted <str> must not be filled again.
    append_coloured_text(message, placeholder_t::str, u"$& $1 $$ %s <str>");
    // No placeholder has the number 8, so the call changes nothing and the "?" appears nowhere.
    append_coloured_text(message, static_cast<placeholder_t>(8), u"?");
    append_text_kind7(put_number_text(message, -5), u"G");
    EXPECT_EQ(os::to_utf8(message.text), "$& $1 $$ %s <str> pays -5G");
}

TEST_F(Texts, IdsWithoutATextShowAsNumbers) {
    put(R"({"1": {"5": "Well"},
            "0": {"265": [0, 1, 2, 3, 4, "w1", 6, 7, 8, 9, "p1"], "266": [0, 1, 2, 3, 4, "w19"],
                  "273": [0, 1, 2, 3, 4, "w9", 6, 7, 8, 9, "p9"], "277": "last"}})");
    // The low part, 5, is looked up in group 1 for 0x29; the same low part under 0x27 gives the
    // number in hex.
    EXPECT_EQ(id_text(0x29000005), u"Well");
    EXPECT_EQ(id_text(0x27000005), u"0x27000005");
    EXPECT_EQ(id_text(0x2a0000ff), u"0x2a0000ff");

    // Codes 1 and 9 show entry 5 of lists 265 and 273, and 21 and 29 show entry 10 of the same
    // lists. List 266 ends at entry 5, so 22 shows a fixed word. Codes outside the known ranges
    // appear as eight hex digits.
    for (const auto& [code, text] : std::vector<std::pair<int, std::string>>{{-2, "0xfffffffe"},
                                                                             {-1, "seal"},
                                                                             {1, "w1"},
                                                                             {9, "w9"},
                                                                             {12, "0x0000000c"},
                                                                             {19, "w19"},
                                                                             {20, "0x00000014"},
                                                                             {21, "p1"},
                                                                             {22, "protect_not_use"},
                                                                             {29, "p9"},
                                                                             {39, "0x00000027"},
                                                                             {41, "last"},
                                                                             {42, "0x0000002a"}}) {
        EXPECT_EQ(os::to_utf8(equip_code_text(code)), text);
    }
}

TEST(KeyText, LosesItsSpacesInALanguageWithoutThem) {
    {
        // The inner block ends this language before the next one is set. The wide space U+3000 is
        // dropped like a plain one.
        const test::language_scope_t language(R"({"worddivider": false})");
        EXPECT_EQ(format_text_line(u"Page Up\u3000"), u"PageUp");
    }
    const test::language_scope_t language(R"({"worddivider": true})");
    EXPECT_EQ(format_text_line(u"Page Up"), u"Page Up");
}

} // namespace
} // namespace velmora
