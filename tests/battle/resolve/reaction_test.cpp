/*
 * Pins down how counter rolls and reaction candidates use up the shared reaction word. The fixture
 * first puts that word into a fixed state. A test then copies it, steps the copy by hand and
 * compares the two after the call, so a draw too many or too few fails even where the result is
 * right.
 */
#include "battle/resolve/reaction.h"

#include "data/random/draws.h"
#include "data/tables/passive.h"
#include "store/state/tables.h"
#include "store/support/store_fixture.h"

#include <gtest/gtest.h>

namespace velmora::battle::logic {
namespace {

info::passiveinf_t reaction_entry(std::int32_t skill, std::array<float, 3> rates) {
    info::passiveinf_t entry;
    entry.kind = 140;
    entry.params[0] = skill;
    entry.values = rates;
    return entry;
}

class ReactionRolls : public testing::Test {
protected:
    ReactionRolls() { data::dungeon_word(data::dungeon_word_t::reaction) = Xorshift::xorshift_t<32>{0x1234567u}; }

    static Xorshift::xorshift_t<32> word() { return data::dungeon_word(data::dungeon_word_t::reaction); }

    test::fresh_store_t store;
};

TEST_F(ReactionRolls, ACertainCounterTakesNoDraw) {
    const auto before = word();
    EXPECT_TRUE(counter_roll(1.0));
    EXPECT_TRUE(counter_roll(2.5));
    EXPECT_FALSE(counter_roll(0.0));
    EXPECT_FALSE(counter_roll(-1.0));
    EXPECT_EQ(word(), before);
}

TEST_F(ReactionRolls, AnUncertainCounterDrawsFromTheReactionWord) {
    auto expected = word();
    // Drawing from the copy moves it on just as the call should move the word. The comparison is
    // strict: a draw equal to the chance is no counter.
    const bool counters = 0.5 > uniform_real_53(expected);
    EXPECT_EQ(counter_roll(0.5), counters);
    EXPECT_EQ(word(), expected);
}

TEST_F(ReactionRolls, EachCheckTakesOneStepOfTheWordWhateverSurvives) {
    const auto never = reaction_entry(0x10000001, {0, 0, 0});
    auto stepped = word();
    (void)stepped.next();
    // Two entries go in, yet the word must end one step ahead, not two: the step belongs to the
    // call and is spent even though zero rates keep nothing.
    const auto rolled = roll_reaction_candidates({&never, &never}, 0);
    EXPECT_TRUE(rolled.entries.empty());
    EXPECT_EQ(word(), stepped);
}

TEST_F(ReactionRolls, RatesAreReadForTheAttackersKind) {
    const auto against_player = reaction_entry(0x10000001, {1, 0, 0});
    const auto against_others = reaction_entry(0x10000002, {0, 1, 0});
    const auto against_enemies = reaction_entry(0x10000003, {0, 0, 1.5f});
    const std::vector<const info::passiveinf_t*> entries{&against_player, &against_others, &against_enemies};
    struct case_t {
        std::uint32_t type;
        const info::passiveinf_t* kept;
    };
    // Bit 0x0001 selects the first rate and 0x0200 the third; the other types here, 0 included,
    // use the second. The selected rate is at least 1 for one entry and 0 for the rest, so the
    // survivor does not hang on the draw.
    const case_t cases[] = {{0x0001, &against_player},
                            {0x0002, &against_others},
                            {0x0000, &against_others},
                            {0x0200, &against_enemies},
                            {0x0100, &against_others}};
    for (const auto& c : cases) {
        const auto rolled = roll_reaction_candidates(entries, attacker_kind(c.type));
        ASSERT_EQ(rolled.entries.size(), 1u) << c.type;
        EXPECT_EQ(rolled.entries.front(), c.kept) << c.type;
    }
}

} // namespace
} // namespace velmora::battle::logic
