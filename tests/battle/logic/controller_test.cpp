/*
 * Covers the controllers that carry a unit's memory between turns: their saved form, the log of
 * visited cells, the pick of a unit id and the reversal of that memory. Most tests save a
 * controller to bytes, restore it and compare either single fields or the bytes of a second save.
 * The rest call one function on a hand-filled controller and spell out the expected lists.
 * Restoring an npc also needs the clock, since its tenths of a second advance some of the random
 * engines.
 */
#include "battle/logic/controller.h"
#include "klib/kdl_reader.h"
#include "klib/kdl_value.h"
#include "klib/kdl_writer.h"
#include "support/damage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>

namespace velmora::battle::logic {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The state that an npc's engine takes when its saved element is absent or is no number. The known
// part sits in the upper 32 bits and the lower half is zero.
constexpr std::uint64_t unreadable = std::uint64_t{0x0139408D} << 32;

// Two controllers with equal bytes agree in everything that is saved, so tests compare these forms
// and not each field. Fields that are not saved do not show up here.
os::bytes_t ai_form(const ai_t& ai) {
    kdl_writer_t array = kdl_writer_begin_array();
    save_controller(ai, array);
    return array.finish();
}

os::bytes_t pc_form(const pc_t& pc) {
    kdl_writer_t array = kdl_writer_begin_array();
    save_pc_controller(pc, array);
    return array.finish();
}

// A clock of 0 leaves the engines as saved; any later time may advance them.
std::shared_ptr<ai_t> restore_ai(const os::bytes_t& form, double clock) {
    return restore_ai_controller(kdl_deserialize(form), clock);
}

std::shared_ptr<pc_t> restore_pc(const os::bytes_t& form) {
    return restore_pc_controller(kdl_deserialize(form));
}

/// An npc with every saved field away from its default.
void fill(ai_t& ai) {
    // Neighbouring fields get different values wherever their type allows it, so that two fields
    // written or read in the wrong order change the second form.
    ai.moved = true;
    ai.passive28_state = 3;
    ai.acted = true;
    ai.wander_target = 77;
    // The engines run from 11 to 17 through this function, which lets a test tell from the state
    // which stream it has.
    ai.engines = {engine64_t{11}, engine64_t{12}, engine64_t{13}, engine64_t{14}};
    ai.room_cells = {5, -1, 6};
    ai.cells = {9, 8};
    ai.extra_engine = std::make_unique<engine64_t>(15);
    ai.phase_done = true;
    ai.had_turn = true;
    ai.aux_a = -4;
    ai.room_steps = 99;
    ai.alert = 2;
    ai.pursuit = 7;
    ai.wander_count = -3;
    ai.alarmed = true;
    ai.hit_value = 40;
    ai.stuck_count = -2;
    ai.condition_mark = true;
    ai.phase = 2;
    ai.pick = std::make_unique<unit_pick_t>(unit_pick_t{engine64_t{16}, 0x20000005});
    ai.turn_countdown = 4;
    ai.summoned = true;
    ai.kind_value = 8;
    // Above the signed 32-bit range, like trap_value below, so a trip through a signed number that
    // lost the value would be noticed.
    ai.aux_b = 0xfffffff0u;
    ai.rng = std::make_shared<engine64_t>(17);
    ai.store_count_a = 5;
    ai.shown = true;
    ai.aux_c = 6;
    ai.aux_cells = {30, 31};
    ai.store_count_b = -1;
    ai.log_reset_at = 12;
    ai.log_reset_mark = -32768;
    ai.aux_cell = -1;
    ai.trap_value = 0x80000000u;
    ai.summon_value = 3;
    // Without this switch the ids are saved as null and come back empty.
    ai.ids_enabled = true;
    ai.ids = {4, 9};
    ai.hit_flags = -1;
    ai.back_step_turn = 21;
    ai.memo_a = {14, 2, 19};
    // An unset memo. Its direction of -1 marks it as such, and it has to come back unset too.
    ai.memo_b = {-1, -1, -2};
    ai.mark_turn = 22;
}

// The log is bounded and holds a cell at most once, the newest in front. A cell of -1 stands for
// no cell and survives only until a real one arrives.
TEST(CellLog, KeepsRecentCellsOnceMostRecentFirstUpToTheLimit) {
    struct case_t {
        std::deque<std::int32_t> before;
        std::int32_t cell;
        std::deque<std::int32_t> after;
    };
    for (const auto& [before, cell, after] : {
             case_t{{}, -1, {-1}},            // an empty list takes even no cell
             case_t{{-1}, 4, {4}},            // which the next real cell replaces
             case_t{{4, 5}, 4, {4, 5}},       // the front again changes nothing
             case_t{{4, 5}, -1, {4, 5}},      // nor does no cell
             case_t{{4, 5, 6}, 6, {6, 4, 5}}, // an older cell moves to the front
             case_t{{1, 2, 3}, 9, {9, 1, 2}}, // the oldest falls off at the limit
             case_t{{1, 7, 2}, 7, {7, 1, 2}},
         }) {
        // The list is changed in place, and the case itself is const, so a copy is visited.
        std::deque<std::int32_t> list = before;
        // The limit is 3. With {1, 7, 2}, visiting 7 moves it forward and drops nothing, because
        // the length stays at 3.
        log_visit(list, cell, 3);
        EXPECT_EQ(list, after) << "visiting " << cell;
    }
}

TEST(Controllers, BeginTurnClearsTheFlagsOfOneTurnOnly) {
    ai_t ai;
    ai.moved = ai.acted = ai.passed = ai.passed_mark = ai.phase_done = ai.condition_mark = true;
    ai.alarmed = ai.had_turn = true;
    // Called through the base type, as code that does not know which controller it holds would do.
    log_t& as_log = ai;
    as_log.begin_turn();
    EXPECT_FALSE(ai.moved || ai.acted || ai.passed || ai.passed_mark || ai.phase_done || ai.condition_mark);
    // Being alarmed and having had a turn last beyond the turn, so clearing them here would lose
    // lasting state.
    EXPECT_TRUE(ai.alarmed && ai.had_turn);

    pc_t pc;
    pc.moved = pc.had_turn = true;
    pc.begin_turn();
    EXPECT_FALSE(pc.moved);
    EXPECT_TRUE(pc.had_turn);
}

// The second save must equal the first byte for byte. That holds only at clock 0, as the engines
// would otherwise have moved on.
TEST(SavedNpc, ComesBackAsItWasSavedWhenTheClockAddsNoSteps) {
    ai_t ai;
    fill(ai);
    const os::bytes_t form = ai_form(ai);
    const std::shared_ptr<ai_t> back = restore_ai_controller(kdl_deserialize(form), 0.0);
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->incomplete);
    EXPECT_EQ(ai_form(*back), form);
    EXPECT_EQ(back->memo_a, (target_memo_t{14, 2, 19}));
    EXPECT_FALSE(back->memo_b.is_set());
    EXPECT_EQ(back->log_reset_mark, -32768);
    EXPECT_EQ(back->aux_cell, -1);
    EXPECT_EQ(back->pick->unit_id, 0x20000005);
    // Not saved: they start afresh.
    EXPECT_TRUE(back->side_step.pending && back->back_step.pending);
    EXPECT_THAT(back->id_map, IsEmpty());
}

// Directions run from 0 to 7. A memo with another key is dropped as a whole, cell and turn
// included, while the rest of the controller is restored.
TEST(SavedNpc, ForgetsAMemoWhoseDirectionIsNoDirection) {
    struct case_t {
        std::int32_t key;
        bool kept;
    };
    for (const auto [key, kept] : {case_t{0, true}, case_t{7, true}, case_t{8, false}, case_t{-2, false},
                                   case_t{99, false}, case_t{INT_MIN, false}}) {
        ai_t ai;
        ai.memo_a = {14, key, 19};
        ai.memo_b = {30, 3, 21};
        const std::shared_ptr<ai_t> back = restore_ai(ai_form(ai), 0.0);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->memo_a, kept ? ai.memo_a : target_memo_t{}) << "key " << key;
        // The other memo stands on its own.
        EXPECT_EQ(back->memo_b, ai.memo_b) << "key " << key;
    }
}

// Each stream has its own modulus, and the steps are the remainder of the tenths: 30 % 13 = 4, 30
// % 19 = 11, 30 % 23 = 7, 30 % 29 = 1 and 30 % 11 = 8.
TEST(SavedNpc, IsStirredByTheTenthsOfTheClockPerStream) {
    ai_t ai;
    fill(ai);
    // 3.05 seconds are 30 tenths: 4 steps of 13, 11 of 19, 7 of 23, 1 of 29 and 8 of 11.
    const std::shared_ptr<ai_t> back = restore_ai(ai_form(ai), 3.05);
    ASSERT_TRUE(back);
    // Builds the expected engine by stepping a new one from the saved state, so the test does not
    // depend on the generator's numbers.
    const auto advanced = [](std::uint64_t state, int steps) {
        engine64_t engine{state};
        engine.discard(steps);
        return engine;
    };
    EXPECT_EQ(back->engines[0], advanced(11, 4));
    EXPECT_EQ(back->engines[1], advanced(12, 11));
    EXPECT_EQ(back->engines[2], advanced(13, 7));
    EXPECT_EQ(back->engines[3], advanced(14, 1));
    EXPECT_EQ(*back->extra_engine, advanced(15, 8));
    // The other engines are not stirred.
    EXPECT_EQ(*back->rng, engine64_t{17});
    EXPECT_EQ(back->pick->engine, engine64_t{16});
}

// A form may end early or hold an element of the wrong type. The element then falls back to its
// restore default and the others are still read from their own places.
TEST(SavedNpc, ShortOrOddFormsKeepTheRestoreDefaults) {
    ai_t ai;
    ai.ids = {3}; // not enabled: saved as null
    ai.aux_cells = {};
    const std::shared_ptr<ai_t> plain = restore_ai(ai_form(ai), 0.0);
    ASSERT_TRUE(plain);
    EXPECT_THAT(plain->ids, IsEmpty());
    EXPECT_EQ(plain->wander_target, -1);
    EXPECT_FALSE(plain->pick);
    EXPECT_FALSE(plain->extra_engine);

    // The version alone: every engine takes the state of an unreadable one.
    kdl_writer_t only = kdl_writer_begin_array();
    // The version comes first and has to be 1; everything after it may be absent.
    only.put_int(1);
    const os::bytes_t short_form = only.finish();
    const std::shared_ptr<ai_t> short_one = restore_ai_controller(kdl_deserialize(short_form), 0.0);
    ASSERT_TRUE(short_one);
    for (const engine64_t& engine : short_one->engines) {
        EXPECT_EQ(engine.state(), unreadable);
    }
    EXPECT_EQ(short_one->memo_a, target_memo_t{});
    EXPECT_EQ(short_one->log_reset_mark, -32768);

    // Odd elements: a string engine, a cell list with no cells and zeros among the ids.
    kdl_writer_t odd = kdl_writer_begin_array();
    odd.put_int(1).put_string("yes").put_int(2).put_bool(true).put_bool(false).put_int(-1);
    odd.put_string("seed").put_uint(5);
    {
        // The block ends the nested writer, which closes the inner array before the outer one is
        // written to again.
        kdl_writer_t room = odd.begin_array();
        room.put_string("x").put_int(8);
    }
    odd.put_null();
    const std::shared_ptr<ai_t> odd_one = restore_ai(odd.finish(), 0.0);
    ASSERT_TRUE(odd_one);
    EXPECT_FALSE(odd_one->moved); // a string is no boolean
    EXPECT_EQ(odd_one->passive28_state, 2);
    EXPECT_TRUE(odd_one->acted);
    EXPECT_EQ(odd_one->engines[0].state(), unreadable);
    EXPECT_EQ(odd_one->engines[1].state(), 5u);
    // The string in the list becomes -1 and keeps its place, so the list stays two cells long.
    EXPECT_THAT(odd_one->room_cells, ElementsAre(-1, 8));
    EXPECT_THAT(odd_one->cells, IsEmpty());
}

// Unlike a short form, a wrong version gives no controller at all. The same goes for an empty
// array and for the text "1", which is not taken as a number.
TEST(SavedNpc, AFormOfAnotherVersionOrNoneIsDropped) {
    kdl_writer_t two = kdl_writer_begin_array();
    two.put_int(2).put_bool(true);
    EXPECT_FALSE(restore_ai(two.finish(), 0.0));
    EXPECT_FALSE(restore_ai(kdl_writer_begin_array().finish(), 0.0));
    kdl_writer_t text = kdl_writer_begin_array();
    text.put_string("1");
    EXPECT_FALSE(restore_pc(text.finish()));
}

TEST(SavedPlayer, ComesBackWithItsPhase) {
    pc_t pc;
    pc.moved = true;
    pc.passive28_state = 1;
    pc.passive27_flag = true;
    pc.cells = {3, -1, 4};
    pc.had_turn = true;
    pc.last_cell = 41;
    pc.rng = std::make_shared<engine64_t>(99);
    pc.log_reset_at = 7;
    pc.log_reset_mark = 6;
    pc.phase = 2;
    pc.pending_count = 5; // not saved
    const os::bytes_t form = pc_form(pc);
    const std::shared_ptr<pc_t> back = restore_pc_controller(kdl_deserialize(form));
    ASSERT_TRUE(back);
    // The pending count is 5 in the first controller and 0 in the restored one, and the bytes
    // still agree because it is not part of the form.
    EXPECT_EQ(pc_form(*back), form);
    EXPECT_EQ(back->phase, 2);
    EXPECT_EQ(back->pending_count, 0);

    // Any positive or negative phase comes back as 2 or -2; no rng element empties the engine.
    kdl_writer_t odd = kdl_writer_begin_array();
    odd.put_int(1).put_bool(false).put_int(0).put_bool(false);
    odd.begin_array().close();
    // The last element is the phase, where -9 becomes -2. The string takes the engine's place and
    // leaves the pointer empty, where an npc's engine would get a fixed state.
    odd.put_bool(false).put_int(-1).put_string("x").put_int(-1).put_uint(0).put_int(-9);
    const std::shared_ptr<pc_t> odd_one = restore_pc(odd.finish());
    ASSERT_TRUE(odd_one);
    EXPECT_FALSE(odd_one->rng);
    EXPECT_EQ(odd_one->phase, -2);
    EXPECT_EQ(odd_one->log_reset_mark, 0);
}

// Either outcome is accepted for damaged bytes: no controller, or one that is complete and can be
// saved again.
TEST(SavedControllers, DamagedFormsRestoreWithoutHarm) {
    ai_t ai;
    fill(ai);
    test::feed_damaged(ai_form(ai), [](os::byte_view_t bytes) {
        const kdl_value_t form = kdl_deserialize(bytes);
        // A clock other than 0, so that the engines are advanced on damaged forms as well.
        if (const std::shared_ptr<ai_t> back = restore_ai_controller(form, 12.3)) {
            EXPECT_FALSE(back->incomplete);
            // Keeps the restored list in proportion to the input, so a damaged length cannot ask
            // for a huge one.
            EXPECT_LE(back->cells.size(), bytes.size());
            (void)ai_form(*back);
        }
    });
    pc_t pc;
    pc.cells = {1, 2, 3};
    pc.rng = std::make_shared<engine64_t>(5);
    test::feed_damaged(pc_form(pc), [](os::byte_view_t bytes) {
        if (const std::shared_ptr<pc_t> back = restore_pc_controller(kdl_deserialize(bytes))) {
            // Whatever number the damage leaves in the phase, one of these three values comes out.
            EXPECT_TRUE(back->phase == 0 || back->phase == 2 || back->phase == -2);
            (void)pc_form(*back);
        }
    });
}

// Candidates are gathered range by range, in the order of the ranges, and both ends of a range
// belong to it. A range whose end lies below its start yields nothing.
TEST(UnitPick, TakesFromTheTableIdsInTheRangesAndEndsAtTheTopOfTheIdRange) {
    // The highest possible id is in the table because a loop that counts up to an inclusive
    // INT_MAX would overflow.
    const std::vector<std::int32_t> table{10, 11, 12, 20, INT_MAX};
    const engine64_t seed{0x123456789abcdefull};
    engine64_t stepped = seed;
    stepped.next();
    // The choice uses the lower 32 bits of the state after one step, modulo the number of
    // candidates.
    const auto low = static_cast<std::uint32_t>(stepped.state());

    struct case_t {
        std::vector<id_range_t> ranges;
        std::vector<std::int32_t> candidates;
    };
    for (const auto& [ranges, candidates] : {
             case_t{{}, {}},
             case_t{{{13, 19}}, {}},
             case_t{{{12, 11}}, {}},
             case_t{{{11, 20}}, {11, 12, 20}},
             case_t{{{20, INT_MAX}, {10, 10}}, {20, INT_MAX, 10}},
             case_t{{{INT_MIN, INT_MAX}}, {10, 11, 12, 20, INT_MAX}},
         }) {
        const unit_pick_t pick = make_unit_pick(seed, ranges, table);
        if (candidates.empty()) {
            EXPECT_EQ(pick.unit_id, 0);
            // With nothing to choose from, the engine is not stepped, so later draws are
            // unaffected.
            EXPECT_EQ(pick.engine, seed);
        } else {
            EXPECT_EQ(pick.unit_id, candidates[low % candidates.size()]);
            EXPECT_EQ(pick.engine, stepped);
        }
    }
}

// Cells are numbered row by row, so on a grid 5 wide cell 6 is (1, 1) and cell 5 is (0, 1). The
// eight neighbours are visited clockwise, starting with up.
TEST(ReversedMemory, RemembersTheNeighboursAndRoomCellsItHadNotSeen) {
    ai_t ai;
    ai.cells = {1, 6}; // (1, 0) and (1, 1) on a 5 by 4 grid
    ai.room_cells = {12, 13};
    ai.wander_target = 9;
    reverse_cell_logs(ai, {5, 4}, 0, 0, {{12, 14}, {13, 15, 14}});
    // From (0, 0): up, up-right, left, down-left and up-left are off the grid, each adding -1; right (1, 0) and
    // down-right (1, 1) were seen; down is (0, 1).
    EXPECT_THAT(ai.cells, ElementsAre(-1, -1, 5, -1, -1, -1));
    // Cells 12 and 13 were remembered and drop out. The others keep the order of the two lists,
    // and 14 appears twice because repeats are not removed.
    EXPECT_THAT(ai.room_cells, ElementsAre(14, 15, 14));
    // The old target belonged to the memory that was just turned round, so it is reset to none.
    EXPECT_EQ(ai.wander_target, -1);
}

} // namespace
} // namespace velmora::battle::logic
