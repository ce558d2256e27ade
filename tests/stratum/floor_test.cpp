/*
 * Checks floors from their layout to what is known of them: plain and generated rooms, the table
 * rows that size them, saved maps, the radar pictures and the routes through passages. Floors are
 * built in a holder from one fixed seed or from a sketch in text, so an expected layout or draw
 * can be worked out again beside them. Saving clears the mark of change, and a saved map is
 * accepted only onto a floor of the same layout. The grid behind floor_grid_size() and
 * grid_cell_index() is shared and follows the floor built last, so those calls must come after the
 * build they are about.
 */
#include "data/random/draws.h"
#include "data/support/data_folder.h"
#include "foundation/support/log_capture.h"
#include "foundation/util/grid.h"
#include "stratum/layout.h"
#include "stratum/stratum.h"
#include "support/damage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <stdexcept>

namespace {

using namespace velmora::stratum;
using ROGUE::CRogueMap;
using testing::ElementsAre;
using testing::HasSubstr;
using velmora::global_xorshift128;
using velmora::Xorshift::xorshift_t;

const floor_seed_t seed{11, 22, 33, 44};

class Floor : public testing::Test {
protected:
    // When a size is passed, the build writes into it. The floor belongs to the holder, which
    // refuses a second build while it has one, so a test calls this once and takes further holders
    // for more floors.
    stratum_t& build(std::int32_t mode, std::uint32_t id, math::extent_t* size = nullptr) {
        EXPECT_TRUE(holder.CreateRogueMap(seed, nullptr, nullptr, mode, id, size));
        return *holder.floor();
    }

    test::log_capture_t log;
    test::data_folder_t data;
    stratum_holder_t holder;
};

TEST_F(Floor, PlainRoomHasItsMarginsAndOneRoom) {
    data.put_table(room_table, {{.id = 1000, .plain_width = 3, .plain_height = 2}});
    math::extent_t size;
    stratum_t& floor = build(layout_mode::row_size, 1000, &size);
    EXPECT_EQ(size, (math::extent_t{3, 2}));
    EXPECT_EQ(floor.width(), 7);
    EXPECT_EQ(floor.height(), 7);
    EXPECT_EQ(floor_grid_size().cell_count, 49u);
    for (std::int32_t y = 0; y < 7; ++y) {
        for (std::int32_t x = 0; x < 7; ++x) {
            // The margins are two walls on the left, right and top and three at the bottom: width
            // 3 + 4 = 7, height 2 + 5 = 7.
            const bool inside = x >= 2 && x <= 4 && y >= 2 && y <= 3;
            EXPECT_EQ(floor.floor_cell_index({x, y}), inside ? 0 : -1) << x << ", " << y;
            EXPECT_EQ(floor.cell(math::point_t{x, y}).block, inside ? 1 : -1);
        }
    }
    // Right and bottom are one past the last cell: x 2..4 and y 2..3 end at 5 and 4.
    EXPECT_EQ(floor.room_bounds(0), (math::rect_t{2, 2, 5, 4}));
    // The stored rectangle covers the whole grid with its margins, unlike room_bounds().
    EXPECT_EQ(floor.map().roomRects, (std::vector<CRogueMap::Rect>{{0, 0, 7, 7}}));
    EXPECT_TRUE(floor.room_exits(0).empty());
}

TEST_F(Floor, QueriesOutsideTheGridReadWall) {
    // With margins of 4 and 5 the grid is 25 x 20, so its indices run from 0 to 499 and 500 is the
    // first one outside.
    stratum_t& floor = build(layout_mode::row_size, 5000); // no row: 21 x 15
    EXPECT_EQ(floor.width(), 25);
    EXPECT_EQ(floor.height(), 20);
    EXPECT_EQ(floor.floor_cell_index({-1, 0}), -1);
    // x 25 is one past the last column. As a bare index, 25 + 2 * 25 = 75 would be the cell (0,
    // 3), so x has to be checked by itself.
    EXPECT_EQ(floor.floor_cell_index({25, 2}), -1);
    EXPECT_EQ(floor.cell(500), outside_cell);
    EXPECT_EQ(floor.room_of(-1), -1);
    EXPECT_EQ(floor.room_bounds(-1), (math::rect_t{}));
    EXPECT_TRUE(floor.room_exits(-1).empty());
    EXPECT_TRUE(floor.room_exits(1).empty());
}

TEST_F(Floor, HolderKeepsItsFloorAndRefusesAFailedOne) {
    stratum_t& first = build(layout_mode::row_size, 5000);
    bool called = false;
    // The holder already has a floor, so the layout function is not even called and the old floor
    // stays at its address.
    EXPECT_FALSE(holder.build(nullptr, nullptr, [&](CRogueMap&) { called = true; }));
    EXPECT_FALSE(called);
    EXPECT_EQ(holder.floor(), &first);

    std::shared_ptr<stratum_t> battles_floor;
    // A holder can work on a shared pointer from outside; the floor it builds then appears there.
    stratum_holder_t into(battles_floor);
    EXPECT_TRUE(into.CreateRogueMap(seed, nullptr, nullptr, layout_mode::row_size, 5000));
    EXPECT_EQ(battles_floor.get(), into.floor());

    stratum_holder_t other;
    // A layout reports failure by throwing. build() turns that into false and keeps no floor.
    EXPECT_FALSE(other.build(nullptr, nullptr, [](CRogueMap&) { throw std::domain_error(layout_error); }));
    EXPECT_EQ(other.floor(), nullptr);
    // Announces a 3 x 2 grid but pushes none of its six cells.
    EXPECT_FALSE(other.build(nullptr, nullptr, [](CRogueMap& map) {
        map.width = 3;
        map.height = 2;
    })) << "cells that do not fill the grid";
}

TEST_F(Floor, DumpsEachCell) {
    stratum_t& floor = build(layout_mode::row_size, 5000);
    // Index 2 + 2 * 25 = 52 is the cell (2, 2), the first of the room.
    floor.map().cells[2 + 2 * 25].ground = 0;
    floor.map().cells[3 + 2 * 25] = {-1, cell_kind::passage, -1, 1, 0, {}};
    const std::vector<std::string> lines = floor.dump_lines();
    EXPECT_THAT(lines, testing::Contains("grid        (25,20)"));
    // Two walls, X for the room cell without ground, a blank for the passage, the row's 19 other
    // room cells as room index 0, and two walls: 2 + 1 + 1 + 19 + 2 = 25.
    EXPECT_THAT(lines, testing::Contains("        ##X 0000000000000000000##"));
    EXPECT_THAT(lines, testing::Contains("        #########################"));
}

TEST_F(Floor, FindsRoomRowsById) {
    // The rows are in order of id. Three of them share 7, so a lookup of 7 has to draw, and the
    // differing cols tell which row was found.
    data.put_table(room_table, {{.id = 5, .cols = 1},
                                {.id = 7, .cols = 2},
                                {.id = 7, .cols = 3},
                                {.id = 7, .cols = 4},
                                {.id = 1000, .cols = 5},
                                {.id = 1002, .cols = 6}});
    xorshift_t<128> engine(seed);
    EXPECT_EQ(find_roominf(1002, engine)->cols, 6);
    // From 1000 up an id has to match exactly: 1001 finds nothing although 1002 exists. Below 1000
    // a missing id moves on, as 3 does to 5.
    EXPECT_EQ(find_roominf(1001, engine), nullptr);
    EXPECT_EQ(find_roominf(5, engine)->cols, 1);
    EXPECT_EQ(find_roominf(3, engine)->cols, 1) << "the next higher id";
    // No id lies between 900 and 1000, so the search falls back to 7. It takes no draw there
    // although three rows share that id, as the engine check below requires.
    EXPECT_EQ(find_roominf(900, engine)->id, 7u) << "the highest below 1000";
    EXPECT_EQ(engine, xorshift_t<128>(seed)) << "single rows take no draw";

    xorshift_t<128> copy(seed);
    // The rows of id 7 have cols 2, 3 and 4 in this order, so a draw of 0, 1 or 2 means cols 2 +
    // draw.
    const std::int32_t expected = 2 + static_cast<std::int32_t>(velmora::random_below(copy, 3));
    EXPECT_EQ(find_roominf(7, engine)->cols, expected);
    // Both engines began in the same state, so equal states now mean that the lookup took exactly
    // the one draw.
    EXPECT_EQ(engine, copy);
}

TEST_F(Floor, GeneratorDoesNotDependOnTheRowDraw) {
    // Three rows of one group that differ only in what is never read by the generator.
    data.put_table(room_table, {{7, 5, 5, 1, 1, 2, 2, 9, 9, 10, 10, 13, 13, 6, 6, 1, 1},
                                {7, 5, 5, 1, 1, 2, 2, 9, 9, 10, 10, 13, 13, 6, 6, 2, 2},
                                {7, 5, 5, 1, 1, 2, 2, 9, 9, 10, 10, 13, 13, 6, 6, 3, 3}});
    // Starts away from zero so that the reset to 0 x 0 can be seen.
    math::extent_t size{5, 5};
    stratum_t& floor = build(layout_mode::random, 7, &size);
    EXPECT_EQ(size, (math::extent_t{0, 0})) << "the generator reports no room size";
    CRogueMap fresh;
    // Lays the floor out by hand from a fresh seed. Choosing among three rows takes a draw of its
    // own, so equal cells mean that the layout starts from the seed again and not from where that
    // draw left the generator.
    global_xorshift128() = xorshift_t<128>(seed);
    // The steps work on the same map in turn, and the chain stops at the first that fails. The
    // arguments are numbers the three rows share; the last two of each row, which differ, are not
    // among them.
    ASSERT_TRUE(fresh.SplitRect(9, 9, 5, 5, 1, 1, 2, 2) && fresh.SetPass() && fresh.SetTip(10, 10, 13, 13, 6, 6));
    EXPECT_EQ(floor.map().cells, fresh.cells);
}

TEST_F(Floor, ReadsFieldNamesThatFillTheirWholeField) {
    // Sixteen characters leave no room for an ending NUL.
    data.put_table(field_table, {{.id = 9, .name = "CELLARS\\LOWEST1"}, {.id = 2, .name = "a"}});
    // Stored in capitals and looked up in small letters, and the other way round below: case does
    // not count in field names.
    EXPECT_EQ(find_fieldinf("cellars\\lowest1").id, 9u);
    EXPECT_EQ(find_fieldinf("A").id, 2u);
}

TEST_F(Floor, ReadsDamagedRoomAndFieldTablesSafely) {
    const os::bytes_t rooms =
        content::write_fld(std::vector<roominf_t>{{1000, 3, 3, 1, 1, 2, 2, 4, 4, 9, 9, 11, 11, 5, 5, 13, 9},
                                                  {1, 5, 5, 1, 1, 2, 2, 9, 9, 10, 10, 13, 13, 6, 6, 21, 15}});
    test::feed_damaged(
        rooms,
        [&](os::byte_view_t bytes) {
            data.put_file(u"btRoom", bytes);
            stratum_holder_t fresh;
            // A damaged row may be refused or may still describe some floor. In the second case
            // the cells have to fill the grid.
            if (fresh.CreateRogueMap(seed, nullptr, nullptr, layout_mode::random, 1000)) {
                EXPECT_EQ(fresh.floor()->map().cells.size(), static_cast<std::size_t>(fresh.floor()->cell_count()));
            }
        },
        60);
    log.take();
    const os::bytes_t fields = content::write_fld(std::vector<fieldinf_t>{{.id = 9, .name = "D\\N"}, {.id = 2}});
    // The lookup only has to return; which row a damaged table yields is left open.
    test::feed_damaged(fields, [&](os::byte_view_t bytes) {
        data.put_file(u"btField", bytes);
        (void)find_fieldinf("D\\N");
    });
}

TEST_F(Floor, RefusesRoomRowsThatDescribeNoFloor) {
    // Each entry spoils one field of a row that is otherwise fit, so the logged message must come
    // from the check of that field.
    const roominf_t good = default_room_row();
    const std::pair<roominf_t, const char*> bad[] = {
        {[&] {
             roominf_t r = good;
             r.room_min_cols = 0;
             return r;
         }(),
         "least room"},
        {[&] {
             roominf_t r = good;
             r.room_min_rows = 0;
             return r;
         }(),
         "least room"},
        {[&] {
             roominf_t r = good;
             r.cols = -4;
             return r;
         }(),
         "blocks is not between"},
        {[&] {
             roominf_t r = good;
             r.rows = 100000;
             return r;
         }(),
         "blocks is not between"},
        {[&] {
             roominf_t r = good;
             // A greatest room without columns gets another message than a least room without
             // columns.
             r.room_max_cols = 0;
             return r;
         }(),
         "has no area"},
        {[&] {
             roominf_t r = good;
             r.room_count_max = 26;
             return r;
         }(),
         "rooms is not between"},
        {[&] {
             roominf_t r = good;
             r.block_max_width = 5000;
             return r;
         }(),
         "more than a block"},
    };
    for (const auto& [row, message] : bad) {
        roominf_t stored = row;
        // The build asks for id 1000, and ids from there up need an exact match.
        stored.id = 1000;
        data.put_table(room_table, {stored});
        stratum_holder_t fresh;
        EXPECT_FALSE(fresh.CreateRogueMap(seed, nullptr, nullptr, layout_mode::random, 1000));
        EXPECT_THAT(log.take(), HasSubstr(message));
    }
}

TEST_F(Floor, RefusesPlainRoomsOfNoOrAbsurdSize) {
    // One size with a zero side, one with a negative side, and one of 32767 x 32767, which is more
    // than a thousand million cells.
    for (const math::extent_t size : {math::extent_t{0, 5}, math::extent_t{5, -3}, math::extent_t{32767, 32767}}) {
        stratum_holder_t fresh;
        EXPECT_FALSE(fresh.build(nullptr, nullptr, plain_layout(size)));
        EXPECT_THAT(log.take(), HasSubstr("plain room"));
    }
}

TEST_F(Floor, DrawsAPlainRoomBetweenBoundsInEitherOrder) {
    data.put_table(room_table, {{.id = 1000}});
    // Settings 87 and 89 bound the width, 88 and 90 the height. For the width 12 comes before 8,
    // so the bounds have to be put in order before the draw.
    data.put_config({{87, 12}, {89, 8}, {88, 6}, {90, 6}});
    math::extent_t size;
    build(layout_mode::config_size, 1000, &size);
    // The width must be the first draw after seeding. A draw taken earlier, for the row or for
    // equal bounds, would shift it.
    xorshift_t<128> engine(seed);
    EXPECT_EQ(size.height, 6) << "equal bounds take no draw";
    EXPECT_EQ(size.width, velmora::random_int_between(engine, 8, 12));
}

// A saved battle rebuilds its floor from the seed and then lays the saved knowledge over it.
TEST_F(Floor, SavedMapComesBackOnTheFloorOfTheSameSeed) {
    stratum_t& floor = build(layout_mode::random, 5000);
    floor.visit_cell({floor.map().roomRects[0].x, floor.map().roomRects[0].y}, 1);
    // Reserved bytes do not survive saving and restoring: 7, 7 has to come back as 0, 0.
    floor.map().cells[0].reserved = {7, 7};
    const os::bytes_t saved = floor.save_map();
    // visit_cell() changed the map, and saving has cleared that mark again.
    EXPECT_FALSE(floor.map_changed());
    const std::vector<floor_cell_t> cells = floor.map().cells;

    stratum_holder_t again;
    ASSERT_TRUE(again.CreateRogueMap(seed, nullptr, nullptr, layout_mode::random, 5000));
    stratum_t& restored = *again.floor();
    // The rebuilt floor has the layout but no knowledge until restore_map() adds it.
    EXPECT_TRUE(std::ranges::none_of(restored.map().cells, [](const floor_cell_t& c) { return c.flags != 0; }));
    ASSERT_TRUE(restored.restore_map(saved));
    std::vector<floor_cell_t> expected = cells;
    expected[0].reserved = {0, 0};
    EXPECT_EQ(restored.map().cells, expected);
    EXPECT_EQ(restored.map().open_picture().pixels().size(), floor.map().open_picture().pixels().size());
    // The picture shows what the flags say, so restoring the flags has to bring the picture up to
    // date as well.
    EXPECT_TRUE(std::ranges::equal(restored.map().open_picture().pixels(), floor.map().open_picture().pixels()));
}

TEST_F(Floor, RefusesASavedMapOfAnotherFloor) {
    stratum_t& floor = build(layout_mode::random, 5000);
    const os::bytes_t saved = floor.save_map();
    stratum_holder_t plain;
    ASSERT_TRUE(plain.CreateRogueMap(seed, nullptr, nullptr, layout_mode::row_size, 5000));
    // Kept to show that a refused map changes nothing, not even part of the cells.
    const std::vector<floor_cell_t> before = plain.floor()->map().cells;
    EXPECT_FALSE(plain.floor()->restore_map(saved));
    EXPECT_THAT(log.take(), HasSubstr("does not fit the floor"));
    EXPECT_EQ(plain.floor()->map().cells, before);
    // The plain floor, 21 + 4 wide, was built last, and the shared grid still belongs to it after
    // the refusal.
    EXPECT_EQ(floor_grid_size().width, 25u);
}

// Only the knowledge of a saved map is taken over: a layout that differs from the one its seed lays out is damage.
TEST_F(Floor, RefusesASavedMapWhoseLayoutDiffersFromTheFloor) {
    stratum_t& floor = build(layout_mode::random, 5000);
    const CRogueMap& map = floor.map();
    const os::bytes_t saved = floor.save_map();
    // Offsets into the saved bytes. The blocks follow the header, then come the rooms of four
    // 4-byte numbers, the cells and the room rectangles; the 4, 12 and 4 added below are the bytes
    // between one list and the next.
    constexpr std::size_t header = 16;
    const std::size_t rooms = header + map.blocks.size() * CRogueMap::Block::stored_size + 4;
    const std::size_t cells = rooms + map.rooms.size() * 16 + 12;
    const std::size_t rects = cells + map.cells.size() * floor_cell_t::stored_size + 4;
    // A cell of the first room, so that room and kind say something.
    const std::size_t room_cell =
        static_cast<std::size_t>(map.roomRects[0].x + map.roomRects[0].y * map.width) * floor_cell_t::stored_size;
    // The lowest 32-bit value stays out of range even for a check that lets -1 through as the sign
    // for no room.
    const std::int32_t far_out = std::numeric_limits<std::int32_t>::min();
    // Each entry overwrites four bytes at its offset and gives the word the log must contain, so
    // the test also shows that the fault was found in the right list.
    const struct {
        std::size_t offset;
        std::int32_t value;
        const char* what;
    } damages[] = {
        {header + 4, 77, "blocks"},                // the first block's room
        {header + 12, far_out, "blocks"},          // its first link
        {header + 28, 900, "blocks"},              // its first tip
        {rooms + 8, 40, "rooms"},                  // the first room's width
        {cells + room_cell + 8, far_out, "cells"}, // a room cell's room
        {cells + room_cell + 4, 9, "cells"},       // its kind
        {cells + room_cell, 12345, "cells"},       // its block
        {rects + 0, -3, "room rectangles"},        // the first room rectangle's left
    };
    for (const auto& damage : damages) {
        // A new copy for each damage, so that a refusal cannot stem from an earlier one.
        os::bytes_t bytes = saved;
        // Keeps the memcpy below inside the buffer, should the offsets no longer agree with the
        // saved form.
        ASSERT_LE(damage.offset + 4, bytes.size());
        std::memcpy(bytes.data() + damage.offset, &damage.value, 4);
        const std::vector<floor_cell_t> before = map.cells;
        EXPECT_FALSE(floor.restore_map(bytes)) << damage.what << " at " << damage.offset;
        EXPECT_THAT(log.take(), HasSubstr(damage.what));
        // A refused map must not be half applied: the same floor goes on to serve for the next
        // damage.
        EXPECT_EQ(map.cells, before);
    }
    os::bytes_t record = saved;
    // Within a stored cell, byte 12 is the ground and byte 13 holds the knowledge flags.
    record[cells + room_cell + 13] = 0x80;
    EXPECT_FALSE(floor.restore_map(record)) << "a knowledge bit that no floor has";
    record = saved;
    record[cells + room_cell + 12] ^= 1;
    EXPECT_FALSE(floor.restore_map(record)) << "ground where the floor has none, or none where it has";
    record = saved;
    // The flags may differ from those of the floor, unlike the fields before them, because they
    // are what restoring brings in.
    record[cells + room_cell + 13] = knowledge::visited | knowledge::seen;
    EXPECT_TRUE(floor.restore_map(record));
    // Dividing the byte offset by the stored size gives the index of the cell back.
    EXPECT_EQ(map.cells[room_cell / floor_cell_t::stored_size].flags, knowledge::visited | knowledge::seen);
}

TEST_F(Floor, ReadsDamagedSavedMapsSafely) {
    stratum_t& floor = build(layout_mode::row_size, 5000);
    floor.visit_cell({3, 3}, 2);
    const os::bytes_t saved = floor.save_map();
    test::feed_damaged(saved, [&](os::byte_view_t bytes) {
        // A map damaged only in its knowledge may be accepted, so the result is not checked.
        // Either way the grid keeps its 25 x 20 = 500 cells.
        floor.restore_map(bytes);
        EXPECT_EQ(floor.width(), 25);
        EXPECT_EQ(floor.map().cells.size(), 500u);
    });
}

TEST_F(Floor, KnowledgeOfAnyCellMarksTheMapForSaving) {
    // Each save_map() clears the mark of change, so a check that follows speaks only of the calls
    // made since that save.
    stratum_t& floor = build(layout_mode::row_size, 5000);
    (void)floor.save_map();
    // A reach of 0 touches the cell itself and leaves its neighbour at (6, 5) unknown.
    floor.visit_cell({5, 5}, 0);
    EXPECT_TRUE(floor.map_changed());
    EXPECT_EQ(floor.cell(math::point_t{5, 5}).flags, knowledge::visited | knowledge::seen);
    EXPECT_EQ(floor.cell(math::point_t{6, 5}).flags, 0u);
    (void)floor.save_map();

    // The cell itself is already visited and seen, so a change can come only from the cells around
    // it.
    floor.visit_cell({5, 5}, 2);
    EXPECT_TRUE(floor.map_changed()) << "neighbours newly seen";
    (void)floor.save_map();
    floor.visit_cell({5, 5}, 2);
    EXPECT_FALSE(floor.map_changed()) << "nothing new";

    floor.reveal_floor_map();
    EXPECT_TRUE(floor.map_changed());
    (void)floor.save_map();
    // Entering a room changes the map the first time; entering it again adds nothing and asks for
    // no new save.
    floor.enter_room(0);
    EXPECT_TRUE(floor.map_changed());
    EXPECT_EQ(floor.current_room(), 0);
    (void)floor.save_map();
    floor.enter_room(0);
    EXPECT_FALSE(floor.map_changed());
    // -1 stands for being in no room.
    floor.enter_room(-1);
    EXPECT_EQ(floor.current_room(), -1);

    // Clears the flags of all cells, and the loss has to be saved like a gain.
    floor.forget_map();
    EXPECT_TRUE(floor.map_changed());
    EXPECT_TRUE(std::ranges::none_of(floor.map().cells, [](const floor_cell_t& c) { return c.flags != 0; }));
}

TEST_F(Floor, VisitsSeveralCellsAtOnce) {
    stratum_t& floor = build(layout_mode::row_size, 5000);
    // Indices 52 and 79 are the cells (2, 2) and (4, 3). The values -1 and 9999 lie outside the
    // 500 cells and are passed over.
    floor.visit_cells({2 + 2 * 25, 4 + 3 * 25, -1, 9999});
    EXPECT_EQ(floor.cell(2 + 2 * 25).flags, knowledge::visited | knowledge::seen);
    EXPECT_EQ(floor.cell(4 + 3 * 25).flags, knowledge::visited | knowledge::seen);
    EXPECT_EQ(floor.cell(3 + 2 * 25).flags, 0u);
}

// The pictures, 8 pixels a cell, in the colours that 4 bits a channel keep.
TEST_F(Floor, PaintsTheLayoutAndWhatIsKnown) {
    stratum_t& floor = build(layout_mode::row_size, 5000);
    const gfx::image_t& radar = floor.map().radar_picture();
    // 25 x 20 cells of 8 pixels make 200 x 160.
    ASSERT_EQ(radar.size(), (math::extent_t{200, 160}));
    // Offset 3 picks a pixel inside the cell's 8 x 8 square. A 4-bit value v widens to v * 17, so
    // 4 becomes 0x44 and 15 becomes 0xff.
    EXPECT_EQ(radar.at(2 * 8 + 3, 2 * 8 + 3), 0xff4444ffu) << "floor";
    // The wall left of (2, 2): its right strip, grey 3 wide under white 2 wide.
    EXPECT_EQ(radar.at(1 * 8 + 7, 2 * 8 + 3), 0xffffffffu);
    EXPECT_EQ(radar.at(1 * 8 + 6, 2 * 8 + 3), 0xffffffffu);
    EXPECT_EQ(radar.at(1 * 8 + 5, 2 * 8 + 3), 0xff666666u);
    EXPECT_EQ(radar.at(1 * 8 + 4, 2 * 8 + 3), 0u);
    EXPECT_EQ(radar.at(0, 0), 0u) << "walls far from the floor";

    // Fetched once and read again after later calls, so the picture has to be updated in place.
    const gfx::image_t& mask = floor.map().open_picture();
    EXPECT_EQ(mask.at(5 * 8, 5 * 8), 0u);
    floor.visit_cell({2, 2}, 0);
    EXPECT_EQ(mask.at(2 * 8, 2 * 8), 0xffffffffu) << "visited";
    EXPECT_EQ(mask.at(1 * 8, 2 * 8), 0xffffffffu) << "a wall beside a known cell";
    // The floor cell to the right stays blank because the reach was 0, although the wall to the
    // left already shows.
    EXPECT_EQ(mask.at(3 * 8, 2 * 8), 0u);
    floor.reveal_floor_map();
    EXPECT_EQ(mask.at(5 * 8, 5 * 8), 0xff000000u) << "revealed floor is dark";
    EXPECT_EQ(mask.at(0, 0), 0xffffffffu) << "every wall touches a revealed cell";
}

/// A floor drawn in text: '#' wall, ' ' passage, digits rooms. Each room is one block whose four sides may each have
/// one exit: the cells given.
struct sketch_t {
    // The first row sets the width, so the others have to be as long, or the cells do not fill the
    // grid and the build is refused.
    std::vector<std::string> rows;
    std::vector<std::vector<math::point_t>> exits; ///< For each room, at most four.

    // Serves as the layout function of build(): it fills the cells from the text first, then adds
    // one block and one room for each list of exits.
    void operator()(CRogueMap& map) const {
        map.height = static_cast<std::int32_t>(rows.size());
        map.width = static_cast<std::int32_t>(rows[0].size());
        for (std::int32_t y = 0; y < map.height; ++y) {
            for (const char c : rows[static_cast<std::size_t>(y)]) {
                // The digit 1 stores room number 1, while room indices start at 0. Digit 1 is
                // therefore the room of room_exits(0) and of the first list in exits.
                map.cells.push_back(c == '#'   ? floor_cell_t{}
                                    : c == ' ' ? floor_cell_t{0, cell_kind::passage, -1, 1, 0, {}}
                                               : floor_cell_t{0, cell_kind::room, c - '0', 1, 0, {}});
            }
        }
        map.blockCols = static_cast<std::int32_t>(exits.size());
        map.blockRows = 1;
        for (std::size_t room = 0; room < exits.size(); ++room) {
            // Numbered from 1 to agree with the digits stored in the cells.
            CRogueMap::Block block(CRogueMap::room_block, static_cast<std::int32_t>(room + 1));
            // All links start closed, and each exit then opens the next one. Which side it takes
            // follows from its place in the list, not from the direction in which it lies.
            block.links.fill(CRogueMap::closed);
            for (std::size_t side = 0; side < exits[room].size(); ++side) {
                block.links[side] = CRogueMap::junction;
                block.tips[side] = exits[room][side];
            }
            map.blocks.push_back(block);
            // Each room has a block of its own: column room in row 0, one block wide and one high.
            map.rooms.push_back({static_cast<std::int32_t>(room), 0, 1, 1});
        }
    }
};

// Uses the shared grid, so it gives the right index only once the sketch has been built, and only
// until another floor is.
grid_no at(std::int32_t x, std::int32_t y) {
    return grid_cell_index(x, y);
}

class Routes : public Floor {
protected:
    stratum_t& sketch(const sketch_t& floor) {
        EXPECT_TRUE(holder.build(nullptr, nullptr, floor));
        return *holder.floor();
    }
};

TEST_F(Routes, TracesPassagesBetweenRoomsLoopsAndBlindEnds) {
    stratum_t& floor = sketch({{
                                   "##########",
                                   "#11#   #2#",
                                   "#11  # 22#",
                                   "## ### ###",
                                   "##     ###",
                                   "##########",
                               },
                               {{{3, 2}, {2, 3}}, {{6, 2}}}});
    // Room 0 (index) leaves at (3, 2) and (2, 3); room 1 at (6, 2).
    const std::vector<route_t>& routes = floor.routes().routes();
    // Counts in one direction only: a route recorded from b to a does not match.
    const auto between = [&](std::int32_t a, std::int32_t b) {
        return std::ranges::count_if(routes, [&](const route_t& r) { return r.roomA == a && r.roomB == b; });
    };
    // The upper way runs from (3, 2) over (4, 2), (4, 1) and (6, 1), the lower from (2, 3) along
    // row 4 and up over (6, 3). Both arrive at (6, 2).
    EXPECT_GE(between(0, 1), 2) << "both ways out of room 0 reach room 1";
    // It leaves by one exit of room 0 and returns by the other. Walked the other way round it is
    // the same loop and must not count twice.
    EXPECT_EQ(between(0, 0), 1) << "the loop back into room 0, once";
    EXPECT_EQ(floor.room_exits(0), (std::vector<grid_no>{at(3, 2), at(2, 3)}));
    EXPECT_EQ(floor.routes().shortened_exits(), 0);

    EXPECT_THAT(floor.route(at(1, 1), at(2, 2), {at(3, 2)}), ElementsAre(at(1, 1), at(2, 2)))
        << "the same room, whatever is avoided";
    // Equal start and goal give the cell once, not twice.
    EXPECT_THAT(floor.route(at(4, 1), at(4, 1), {}), ElementsAre(at(4, 1)));
    const std::vector<grid_no> way = floor.route(at(1, 1), at(7, 2), {});
    ASSERT_FALSE(way.empty());
    EXPECT_EQ(way.front(), at(1, 1));
    EXPECT_EQ(way.back(), at(7, 2));
    // Shut the upper way: the lower one remains, through (2, 3).
    EXPECT_THAT(floor.route(at(1, 1), at(7, 2), {at(4, 2)}), testing::Contains(at(2, 3)));
    // Shut both.
    EXPECT_TRUE(floor.route(at(1, 1), at(7, 2), {at(4, 2), at(4, 4)}).empty());
}

TEST_F(Routes, ABlindPassageHasNoEdgeButItsCellsAreJoinedToItsEnds) {
    stratum_t& floor = sketch({{
                                   "######",
                                   "#1   #",
                                   "#1####",
                                   "######",
                               },
                               {{{2, 1}}}});
    const std::vector<route_t>& routes = floor.routes().routes();
    ASSERT_FALSE(routes.empty());
    // The passage from (2, 1) ends at (4, 1) without reaching a second room, which a route records
    // as roomB -1.
    EXPECT_TRUE(std::ranges::all_of(routes, [](const route_t& r) { return r.roomB == -1; }));
    EXPECT_TRUE(floor.routes().graph().empty());
    EXPECT_THAT(floor.route(at(3, 1), at(2, 1), {}), ElementsAre(at(3, 1), at(2, 1)));
    // Although (2, 1) borders on the room, the way stops there: with an empty graph there is no
    // edge that leads into it.
    EXPECT_TRUE(floor.route(at(3, 1), at(1, 1), {}).empty()) << "no passage joins two rooms";
}

// Passages of many loops once took exponential time. Their tracing now stops at its bound and records shortest ways.
TEST_F(Routes, AMazeOfLoopsIsTracedWithinBounds) {
    std::vector<std::string> rows{"###################", "#1                #"};
    for (int i = 0; i < 8; ++i) {
        // Rows with a pillar in each second column alternate with open rows. Each gap joins the
        // open rows above and below, so the number of different ways grows steeply with the size.
        rows.push_back(i % 2 ? "#                 #" : "# # # # # # # # # #");
    }
    rows.push_back("#                2#");
    rows.push_back("###################");
    stratum_t& floor = sketch({rows, {{{2, 1}}, {{16, 10}}}});
    // Each of the two rooms has one exit, and the tracing from both meets the bound.
    EXPECT_EQ(floor.routes().shortened_exits(), 2);
    const std::vector<grid_no> way = floor.route(at(1, 1), at(17, 10), {});
    ASSERT_FALSE(way.empty());
    EXPECT_EQ(way.back(), at(17, 10));
    // A unit anywhere in the maze still has a way to either room, off the shortest ways between them too.
    for (std::int32_t y = 1; y <= 10; ++y) {
        for (std::int32_t x = 1; x <= 17; ++x) {
            // Leaves just the passage cells as starting points; the two room cells serve as goals.
            if (floor.cell({x, y}).is_wall() || floor.cell({x, y}).is_room()) {
                continue;
            }
            for (const grid_no goal : {at(1, 1), at(17, 10)}) {
                const std::vector<grid_no> from_here = floor.route(at(x, y), goal, {});
                EXPECT_TRUE(!from_here.empty() && from_here.back() == goal) << x << ", " << y << " to " << goal;
            }
        }
    }
}

} // namespace
