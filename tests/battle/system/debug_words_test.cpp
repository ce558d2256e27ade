/*
 * Checks match_debug_word, which compares a word with the end of the shared typed text, and the
 * stream that gathers words into lines for a dump. A match writes the result, empties the text and
 * lowers the pending flag, so tests raise the flag again before the next try.
 */
#include "battle/system/debug_words.h"
#include "battle/unit/lower.h"
#include "process/typed_text.h"
#include "store/state/tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace velmora::battle {
namespace {

void type(std::string_view keys) {
    for (const char key : keys) {
        typed_text().append(key);
    }
}

TEST(DebugWords, MatchTheEndOfTheTypedKeysOnceIgnoringCase) {
    data::reset_result_record();
    typed_text().clear();
    type("xABC");
    bool pending = true;
    const unit::object_map_t units;
    EXPECT_FALSE(match_debug_word(pending, units, "abd", {1, 0}));
    EXPECT_TRUE(pending);
    EXPECT_TRUE(match_debug_word(pending, units, "abc", {4, static_cast<std::int32_t>(0x80000001u)}));
    EXPECT_FALSE(pending);
    EXPECT_EQ(data::result_table().result, 4);
    EXPECT_EQ(data::result_table().value, static_cast<std::int32_t>(0x80000001u));
    EXPECT_TRUE(typed_text().text().empty());
    pending = true;
    // The text was emptied by the match, so the same typing can't fire twice.
    EXPECT_FALSE(match_debug_word(pending, units, "abc", {1, 0}));

    type("ou");
    EXPECT_FALSE(match_debug_word(pending, units, "out", {2, 0}));
    type("t");
    // A null word never matches, yet it empties the typed text, here the complete "out".
    EXPECT_FALSE(match_debug_word(pending, units, nullptr, {2, 0}));
    EXPECT_TRUE(typed_text().text().empty());
}

TEST(DebugWords, AnUnknownCodeMatchesWithoutAResult) {
    data::reset_result_record();
    typed_text().clear();
    type("lose");
    bool pending = true;
    const unit::object_map_t units;
    EXPECT_TRUE(match_debug_word(pending, units, "LOSE", {3, 0}));
    EXPECT_EQ(data::result_table().result, 3);
    EXPECT_FALSE(data::result_table().flag);

    data::reset_result_record();
    type("zz");
    pending = true;
    // Code 9 sets no result, but the match still uses up the pending input.
    EXPECT_TRUE(match_debug_word(pending, units, "zz", {9, 0}));
    EXPECT_FALSE(pending);
    EXPECT_EQ(data::result_table().result, data::result_record_t::undecided);
}

TEST(DumpStream, EndsALineOnlyBeyondTheLimit) {
    dump_stream_t stream;
    const std::u16string word(149, u'a');
    stream.add_word(word.c_str());
    // One space and 149 letters make 150, which doesn't end the line. Adding " b" makes 152, and
    // the line end brings it to 154; null and empty words add nothing.
    EXPECT_EQ(stream.text().size(), 150u);
    stream.add_word(u"b");
    EXPECT_EQ(stream.text(), u" " + word + u" b\r\n");
    stream.add_word(nullptr);
    stream.add_word(u"");
    EXPECT_EQ(stream.text().size(), 154u);
    stream.flush();
    EXPECT_TRUE(stream.text().empty());
}

} // namespace
} // namespace velmora::battle
