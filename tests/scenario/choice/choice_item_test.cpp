/*
 * Checks how the text of a choice is split into its leading marks and the words shown. One table
 * pairs texts with the expected row, default state and key codes; a second test lists texts that
 * yield no item.
 */
#include "scenario/choice/choice_item.h"

#include "platform/os/code_page.h"
#include "platform/window/key_codes.h"

#include <gtest/gtest.h>

namespace {

using scenario::parse_choice_item;

TEST(ChoiceItem, ReadsTheMarksBeforeTheText) {
    constexpr gfx::color_t white = 0xffffffff, blue = 0xff0090ff;
    const struct {
        std::u16string_view text, shown;
        std::uint32_t flags;
        gfx::color_t color;
        bool is_default;
        std::vector<std::uint32_t> keys;
    } cases[] = {
        {u"Go!", u" Go! ", 0, white, false, {}},
        {u"!&+yYes", u" Yes(y) ", 0, white, true, {'Y'}},
        {u"&-qQuit", u" Quit ", 0, white, false, {'Q'}},
        {u"&11st", u" 1st(1) ", 0, white, false, {'1', VK_NUMPAD0 + 1}},
        {u"&あText", u" Text ", 0, white, false, {}},
        {u"&%Text", u" Text ", 0, white, false, {}},
        {u"*+Title", u" Title ", 8 | 4, blue, false, {}},
        {u"@(*)", u" (*) ", 16, blue, false, {}},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(os::to_utf8(expected.text));
        const auto item = parse_choice_item(expected.text).value();
        EXPECT_EQ(item.row.text, expected.shown);
        EXPECT_EQ(item.row.flags, expected.flags);
        EXPECT_EQ(item.row.color, expected.color);
        EXPECT_EQ(item.is_default, expected.is_default);
        EXPECT_EQ(item.keys, expected.keys);
    }
}

TEST(ChoiceItem, MarksAloneAreNoItem) {
    // In "&y" the letter is taken as the key, so no text is left to show.
    for (const std::u16string_view text : {u"", u"!*", u"&", u"&-", u"&y"}) {
        EXPECT_FALSE(parse_choice_item(text));
    }
}

} // namespace
