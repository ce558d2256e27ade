// Once Mira is off the floor, each step of the cellars fixture that acts through her fails the test it runs in, naming
// that she is gone, and leaves the program running for the tests after it.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace test {
namespace {

using namespace velmora;

/// A floor of one plain room.
constexpr std::int32_t plain_floor = 9030;

class ProvingMiraGone : public cellars_fixture_t {
protected:
    ProvingMiraGone() : cellars_fixture_t("mira_gone", ground_t::proving) {}

    /// The failures that `step` reports.
    static std::vector<std::string> failures_of(const std::function<void()>& step) {
        testing::TestPartResultArray results;
        {
            const testing::ScopedFakeTestPartResultReporter reporter(
                testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
            step();
        }
        std::vector<std::string> messages;
        for (int at = 0; at < results.size(); ++at) {
            messages.emplace_back(results.GetTestPartResult(at).message());
        }
        return messages;
    }
};

TEST_F(ProvingMiraGone, EachStepThatActsThroughHerFailsNamingThatSheIsGone) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(plain_floor));
    ASSERT_TRUE(mira());
    const math::point_t cell = mira()->position();
    scene().remove_unit(mira()->id());
    ASSERT_FALSE(mira());

    const std::vector<std::pair<std::string, std::function<void()>>> steps{
        {"step_south", [&] { step_south(); }},
        {"south_of_mira",
         [&] {
             EXPECT_EQ(south_of_mira(), (math::point_t{-1, -1}));
         }},
        {"rat_ahead", [&] { EXPECT_FALSE(rat_ahead(1)); }},
        {"loaded_rat_below", [&] { EXPECT_FALSE(loaded_rat_below()); }},
        {"npc_turn", [&] { EXPECT_TRUE(npc_turn({}).empty()); }},
        {"use_from_beside_mira", [&] { EXPECT_FALSE(use_from_beside_mira(rat, 0, cell)); }},
        {"cling_to_mira", [&] { EXPECT_FALSE(cling_to_mira(rat)); }},
        {"stand_above_open_column", [&] { static_cast<void>(stand_above_open_column(1)); }},
    };
    for (const auto& [name, step] : steps) {
        EXPECT_THAT(failures_of(step), testing::ElementsAre(testing::HasSubstr("Mira is gone"))) << name;
    }
}

} // namespace
} // namespace test
