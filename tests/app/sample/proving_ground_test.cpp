#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace test {
namespace {

class ProvingGround : public cellars_fixture_t {
protected:
    ProvingGround() : cellars_fixture_t("proving_ground", ground_t::proving) {}
};

// The proving ground's tables load, and its first floor comes up from the script functions with Mira on it.
TEST_F(ProvingGround, GoesStraightDownToItsFirstFloor) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    ASSERT_NE(mira(), nullptr);
    EXPECT_THAT(log.take(), testing::Not(testing::HasSubstr("Error")));
}

} // namespace
} // namespace test
