/*
 * Checks how a name is put into a battle message with the colour of its side or kind, and how the
 * index of floor objects finds things by cell while they are moved and removed. The fixture
 * provides one race of each kind the tests need and a grid of ten by ten cells. Objects take
 * rising ids from a shared serial, which makes the expected order of the results fixed.
 */
#include "battle/system/lowers.h"
#include "battle/unit/names.h"
#include "battle/unit/saved.h"
#include "battle/unit/unit_hooks.h"
#include "data/tables/unit.h"
#include "store/support/store_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velmora::battle::unit {
namespace {

enum : std::int32_t { slime = 0x100, pit = 0x03000001, stairs = 0x05000001, herb = 0x06000001 };

class FloorObjects : public testing::Test {
protected:
    FloorObjects() {
        store.data.put_table(info::unit_table, {{.id = slime, .kind = info::unit_kind_t::unit, .size = 1},
                                                {.id = pit, .kind = info::unit_kind_t::trap},
                                                {.id = stairs, .kind = info::unit_kind_t::fixture},
                                                {.id = herb, .kind = info::unit_kind_t::consumable}});
        unit_hooks() = {};
        // The width also fixes the cell numbers used below, where cell (x, y) is y * 10 + x.
        set_lowers_grid_size(10, 10);
    }

    std::shared_ptr<ltrap_t> trap_at(math::point_t cell) {
        return make_ltrap(nullptr, unit_id_for_serial(serial++), info::find_unitinf(pit), cell, false,
                          ltrap_t::no_remaining, 0);
    }

    test::fresh_store_t store;
    std::int32_t serial = 1;
};

TEST_F(FloorObjects, NamesTakeTheColourOfTheirSideOrKind) {
    const auto unit = make_enemy_unit(
        unit_params_t::make(nullptr, serial, info::find_unitinf(slime), {0, 0}, 0, 0x100, {1, 2, 3, 4}, nullptr), true,
        1);
    struct case_t {
        std::uint32_t type;
        std::u16string_view shown;
    };
    // The race rows carry no name, so the second pair of brackets is empty. Type 0 has no colour,
    // yet its first pair of brackets stays in the text.
    for (const auto [type, shown] : {case_t{0x100, u"[ff8000][]!"}, {0x101, u"[80ffff][]!"}, {0, u"[][]!"}}) {
        unit->type = type;
        bt_message_t line{u"<unit>!"};
        EXPECT_EQ(format_unit_name(line, *unit).text, shown) << type;
    }
    bt_message_t trap_line{u"<trap>!"};
    EXPECT_EQ(format_object_name(trap_line, *trap_at({1, 1})).text, u"[40ff40][]!");
    // A fixture is a trap by its kind; a floor item of no name still goes through the item text.
    bt_message_t fixture_line{u"<trap>!"};
    const auto fixture = make_lower(nullptr, unit_id_for_serial(serial++), info::find_unitinf(stairs), {0, 0});
    EXPECT_EQ(format_object_name(fixture_line, *fixture).text, u"[40ff40][]!");
}

TEST_F(FloorObjects, TheIndexFindsObjectsByCellAndFollowsMoves) {
    main_t::lowers_t index;
    const auto a = trap_at({2, 3});
    const auto b = trap_at({2, 3});
    const auto c = trap_at({5, 5});
    const auto off = trap_at({-1, 4});
    // The trap c goes in first but is listed after b further down, so the results do not follow
    // the order of adding.
    for (const auto& object : {c, a, off, b}) {
        index.add(object);
    }
    std::vector<main_t::lowers_t::object_ptr> found;
    // The right and bottom edges are not part of a rectangle, so this one covers the single cell
    // (2, 3).
    index.collect_in_rect({2, 3, 3, 4}, found);
    EXPECT_THAT(found, testing::ElementsAre(a, b));
    found.clear();
    index.collect_in_rect({6, 6, 10, 10}, found);
    EXPECT_TRUE(found.empty());
    c->move_to({7, 7});
    // The move was made on the object itself, so the index is told that places have changed before
    // it is asked again.
    index.touch();
    index.collect_in_rect({6, 6, 10, 10}, found);
    EXPECT_THAT(found, testing::ElementsAre(c)) << "found where it moved to";
    found.clear();
    EXPECT_EQ(index.remove(a->id()), 1);
    EXPECT_EQ(index.remove(a->id()), 0);
    found.clear();
    // Cell 32 is (2, 3) and cell 77 is (7, 7). Cell 32 is named twice, but b comes back once.
    index.collect_unique({32, 32, 77}, found);
    EXPECT_THAT(found, testing::ElementsAre(b, c));
    // A visit may remove objects while the safe visit walks its copy.
    std::vector<gameid::UNIT_ID> visited;
    index.safe_visit_rect({0, 0, 10, 10}, [&](lower_t& object) {
        visited.push_back(object.id());
        index.remove(object.id());
        // Returning false lets the walk go on, as the visit to both objects shows. The trap at
        // (-1, 4) lies outside the grid and is not visited.
        return false;
    });
    EXPECT_THAT(visited, testing::ElementsAre(b->id(), c->id()));
}

} // namespace
} // namespace velmora::battle::unit
