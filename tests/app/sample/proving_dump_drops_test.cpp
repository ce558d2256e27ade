// The state dump's last part on the proving ground's first floor: the floor's drop tables kind by kind, each kind's
// fixed ids after its heading and its weighted ones as running text of about 150 characters a line, then every line
// the HUD's log has shown, by its key.

#include "app/sample/cellars_fixture.h"
#include "app/sample/typed_words.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"

#include <gmock/gmock.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace test {
namespace {

using namespace velmora;
using testing::HasSubstr;

constexpr std::int32_t cellar_floor = 1001;

class ProvingDumpDrops : public cellars_fixture_t {
protected:
    ProvingDumpDrops() : cellars_fixture_t("dump_drops", ground_t::proving) {}

    /// The dump, typed with the Application key held: what it logged.
    std::string dump() { return type_with_key(*game, log, "log"); }

    static std::vector<std::string> lines_of(const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    /// The lines from the one that is `first` up to the one before `next`.
    static std::vector<std::string> between(const std::vector<std::string>& lines, std::string_view first,
                                            std::string_view next) {
        auto from = std::ranges::find(lines, first);
        auto to = std::find(from, lines.end(), next);
        return {from, to};
    }
};

// At level 1 the bun is the one fixed item and the stairs the one fixed trap; the weighted lists leave out what
// weighs nothing there (the cellars' later finds, the stairs, which are only laid).
TEST_F(ProvingDumpDrops, TheDumpListsTheFloorsDropsKindByKindAndThenTheLogsHistory) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(cellar_floor, {}, typed_words_on));
    ASSERT_TRUE(loaded_rat_below());
    command("Return");
    const std::string text = dump();
    const std::vector<std::string> lines = lines_of(text);
    EXPECT_THAT(between(lines, "item Chestnut Bun", "extra"),
                testing::ElementsAre("item Chestnut Bun", " Chestnut Bun Lamp Oil Tide Salve Brass Snuffer"));
    EXPECT_THAT(between(lines, "extra", "trap Stairs"), testing::ElementsAre("extra", " Cellar Rat Tide Crab"));
    EXPECT_THAT(between(lines, "trap Stairs", "stopper"), testing::ElementsAre("trap Stairs", " Loose Slab"));

    // The history follows the stopper as one line, "KEY: TEXT" and a line break an entry, and the dump ends after it.
    const std::string rule = "-------------------------\n";
    const std::size_t stopper = text.find("\nstopper\n");
    ASSERT_NE(stopper, std::string::npos) << text;
    const std::size_t from = stopper + std::string_view("\nstopper\n").size();
    const std::size_t end = text.find(rule, from);
    ASSERT_NE(end, std::string::npos);
    const std::string history = text.substr(from, end - from);
    EXPECT_THAT(history, testing::MatchesRegex("([0-9]+: [^\r\n]*\r?\n)+\n")) << history;
    EXPECT_THAT(history, HasSubstr(": [80ffff]Mira[] attacks.\n")) << "the blow's line";
    EXPECT_EQ(text.substr(end), rule) << "the dump's last line";
}

// A list longer than a line goes on in lines that each end with the name that took them past 150 characters.
TEST_F(ProvingDumpDrops, ALongWeightedListRunsOnInLinesOfAboutAHundredAndFiftyCharacters) {
    lay_proving_table("btDropped", [](std::string& text) {
        const std::string last = R"({"id": "0x05000930", "rate": [56, 56, 100, 100]})";
        const std::size_t at = text.find(last);
        ASSERT_NE(at, std::string::npos);
        std::string more;
        for (int i = 0; i < 30; ++i) {
            more += R"(, {"id": "0x02000003", "rate": [1, 3, 20, 40]})";
        }
        text.insert(at + last.size(), more);
    });
    ASSERT_NO_FATAL_FAILURE(enter_floor(cellar_floor, {}, typed_words_on));
    const std::vector<std::string> lines = between(lines_of(dump()), "item Chestnut Bun", "extra");
    ASSERT_GE(lines.size(), 4u) << "the heading and three lines or more of 31 salves";
    std::string running;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        if (i + 1 < lines.size()) {
            EXPECT_GT(lines[i].size(), 150u) << "a line is sent once it has passed 150 characters";
            EXPECT_LE(lines[i].size() - std::string_view(" Brass Snuffer").size(), 150u) << "and not later";
        }
        running += lines[i];
    }
    // The table keeps its rows in the order of their ids: the salves come together before the snuffer.
    std::string expected = " Chestnut Bun Lamp Oil";
    for (int i = 0; i < 31; ++i) {
        expected += " Tide Salve";
    }
    expected += " Brass Snuffer";
    EXPECT_EQ(running, expected) << "every weighted item, in the table's order";
}

} // namespace
} // namespace test
