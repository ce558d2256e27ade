/*
 * Checks how loading a floor picks its layout source and what stays when the load fails. A test
 * writes the floor's id and state word as script values, calls the system's load, and then reads
 * the source, the room size and the marks from the system. The layout hook makes no floor: it
 * counts its calls and returns a settable answer, so a test can tell a refusal before the build
 * from a build that failed.
 */
#include "battle/support/act_facade.h"
#include "battle/system/floor_change.h"
#include "battle/system/floor_loading.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/system.h"
#include "battle/unit/unit_hooks.h"
#include "data/tables/floor.h"
#include "store/state/script_values.h"
#include "store/support/store_fixture.h"

#include <gtest/gtest.h>

namespace velmora::battle {
namespace {

// The floor kind sits in the upper half of the state word, above the bits that the floor's record
// also uses: kind(2) is 0x20000.
constexpr std::uint32_t kind(std::int32_t k) {
    return static_cast<std::uint32_t>(k) << 16;
}
// Packs a room size into a layout id, x in the low 16 bits and z in the high ones: (6, 4) gives
// 0x00040006. Going through uint16_t keeps the sign bits of a negative x out of z.
constexpr std::int32_t size_id(std::int16_t x, std::int16_t z) {
    return static_cast<std::int32_t>(static_cast<std::uint16_t>(x) | std::uint32_t{static_cast<std::uint16_t>(z)}
                                                                         << 16);
}

/// A battle scene whose layouts are built by a stand-in that only counts and may refuse: no floor is made.
class FloorLoading : public testing::Test {
protected:
    FloorLoading() {
        // Row 20 carries the own_room_size bit, so its layout id is read as a packed size; in the
        // other rows it names a fixed layout.
        store.data.put_table(
            info::floor_table,
            {{.id = 10, .word = 1, .layout_id = 1001, .field_name = "moor"},
             {.id = 20, .word = 2 | info::floor_word::own_room_size, .layout_id = size_id(6, 4), .field_name = "cave"},
             {.id = 30, .word = 3, .layout_id = 1003, .field_name = "peak"}});
        // These two values give the 7 by 8 room expected below for the floor before a boss.
        store.data.put_config({{91, 7}, {92, 8}});
        scene_hooks() = {};
        scene_hooks().make_facade = [](system_t&) { return std::make_unique<test::act_facade_t>(); };
        floor_load_hooks().build_layout = [this](system_t&, const stratum::layout_source_t&) {
            ++builds;
            return build_answer;
        };
        system = pre_shared::make<system_t>(false, true);
    }
    ~FloorLoading() override {
        system.reset();
        floor_load_hooks() = {};
        scene_hooks() = {};
        unit::unit_hooks() = {};
    }

    // Sets what load_stratum reads. The word is cast because script values are signed 32-bit
    // numbers.
    static void on_floor(std::int32_t id, std::uint32_t word) {
        data::set_ivalue(floor_value::floor_id, id);
        data::set_ivalue(floor_value::state_word, static_cast<std::int32_t>(word));
    }

    test::fresh_store_t store;
    std::shared_ptr<system_t> system;
    std::int32_t builds = 0;
    bool build_answer = true;
};

TEST_F(FloorLoading, TheFloorKindChoosesTheLayout) {
    struct case_t {
        std::int32_t id;
        std::uint32_t word;
        floor_source_t expected;
        std::int32_t room_x;
    };
    // Record 30 appears three times with a different kind in the word, and gives two generated
    // rooms and one fixed layout. The kind therefore outweighs the record's own layout id in the
    // first two.
    const case_t cases[] = {
        {10, 1, {.kind = floor_source_t::fixed, .layout_id = 1001, .field_name = "moor"}, 0},
        {20,
         2 | info::floor_word::own_room_size,
         {.kind = floor_source_t::generated, .size_x = 6, .size_z = 4, .field_name = "cave"},
         6},
        {30,
         3 | kind(floor_kind::before_boss),
         {.kind = floor_source_t::generated, .size_x = 7, .size_z = 8, .field_name = "peak"},
         7},
        {30,
         3 | kind(floor_kind::large),
         {.kind = floor_source_t::generated, .size_x = 9, .size_z = 9, .field_name = "peak"},
         9},
        // A plain room without a row of its own has the default size.
        {30,
         3 | kind(floor_kind::detour),
         {.kind = floor_source_t::fixed, .layout_id = 1003, .field_name = "peak"},
         stratum::default_plain_size.width},
    };
    // The cases share one system, so room_x has to be written anew by each load: 0, 6, 7, 9 and
    // then the default width.
    for (const auto& [id, word, expected, room_x] : cases) {
        on_floor(id, word);
        // A mark is set before each load so that its absence afterwards shows the load cleared it.
        system->floor_marks[2] = 5;
        ASSERT_TRUE(system->load_stratum(false)) << id;
        EXPECT_EQ(system->floor_source, expected) << id;
        EXPECT_EQ(system->floor_context.room_x, room_x) << id;
        EXPECT_EQ(system->current_floorinf(), info::find_floorinf_by_id(id));
        EXPECT_FALSE(system->floor_marks[2].has_value());
        EXPECT_EQ(system->preload_races, (word & info::floor_word::own_room_size) == 0);
    }
}

TEST_F(FloorLoading, AFailedBuildLeavesTheSourceOfTheStandingFloor) {
    on_floor(20, 2 | info::floor_word::own_room_size);
    ASSERT_TRUE(system->load_stratum(false));
    // A copy, because the failing loads below must leave the system's own value equal to it.
    const std::optional<floor_source_t> standing = system->floor_source;

    build_answer = false;
    on_floor(10, 1);
    EXPECT_FALSE(system->load_stratum(false));
    EXPECT_EQ(system->floor_source, standing);
    EXPECT_EQ(system->floor_context.room_x, 6);
    EXPECT_EQ(system->floor_context.room_z, 4);
    EXPECT_FALSE(system->load_random_stratum(5, 5, "moor", 2, false));
    EXPECT_EQ(system->floor_source, standing);
    // One build succeeded and two were refused by the hook, one from each load function.
    EXPECT_EQ(builds, 3);

    // A size that the save cannot keep is refused before anything is built.
    build_answer = true;
    // The hook would agree now, so the refusal comes from the size itself: 40000 is above 32767,
    // the top of a signed 16-bit number.
    EXPECT_FALSE(system->load_random_stratum(40000, 5, "moor", 2, false));
    EXPECT_EQ(builds, 3);

    // A floor without a record builds nothing.
    on_floor(99, 1);
    EXPECT_FALSE(system->load_stratum(false));
    EXPECT_EQ(builds, 3);
    EXPECT_EQ(system->floor_source, standing);
}

} // namespace
} // namespace velmora::battle
