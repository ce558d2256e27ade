#include "battle/logic/steps.h"

#include <gtest/gtest.h>

namespace velmora::battle::logic {
namespace {

/// Step data whose answers the test gives.
class scripted_t final : public bs_step_t::data_t {
public:
    bool applies(const unit::unit_t&, const unit::unit_t&) override { return true; }
    std::int32_t decide(const unit::unit_t&, const unit::unit_t&) override { return 0; }
};

TEST(Steps, AChanceOfZeroDrawsNothingAndAFruitlessPickPutsTheStreamBack) {
    const engine64_t seed{0x9e3779b97f4a7c15ull};
    const auto none = [] { return std::shared_ptr<unit::unit_t>(); };
    const auto yes = [] { return true; };
    struct case_t {
        const char* what;
        double chance;
        bool applies;
        bool draws;
    };
    for (const auto& [what, chance, applies, draws] : {
             case_t{"chance 0", 0.0, true, false},
             case_t{"a negative chance", -1.0, true, false},
             case_t{"not applying", 1.0, false, false},
             case_t{"a certain step with nobody to pick", 1.0, true, false},
         }) {
        scripted_t data;
        data.chance = chance;
        engine64_t stream = seed;
        evaluate_step(
            data, stream, 5, [applies] { return applies; }, none);
        EXPECT_EQ(stream == seed, !draws) << what;
        EXPECT_FALSE(data.decided) << what;
        EXPECT_EQ(data.stamp, 5) << what;
    }

    // A chance that fails advances the stream; a second evaluation in the same turn does nothing.
    scripted_t data;
    data.chance = 1e-12;
    engine64_t stream = seed;
    evaluate_step(data, stream, 7, yes, none);
    EXPECT_NE(stream, seed);
    const engine64_t after = stream;
    data.chance = 1.0;
    evaluate_step(data, stream, 7, yes, none);
    EXPECT_EQ(stream, after);
}

TEST(Steps, AwayPointsFromTheOther) {
    struct case_t {
        math::rect_t first, second;
        std::int32_t dir;
    };
    for (const auto& [first, second, dir] : {
             case_t{{5, 5, 6, 6}, {5, 4, 6, 5}, 4},  // the other above: away is down
             case_t{{5, 5, 6, 6}, {6, 5, 7, 6}, 6},  // right of it: left
             case_t{{5, 5, 6, 6}, {4, 6, 5, 7}, 1},  // down-left: up-right
             case_t{{5, 5, 7, 7}, {5, 5, 7, 7}, -1}, // the same centre
         }) {
        EXPECT_EQ(direction_away(first, second), dir);
    }
}

TEST(Steps, StreamsStartFromTheScriptValuesAndNeverFromZero) {
    const std::vector<std::int32_t> values{0, 0, 0, 0, 0, 0, 0, 0, 5, 6, 7, 8};
    // High word: not 7, xor 5, xor the stream 1; low word: not 8, xor 6, xor 1.
    EXPECT_EQ(step_stream_seed(1, values), engine64_t::from_words(~8u ^ 6u ^ 1u, ~7u ^ 5u ^ 1u));
    // Short tables read as zeros.
    EXPECT_EQ(step_stream_seed(0, {}), engine64_t::from_words(~0u, ~0u));
    const std::vector<std::int32_t> zeroing{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1, -1};
    EXPECT_EQ(step_stream_seed(0, zeroing), engine64_t::from_words(0xCBBF7A44u, 0x0139408Du));
}

TEST(Steps, TakeForgetsTheChoiceAndAgeKeepsItOneDecision) {
    side_step_t step;
    EXPECT_FALSE(take(step));
    age(step); // no data: nothing happens
    step.data = std::make_unique<scripted_t>();
    step.data->decided = true;
    age(step);
    EXPECT_FALSE(step.data->decided);
    EXPECT_FALSE(take(step));
}

} // namespace
} // namespace velmora::battle::logic
