/*
 * Tests the mute that silences sounds and fades the music while someone holds its token. Holders
 * share one token, and the mute's node lives in the core until the last holder has let go and the
 * music is back. The tests read the outcome from the global sound fades.
 */
#include "interface/hud/sound_mute.h"
#include "interface/support/hud_fixture.h"

namespace velmora::Interface {
namespace {

class SoundMute : public test::hud_fixture_t {
protected:
    // The fades are global, so they are reset here to keep one test's mute from reaching the next.
    ~SoundMute() override { ResetSoundFades(); }
};

TEST_F(SoundMute, SilencesSoundsAtOnceAndFadesTheMusicOutAndBackInASecond) {
    const std::size_t others = core().suiciders().size();
    auto first = acquire_mute_token(core());
    auto second = acquire_mute_token(core());
    EXPECT_EQ(first, second) << "overlapping holders share one token";
    frames();
    EXPECT_TRUE(RefreshSoundFades().sound);
    EXPECT_TRUE(RefreshSoundFades().music);
    // The fade takes one second, which is 60 frames, and one more frame puts the check past its
    // end.
    frames(61);
    EXPECT_TRUE(RefreshSoundFades().music) << "the music is down";

    first.reset();
    frames(5);
    EXPECT_TRUE(RefreshSoundFades().sound) << "one holder still mutes";
    second.reset();
    frames();
    EXPECT_FALSE(RefreshSoundFades().sound) << "sounds come back at once";
    EXPECT_TRUE(RefreshSoundFades().music) << "the music comes back over a second";
    frames(61);
    EXPECT_FALSE(RefreshSoundFades().music);
    EXPECT_EQ(core().suiciders().size(), others) << "and the mute leaves";
}

TEST_F(SoundMute, EndingTheSceneWhileMutedGivesTheMusicBackAtOnce) {
    const auto token = acquire_mute_token(core());
    frames(30);
    ASSERT_TRUE(RefreshSoundFades().music);
    core().suiciders().clear();
    // The token is still held here, so the music returns because the mute's node is gone.
    EXPECT_FALSE(RefreshSoundFades().music);
    EXPECT_FALSE(RefreshSoundFades().sound);
    // The old token is still alive, so the new one cannot merely have reused its address.
    EXPECT_NE(acquire_mute_token(core()), token) << "a mute that left gives way to a new one";
}

} // namespace
} // namespace velmora::Interface
