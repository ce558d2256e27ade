/*
 * Checks who may be targeted and which units an area, a cell or a range entry yields. The tests
 * start with the rule that compares the sides of two units by mode, then add units out of play,
 * straight-line reach and finally whole searches over a scene. Floors are drawn as text and
 * numbered row by row, and rectangles leave out their right and bottom edges, so {2, 0, 3, 1} is
 * the one cell (2, 0).
 */
#include "battle/resolve/targets.h"
#include "battle/support/floor_picture.h"
#include "battle/support/scene_fixture.h"
#include "data/tables/skill.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velmora::battle::logic {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr std::uint32_t player = 0x1;
constexpr std::uint32_t companion = 0x2;
constexpr std::uint32_t enemy = 0x200;

// The mode sits in bits 4 and 5 of one flag byte with the line check in bit 6, so mode 2 with the
// check gives 0x20 | 0x40 = 0x60. Only modes 0 to 3 fit; 4 would set the line bit instead.
info::skillinf_t skill_of_mode(std::int32_t mode, bool line = false) {
    info::skillinf_t skill{.id = 0x10000001};
    skill.flags.bytes[0x54 - 0x4c] = static_cast<std::uint8_t>(mode << 4 | (line ? 0x40 : 0));
    return skill;
}

std::vector<gameid::UNIT_ID> ids(const std::vector<const body_t*>& units) {
    std::vector<gameid::UNIT_ID> out;
    for (const body_t* unit : units) {
        out.push_back(unit->id);
    }
    return out;
}

TEST(TargetTests, FollowTheModeTable) {
    body_t user{.type = player};
    body_t ally{.type = companion};
    body_t foe{.type = enemy};
    body_t nobody{.type = 0};
    body_t held_ally{.type = companion, .restrained = true};
    struct case_t {
        std::int32_t mode;
        bool ally, fixed_ally, foe, fixed_foe, nobody;
    };
    // The second and fourth flags are the answers when the caller passes fixed as true. Modes 2
    // and 4 mirror each other: one side is taken either way, the other only when fixed. Modes 5
    // and 6 refuse fixed units and 7 wants nothing else. A unit of type 0 is on neither side, and
    // just 3 and 6 accept it. Mode 9 has no rule and matches nobody.
    const case_t cases[] = {
        {0, false, false, false, false, false}, {1, true, false, false, false, false},
        {2, false, true, true, true, false},    {3, true, true, true, true, true},
        {4, true, true, false, true, false},    {5, false, false, true, false, false},
        {6, true, false, true, false, true},    {7, false, true, false, true, false},
        {9, false, false, false, false, false},
    };
    for (const case_t& c : cases) {
        EXPECT_EQ(side_test(user, ally, c.mode, false), c.ally) << c.mode;
        EXPECT_EQ(side_test(user, ally, c.mode, true), c.fixed_ally) << c.mode;
        EXPECT_EQ(side_test(user, foe, c.mode, false), c.foe) << c.mode;
        EXPECT_EQ(side_test(user, foe, c.mode, true), c.fixed_foe) << c.mode;
        EXPECT_EQ(side_test(user, nobody, c.mode, false), c.nobody) << c.mode;
    }
    // The same mode accepts an ally that is free, so being restrained is what rules this one out.
    EXPECT_FALSE(side_test(user, held_ally, 1, false));
    // Mode 8 asks the unit's own fixed flag, not the caller's.
    body_t fixed_foe{.type = enemy, .fixed = true};
    EXPECT_TRUE(side_test(user, foe, 8, true));
    EXPECT_FALSE(side_test(user, fixed_foe, 8, false));
    EXPECT_EQ(skill_target_mode(skill_of_mode(2, true)), 2);
    EXPECT_TRUE(skill_line_check(skill_of_mode(2, true)));
}

TEST(TargetTests, UnitsOutOfPlayNeedATreatment) {
    test::scene_fixture_t scene(test::floor_picture({"....", "...."}));
    const body_t& user = scene.add(1, player, {0, 0});
    body_t foe{.id = 2, .rect = {2, 0, 3, 1}, .type = enemy, .out_of_play = true, .hp = 5};
    body_t ally{.id = 3, .rect = {1, 1, 2, 2}, .type = companion, .out_of_play = true, .hp = 5};

    EXPECT_FALSE(can_target(scene, user, foe, target_mode::foes));
    // The cells are numbers on a floor 4 wide: the foe at (2, 0) stands on 0 * 4 + 2 = 2, which is
    // listed.
    scene.treatment_now = {.kind = treatment_kind::on_cells, .cells = {1, 2}};
    EXPECT_TRUE(can_target(scene, user, foe, target_mode::foes));
    // These are (3, 0), (2, 1) and a number past the 8 cells of the floor; none is under the foe,
    // so the treatment does not reach it.
    scene.treatment_now.cells = {3, 6, 99};
    EXPECT_FALSE(can_target(scene, user, foe, target_mode::foes));
    // As fixed: no foe that must not be fixed, but an ally for the modes that take fixed units.
    scene.treatment_now = {.kind = treatment_kind::as_fixed};
    EXPECT_FALSE(can_target(scene, user, foe, target_mode::foes));
    EXPECT_TRUE(can_target(scene, user, ally, target_mode::foes_or_fixed));
    scene.treatment_now = {.kind = treatment_kind::like_others};
    // Treated like the others, a unit out of play is judged by its side alone: the foe passes and
    // the ally does not.
    EXPECT_TRUE(can_target(scene, user, foe, target_mode::foes));
    EXPECT_FALSE(can_target(scene, user, ally, target_mode::foes));
}

TEST(TargetTests, LineCheckWalksDiagonalsFromPassages) {
    const plain_floor_t floor = test::floor_picture({".#..", "#,#.", "##..", "####", "11.1"});
    const body_t user{.rect = {0, 0, 1, 1}};
    // Listing the entire floor takes the cell list out of the question, so the line check alone
    // decides the cases that use it.
    const cell_list_t everywhere = rect_cells({0, 0, 4, 5});
    // Three cells down the diagonal, with the closed (1, 1) between.
    EXPECT_FALSE(rect_meets_cells(floor, user, {2, 2, 3, 3}, true, everywhere));
    // The same target without the line check is met, which shows that the closed cell on the
    // diagonal was the only obstacle.
    EXPECT_TRUE(rect_meets_cells(floor, user, {2, 2, 3, 3}, false, everywhere));
    // Same row: reached over the wall; touching at a corner: reached.
    EXPECT_TRUE(rect_meets_cells(floor, user, {3, 0, 4, 1}, true, everywhere));
    EXPECT_TRUE(rect_meets_cells(floor, user, {1, 1, 2, 2}, true, everywhere));
    // Off the straight lines: never.
    EXPECT_FALSE(rect_meets_cells(floor, user, {3, 2, 4, 3}, true, everywhere));
    // From a room to a room, no line test.
    const body_t in_room{.rect = {0, 4, 1, 5}};
    // The passage cell at (2, 4) lies between the two room cells and does not matter here.
    EXPECT_TRUE(rect_meets_cells(floor, in_room, {3, 4, 4, 5}, true, everywhere));
    // A cell not in the list is not met.
    EXPECT_FALSE(rect_meets_cells(floor, user, {3, 0, 4, 1}, false, cell_list_t{{2, 0}}));
}

TEST(TargetTests, UnitsInAnAreaKeepUnitOrder) {
    // Units are added as 5, 1, 3, 4 on purpose: results must come back by id, not in the order of
    // adding.
    test::scene_fixture_t scene(test::floor_picture({".....", "....."}));
    scene.add(5, enemy, {2, 0});
    scene.add(1, player, {0, 0});
    scene.add(3, companion, {1, 0});
    // Anything below one hit point counts as none, so this foe is missing from the area lists
    // although its cell (3, 0) is in the row.
    scene.add(4, enemy, {3, 0}).hp = 0.999;
    const cell_list_t row = rect_cells({0, 0, 5, 1});
    const body_t& user = scene.unit(1);

    const info::skillinf_t foes = skill_of_mode(2);
    const info::skillinf_t friends = skill_of_mode(1);
    EXPECT_THAT(ids(units_in_area(scene, {&user, false, &foes, false}, row, false)), ElementsAre(5));
    EXPECT_THAT(ids(units_in_area(scene, {&user, false, &friends, false}, row, false)), ElementsAre(1, 3));
    // Every side: without the user for a skill aimed at foes, with it otherwise.
    EXPECT_THAT(ids(units_in_area(scene, {&user, true, &foes, false}, row, false)), ElementsAre(3, 5));
    EXPECT_THAT(ids(units_in_area(scene, {&user, true, &friends, false}, row, false)), ElementsAre(1, 3, 5));
    // The last argument opens the list to foes even for a skill aimed at friends, without asking
    // for every side.
    EXPECT_THAT(ids(units_in_area(scene, {&user, false, &friends, false}, row, true)), ElementsAre(1, 3, 5));
    const info::skillinf_t nobody = skill_of_mode(0);
    // Mode 0 outweighs both widening arguments: a skill that targets nobody gets an empty list.
    EXPECT_THAT(units_in_area(scene, {&user, true, &nobody, false}, row, true), IsEmpty());

    // A search for one unit does not ask for hit points.
    const body_t* first =
        find_unit_for(scene, user, target_mode::foes, false, cell_list_t{{3, 0}}, std::nullopt, false);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->id, 4);
    // The number limits the search to one cell. Cell 1 holds companion 3, who is no foe, while
    // cell 2 holds enemy 5; no unit here has the id 2.
    EXPECT_EQ(find_unit_for(scene, user, target_mode::foes, false, row, 1, false), nullptr);
    EXPECT_EQ(find_unit_for(scene, user, target_mode::foes, false, row, 2, false)->id, 5);
}

TEST(TargetTests, PickUnitsByCellAndPairsByTheirWholeRectangle) {
    test::scene_fixture_t scene(test::floor_picture({"....", "....", "...."}));
    scene.add(1, player, {0, 0});
    body_t& pair = scene.add(2, enemy, {2, 2});
    pair.link_state = 1;
    // The unit's own cell is (2, 2); the linked rectangle adds (2, 1) above it. The last argument
    // of unit_at_cell decides which of the two counts: 0 for the unit's own cell, 1 for the whole
    // pair.
    pair.link_rect = cell_rect_t{2, 1, 3, 3};
    const body_t& user = scene.unit(1);
    const cell_list_t all = rect_cells({0, 0, 4, 3});
    EXPECT_EQ(unit_at_cell(scene, user, {2, 1}, all, std::nullopt, 0), nullptr);
    ASSERT_NE(unit_at_cell(scene, user, {2, 1}, all, std::nullopt, 1), nullptr);
    EXPECT_EQ(unit_at_cell(scene, user, {2, 2}, all, std::nullopt, 0)->id, 2);
    // The unit does stand on (2, 2), but the search is limited to cell 1, so it is not found.
    EXPECT_EQ(unit_at_cell(scene, user, {2, 2}, all, 1, 0), nullptr);

    std::deque<grid_no_t> cells;
    // With false nothing is pushed, even though the unit covers cells on the floor.
    push_unit_cells(scene.floor(), false, cells, scene.unit(2));
    EXPECT_THAT(cells, IsEmpty());
    // The rectangle covers (3, 2) and (4, 2) on a floor 4 wide. The first is 2 * 4 + 3 = 11; the
    // second lies outside and is pushed as -1 rather than skipped, so readers of the queue must
    // expect that value.
    push_unit_cells(scene.floor(), true, cells, body_t{.rect = {3, 2, 5, 3}});
    EXPECT_THAT(cells, ElementsAre(11, -1));
}

TEST(TargetTests, FindTargetsInRangeCellsThatComeNearestFirst) {
    test::scene_fixture_t scene(test::floor_picture({".....", ".....", ".....", ".....", "....."}));
    scene.add(1, player, {2, 2});
    // From (2, 2), the offset (0, -2) leads to this cell. It comes first in the list below but
    // third once sorted.
    scene.add(2, enemy, {2, 0});
    // Line reach sorts the cells by distance: (2, 1), (2, 3), (2, 0), (2, 4).
    rangeinf_t entry;
    entry.volume = 1;
    entry.flags = range_flag::line_reach;
    // Only the plain list is filled, so the entry does not turn and a direction makes no
    // difference. At equal distance the listed order stays: (0, -1) comes before (0, 1).
    entry.offsets =
        std::make_shared<rangeinf_t::offsets_t>(rangeinf_t::offsets_t{.plain = {{0, -2}, {0, -1}, {0, 1}, {0, 2}}});
    EXPECT_TRUE(target_in_range(scene, scene.unit(1), scene.unit(2), target_mode::foes, true, range_list::all, &entry));
    const body_t* found = unit_at_cell_in_range(scene, scene.unit(1), {2, 0}, true, &entry, std::nullopt, 0);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->id, 2);
}

} // namespace
} // namespace velmora::battle::logic
