/*
 * Checks how next_floor moves the dungeon from one floor to the next and how a floor's event is
 * rolled. The current floor lives in script values: next_floor reads the id, the state word and
 * the override there and writes the new floor back, so consecutive calls in a test continue from
 * each other. Dungeon selectors and the record of events met also carry over between calls.
 * on_floor puts the floor back where a test needs a new start.
 */
#include "battle/system/floor_change.h"

#include "battle/system/floor_queries.h"
#include "data/dungeon_selectors.h"
#include "data/tables/field.h"
#include "data/tables/floor.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"
#include "store/support/store_fixture.h"
#include "stratum/field_pieces.h"

#include <gtest/gtest.h>

namespace velmora::battle {
namespace {

// Puts a floor kind into bits 16 to 23 of a state word, above the floor number in the low half.
constexpr std::uint32_t kind(std::int32_t k) {
    return static_cast<std::uint32_t>(k) << 16;
}

/// Floors 10, 20 and 30 of kind 0, floor 40 a boss floor that starts before the boss, floor 50 one that starts at it.
class FloorChange : public testing::Test {
protected:
    FloorChange() {
        // Each level is the id divided by 10, which lets a test work out the expected level from
        // the id.
        store.data.put_table(info::floor_table,
                             {{.id = 10, .level = 1, .word = 1},
                              {.id = 20, .level = 2, .word = 2},
                              {.id = 30, .level = 3, .word = 3},
                              {.id = 40, .level = 4, .word = 4 | kind(3)},
                              {.id = 50, .level = 5, .word = 5 | kind(3) | info::floor_word::starts_at_boss}});
        clear_dungeon_selectors();
        on_floor(10, 1);
    }
    // The selectors outlive the fixture, and one test sets a dungeon mode, so they are cleared on
    // both sides of each test.
    ~FloorChange() override { clear_dungeon_selectors(); }

    // Sets only the id and the state word; the level, the override and a detour request stay as
    // they were.
    static void on_floor(std::int32_t id, std::uint32_t word) {
        data::set_ivalue(floor_value::floor_id, id);
        data::set_ivalue(floor_value::state_word, static_cast<std::int32_t>(word));
    }
    static std::int32_t floor_id() { return data::ivalue_at(floor_value::floor_id); }
    // The script value is signed, so the shift may copy the sign bit down. The mask removes that
    // along with the flags in the top byte.
    static std::int32_t floor_kind_now() { return (data::ivalue_at(floor_value::state_word) >> 16) & 0xFF; }

    test::fresh_store_t store;
};

TEST_F(FloorChange, AdvancesToTheNextIdOrTheOverride) {
    struct case_t {
        std::int32_t override_id;
        std::int32_t expected;
    };
    // Without an override 10 moves on to 20. Override 25 has no record and becomes the next
    // existing id, 30, while 10 is taken as it is and keeps the same floor.
    for (const auto& [override_id, expected] : {case_t{0, 20}, case_t{20, 20}, case_t{25, 30}, case_t{10, 10}}) {
        on_floor(10, 1);
        data::set_ivalue(floor_value::floor_override, override_id);
        EXPECT_TRUE(next_floor(false, false, false));
        EXPECT_EQ(floor_id(), expected) << override_id;
        EXPECT_EQ(data::ivalue_at(floor_value::floor_level), expected / 10);
        EXPECT_EQ(data::ivalue_at(floor_value::floor_override), 0);
    }
    // No floor follows 50, so the call fails and the id stays.
    on_floor(50, 5 | kind(3));
    EXPECT_FALSE(next_floor(false, false, false));
    EXPECT_EQ(floor_id(), 50);

    // No dungeon: nothing moves, but the override is spent.
    on_floor(10, 0);
    data::set_ivalue(floor_value::floor_override, 30);
    EXPECT_FALSE(next_floor(false, true, true));
    EXPECT_EQ(floor_id(), 10);
    EXPECT_EQ(data::ivalue_at(floor_value::floor_override), 0);
}

TEST_F(FloorChange, DetoursKeepTheFloorAndRememberWhereTheyBegan) {
    store.data.put_config({{85, 1.0}});
    EXPECT_TRUE(next_floor(false, true, false));
    EXPECT_EQ(floor_kind_now(), floor_kind::detour);
    EXPECT_EQ(floor_id(), 10);
    EXPECT_EQ(data::dungeon_data().return_floor_id, 10);
    // Leaving a detour moves on to the next floor, 20, as if the detour had not come between.
    EXPECT_TRUE(next_floor(false, false, false));
    EXPECT_EQ(floor_id(), 20);
    EXPECT_EQ(floor_kind_now(), floor_kind::own);

    store.data.put_config({{85, 0.0}});
    on_floor(10, 1);
    EXPECT_TRUE(next_floor(false, true, false));
    EXPECT_EQ(floor_id(), 20);
    on_floor(10, 1);
    // Config value 85 is still 0.0, which stopped the detour just before; the request brings it
    // about all the same.
    data::set_ivalue(floor_value::detour_request, 1);
    EXPECT_TRUE(next_floor(false, true, false));
    EXPECT_EQ(floor_kind_now(), floor_kind::detour);
}

TEST_F(FloorChange, TheSideFloorWinsAndReturnsToTheSameFloor) {
    store.data.put_config({{85, 1.0}});
    // All three flags are set, and the side floor takes precedence over the detour, which config
    // value 85 would allow.
    EXPECT_TRUE(next_floor(true, true, true));
    EXPECT_EQ(floor_kind_now(), floor_kind::side);
    EXPECT_EQ(floor_id(), 10);
    // Unlike a detour, a side floor leads back to floor 10 itself and not on to 20.
    EXPECT_TRUE(next_floor(false, false, false));
    EXPECT_EQ(floor_kind_now(), floor_kind::own);
    EXPECT_EQ(floor_id(), 10);
}

TEST_F(FloorChange, ABossFloorStartsBeforeTheBossUnlessItsRecordOrTheMazeSaysOtherwise) {
    on_floor(30, 3);
    EXPECT_TRUE(next_floor(false, false, false));
    EXPECT_EQ(floor_kind_now(), floor_kind::before_boss);
    EXPECT_NE(data::ivalue_at(floor_value::state_word) & info::floor_word::before_boss, 0);
    // The next change without advancing turns it into the boss floor itself.
    EXPECT_TRUE(next_floor(false, false, false));
    EXPECT_EQ(floor_kind_now(), floor_kind::boss);
    EXPECT_EQ(data::ivalue_at(floor_value::state_word) & info::floor_word::before_boss, 0);
    EXPECT_EQ(floor_id(), 40);

    // Advancing from before the boss leaves the floor.
    on_floor(40, 4 | kind(2));
    // The first flag makes the difference: 40 is left for 50 without becoming its own boss floor.
    // The record of 50 carries starts_at_boss, so it begins as the boss floor at once.
    EXPECT_TRUE(next_floor(true, false, false));
    EXPECT_EQ(floor_kind_now(), floor_kind::boss);
    EXPECT_EQ(floor_id(), 50);

    // The record of 40 doesn't carry starts_at_boss, so only this mode can make it begin as the
    // boss floor.
    set_dungeon_mode(dungeon_mode::rouge, 2, 0, false);
    on_floor(30, 3);
    EXPECT_TRUE(next_floor(false, false, false));
    EXPECT_EQ(floor_kind_now(), floor_kind::boss);
}

TEST_F(FloorChange, BossRoomSizeTakesTheHighestSizeBit) {
    store.data.put_config({{237, 11}, {238, 12}, {241, 15}, {242, 16}});
    EXPECT_FALSE(boss_room_size(0x20).has_value());
    // 0x05 has bits 0 and 2 set. Bit 2 wins and reads config values 241 and 242; bit 0 alone reads
    // 237 and 238.
    EXPECT_EQ(boss_room_size(0x05), (std::array<std::int32_t, 2>{15, 16}));
    EXPECT_EQ(boss_room_size(0x01), (std::array<std::int32_t, 2>{11, 12}));
}

TEST_F(FloorChange, AnEventIsCertainTheFirstTimeAndFollowsItsChanceLater) {
    store.data.put_table(stratum::field_table, {{.id = 1, .name = "D\\MOOR", .rain_chance = 0.0001f},
                                                {.id = 2, .name = "D\\PEAK", .snow_chance = 1.0f}});
    store.data.put_table(info::floor_table, {{.id = 10, .word = 1, .field_name = "d\\moor"},
                                             {.id = 20, .word = 2, .field_name = "d\\peak"},
                                             {.id = 30, .word = 3, .field_name = "d\\none"}});
    floor_context_t moor{.state_word = 1, .floor_id = 10, .record = info::find_floorinf_by_id(10)};
    // The rain is certain in spite of its tiny chance because it hasn't been met yet. In the mask,
    // bit 0 marks the first meeting and bit 1 the event of kind 1; only the latter is kept in
    // events_met.
    EXPECT_EQ(roll_floor_event(moor), (floor_event_t{1, 0b011}));
    EXPECT_EQ(data::ivalue_at(floor_value::events_met), 0b010);
    // A chance of one in ten thousand: the first draw of the floor-event engine does not reach it.
    EXPECT_EQ(roll_floor_event(moor), (floor_event_t{0, 0}));

    floor_context_t peak{.state_word = 2, .floor_id = 20, .record = info::find_floorinf_by_id(20)};
    EXPECT_EQ(roll_floor_event(peak), (floor_event_t{2, 0b101}));
    // Snow has a chance of 1.0 and comes again, now without the bit for a first meeting.
    EXPECT_EQ(roll_floor_event(peak), (floor_event_t{2, 0b100}));

    // Snow would be certain on this floor, so an empty event can only come from the mode.
    floor_context_t closed = peak;
    closed.mode = 3;
    EXPECT_EQ(roll_floor_event(closed), (floor_event_t{}));
    floor_context_t unknown{.state_word = 3, .floor_id = 30, .record = info::find_floorinf_by_id(30)};
    EXPECT_EQ(roll_floor_event(unknown), (floor_event_t{}));
}

// A field name without a folder is its own folder: the floor's scenery, its terrain and its events all take the record
// of that key, and none takes a record of the bare name.
TEST_F(FloorChange, AFieldNameWithoutAFolderIsItsOwnFolder) {
    // Record 8 has the bare name and is there to be passed over. Only record 7 has a chance of
    // rain, so the event at the end also shows which one was taken.
    store.data.put_table(stratum::field_table,
                         {{.id = 7, .name = "CAVE\\CAVE", .rain_chance = 1.0f}, {.id = 8, .name = "CAVE"}});
    store.data.put_table(info::floor_table, {{.id = 10, .stage_id = 0x00100000, .word = 1, .field_name = "cave"}});
    const info::floorinf_t& floor = *info::find_floorinf_by_id(10);

    EXPECT_EQ(field_key_of_floor(floor), "cave\\cave");
    EXPECT_EQ(stratum::find_fieldinf(stratum::field_path_string(u"cave")).id, 7u) << "the floor's scenery";
    EXPECT_EQ(terrain_of(floor).id, 7u);
    EXPECT_EQ(floor_terrain(10), 7);
    const std::optional<stratum::fieldinf_t> field = field_record_of_floor(floor);
    ASSERT_TRUE(field);
    EXPECT_EQ(field->id, 7u);
    floor_context_t context{.state_word = 1, .floor_id = 10, .record = &floor};
    EXPECT_EQ(roll_floor_event(context).kind, 1);
}

} // namespace
} // namespace velmora::battle
