/*
 * Checks how treatment contexts nest: a context lives only as long as some handle to it is held,
 * so the tests keep the handles in locals and read the innermost live one through
 * current_treatment().
 */
#include "battle/resolve/treatment.h"

#include <gtest/gtest.h>

namespace velmora::battle::logic {
namespace {

using IS_MEDDLING_UNIT::TREATMENT;

TEST(Treatment, WithoutAContextMeddlingUnitsAreNeverTargets) {
    const auto outside = current_treatment();
    EXPECT_EQ(outside->treatment, TREATMENT::never);
    EXPECT_TRUE(outside->cells.empty());
}

TEST(Treatment, NestedPathsShareOneContextAndReleaseToWhatWasBefore) {
    const auto cells = treatment_path_of({12, 40});
    {
        const auto outer = treatment_path();
        const auto inner = treatment_path();
        EXPECT_EQ(inner, outer);
        EXPECT_EQ(current_treatment(), outer);
        EXPECT_EQ(current_treatment()->treatment, TREATMENT::like_others);
    }
    // Both handles to the shared path context died with the block, which uncovers the cell context
    // beneath.
    EXPECT_EQ(current_treatment(), cells);
    EXPECT_EQ(current_treatment()->cells, (std::deque<grid_no_t>{12, 40}));
}

TEST(Treatment, APathAboveACellContextIsANewOne) {
    const auto below = treatment_path();
    const auto cells = treatment_path_of({});
    const auto above = treatment_path();
    EXPECT_NE(above, below);
    EXPECT_EQ(current_treatment(), above);
}

TEST(Treatment, ReleasedContextsInTheMiddleAreSkipped) {
    const auto base = treatment_path_of({1});
    auto middle = treatment_path_of({2});
    auto top = treatment_path_of({3});
    // Middle goes first while top still covers it, so releasing top must pass over two dead
    // entries to reach base.
    middle.reset();
    top.reset();
    EXPECT_EQ(current_treatment(), base);
}

} // namespace
} // namespace velmora::battle::logic
