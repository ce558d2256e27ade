#include "battle/resolve/area.h"
#include "battle/support/floor_picture.h"
#include "battle/support/scene_fixture.h"
#include "data/support/data_folder.h"
#include "data/tables/skill.h"
#include "foundation/support/log_capture.h"
#include "foundation/util/points.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velmora::battle::logic {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

constexpr std::uint32_t player = 0x1;
constexpr std::uint32_t companion = 0x2;
constexpr std::uint32_t enemy = 0x200;

/// Range ids of the documents below.
constexpr std::int32_t ahead_line = 100;  // five cells straight up, turning
constexpr std::int32_t square = 101;      // the 7 x 7 square around the user, connected
constexpr std::int32_t cross = 102;       // the four neighbours and the centre, as a shape
constexpr std::int32_t row_right = 103;   // three cells to the right
constexpr std::int32_t plain_beam = 104;  // five cells straight up, beam
constexpr std::int32_t far_square = 105;  // the 3 x 3 square, anchored far
constexpr std::int32_t line_square = 106; // the 5 x 5 square with line reach

constexpr std::string_view ranges = R"({
    "570425585": {"1": [0, [0, -1]]},
    "100": {"1": [0, [0, -1, 0, -2, 0, -3, 0, -4, 0, -5], [1, -1, 2, -2]]},
    "101": {"1": [256, [-3, -3, -2, -3, -1, -3, 0, -3, 1, -3, 2, -3, 3, -3,
                        -3, -2, -2, -2, -1, -2, 0, -2, 1, -2, 2, -2, 3, -2,
                        -3, -1, -2, -1, -1, -1, 0, -1, 1, -1, 2, -1, 3, -1,
                        -3, 0, -2, 0, -1, 0, 1, 0, 2, 0, 3, 0,
                        -3, 1, -2, 1, -1, 1, 0, 1, 1, 1, 2, 1, 3, 1,
                        -3, 2, -2, 2, -1, 2, 0, 2, 1, 2, 2, 2, 3, 2,
                        -3, 3, -2, 3, -1, 3, 0, 3, 1, 3, 2, 3, 3, 3]]},
    "102": {"1": [0, [0, -1, -1, 0, 0, 0, 1, 0, 0, 1]]},
    "103": {"1": [0, [1, 0, 2, 0, 3, 0]]},
    "104": {"1": [16384, [0, -1, 0, -2, 0, -3, 0, -4, 0, -5]]},
    "105": {"1": [8192, [-1, -1, 0, -1, 1, -1, -1, 0, 1, 0, -1, 1, 0, 1, 1, 1]]},
    "106": {"1": [2048, [0, -2, 0, -1, 0, 1, 0, 2, -2, 0, -1, 0, 1, 0, 2, 0]]}
})";

info::skillinf_t skill_with(std::int32_t range_id, std::int32_t mode, std::int32_t selector = 0) {
    info::skillinf_t skill{.id = 0x10000005, .range_id = range_id, .selector_id = selector};
    skill.flags.bytes[0x54 - 0x4c] = static_cast<std::uint8_t>(mode << 4);
    return skill;
}

std::vector<gameid::UNIT_ID> ids(const area_hit_t& hit) {
    std::vector<gameid::UNIT_ID> out;
    for (const area_unit_t& unit : hit.units) {
        out.push_back(unit.id);
    }
    return out;
}

class Areas : public testing::Test {
protected:
    Areas() {
        data.put_document(u"btRange", ranges);
        reset_range_table();
    }
    ~Areas() override { reset_range_table(); }

    area_result_t collect(const info::skillinf_t& skill, const body_t& user, std::int32_t direction,
                          bool always_hit = false, area_selector_t selector = {}, bool indiscriminate = false) {
        return collect_area(scene, {.skill = &skill,
                                    .user = &user,
                                    .direction = direction,
                                    .always_hit = always_hit,
                                    .indiscriminate = indiscriminate,
                                    .selector = selector});
    }

    test::log_capture_t log;
    test::data_folder_t data;
    test::scene_fixture_t scene{
        test::floor_picture({".......", ".......", ".......", ".......", ".......", ".......", "......."})};
};

TEST_F(Areas, TakeTheQueryFromTheSkillTheWeaponOrAPassive) {
    scene.add(1, player, {3, 3});
    const body_t& user = scene.unit(1);
    // No weapon range: the plain unit range, one cell ahead.
    const area_result_t weapon = collect(skill_with(area_id::from_weapon, 2), user, 0);
    EXPECT_THAT(weapon.cells, ElementsAre(cell_t{3, 2}));
    EXPECT_TRUE(weapon.undirected);
    EXPECT_FALSE(collect(skill_with(ahead_line, 2), user, 0).undirected);

    // The first matching passive record changes the range; a second one is not asked.
    const info::skillinf_t skill = skill_with(ahead_line, 2);
    scene.passives[{1, 106}] = {{7, 999, 0, 0}, {skill.id, row_right, 0, 0}, {skill.id, square, 0, 0}};
    const area_result_t changed = collect(skill, user, 0);
    EXPECT_THAT(changed.cells, ElementsAre(cell_t{4, 3}, cell_t{5, 3}, cell_t{6, 3}));
    EXPECT_TRUE(changed.undirected);

    scene.passives.clear();
    // A range without an entry is an empty area; with always_hit one hit lies at the user.
    const area_result_t missing = collect(skill_with(555, 2), user, 0, true);
    EXPECT_THAT(missing.cells, IsEmpty());
    ASSERT_THAT(missing.hits, SizeIs(1));
    EXPECT_EQ(missing.hits[0].anchor, (cell_rect_t{3, 3, 4, 4}));
    EXPECT_THAT(missing.hits[0].units, IsEmpty());
    EXPECT_THAT(collect(skill_with(555, 2), user, 0, false).hits, IsEmpty());
}

TEST_F(Areas, GatherSpecialAreas) {
    test::scene_fixture_t small(test::floor_picture({"#.#", "..#"}));
    small.add(1, player, {1, 1});
    const info::skillinf_t skill = skill_with(area_id::open_not_user, 2);
    const area_result_t open =
        collect_area(small, {.skill = &skill, .user = &small.unit(1), .selector = {area_id::all_open, 0}});
    EXPECT_THAT(open.cells, ElementsAre(cell_t{1, 0}, cell_t{0, 1}));
    EXPECT_TRUE(open.undirected);

    scene.add(1, player, {0, 0});
    scene.player = cell_t{0, 0};
    scene.companions = {{3, 3}, {1, 2}, {3, 3}};
    EXPECT_THAT(collect(skill_with(area_id::party, 2), scene.unit(1), 0).cells,
                ElementsAre(cell_t{0, 0}, cell_t{1, 2}, cell_t{3, 3}));
    EXPECT_THAT(collect(skill_with(area_id::companions, 2), scene.unit(1), 0).cells,
                ElementsAre(cell_t{1, 2}, cell_t{3, 3}));
    // A remembered grid number beyond the floor is no cell: it sorts first and matches nothing.
    scene.formation = {15, 2, 49};
    const area_result_t formation = collect(skill_with(area_id::formation, 2), scene.unit(1), 0);
    EXPECT_THAT(formation.cells, ElementsAre(undefined_point, cell_t{2, 0}, cell_t{1, 2}));
}

TEST_F(Areas, CentreOnMatchingFloorObjects) {
    test::scene_fixture_t wide(
        test::floor_picture({"........", "........", "........", "........", "........", "........"}));
    wide.add(1, player, {0, 0});
    const info::skillinf_t skill = skill_with(area_id::object_centre, 2);
    const auto collect_centre = [&] {
        return collect_area(wide, {.skill = &skill, .user = &wide.unit(1), .selector = {area_id::all_open, 0}});
    };
    wide.objects = {{{2, 5}, 0x30000001}, {{6, 5}, 0x30000001}, {{0, 0}, 0x30000002}};
    const area_result_t none = collect_centre();
    EXPECT_THAT(none.cells, IsEmpty());
    EXPECT_FALSE(none.undirected);

    wide.passives[{1, 164}] = {{skill.id, 0x30000001, 1, 0}};
    const area_result_t centred = collect_centre();
    EXPECT_THAT(centred.cells, ElementsAre(cell_t{4, 5}));
    EXPECT_EQ(centred.anchor, (cell_rect_t{4, 5, 5, 6}));
    EXPECT_TRUE(centred.undirected);
}

TEST_F(Areas, CutBeamsAtTheFirstClosedCell) {
    test::scene_fixture_t column(test::floor_picture({".", ".", ",", ".", ".", "."}));
    column.add(1, player, {0, 5});
    const info::skillinf_t skill = skill_with(plain_beam, 2);
    const area_result_t cut = collect_area(column, {.skill = &skill, .user = &column.unit(1)});
    EXPECT_TRUE(cut.beam);
    EXPECT_THAT(cut.cells, ElementsAre(cell_t{0, 3}));
    EXPECT_EQ(cut.anchor, (cell_rect_t{0, 3, 1, 4}));
    EXPECT_TRUE(cut.anchor_fixed);

    test::scene_fixture_t shut(test::floor_picture({".", ".", ".", ".", ",", "."}));
    shut.add(1, player, {0, 5});
    EXPECT_THAT(collect_area(shut, {.skill = &skill, .user = &shut.unit(1)}).cells, IsEmpty());
}

TEST_F(Areas, AimAtTheNearestUnitAlongTheUsersDirection) {
    scene.add(1, player, {0, 0});
    const info::skillinf_t skill = skill_with(square, 2);
    // Nobody in the area: the farthest area cell, the first of equals in list order. Connected alone filters
    // nothing, so that is off the floor.
    const area_result_t empty = collect(skill, scene.unit(1), 3);
    EXPECT_TRUE(empty.aimed);
    EXPECT_EQ(empty.anchor, (cell_rect_t{-3, -3, -2, -2}));
    EXPECT_EQ(scene.like_others_holds, 0);

    // The walk down-right meets the 2 x 2 unit at (2, 2), though (1, 2) is nearer the user.
    scene.add(2, enemy, {1, 2}, 2);
    const area_result_t aimed = collect(skill, scene.unit(1), 3);
    EXPECT_EQ(aimed.anchor, (cell_rect_t{2, 2, 3, 3}));
    EXPECT_FALSE(aimed.anchor_fixed);
    EXPECT_EQ(scene.like_others_holds, 1);
    ASSERT_THAT(aimed.hits, SizeIs(1));
    EXPECT_THAT(ids(aimed.hits[0]), ElementsAre(2));
    EXPECT_EQ(aimed.hits[0].anchor, (cell_rect_t{2, 2, 3, 3}));

    // Facing right the walk misses it: the unit's cell nearest the user.
    EXPECT_EQ(collect(skill, scene.unit(1), 2).anchor, (cell_rect_t{1, 2, 2, 3}));
}

TEST_F(Areas, AnchorFarAndKeepTheCells) {
    scene.add(1, player, {3, 3});
    const area_result_t far = collect(skill_with(far_square, 2), scene.unit(1), 0);
    EXPECT_EQ(far.anchor, (cell_rect_t{2, 2, 3, 3}));
    EXPECT_TRUE(far.anchor_fixed);
    EXPECT_THAT(far.cells, SizeIs(8));
}

TEST_F(Areas, FindUnitsInLineReachAreasWhateverTheirOrder) {
    scene.add(1, player, {3, 3});
    scene.add(2, enemy, {3, 1});
    scene.add(3, enemy, {5, 3});
    // Line reach leaves the cells nearest first; the units two cells off are found all the same.
    const area_result_t area = collect(skill_with(line_square, 2), scene.unit(1), 0);
    ASSERT_THAT(area.hits, SizeIs(2));
    EXPECT_THAT(ids(area.hits[0]), ElementsAre(2));
    EXPECT_THAT(ids(area.hits[1]), ElementsAre(3));
}

TEST_F(Areas, StrikePairsAsOneHit) {
    scene.add(1, player, {3, 3});
    body_t& held = scene.add(2, enemy, {3, 1});
    held.link_state = 1;
    body_t& holder = scene.add(3, enemy, {3, 1});
    holder.link_state = -1;
    scene.add(4, enemy, {3, 2});
    const area_result_t area = collect(skill_with(ahead_line, 2), scene.unit(1), 0);
    ASSERT_THAT(area.hits, SizeIs(2));
    EXPECT_THAT(ids(area.hits[0]), ElementsAre(2, 3));
    EXPECT_EQ(area.hits[0].anchor, (cell_rect_t{3, 1, 4, 2}));
    EXPECT_THAT(ids(area.hits[1]), ElementsAre(4));
}

TEST_F(Areas, LayShapesAtCentresWithUnits) {
    scene.add(1, player, {3, 3});
    const info::skillinf_t skill = skill_with(ahead_line, 2);
    // No unit on any centre: no hit.
    EXPECT_THAT(collect(skill, scene.unit(1), 0, false, area_selector_t::of(cross)).hits, IsEmpty());
    // With always_hit the one hit lies at the nearest area cell, (3, 2), covering the cross around it.
    const area_result_t fallback = collect(skill, scene.unit(1), 0, true, area_selector_t::of(cross));
    ASSERT_THAT(fallback.hits, SizeIs(1));
    EXPECT_EQ(fallback.hits[0].anchor, (cell_rect_t{3, 2, 4, 3}));
    EXPECT_THAT(fallback.hits[0].cells,
                ElementsAre(cell_t{3, 1}, cell_t{2, 2}, cell_t{3, 2}, cell_t{4, 2}, cell_t{3, 3}));

    // An enemy at (3, 0): the centre (3, 0) strikes it; (3, 1) reaches it but does not hold it.
    scene.add(2, enemy, {3, 0});
    const area_result_t shaped = collect(skill, scene.unit(1), 0, false, area_selector_t::of(cross));
    ASSERT_THAT(shaped.hits, SizeIs(1));
    EXPECT_EQ(shaped.hits[0].anchor, (cell_rect_t{3, 0, 4, 1}));
    EXPECT_THAT(ids(shaped.hits[0]), ElementsAre(2));

    // A passive can turn the single-target skill into the shaped one.
    scene.passives[{1, 104}] = {{skill.id, cross, 1, 0}};
    EXPECT_EQ(collect(skill, scene.unit(1), 0).hits[0].cells.size(), 5u);
}

TEST_F(Areas, StrikeAroundCompanionsButSpareThePlayer) {
    scene.add(1, companion, {1, 1});
    scene.add(2, player, {2, 2});
    scene.add(3, enemy, {4, 4});
    scene.add(4, enemy, {6, 6});
    scene.add(5, companion, {3, 3});
    scene.companions = {{1, 1}, {3, 3}};
    info::skillinf_t skill = skill_with(square, 3);
    skill.flags.bytes[0x54 - 0x4c] = 3 << 4;
    const body_t& user = scene.unit(1);
    const area_result_t around = collect(skill, user, 0, false, area_selector_t::of(area_id::around_companions));
    ASSERT_THAT(around.hits, SizeIs(1));
    // The user's own cell is no area cell, so only the nine cells around (3, 3) count.
    EXPECT_THAT(ids(around.hits[0]), ElementsAre(2, 3, 5));
    EXPECT_THAT(around.hits[0].cells, SizeIs(9));
    skill.targets = 0x02;
    EXPECT_THAT(ids(collect(skill, user, 0, false, area_selector_t::of(area_id::around_companions)).hits[0]),
                ElementsAre(3, 5));
}

TEST_F(Areas, PickRandomCellsFromTheSelectorsSeed) {
    scene.add(1, player, {3, 3});
    const info::skillinf_t skill = skill_with(far_square, 2);
    const area_selector_t selector = area_selector_t::of(area_id::random_cell);
    const area_result_t first = collect(skill, scene.unit(1), 0, true, selector);
    const area_result_t second = collect(skill, scene.unit(1), 0, true, selector);
    ASSERT_THAT(first.cells, SizeIs(1));
    EXPECT_EQ(first.cells, second.cells);
    EXPECT_EQ(first.hits[0].anchor, cell_rect(first.cells[0]));

    // Of the units' cells, those of units whose record is not fixed come first.
    scene.add(2, enemy, {2, 2}).record_fixed = true;
    scene.add(3, enemy, {4, 4});
    const area_result_t unit_cell =
        collect(skill, scene.unit(1), 0, true, area_selector_t::of(area_id::random_unit_cell));
    EXPECT_THAT(unit_cell.cells, ElementsAre(cell_t{4, 4}));
    EXPECT_THAT(ids(unit_cell.hits[0]), ElementsAre(3));
    scene.bodies.pop_back();
    EXPECT_THAT(collect(skill, scene.unit(1), 0, true, area_selector_t::of(area_id::random_unit_cell)).cells,
                ElementsAre(cell_t{2, 2}));
}

TEST_F(Areas, ConfusedUsersStrikeEveryCellOfAUnit) {
    scene.add(1, player, {3, 3});
    scene.bodies[0].dir = 4;
    scene.add(2, enemy, {0, 0}, 2);
    scene.passives[{1, 26}] = {};
    // The whole open floor turns with nobody: each of the unit's four cells is a centre and strikes it.
    const area_result_t everywhere = collect(skill_with(area_id::all_open, 2), scene.unit(1), 0, true, {}, true);
    ASSERT_THAT(everywhere.hits, SizeIs(4));
    for (const area_hit_t& hit : everywhere.hits) {
        EXPECT_EQ(hit.anchor, (cell_rect_t{0, 0, 2, 2}));
        EXPECT_THAT(ids(hit), ElementsAre(2));
    }
    // A range turns with the user: only the cells straight down are centres, so (3, 4) alone of the unit's.
    scene.bodies[1].rect = {2, 4, 4, 6};
    const area_result_t facing = collect(skill_with(far_square, 2), scene.unit(1), 0, true, {}, true);
    ASSERT_THAT(facing.hits, SizeIs(1));
    EXPECT_EQ(facing.hits[0].anchor, (cell_rect_t{2, 4, 4, 6}));
}

TEST_F(Areas, SingleSelectorStrikesOnlyTheNearestCell) {
    scene.add(1, player, {3, 6});
    scene.add(2, enemy, {3, 5});
    scene.add(3, enemy, {3, 3});
    const info::skillinf_t skill = skill_with(ahead_line, 2);
    const area_result_t single = collect(skill, scene.unit(1), 0, false, area_selector_t::of(area_id::single));
    ASSERT_THAT(single.hits, SizeIs(1));
    EXPECT_THAT(ids(single.hits[0]), ElementsAre(2));
    EXPECT_EQ(single.anchor, (cell_rect_t{3, 5, 4, 6}));
    EXPECT_THAT(collect(skill, scene.unit(1), 0).hits, SizeIs(2));
}

TEST_F(Areas, PassiveExtrasWidenEveryHitWhenTheEquipmentMatches) {
    scene.add(1, player, {3, 6});
    scene.add(2, enemy, {5, 6});
    info::skillinf_t skill = skill_with(ahead_line, 2);
    skill.flags.set(info::skill_flag_t::normal_attack);
    scene.equipped[1] = {40, 0, 0};
    // Weapon 50 only, anything but weapon 40, a range without offsets: passed over. Then three cells to the right.
    scene.passives[{1, 59}] = {{50, 0, 0, row_right}, {-40, 0, 0, row_right}, {0, 0, 0, 555}, {0, 0, 0, row_right}};
    const area_result_t widened = collect(skill, scene.unit(1), 0, true);
    // Every area cell, from the top, is a centre of the plain unit shape, one cell ahead, with (4, 6) to (6, 6)
    // beside the user; the enemy there is struck by each.
    ASSERT_THAT(widened.hits, SizeIs(5));
    EXPECT_EQ(widened.hits[0].anchor, (cell_rect_t{3, 1, 4, 2}));
    EXPECT_THAT(widened.hits[0].cells, ElementsAre(cell_t{3, 0}, cell_t{4, 6}, cell_t{5, 6}, cell_t{6, 6}));
    EXPECT_THAT(ids(widened.hits[0]), ElementsAre(2));
    EXPECT_EQ(widened.hits[4].anchor, (cell_rect_t{3, 5, 4, 6}));

    scene.equipped[1] = {40, 0, 1};
    scene.passives[{1, 59}] = {{0, 0, -1, row_right}};
    const area_result_t plain = collect(skill, scene.unit(1), 0, true);
    ASSERT_THAT(plain.hits, SizeIs(1));
    EXPECT_THAT(plain.hits[0].units, IsEmpty());
}

TEST_F(Areas, CompanionsAimStraightOnlyPastNoWall) {
    test::scene_fixture_t walled(
        test::floor_picture({".......", ".......", ".......", ".......", "...#...", ".......", "......."}));
    walled.add(1, companion, {3, 6});
    const info::skillinf_t skill = skill_with(ahead_line, 2);
    const auto cells = [&] { return collect_area(walled, {.skill = &skill, .user = &walled.unit(1)}).cells; };
    EXPECT_THAT(cells(), ElementsAre(cell_t{3, 5}));
    // While a foe of the second kind lives, or for the player, nothing is taken out.
    walled.foe_alive = true;
    EXPECT_THAT(cells(), SizeIs(5));
    walled.foe_alive = false;
    walled.bodies[0].type = player;
    EXPECT_THAT(cells(), SizeIs(5));
}

} // namespace
} // namespace velmora::battle::logic
