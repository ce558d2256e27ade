/*
 * Checks when an effect sound reaches the player, and how loud. The fixture swaps the process-wide
 * player for one that records path and attenuation, so nothing is heard and each started sound can
 * be counted. Immediate sounds go straight to it, while delayed ones wait in the effect table and
 * need CEffect::UpdateAll to start.
 */
#include "effect/sound.h"
#include "effect/support/effect_fixtures.h"
#include "settings/settings.h"

#include <gmock/gmock.h>

namespace test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Pair;

class SoundEffects : public effect_state_t {
protected:
    // Both levels are set to their full 10000, so attenuation depends on the test's own numbers
    // alone. The old player is saved before the replacement is installed.
    SoundEffects() : saved_(SoundEffectPlayer()) {
        settings::sound_levels().sound = 10000;
        settings::sound_levels().voice = 10000;
        SoundEffectPlayer() = [this](std::u16string_view path, std::int32_t attenuation) {
            played.emplace_back(std::u16string(path), attenuation);
        };
    }
    // The recording player holds a pointer to this fixture and must be gone before the fixture is.
    ~SoundEffects() override {
        SoundEffectPlayer() = saved_;
        settings::reset_records();
    }

    [[nodiscard]] std::vector<std::int32_t> attenuations() const {
        std::vector<std::int32_t> out;
        for (const auto& [path, attenuation] : played) {
            out.push_back(attenuation);
        }
        return out;
    }

    std::vector<std::pair<std::u16string, std::int32_t>> played;

private:
    std::function<void(std::u16string_view, std::int32_t)> saved_;
};

TEST_F(SoundEffects, ANameIsHeardOnceInABurst) {
    EXPECT_TRUE(PlaySoundEffect("ef703", 100, 0));
    // A held-off repeat still returns true, so the result does not tell whether the sound was
    // heard; only the record does.
    EXPECT_TRUE(PlaySoundEffect("ef703", 100, 0));
    EXPECT_TRUE(PlaySoundEffect("ef704", 100, 0));
    ASSERT_EQ(played.size(), 2u);
    EXPECT_THAT(std::string(played[0].first.begin(), played[0].first.end()), HasSubstr("ef703"));
    // Paused frames do not count the hold-off down; 0.06 s does.
    CEffect::UpdateAll(0);
    CEffect::UpdateAll(0);
    PlaySoundEffect("ef703", 100, 0);
    EXPECT_EQ(played.size(), 2u);
    CEffect::UpdateAll(0.06);
    PlaySoundEffect("ef703", 100, 0);
    EXPECT_EQ(played.size(), 3u);
}

TEST_F(SoundEffects, LoudnessMultipliesItsShares) {
    struct case_t {
        std::int32_t tree_percent;
        std::int32_t percent;
        std::int32_t master;
        std::int32_t attenuation;
    };
    // The shares multiply and 10000 is taken off: 0.5 x 0.8 x 10000 - 10000 = -6000. A call's
    // percent is held within 0 to 100, so 300 counts as 100 and -20 as 0, which is still handed to
    // the player at -10000.
    const case_t cases[] = {
        {50, 80, 10000, -6000},
        {100, 300, 10000, 0},
        {100, 100, 5000, -5000},
        {100, -20, 10000, -10000},
    };
    for (const auto& c : cases) {
        played.clear();
        // Every case plays the same name, and without this the hold-off of the one before would
        // swallow it.
        ClearSoundHoldOffs();
        CEffect::VolumePercent = c.tree_percent;
        settings::sound_levels().sound = c.master;
        PlaySoundEffect("ef703", c.percent, 0);
        EXPECT_THAT(attenuations(), ElementsAre(c.attenuation)) << c.tree_percent << " " << c.percent;
    }
}

TEST_F(SoundEffects, SilenceAtEitherEndPlaysNothing) {
    settings::sound_levels().sound = 0;
    PlaySoundEffect("ef703", 100, 0);
    settings::sound_levels().sound = 10000;
    CEffect::VolumePercent = 0;
    // A second name, so that the silence cannot come from a hold-off left by the first call.
    PlaySoundEffect("ef704", 100, 0);
    EXPECT_TRUE(played.empty());
}

TEST_F(SoundEffects, AMutedSoundHoldsNothingOffSoTheAudibleCopyIsHeard) {
    settings::sound_levels().sound = 0;
    // The same name is used three times on purpose: a hold-off started by a muted call would drop
    // the audible one.
    PlaySoundEffect("ef703", 100, 0);
    settings::sound_levels().sound = 10000;
    CEffect::VolumePercent = 0;
    PlaySoundEffect("ef703", 100, 0);
    CEffect::VolumePercent = 100;
    PlaySoundEffect("ef703", 100, 0);
    ASSERT_EQ(played.size(), 1u) << "the muted copies started first, the audible one is still heard";
}

TEST_F(SoundEffects, ADelayedSoundKeepsThePercentOfItsCall) {
    CEffect::VolumePercent = 50;
    EXPECT_TRUE(PlaySoundEffect("se004", 100, 0.5));
    CEffect::VolumePercent = 100;
    EXPECT_TRUE(played.empty());
    CEffect::UpdateAll(0.3);
    EXPECT_TRUE(played.empty());
    CEffect::UpdateAll(0.3);
    // Due at 0.5 s and started by the update that reaches 0.6 s. The 50 percent of the call gives
    // 5000 - 10000 = -5000, although the tree's percent is 100 by now.
    EXPECT_THAT(attenuations(), ElementsAre(-5000));
    EXPECT_EQ(CEffect::GroupCount(16), 0);
}

TEST_F(SoundEffects, ADelayedSoundWaitsWhileItsStageIsFrozen) {
    // The flag is read when the sound is made, so it is set only around this call and marks the
    // sound as the stage's.
    CEffect::StageFlag = true;
    PlaySoundEffect("se004", 100, 0.1);
    CEffect::StageFlag = false;
    // Clears the stage's bit in the mask. The 0.5 s that follow would be ample for a delay of 0.1
    // s, but a frozen effect does not age.
    CEffect::UpdateMask = ~2u;
    CEffect::UpdateAll(0.5);
    EXPECT_TRUE(played.empty());
    CEffect::UpdateMask = 0xffffffff;
    CEffect::UpdateAll(0.2);
    EXPECT_EQ(played.size(), 1u);
}

TEST_F(SoundEffects, ClearingDropsPendingSounds) {
    PlaySoundEffect("se004", 100, 0.5);
    CEffect::ClearAll();
    // Runs well past the 0.5 s delay, so a sound that survived the clearing would have been heard.
    CEffect::UpdateAll(1);
    EXPECT_TRUE(played.empty());
}

} // namespace
} // namespace test
