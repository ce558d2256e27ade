/*
 * Checks that a fixed seed replays std::mt19937 after 100 discarded outputs, filling each record
 * from its last word down, and that two unseeded runs differ.
 */
#include "foundation/system/seed_source.h"

#include <gtest/gtest.h>

#include <random>

TEST(SeedSource, AFixedSeedGivesTheTwistersOutputsBackwardsAfterAWarmUp) {
    std::mt19937 twister(7);
    twister.discard(100);
    reset_seed_source(7);
    for (int request = 0; request < 2; ++request) {
        const seed_record_t record = seed_source();
        for (const int word : {3, 2, 1, 0}) {
            EXPECT_EQ(record[word], twister());
        }
    }

    reset_seed_source();
    const seed_record_t first_run = seed_source();
    reset_seed_source();
    EXPECT_NE(seed_source(), first_run);
}
