// The sample's texts in both languages, read from its sources through the game's text table: what the battle log's
// heading says of one line, the marks that end the Japanese battle lines, the sale list's price word, the help of the
// nook's rows, and the page that first names the lamp spirit after the story.

#include "app/support/sample_game.h"
#include "data/text/text_table.h"
#include "device/support/device_fixture.h"
#include "platform/os/code_page.h"
#include "platform/os/format.h"
#include "support/sandbox.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <string>

namespace test {
namespace {

using namespace velmora;
using testing::HasSubstr;
using testing::Not;

constexpr std::int32_t log_heading = 19;
constexpr std::int32_t sale_header = 135;
constexpr std::int32_t price_label = 224;
constexpr std::int32_t records = 75;
constexpr std::int32_t roster = 76;
constexpr std::int32_t party = 77;
// The rows that the item lists add above their items.
constexpr std::int32_t organize = 51;
constexpr std::int32_t take_all = 52;
constexpr std::size_t help = 1;

class SampleTexts : public device_fixture_t {
protected:
    SampleTexts() { install_sample_game(); }
    ~SampleTexts() override { reset_bt_text(); }

    [[nodiscard]] static std::string general(std::int32_t id, std::size_t index = 0) {
        return os::to_utf8(std::u16string_view(bt_text(text_group::general, id, index)));
    }
};

TEST_F(SampleTexts, TheHeadingsAndHelpOfTheMenusAgreeInBothLanguages) {
    for (const std::string language : {"en-US", "ja-JP"}) {
        SCOPED_TRACE(language);
        use_sample_texts(language);
        EXPECT_THAT(os::to_utf8(std::u16string_view(os::format(bt_text(text_group::general, log_heading), 1))),
                    Not(HasSubstr("1 lines")));
        // The sale list heads its figures with the word that the item's help gives its sale price.
        ASSERT_FALSE(general(price_label).empty());
        EXPECT_THAT(general(sale_header), testing::EndsWith(general(price_label)));
        // The nook's records row has a help line, as the two lists it opens have, and so have the rows above the items
        // of a list.
        for (const std::int32_t row : {records, roster, party, organize, take_all}) {
            EXPECT_FALSE(general(row, help).empty()) << row;
        }
    }
}

TEST_F(SampleTexts, TheJapaneseBattleLinesEndTheirCriesInFullWidth) {
    use_sample_texts("ja-JP");
    int lines = 0;
    for (std::int32_t id = 0; id < 1000; ++id) {
        if (const bt_text_t* text = bt_text_find(text_group::messages, id)) {
            ++lines;
            EXPECT_THAT(os::to_utf8(std::u16string_view(bt_text_wide(text))), Not(testing::ContainsRegex("[!?]")))
                << id;
        }
    }
    EXPECT_GT(lines, 50);
}

// The story calls the wisp the lamp spirit; the page that names it by its name next says that it is the one.
TEST_F(SampleTexts, ThePageAfterTheStoryNamesTheWispAsTheLampSpirit) {
    const auto bytes = read_file(std::filesystem::path(SAMPLE_SOURCE_FOLDER) / "script" / "cellars.lua");
    const std::string script(os::as_text(bytes));
    const std::size_t page = script.find("茶トラのネコ");
    ASSERT_NE(page, std::string::npos);
    const std::string line = script.substr(page, script.find('\n', page) - page);
    EXPECT_THAT(line, HasSubstr("ランプの精のウィスプ"));
}

} // namespace
} // namespace test
