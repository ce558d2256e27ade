// Things in the bag on the proving ground's first floor: what a worn loupe tells of a pot stepped onto, and what a
// shortcut slot does with things that are for throwing. FOLGRIN_SHOTS keeps pictures of the floor after each step and
// of the slot's list.

#include "app/sample/cellars_fixture.h"
#include "app/sample/item_list_cursor.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "camp/menu/node.h"
#include "camp/menu/shortcut_list.h"
#include "camp/scene/system.h"
#include "store/items/item.h"
#include "store/items/item_list.h"
#include "store/keys/key_config.h"
#include "store/state/tables.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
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

/// A stone with no use but throwing.
constexpr std::int32_t cobble = 0x02000020;
/// A pot that can be eaten but is marked as one to throw.
constexpr std::int32_t pepper = 0x02000021;
constexpr std::int32_t rat_race = 101;

class ProvingShortcutThrow : public cellars_fixture_t {
protected:
    using use_t = camp::shortcuts_menu_t::use_t;

    ProvingShortcutThrow() : cellars_fixture_t("proving_shortcut_throw", ground_t::proving) {}

    static std::int32_t carried(std::int32_t id) {
        std::int32_t count = 0;
        for (const data::item_record_t& record : data::item_list(data::item_container_t::items).records) {
            count += record.id == id ? data::item_units(record) : 0;
        }
        return count;
    }

    /// The first slot's key opens the slot list on the item's row; what the row would do, and then it is decided.
    use_t use_first_slot(std::int32_t id, const std::string& picture) {
        data::edit_shortcut_table()[0][0] = {id, 0};
        game->key("1");
        game->frames(30);
        use_t use = use_t::unknown;
        EXPECT_TRUE(point_at_row<camp::shortcuts_menu_t::have_data_t>([&](const auto& row) {
            use = row.use();
            return row.item().id == id;
        })) << log.take();
        game->frames(20);
        shot(picture);
        game->key("Return");
        game->frames(10);
        wait_for_turn();
        EXPECT_FALSE(camp::current_camp()) << log.take();
        return use;
    }
};

// A cobble, which has no use of its own, and a pepper pot, which is eaten but marked as one to throw, are thrown from
// their slot: at the rat in Mira's line when one stands there, and into the empty line when none does.
TEST_F(ProvingShortcutThrow, ASlotThrowsWhatIsForThrowingAtAFoeInLineOrIntoTheEmptyLine) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    wait_for_turn();
    ASSERT_TRUE(data::KEYCFG::instance().set_key(data::key_action::first_shortcut, '1'));
    for (const std::int32_t id : {cobble, pepper}) {
        SCOPED_TRACE(id);
        clear_enemies();
        game->lua("_DAT_MakeItem(" + std::to_string(id) + ", 2, 0, 16); assert(DAT_AddItem())");
        ASSERT_EQ(carried(id), 2);

        EXPECT_EQ(use_first_slot(id, "empty_line_" + std::to_string(id)), use_t::throw_third);
        EXPECT_EQ(carried(id), 1) << "one is thrown\n" << log_text();

        const auto rat = rat_ahead(2);
        ASSERT_TRUE(rat);
        const double full = rat->hp();
        EXPECT_EQ(use_first_slot(id, "rat_in_line_" + std::to_string(id)), use_t::throw_first);
        EXPECT_EQ(carried(id), 0) << "the other is thrown\n" << log_text();
        EXPECT_TRUE(rat->hp() < full || !find_race(rat_race)) << "it hits the rat\n" << log_text();
    }
}

} // namespace
} // namespace test
