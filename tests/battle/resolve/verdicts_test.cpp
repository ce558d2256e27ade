/*
 * Checks that cached_verdict runs its callback once for a unit and then answers from the cache,
 * and that the skill's target mask is applied before the callback.
 */
#include "battle/resolve/verdicts.h"

#include "data/tables/skill.h"

#include <gtest/gtest.h>

namespace velmora::battle::logic {
namespace {

TEST(Verdicts, EachUnitIsTestedOnceADecision) {
    info::skillinf_t definition;
    verdict_cache_t cache;
    std::int32_t asked = 0;
    auto test = [&] {
        ++asked;
        return usefulness_t::fallback;
    };
    EXPECT_EQ(cached_verdict(0x20000001, 0x0100, definition, cache, test), usefulness_t::fallback);
    EXPECT_EQ(cached_verdict(0x20000001, 0x0100, definition, cache, test), usefulness_t::fallback);
    EXPECT_EQ(asked, 1);
    // Only the id differs from the calls above, so the count rising from 1 to 2 shows that
    // verdicts are kept per id.
    EXPECT_EQ(cached_verdict(0x20000002, 0x0100, definition, cache, test), usefulness_t::fallback);
    EXPECT_EQ(asked, 2);
}

TEST(Verdicts, AUnitTheMaskDoesNotTakeIsUnqualifiedWithoutATest) {
    info::skillinf_t definition;
    // Only the player is taken.
    definition.targets = info::target_mask::only_these | info::target_mask::player;
    verdict_cache_t cache;
    bool asked = false;
    auto test = [&] {
        asked = true;
        return usefulness_t::useful;
    };
    EXPECT_EQ(cached_verdict(0x20000001, 0x0100, definition, cache, test), usefulness_t::unqualified);
    EXPECT_FALSE(asked);
    // The same mask takes 0x0001, and the new id can't meet a verdict stored for the first one.
    EXPECT_EQ(cached_verdict(0x20000002, 0x0001, definition, cache, test), usefulness_t::useful);
    EXPECT_TRUE(asked);
}

} // namespace
} // namespace velmora::battle::logic
