/*
 * Checks that a participant's base part finds its whole record after moves, that hit point changes
 * add up in one record, and that engine seeds follow a restartable source. The seed source
 * outlives its test, which therefore resets it again at the end.
 */
#include "battle/act/participant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace velmora::battle::act {
namespace {

TEST(ActParticipants, ASubjectFindsItsWholeRecordWhereverItMoved) {
    std::vector<subject_t> subjects;
    subjects.emplace_back();
    subjects.front().id = 4;
    // Growing by 35 elements without a reserve moves the earlier subjects to new storage, so a
    // record address remembered from before a move would fail below.
    for (gameid::UNIT_ID id = 5; id < 40; ++id) {
        subjects.emplace_back().id = id;
    }
    for (subject_t& subject : subjects) {
        pre_subject_t& part = subject;
        EXPECT_EQ(&part.record(), static_cast<pre_unit_t*>(&subject));
    }
    subject_t moved(std::move(subjects.front()));
    EXPECT_EQ(static_cast<pre_subject_t&>(moved).record().id, 4);
    EXPECT_EQ(&static_cast<pre_subject_t&>(moved).record(), static_cast<pre_unit_t*>(&moved));
}

TEST(ActParticipants, HitPointChangesAddUpInOneSharedRecord) {
    unit_t unit;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    record_hp_change(unit, -5, nan, 45, 50, 0);
    // Copied between two changes: equal hp afterwards means the second change went into the record
    // already there.
    const unit_t copy(unit);
    record_hp_change(unit, -10, 45, 35, 50, 1);
    ASSERT_EQ(copy.hp, unit.hp);
    // The first value is kept once it is a number; the others follow the last change.
    EXPECT_EQ(unit.hp->before, 45);
    EXPECT_EQ(unit.hp->after, 35);
    EXPECT_EQ(unit.hp->total, -15);
    EXPECT_EQ(unit.hp->kind, 1);
    record_hp_change(unit, 3, 20, 38, 50, 0);
    EXPECT_EQ(unit.hp->before, 45);
    // -5 - 10 + 3 = -12: the sum of the changes, not after minus before, which is 38 - 45 = -7.
    EXPECT_EQ(unit.hp->total, -12);
    EXPECT_TRUE(std::isnan(unit_t().react_time));
}

} // namespace
} // namespace velmora::battle::act

#include "battle/act/engine_seed.h"

namespace velmora::battle::act {
namespace {

TEST(ActSeeds, EnginesTakeTheSourcesWordsInTurnAndNeverZero) {
    reset_seed_source(7);
    const seed_record_t first = seed_source();
    const seed_record_t second = seed_source();
    reset_seed_source(7);
    std::uint32_t word = 0;
    seed_from_source(word);
    EXPECT_EQ(word, first[0]);
    seed_from_source(word);
    EXPECT_EQ(word, second[0]);
    EXPECT_NE(word, 0u);
    reset_seed_source();
}

} // namespace
} // namespace velmora::battle::act
