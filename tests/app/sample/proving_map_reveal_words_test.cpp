// The reveal words typed on a live floor of the proving ground, in a battle that its start script opens with the words
// on: each one changes what the floor map shows. "rmap" lays the whole floor on the map and takes it off again, the
// others show the marks of their kind of thing wherever it lies, and "opm" shows everything at once.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "data/tables/unit.h"
#include "interface/actor/actor.h"
#include "interface/implement.h"
#include "interface/stage_facade.h"
#include "stratum/cell.h"
#include "stratum/stratum.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace test {
namespace {

using namespace velmora;
using testing::HasSubstr;

constexpr std::int32_t cellar_floor = 1001;
/// What the floor holds of each kind that the words show: the stairs, a trap, a fount, a loaf of bread.
constexpr std::array<std::int32_t, 4> floor_things{0x01000001, 0x01000002, 0x010011C0, 0x02000001};

/// The start script's own opening of the battle, with the typed words on.
constexpr std::string_view words_on = R"(
local plain_initialize = _BTL_Initialize
function _BTL_Initialize(debug)
    return plain_initialize(true)
end
)";

struct mark_word_t {
    const char* word;
    std::uint8_t bit;
};
/// The words that show marks, with the bit of the map's reveal mask that each kind of mark answers to.
constexpr std::array<mark_word_t, 5> mark_words{
    {{"runit", 0x02}, {"rportal", 0x04}, {"rtrap", 0x08}, {"rfount", 0x10}, {"ritem", 0x20}}};

class ProvingMapRevealWords : public cellars_fixture_t {
protected:
    ProvingMapRevealWords() : cellars_fixture_t("map_reveal_words", ground_t::proving) {}

    void SetUp() override {
        cellars_fixture_t::SetUp();
        ASSERT_NO_FATAL_FAILURE(enter_floor(cellar_floor, {}, words_on));
        ASSERT_NO_FATAL_FAILURE(lay_out_of_sight());
        static_cast<void>(log.take());
    }

    /// A rat and one thing of each kind that lies on the floor, in a room other than Mira's.
    void lay_out_of_sight() {
        const stratum::stratum_t& floor = *scene().floor();
        const std::int32_t home = floor.floor_cell_index(mira()->position());
        std::vector<math::point_t> cells;
        for (std::int32_t y = 0; y < floor.height() && cells.size() < floor_things.size() + 1; ++y) {
            for (std::int32_t x = 0; x < floor.width() && cells.size() < floor_things.size() + 1; ++x) {
                const std::int32_t room = floor.floor_cell_index({x, y});
                if (room != -1 && room != home && (cells.empty() || floor.floor_cell_index(cells.front()) == room)) {
                    cells.push_back({x, y});
                }
            }
        }
        ASSERT_EQ(cells.size(), floor_things.size() + 1) << "the floor has a second room";
        ASSERT_TRUE(add_unit_at(rat, cells.back()));
        for (std::size_t i = 0; i < floor_things.size(); ++i) {
            game->lua("assert(_BTL_AddAnyUnit(" + std::to_string(floor_things[i]) + ", " +
                      std::to_string(cells[i].x - 2) + ", " + std::to_string(cells[i].y - 2) +
                      ", 0, 0, 0, 0, 0) ~= 0)");
        }
        game->frames(30);
    }

    /// The word typed with the Application key held, and the frames for the map to follow; the log written meanwhile.
    std::string type_word(std::string_view word) {
        game->hold("Application");
        game->type(word);
        game->frames(3);
        game->release("Application");
        game->frames(10);
        return log.take();
    }

    /// How many cells of the floor the map shows as revealed.
    [[nodiscard]] static std::ptrdiff_t revealed_cells() {
        return std::ranges::count_if(scene().floor()->map().cells,
                                     [](const auto& cell) { return (cell.flags & stratum::knowledge::revealed) != 0; });
    }

    /// The markers that the reveal bit alone decides: of the bit's kind, neither in sight nor remembered.
    [[nodiscard]] static std::vector<const Interface::marker_t*> marks_of(std::uint8_t bit) {
        std::vector<const Interface::marker_t*> marks;
        for (const auto& [unit, actor] : stage().stage().actors()) {
            const Interface::marker_t& marker = actor->marker();
            if (Interface::marker_reveal_bit(marker.kind) == bit && !marker.tracked && !marker.remembered) {
                marks.push_back(&marker);
            }
        }
        return marks;
    }

    [[nodiscard]] static std::vector<bool> shown(const std::vector<const Interface::marker_t*>& marks) {
        std::vector<bool> flags;
        for (const Interface::marker_t* marker : marks) {
            flags.push_back(marker->shown);
        }
        return flags;
    }
};

TEST_F(ProvingMapRevealWords, TheMapWordLaysTheWholeFloorOnTheMapAndTakesItOffAgain) {
    const auto cells = static_cast<std::ptrdiff_t>(scene().floor()->map().cells.size());
    ASSERT_EQ(revealed_cells(), 0) << "the floor's start reveals nothing of its map";
    shot("map_before");

    EXPECT_THAT(type_word("rmap"), HasSubstr("@rmap on "));
    EXPECT_EQ(revealed_cells(), cells);
    shot("map_on");

    EXPECT_THAT(type_word("rmap"), HasSubstr("@rmap off"));
    EXPECT_EQ(revealed_cells(), 0) << "the map keeps only what Mira has seen";
    shot("map_off");
}

TEST_F(ProvingMapRevealWords, EachMarkWordShowsItsKindOfMarkWhereverItLies) {
    for (const auto& [word, bit] : mark_words) {
        SCOPED_TRACE(word);
        const auto marks = marks_of(bit);
        ASSERT_FALSE(marks.empty()) << "the floor holds something of the word's kind out of Mira's sight";
        ASSERT_THAT(shown(marks), testing::Each(false));

        EXPECT_THAT(type_word(word), HasSubstr(std::string("@") + word + " on "));
        EXPECT_THAT(shown(marks), testing::Each(true));
        for (const auto& other : mark_words) {
            if (other.bit != bit) {
                EXPECT_THAT(shown(marks_of(other.bit)), testing::Each(false)) << other.word << " stays hidden";
            }
        }
        EXPECT_EQ(revealed_cells(), 0) << "the floor itself stays as Mira has seen it";

        EXPECT_THAT(type_word(word), HasSubstr(std::string("@") + word + " off"));
        EXPECT_THAT(shown(marks), testing::Each(false));
    }
}

TEST_F(ProvingMapRevealWords, TheWholeWordShowsTheFloorAndEveryMarkUntilItIsTypedAgain) {
    const auto cells = static_cast<std::ptrdiff_t>(scene().floor()->map().cells.size());
    EXPECT_THAT(type_word("opm"), HasSubstr("@opm on "));
    EXPECT_EQ(revealed_cells(), cells);
    for (const auto& [word, bit] : mark_words) {
        EXPECT_THAT(shown(marks_of(bit)), testing::Each(true)) << word;
    }
    shot("everything");

    // One word taken out of the whole leaves the rest.
    EXPECT_THAT(type_word("rmap"), HasSubstr("@rmap off"));
    EXPECT_EQ(revealed_cells(), 0);
    EXPECT_THAT(shown(marks_of(0x02)), testing::Each(true));

    EXPECT_THAT(type_word("opm"), HasSubstr("@opm off"));
    for (const auto& [word, bit] : mark_words) {
        EXPECT_THAT(shown(marks_of(bit)), testing::Each(false)) << word;
    }
}

} // namespace
} // namespace test
