/*
 * Tests how models react to pointer, clicks, idle time and voices. Tests inject input, and frame()
 * then polls it, updates the reactions and updates the scene, in that order, so a reaction sees
 * the input of its own frame. Results are read from the model itself: its gaze, lips and playing
 * motion group.
 */
#include "device/support/input_rig.h"
#include "device/support/sound_fixture.h"
#include "process/system_menus.h"
#include "scenario/entries/reactions.h"
#include "scenario/entries/stage.h"
#include "scenario/sound/voices.h"
#include "scenario/support/stage_fixture.h"

#include <gmock/gmock.h>

namespace {

using namespace scenario;

class Reactions : public test::stage_fixture_t {
protected:
    Reactions() {
        test::put_wave("voice/mi001.wav", test::steady_sound(8192, 44100));
        test::put_wave("voice/zz001.wav", test::steady_sound(30000, 44100));
        make_model_layer(u"s_mia", u"mia", -1);
        // A first poll gives the tests an input state to compare later frames with.
        rig.poll();
    }
    // Runs before the members are destroyed, so the voices stop while the sound device still
    // exists.
    ~Reactions() override { stop_all_voices(); }

    static CL2DModel& mia() { return *FindSceneModel(u"mia"); }

    void frame(double seconds = 1.0 / 60) {
        rig.poll();
        UpdateModelReactions(seconds);
        UpdateScene(seconds);
    }

    // Press and release need a frame each, or one poll would miss the change between them.
    void click(math::point_t at) {
        window::inject_pointer(at);
        window::inject_button(VK_LBUTTON, true);
        frame();
        window::inject_button(VK_LBUTTON, false);
        frame();
    }

    test::input_rig_t rig;
    test::sound_device_t sound;
};

TEST_F(Reactions, EyesFollowThePointerAndLoseInterest) {
    add_gaze_reaction(u"mia");
    window::inject_pointer({1000, 0});
    frame();
    EXPECT_FLOAT_EQ(mia().gaze.x, 0.3f);
    EXPECT_FLOAT_EQ(mia().gaze.y, 0.3f);
    EXPECT_FLOAT_EQ(mia().gaze_weight, 0.4f);
    frame(5.5);
    EXPECT_FLOAT_EQ(mia().gaze.x, 1);
    EXPECT_FLOAT_EQ(mia().gaze_weight, 0.2f);
    frame(2.5);
    EXPECT_EQ(mia().gaze, math::vec2_t{});
}

TEST_F(Reactions, AClickOnTheAreaMovesAndSpeaksUnlessAMenuIsOpen) {
    add_touch_reaction(u"mia", "head", "wave", u", mi001/");
    // This point lies on the model but outside "head". The second click hits the head while a menu
    // is open, so neither starts the motion.
    click({50, 150});
    set_open_menu_count(1);
    click({50, 50});
    set_open_menu_count(0);
    EXPECT_EQ(mia().playing_group(), "");
    click({50, 50});
    EXPECT_EQ(mia().playing_group(), "wave");
    EXPECT_TRUE(voice_playing());
}

TEST_F(Reactions, IdlingCountsFromTheLastInputAndNeedsNoVoices) {
    add_idle_reaction(u"mia", 1, "yawn", u" ,");
    frame(0.75);
    click({500, 500});
    // The click restarts the count: 1.5 seconds have passed in all, but just 0.75 since the last
    // input. The next quarter second completes the one second.
    frame(0.75);
    EXPECT_EQ(mia().playing_group(), "");
    frame(0.25);
    EXPECT_EQ(mia().playing_group(), "yawn");

    RemoveSceneEntries();
    // The frame without the model ends the reaction, so a new model of the same name does not yawn
    // even after 1.5 seconds.
    frame();
    make_model_layer(u"s_mia", u"mia", -1);
    frame(0.75);
    frame(0.75);
    EXPECT_EQ(mia().playing_group(), "");
}

TEST_F(Reactions, LipsFollowTheirOwnSpeakersVoice) {
    PlayVoice(u"zz001");
    frame();
    // This voice is far louder than mi001 below, yet it belongs to another speaker and leaves the
    // lips closed.
    EXPECT_EQ(mia().lip_value, 0);
    run_effects({{.type = 18, .text = u"mi001"}});
    frame();
    EXPECT_NEAR(mia().lip_value, 0.5, 0.01);
    stop_all_voices();
    frame();
    EXPECT_EQ(mia().lip_value, 0);
}

} // namespace
