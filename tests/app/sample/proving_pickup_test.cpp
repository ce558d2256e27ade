// Picking things up on the proving ground's first floor: what a worn loupe tells of a pot stepped onto. FOLGRIN_SHOTS
// keeps pictures of the floor after each step.

#include "app/sample/cellars_fixture.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "store/items/item.h"
#include "store/items/item_list.h"
#include "store/state/tables.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace test {
namespace {

using namespace velmora;
using testing::AllOf;
using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

/// Heather honey, whose pot lies unlabelled until something tells what is in it.
constexpr std::int32_t honey = 0x02000006;
/// The proving ground's loupe: worn, it tells what each thing picked up is.
constexpr std::int32_t loupe = 0x05000020;
constexpr std::int32_t mira_race = 10;
constexpr std::int32_t knows_on_pick_up = 144;

class ProvingPickUp : public cellars_fixture_t {
protected:
    ProvingPickUp() : cellars_fixture_t("proving_pickup", ground_t::proving) {}

    /// An unlabelled pot of honey, made by the script, lies on the cell below Mira, and she steps onto it.
    void step_onto_unlabelled_pot() {
        const math::point_t below = south_of_mira();
        clear_cell(below);
        game->lua("_DAT_MakeItem(" + std::to_string(honey) + ", 1, 0, 8); _BTL_AddSelectItem(" +
                  std::to_string(below.x - 2) + ", " + std::to_string(below.y - 2) + ")");
        game->frames(5);
        ASSERT_EQ(items_at(below).size(), 1U) << log.take();
        ASSERT_FALSE(data::item_is_identified(items_at(below).front()->item));
        step_south();
        wait_for_turn();
        ASSERT_EQ(mira()->position(), below);
        EXPECT_TRUE(items_at(below).empty()) << log_text();
    }

    /// The log's lines that say what Mira picked up, with their colour marks.
    static std::vector<std::string> pick_up_lines() {
        std::vector<std::string> lines;
        std::istringstream text(log_text());
        for (std::string line; std::getline(text, line);) {
            if (line.find("Mira[] picked up") != std::string::npos) {
                lines.push_back(line);
            }
        }
        return lines;
    }

    /// The carried records of the honey, and whether each is known.
    static std::vector<bool> honey_known() {
        std::vector<bool> known;
        for (const data::item_record_t& record : data::item_list(data::item_container_t::items).records) {
            if (record.id == honey) {
                known.push_back(data::item_is_identified(record));
            }
        }
        return known;
    }
};

// Without the loupe the pot stays unlabelled in the bag; with it worn, the next pot stepped onto is known at once, the
// pick-up line names the honey, and so is every pot of it already carried.
TEST_F(ProvingPickUp, AWornLoupeTellsWhatAPotSteppedOntoHolds) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    wait_for_turn();

    ASSERT_NO_FATAL_FAILURE(step_onto_unlabelled_pot());
    shot("unlabelled_pot_taken");
    EXPECT_THAT(honey_known(), ElementsAre(false));
    EXPECT_THAT(pick_up_lines(), ElementsAre(HasSubstr("Unlabelled Pot")));

    game->lua("_DAT_MakeItem(" + std::to_string(loupe) + ", 1, 0, 16); assert(DAT_AddItem()); assert(DAT_Equip(" +
              std::to_string(mira_race) + "))");
    game->frames(5);
    ASSERT_TRUE(mira()->has_passive(knows_on_pick_up)) << log.take();

    ASSERT_NO_FATAL_FAILURE(step_onto_unlabelled_pot());
    shot("pot_known_through_loupe");
    EXPECT_THAT(honey_known(), AllOf(Not(IsEmpty()), Each(true)));
    EXPECT_THAT(pick_up_lines(), ElementsAre(HasSubstr("Unlabelled Pot"), HasSubstr("Heather Honey")));
}

} // namespace
} // namespace test
