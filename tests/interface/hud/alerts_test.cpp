/*
 * Checks when the alert's cue and siren sound, how the alert panel ends or is taken up again, and
 * how long the silence panel mutes sound effects. The tests start and stop both panels through the
 * cockpit. Time then passes either by stepping the alert alone or by running whole frames of the
 * stage, and the sound heard and the groups still fading are compared with the schedule.
 */
#include "interface/hud/alerts.h"
#include "interface/hud/cockpit.h"
#include "interface/hud/overlay_stage.h"
#include "interface/hud/sound_release.h"
#include "settings/sound_fades.h"

namespace velmora::Interface {
namespace {

class Alerts : public test::overlay_stage_t {
protected:
    Alerts() {
        // The cue is heard as a positive sound, the siren as a negative one; both outlast a frame.
        test::put_wave("sound/ef026.wav", test::steady_sound(6000, 44100));
        // Four times the cue's length, so that the siren still plays when its test stops the alert
        // after a further step of 3 s.
        test::put_wave("sound/sc700.wav", test::steady_sound(-6000, 44100 * 4));
    }
    ~Alerts() override {
        enable_sound_release(false);
        enable_sound_release(true);
        // Release and fades are reached through free functions and would carry over, so the next
        // test gets the one enabled and the other reset.
        ResetSoundFades();
    }

    // Needs a live panel, since the pointer is dereferenced unchecked.
    alert_t& alert() { return dynamic_cast<alert_t&>(*cockpit().live_alert()); }
};

TEST_F(Alerts, TheCueSoundsAfterATenthAndNoSirenWhenStoppedBeforeTwoSeconds) {
    cockpit().alert(true);
    step(alert(), 0.05);
    EXPECT_EQ(heard(), 0);
    step(alert(), 0.05);
    EXPECT_EQ(heard(), 1) << "the cue at 0.1 s";
    step(alert(), 1.0);
    cockpit().alert(false);
    EXPECT_FALSE(alert().repeating);
    step(alert(), 1.0);
    // 0.1 + 1 + 2 = 3.1 s have passed in all, well beyond the 2 s at which a running alert sounds
    // its siren.
    step(alert(), 1.0);
    EXPECT_EQ(heard(), 0) << "neither the cue again nor the siren";
    EXPECT_EQ(fading_sound_groups(), 0U);
}

TEST_F(Alerts, TheSirenSoundsAtTwoSecondsAndIsLeftToFadeWhenTheAlertStops) {
    cockpit().alert(true);
    const std::weak_ptr<override_image_t> panel = cockpit().live_alert();
    step(alert(), 1.0);
    // Reads past the cue, so that the next reading tells of the siren's step.
    static_cast<void>(heard());
    step(alert(), 1.0);
    EXPECT_EQ(heard(), -1) << "the siren at 2 s";
    EXPECT_DOUBLE_EQ(alert().siren_countdown(), 12.0);

    step(alert(), 3.0);
    cockpit().alert(false);
    EXPECT_EQ(fading_sound_groups(), 1U) << "the siren still playing fades out";
    for (int tick = 0; tick < 11; ++tick) {
        sound_release_tick();
    }
    EXPECT_EQ(fading_sound_groups(), 0U) << "stopped on the eleventh tick at the latest";

    // The image, caught in a fade-in, completes it, fades out over 1.5 s and ends.
    for (int frame = 0; frame < 60 * 3; ++frame) {
        frames();
    }
    EXPECT_TRUE(panel.expired());
}

TEST_F(Alerts, ARestartWhileTheOldPanelFinishesReusesItAndRestartsTheCountdowns) {
    cockpit().alert(true);
    // Held strongly, so that a new panel could not take the old one's address and pass the
    // comparison.
    const auto first = cockpit().live_alert();
    step(alert(), 1.5);
    cockpit().alert(false);
    step(alert(), 0.5);
    cockpit().alert(true);
    EXPECT_EQ(cockpit().live_alert(), first);
    EXPECT_TRUE(first->repeating);
    EXPECT_DOUBLE_EQ(alert().cue_countdown(), 0.1);
    EXPECT_DOUBLE_EQ(alert().siren_countdown(), 2.0);
}

TEST_F(Alerts, SilenceMutesWhileShownAndGivesTheSoundBackAfterItsCycle) {
    cockpit().anacoustic(true);
    const std::weak_ptr<override_image_t> panel = cockpit().live_anacoustic();
    // The temporary lock ends with this line, so the reference may be used only while the cockpit
    // still keeps the panel.
    const auto& silence = dynamic_cast<const anacoustic_t&>(*panel.lock());
    EXPECT_TRUE(silence.muting());
    frames();
    EXPECT_TRUE(RefreshSoundFades().sound);
    cockpit().anacoustic(true);
    EXPECT_EQ(cockpit().live_anacoustic(), panel.lock()) << "one panel";

    cockpit().anacoustic(false);
    EXPECT_FALSE(silence.muting());
    frames(2);
    EXPECT_FALSE(RefreshSoundFades().sound) << "sound effects come back at once";
    frames(60 * 3);
    EXPECT_TRUE(panel.expired());
    EXPECT_FALSE(RefreshSoundFades().music);
}

} // namespace
} // namespace velmora::Interface
