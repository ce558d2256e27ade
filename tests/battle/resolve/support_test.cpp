/*
 * Checks when a support skill fires: the roll for one passive entry, the random stream behind it,
 * and the trigger that offers the resulting skills to an action. Streams are kept per skill,
 * seeded from two values of the game state, and remember whether the skill has already rolled in
 * the current use. The tests therefore control three things: the seeds, the use serial and a
 * scripted holder that answers the questions about the battle. Expected draws come from a separate
 * new stream, so chances can be set just above or below them.
 */
#include "battle/resolve/support.h"

#include "battle/resolve/use_serial.h"
#include "battle/system/wiring_resolution.h"
#include "data/random/draws.h"
#include "data/tables/passive.h"
#include "data/tables/skill.h"
#include "store/state/reset.h"
#include "store/state/script_values.h"
#include "store/support/store_fixture.h"

#include <gtest/gtest.h>

namespace velmora::battle::logic {
namespace {

constexpr std::int32_t heal_skill = 0x13000010;
constexpr std::int32_t guard_skill = 0x13000011;

// Answers from plain fields, so a test can switch one condition at a time. The defaults describe a
// started battle with the skill available and no condition met, which leaves the chance passed to
// the roll as it is.
struct holder_t final : support_holder_t {
    bool started() const override { return is_started; }
    std::int32_t mode_value() const override { return mode; }
    bool pending_action() const override { return pending; }
    bool available(std::int32_t) const override { return is_available; }
    bool in_pinch() const override { return pinch; }
    bool crowded() const override { return crowd; }

    bool is_started = true;
    std::int32_t mode = 0;
    bool pending = false;
    bool is_available = true;
    bool pinch = false;
    bool crowd = false;
};

// The percentages apply, in order, to a holder in a pinch, to a crowded one (or mode 3), and to
// one with a pending action; 100 is neutral. The chance is not set here, because
// roll_support_entry takes it as an argument.
info::passiveinf_t entry(std::int32_t skill, std::array<std::int32_t, 3> percents) {
    info::passiveinf_t passive;
    passive.id = 151;
    passive.kind = 151;
    passive.source_id = skill;
    passive.params = {percents[0], percents[1], percents[2], 0};
    return passive;
}

class SupportRoll : public testing::Test {
protected:
    // The seeds must be in place before the first roll, since a new stream is seeded from them.
    // Members are constructed before this body runs, so the values are written after the store has
    // been set up.
    SupportRoll() {
        data::set_ivalue(data::ivalue::seed_high, 0x2468ace0);
        data::set_ivalue(data::ivalue::seed_low, 0x13579bdf);
        reset_support_streams();
        advance_use_serial();
    }
    // The streams are no member of the fixture and would otherwise carry their position and last
    // use into the next test.
    ~SupportRoll() override { reset_support_streams(); }

    /// The first draw of a skill's new stream: the tests set their chances against it.
    static double first_draw(std::int32_t skill) {
        // This is a local stream, so drawing from it does not use up the skill's roll. It matches
        // the next real draw only while the skill's own stream is still at its start and the seeds
        // are unchanged.
        auto stream = new_support_stream(skill);
        return uniform_real_53(stream.engine);
    }

    test::fresh_store_t store;
    holder_t holder;
};

TEST_F(SupportRoll, ASkillRollsAtMostOnceAUse) {
    const auto passive = entry(heal_skill, {100, 100, 100});
    EXPECT_EQ(roll_support_entry(passive, 1.0, holder).state, support_roll_t::succeeded);
    const auto again = roll_support_entry(passive, 1.0, holder);
    EXPECT_EQ(again.state, support_roll_t::failed);
    // DBL_MAX marks a roll that took no draw, which tells a refusal apart from a draw that missed.
    EXPECT_EQ(again.draw, DBL_MAX);
    advance_use_serial();
    EXPECT_EQ(roll_support_entry(passive, 1.0, holder).state, support_roll_t::succeeded);
}

TEST_F(SupportRoll, AResetOrALoadOfTheGameStateStartsTheStreamsAgain) {
    // The roll after the reset relies on this connection: the test does not advance the use serial
    // itself, so with the old stream still there that roll would be a second one in the same use.
    battle::connect_support_reset();
    const auto passive = entry(heal_skill, {100, 100, 100});
    ASSERT_EQ(roll_support_entry(passive, 1.0, holder).state, support_roll_t::succeeded);
    ASSERT_EQ(roll_support_entry(passive, 1.0, holder).state, support_roll_t::failed);
    data::reset_game_state();
    const auto after = roll_support_entry(passive, 1.0, holder);
    EXPECT_EQ(after.state, support_roll_t::succeeded) << "the stream of the old game is gone";
    EXPECT_EQ(after.draw, first_draw(heal_skill)) << "the new stream is seeded from the new game state";
}

TEST_F(SupportRoll, MultipliersRaiseTheChanceOnlyWhileTheirConditionHolds) {
    // Half the draw, tripled, beats it; half the draw alone does not.
    const double chance = first_draw(heal_skill) * 0.5;
    struct case_t {
        std::array<std::int32_t, 3> percents;
        bool pinch, crowd, pending;
        std::int32_t mode;
        std::int32_t expected;
    };
    // Mode 3 counts as crowded. With half the draw as the base chance, 300 percent gives 0.5 x 3 =
    // 1.5 times the draw and succeeds. One 150 gives only 0.75, while two together give 0.5 x 1.5
    // x 1.5 = 1.125. A percentage whose own condition is off adds nothing, even with the other
    // conditions on.
    const case_t cases[] = {
        {{300, 100, 100}, true, false, false, 0, support_roll_t::succeeded},
        {{300, 100, 100}, false, false, false, 0, support_roll_t::failed},
        {{100, 300, 100}, false, true, false, 0, support_roll_t::succeeded},
        {{100, 300, 100}, false, false, false, 3, support_roll_t::succeeded},
        {{100, 300, 100}, false, false, false, 0, support_roll_t::failed},
        {{100, 100, 300}, false, false, true, 0, support_roll_t::succeeded},
        {{100, 100, 300}, true, true, false, 3, support_roll_t::failed},
        {{150, 150, 100}, true, true, false, 0, support_roll_t::succeeded},
        {{150, 150, 100}, true, false, false, 0, support_roll_t::failed},
    };
    for (const auto& c : cases) {
        // Dropping the streams also drops the record of the use they last rolled in, so each case
        // meets the same first draw without a new use serial.
        reset_support_streams();
        holder.pinch = c.pinch;
        holder.crowd = c.crowd;
        holder.pending = c.pending;
        holder.mode = c.mode;
        EXPECT_EQ(roll_support_entry(entry(heal_skill, c.percents), chance, holder).state, c.expected)
            << c.percents[0] << " " << c.percents[1] << " " << c.percents[2];
    }
}

TEST_F(SupportRoll, PercentagesBelowAHundredNeverLowerTheChance) {
    const double draw = first_draw(guard_skill);
    // The chance equals the draw exactly, and equality succeeds; a factor of 0.1 would make it
    // fail. The pinch question stays unasked because a percentage of 10 could not raise the
    // chance.
    const auto roll = roll_support_entry(entry(guard_skill, {10, 10, 10}), draw, holder);
    EXPECT_EQ(roll.state, support_roll_t::succeeded);
    EXPECT_EQ(roll.draw, draw);
    EXPECT_EQ(roll.pinch, support_roll_t::unasked);
}

TEST_F(SupportRoll, FailsWithoutADrawBeforeTheBattleStartsOrWithoutAChance) {
    holder.is_started = false;
    EXPECT_EQ(roll_support_entry(entry(heal_skill, {100, 100, 100}), 1.0, holder).draw, DBL_MAX);
    holder.is_started = true;
    EXPECT_EQ(roll_support_entry(entry(heal_skill, {100, 100, 100}), 0.0, holder).draw, DBL_MAX);
    // The stream was never touched: the skill still rolls in this use.
    EXPECT_EQ(roll_support_entry(entry(heal_skill, {100, 100, 100}), 1.0, holder).state, support_roll_t::succeeded);
}

TEST_F(SupportRoll, OnlyListedSupportSkillsAreAvailable) {
    // The holder reports the skill as available here, so the refusal comes from the id not being a
    // listed support skill. The next roll turns this round: a listed id that the holder refuses.
    EXPECT_EQ(roll_support_entry(entry(0x10000001, {100, 100, 100}), 1.0, holder).state, support_roll_t::failed);
    holder.is_available = false;
    EXPECT_EQ(roll_support_entry(entry(heal_skill, {100, 100, 100}), 1.0, holder).state, support_roll_t::failed);
}

TEST_F(SupportRoll, AnEntryWhoseSourceIsInvertedNamesNoSkill) {
    auto passive = entry(heal_skill, {100, 100, 100});
    // The source id still holds heal_skill; the flag alone keeps it from being read as the skill
    // to roll for.
    passive.flags.set(info::passive_flag_t::source_inverted);
    EXPECT_EQ(roll_support_entry(passive, 1.0, holder).state, support_roll_t::failed);
}

TEST_F(SupportRoll, StreamsNeverStartAtZero) {
    data::set_ivalue(data::ivalue::seed_high, 0);
    // The low half of the state is the skill id xor the low seed. Equal values give 0 and the high
    // seed is 0 too, so the whole state would be zero and the two constants step in.
    data::set_ivalue(data::ivalue::seed_low, heal_skill);
    EXPECT_EQ(new_support_stream(heal_skill).engine.state(),
              (std::uint64_t{123456789} << 32) | (heal_skill ^ 362436069));
    // Here the low half is 0x13000010 ^ 5 = 0x13000015. One half that is not zero is enough to
    // keep the state as derived.
    data::set_ivalue(data::ivalue::seed_low, 5);
    EXPECT_EQ(new_support_stream(heal_skill).engine.state(), std::uint64_t{heal_skill ^ 5});
}

TEST_F(SupportRoll, TheFirstActionThatTakesASkillEndsTheTrigger) {
    info::skillinf_t heal;
    heal.id = heal_skill;
    heal.kind = 3;
    info::skillinf_t guard;
    guard.id = guard_skill;
    guard.kind = 3;
    info::skillinf_t empty_pick;
    empty_pick.id = 0x13000012;
    empty_pick.kind = 92;
    store.data.put_table(info::skill_table, {heal, guard, empty_pick});

    const auto first = entry(heal_skill, {100, 100, 100});
    const auto second = entry(guard_skill, {100, 100, 100});
    const auto nothing = entry(0x13000012, {100, 100, 100});
    // Unlike roll_support_entry, the trigger takes no chance argument, so it has to come from the
    // entry's first value.
    auto with_chance = [](info::passiveinf_t passive) {
        passive.values[0] = 1.0f;
        return passive;
    };
    const auto a = with_chance(first);
    const auto b = with_chance(second);
    const auto c = with_chance(nothing);

    std::vector<std::int32_t> offered;
    const bool taken =
        trigger_support_entries({&c, &a, &b}, holder, 20,
                                [&](std::int32_t race, const info::passiveinf_t&, const info::skillinf_t& skill,
                                    const SUPPORT::hit_support_passive_t&) {
                                    // The race handed to the trigger must reach the action
                                    // unchanged.
                                    EXPECT_EQ(race, 20);
                                    offered.push_back(skill.id);
                                    // True reports the skill as taken, which has to end the
                                    // trigger. That is why one id is recorded although both
                                    // remaining entries are certain to succeed.
                                    return true;
                                });
    EXPECT_TRUE(taken);
    // The pick of four with no alternatives offers nothing; of the other two, the shuffle's first.
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_TRUE(offered[0] == heal_skill || offered[0] == guard_skill);
}

TEST_F(SupportRoll, APickOfFourTakesOneOfItsAlternativesByWeight) {
    info::skillinf_t pick;
    pick.id = 0x13000020;
    pick.kind = 92;
    // Only the third alternative is set; the empty ones (0 and the lowest int32) are passed over.
    pick.params = {0, std::numeric_limits<std::int32_t>::min(), guard_skill, 0, 0};
    pick.ratio = 2.0f;
    info::skillinf_t guard;
    guard.id = guard_skill;
    // An alternative is just an id, so the skill it names must be in the table beside the pick.
    // With a single usable alternative the result is certain, whatever is drawn.
    store.data.put_table(info::skill_table, {guard, pick});
    auto passive = entry(0x13000020, {100, 100, 100});
    const auto* picked = support_skill_of(passive);
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(picked->id, guard_skill);
    // An entry that names a missing skill picks nothing.
    passive.source_id = 0x13000099;
    EXPECT_EQ(support_skill_of(passive), nullptr);
}

TEST(SupportRace, TheTwoPartiesAreEachOthersOpponents) {
    EXPECT_EQ(opponent_race(10), 20);
    EXPECT_EQ(opponent_race(20), 10);
    EXPECT_EQ(opponent_race(30), 0);
}

} // namespace
} // namespace velmora::battle::logic
