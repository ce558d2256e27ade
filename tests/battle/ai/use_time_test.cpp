/*
 * Tables of plain inputs and expected results pin down the free functions that settle how a struck
 * unit falls, which way it turns, where a large target is aimed at, whether condition lists match
 * and how many things one roll takes. No world or store is set up, so a row holds its whole case.
 * The roll alone changes something it is given: the random generator that the caller owns and
 * passes in.
 */
#include "battle/ai/use_time.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace velmora::battle::ai {
namespace {

// The first row sets every flag at once, so its 6 shows that the lowest marker outranks the rest.
// The second has forced and special both set and still gives 5, not the 2 of the fifth row.
TEST(DefeatKind, OutrightBeatsForcedWhichBeatsASpecialFall) {
    struct case_t {
        std::int32_t marker;
        bool forced, record;
        gameid::SKILL_ID skill;
        bool special;
        std::int32_t kind;
    };
    for (const auto& [marker, forced, record, skill, special, kind] : {
             case_t{INT_MIN, true, true, 0x1000002b, true, 6},
             case_t{1, true, false, 0, true, 5},
             case_t{1, false, true, 0, false, 5},
             case_t{-4, false, false, 0x1000002b, true, 5},
             case_t{1, false, false, 0x1000002c, true, 2},
             case_t{1, false, false, 0, false, 0},
         }) {
        EXPECT_EQ(defeat_kind(marker, forced, record, skill, special), kind);
    }
}

// Directions run clockwise from 0, up, and -1 means no turn. On a shared area the result is the
// opposite direction, (2 + 4) % 8 = 6, while a facing of 9 is none of the eight and gives -1.
TEST(Facing, AStruckUnitTurnsToItsUserOrAgainstTheUsersFacing) {
    struct case_t {
        bool is_user;
        math::rect_t target, user;
        std::int32_t facing, turn;
    };
    for (const auto& [is_user, target, user, facing, turn] : {
             case_t{true, {0, 0, 1, 1}, {0, 0, 1, 1}, 2, -1},
             case_t{false, {3, 3, 4, 4}, {3, 3, 4, 4}, 2, 6}, // on the same area: against the facing
             case_t{false, {3, 3, 4, 4}, {3, 3, 4, 4}, 9, -1},
             case_t{false, {3, 3, 4, 4}, {3, 1, 4, 2}, 0, 0}, // the user above
             case_t{false, {3, 3, 4, 4}, {5, 5, 6, 6}, 0, 3}, // down-right
             case_t{false, {3, 3, 5, 5}, {2, 3, 3, 4}, 0, 6}, // a two-cell target, the user to its left
             case_t{false, {INT_MIN, 3, INT_MIN, 4}, {2, 3, 3, 4}, 0, -1},
         }) {
        EXPECT_EQ(turn_toward_user(is_user, target, user, facing), turn);
    }
}

TEST(Aiming, ALargeTargetIsAimedAtItsBestCellForTheSkill) {
    const math::rect_t big{4, 4, 6, 6};
    const std::array<float, 2> none{0, 0};
    // From (2, 5): the row cells (4, 5) and (5, 5) are preferred, the nearer wins.
    EXPECT_EQ(aim_point(big, {2, 5}, {2, 5}, false, none), (std::array<float, 2>{4, 5}));
    // From (2, 2) diagonally: (4, 4) and (5, 5) are diagonal, (4, 4) is nearer.
    EXPECT_EQ(aim_point(big, {2, 2}, {2, 2}, true, none), (std::array<float, 2>{4, 4}));
    // From (2, 3) diagonally only (5, 6) would be, outside: (4, 5) is diagonal at distance 2.
    EXPECT_EQ(aim_point(big, {2, 3}, {2, 3}, true, none), (std::array<float, 2>{4, 5}));
    // A target of one cell leaves no choice, so (7, 1) comes back though it is not diagonal from
    // (0, 0).
    EXPECT_EQ(aim_point({7, 1, 8, 2}, {0, 0}, {0, 0}, true, none), (std::array<float, 2>{7, 1}));
    // An empty area has no cell to offer and yields the fallback passed last.
    EXPECT_EQ(aim_point({3, 3, 3, 3}, {0, 0}, {0, 0}, true, {9, 8}), (std::array<float, 2>{9, 8}));

    EXPECT_TRUE(aim_order({0, 0}, {0, 0}, {1, 0}, {1, 1}));
    // Equal Manhattan distances go by the point.
    EXPECT_TRUE(aim_order({0, 0}, {0.9f, 0}, {2, 0}, {0, 2}));
    // From (0.9, 0) the cell (2, 0) is 1.1 away and (0, 2) about 2.2. With 0.9 cut to 0 both would
    // be 2 away and the point could not decide.
    EXPECT_FALSE(aim_order({0, 0}, {0.9f, 0}, {0, 2}, {2, 0}));
}

TEST(Conditions, AListIsTestedForConditionsMissingFromItOrPresentInIt) {
    EXPECT_TRUE(any_condition_missing(std::vector<gameid::CONDITION_ID>{1, 2}, std::vector<gameid::CONDITION_ID>{1}));
    // The test runs one way: 3 stands in the second list alone and does not count as missing.
    EXPECT_FALSE(any_condition_missing(std::vector<gameid::CONDITION_ID>{1}, std::vector<gameid::CONDITION_ID>{1, 3}));
    EXPECT_TRUE(no_condition_present(std::vector<gameid::CONDITION_ID>{2, 4}, std::vector<gameid::CONDITION_ID>{1}));
    EXPECT_FALSE(no_condition_present(std::vector<gameid::CONDITION_ID>{2, 1}, std::vector<gameid::CONDITION_ID>{1}));
}

TEST(MultiRoll, TakesUpToNAndAdvancesTheWordOncePerCall) {
    const Xorshift::xorshift_t<32> start{987654321};
    Xorshift::xorshift_t<32> once = start;
    once.next();
    struct case_t {
        const char* what;
        std::int32_t n;
        multi_roll_t tuning;
        std::int32_t result;
        bool advances;
    };
    // The weight at index i stands for taking i + 1 things, capped at n: {0, 0, 4} with n = 2
    // gives 2. With n = 0 nothing is drawn, while a chance of 0 still uses up one draw.
    for (const auto& [what, n, tuning, result, advances] : {
             case_t{"nothing to take", 0, {1.0, {1, 1, 1}}, 0, false},
             case_t{"no chance never succeeds", 3, {0.0, {1, 1, 1}}, 0, true},
             case_t{"one thing", 1, {1.0, {0, 0, 5}}, 1, true},
             case_t{"no weights take one", 3, {1.0, {0, 0, 0}}, 1, true},
             case_t{"only three, of two", 2, {1.0, {0, 0, 4}}, 2, true},
             case_t{"only two, of three", 3, {1.0, {0, 4, 0}}, 2, true},
         }) {
        Xorshift::xorshift_t<32> stored = start;
        EXPECT_EQ(multi_roll(n, stored, tuning), result) << what;
        // Comparing generator states catches an extra draw even where the result stays the same.
        EXPECT_EQ(stored, advances ? once : start) << what;
    }
}

} // namespace
} // namespace velmora::battle::ai
