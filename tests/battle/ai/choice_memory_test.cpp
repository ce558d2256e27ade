#include "battle/ai/choice_memory.h"

#include <gtest/gtest.h>

namespace velmora::battle::ai {
namespace {

using engine_t = Xorshift::xorshift_t<64>;
enum : std::uint8_t { none = 0, attack = 1, wait = 2 };

TEST(PickWithMemory, WithoutTwoPositiveWeightsAnswersWithoutDrawing) {
    choice_memory_t memory = make_choice_memory(1);
    engine_t engine{7};
    EXPECT_EQ(pick_with_memory(memory, engine, {{0, attack}, {-1, wait}}, none, 1), none);
    EXPECT_EQ(pick_with_memory(memory, engine, {}, wait, 1), wait);
    EXPECT_EQ(pick_with_memory(memory, engine, {{0, attack}, {0.25, wait}}, none, 1), wait);
    EXPECT_EQ(engine, engine_t{7});
    // The one real choice was remembered.
    EXPECT_EQ(memory.last, wait);
    EXPECT_EQ(memory.repeats, 1u);
}

// Traced by hand: the engine steps once, the two options are shuffled (one draw below 2) and u = a 53-bit uniform
// times the total. From state 29 the order stays and u = 0.0276, which falls on the attack (weight 0.1); from state
// 15 the order turns and u = 0.986 passes the wait (0.9) and falls on the attack too; from state 1, u = 0.333 passes
// the attack and falls on the wait; from state 2 the order stays and u = 0.557.
struct pick_case_t {
    const char* name;
    std::uint64_t state;
    double attack_weight;
    choice_memory_t memory;
    std::uint8_t expected;
};

TEST(PickWithMemory, DampsStreaksOfUnlikelyChoicesAndLetsLikelyNewOnesYield) {
    const choice_memory_t fresh{};
    const choice_memory_t after_attack{.last = attack, .repeats = 1, .now = 1, .seen = {{attack, 0}}};
    const choice_memory_t after_wait{.last = wait, .repeats = 1, .now = 1, .seen = {{wait, 0}}};
    const choice_memory_t attack_long_ago{.last = attack, .repeats = 1, .now = 9, .seen = {{attack, 7}, {wait, 3}}};
    const pick_case_t cases[] = {
        // With repeats 0 the memory is never asked.
        {"fresh memory", 29, 0.1, fresh, attack},
        {"unlikely choice after another", 15, 0.1, after_wait, attack},
        // A share of 0.1 made again is redrawn among the rest.
        {"unlikely choice made again", 29, 0.1, after_attack, wait},
        // A new choice of share 0.9 yields to the last one: no other choice was seen, so the gap is the largest.
        {"likely new choice", 1, 0.1, after_attack, attack},
        // A share of 0.8 yields only when the other choices were last made at least two picks ago.
        {"new choice of share 0.8 right after another", 1, 0.2, after_attack, wait},
        {"new choice of share 0.8 two picks after another", 1, 0.2, attack_long_ago, attack},
        // A share of 0.6 lies where the share test never holds.
        {"new choice of share 0.6", 2, 0.4, after_attack, wait},
    };
    for (const pick_case_t& c : cases) {
        choice_memory_t memory = c.memory;
        engine_t engine{c.state};
        EXPECT_EQ(pick_with_memory(memory, engine, {{c.attack_weight, attack}, {1 - c.attack_weight, wait}}, none, 0),
                  c.expected)
            << c.name;
        EXPECT_EQ(memory.last, c.expected) << c.name;
        EXPECT_EQ(memory.seen[c.expected], c.memory.now) << c.name;
        EXPECT_EQ(memory.now, c.memory.now + 1) << c.name;
    }
}

TEST(PickWithMemory, CountsRepeatsAndEmptiesWhatItSawInANewGeneration) {
    choice_memory_t memory{.last = attack, .repeats = 2, .generation = 3, .now = 5, .seen = {{attack, 4}, {wait, 1}}};
    engine_t engine{29};
    // The attack has a share of 0.1 and the test holds for any repeat count: the redraw falls on the wait.
    EXPECT_EQ(pick_with_memory(memory, engine, {{0.1, attack}, {0.9, wait}}, none, 4), wait);
    EXPECT_EQ(memory.repeats, 1u);
    EXPECT_EQ(memory.generation, 3u);

    memory = {.last = attack, .repeats = 1, .generation = 3, .now = 5, .seen = {{attack, 4}, {wait, 4}}};
    engine = engine_t{1};
    // A new generation forgets the wait answered at 4, so the gap is the largest and the wait yields.
    EXPECT_EQ(pick_with_memory(memory, engine, {{0.1, attack}, {0.9, wait}}, none, 4), attack);
    EXPECT_EQ(memory.generation, 4u);
    EXPECT_EQ(memory.repeats, 2u);
    EXPECT_FALSE(memory.seen.contains(wait));
}

TEST(PickWithMemory, AnswersTheOneChoiceThatEveryOptionMakes) {
    // Seven options of the same choice: each has a share of 1/7, below 0.15, so the test asks for a redraw, and
    // there is nothing else to draw.
    choice_memory_t memory{.last = attack, .repeats = 1, .now = 1, .seen = {{attack, 0}}};
    engine_t engine{5};
    EXPECT_EQ(pick_with_memory(memory, engine, std::vector<weighted_option_t>(7, {1, attack}), none, 0), attack);
    EXPECT_EQ(memory.repeats, 2u);
}

TEST(ShareTest, FollowsItsBands) {
    const struct {
        double share;
        std::uint32_t n;
        bool expected;
    } cases[] = {{0.15, 1, true}, {0.15, 0, false}, {0.3, 1, false}, {0.3, 2, true}, {0.45, 9, false}, {0.5, 2, false},
                 {0.5, 3, true},  {0.55, 9, false}, {0.7, 1, false}, {0.7, 2, true}, {0.85, 1, true},  {1.0, 0, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(share_test(c.share, c.n), c.expected) << c.share << " " << c.n;
    }
}

} // namespace
} // namespace velmora::battle::ai
