/*
 * Runs table-driven checks on where a warped unit goes back to and on what is recorded about the
 * end of a run. Both tests walk rows of case_t, and a row's text is printed when its expectation
 * fails.
 */
#include "battle/ai/defeat.h"

#include <gtest/gtest.h>

#include <climits>

namespace velmora::battle::ai {
namespace {

TEST(WarpReturn, GoesToThePartnerFacingItOrToTheLinkOrBack) {
    // Facings count clockwise in eighths from 0, which is up, and y grows downward. The two-cell
    // partner {7, 5, 9, 7} has its centre at (8, 6), still nearest to right, so the facing is 2
    // while the place is its top left cell.
    const cell_facing_t stood{5, 5, 3};
    struct case_t {
        const char* what;
        cell_facing_t stood;
        std::optional<math::rect_t> partner;
        std::optional<math::point_t> object;
        cell_facing_t back;
    };
    for (const auto& [what, from, partner, object, back] : {
             case_t{"no link: back where it stood", stood, {}, {}, stood},
             case_t{"a partner straight above: facing up", stood, math::rect_t{5, 2, 6, 3}, {}, {5, 2, 0}},
             case_t{"a partner to the lower left", stood, math::rect_t{3, 7, 4, 8}, {}, {3, 7, 5}},
             case_t{"a two-cell partner to the right", stood, math::rect_t{7, 5, 9, 7}, {}, {7, 5, 2}},
             case_t{"an unset place keeps its facing", {INT_MIN, INT_MIN, 6}, math::rect_t{1, 1, 2, 2}, {}, {1, 1, 6}},
             case_t{"the partner's centre on it", stood, math::rect_t{5, 5, 6, 6}, {}, {5, 5, 3}},
             case_t{"a plain link object", stood, {}, math::point_t{9, 1}, {9, 1, 3}},
         }) {
        EXPECT_EQ(warp_return(from, partner, object), back) << what;
    }
}

TEST(RunResult, RecordsWhoEndedTheRunAndHow) {
    run_killer_t enemy;
    enemy.type = 0x0200u; // side B bit 1
    enemy.record_id = 0x300;
    run_killer_t player;
    player.type = 0x1u;
    player.is_player = true;
    player.record_id = 10;
    // The trap has no type, so its sides come from record_sides: 0x2 gives 0x02, and bits 0 and 2
    // of 0x5 give 0x04 | 0x08. Bit 1 of that second byte would give 0x10, as it does for the
    // enemy.
    run_killer_t trap;
    trap.record_id = 0x400;
    trap.record_sides = std::array<std::uint8_t, 2>{0x2, 0x5};
    const run_killer_t nothing;
    // Differs from the enemy only in its id, so the id 20 alone turns the recorded id to 0 and
    // adds 0x40 to 0x10.
    run_killer_t main_race = enemy;
    main_race.record_id = 20;
    struct case_t {
        const char* what;
        run_killer_t killer;
        std::int32_t cause;
        run_cause_t result;
    };
    for (const auto& [what, killer, cause, result] : {
             case_t{"an enemy", enemy, 0, {0x300, 0x10, 0}},
             case_t{"the player itself", player, 0, {0, 0x41, 0}},
             case_t{"a record's sides", trap, 0, {0x400, 0x02 | 0x04 | 0x08, 0}},
             case_t{"nothing known", nothing, 0, {0, 0x40, 0}},
             case_t{"a main character", main_race, 0, {0, 0x50, 0}},
             case_t{"cause 1", main_race, 1, {0, 0x30, 0}},
             case_t{"cause 3", enemy, 3, {0x300, 0x50, 0}},
             case_t{"cause 4", main_race, 4, {0, 0x90, 0}},
             case_t{"cause 5", main_race, 5, {0, 0x10, 1}},
         }) {
        EXPECT_EQ(run_result_cause(killer, cause), result) << what;
    }
}

} // namespace
} // namespace velmora::battle::ai
