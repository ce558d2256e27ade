/*
 * Puts flat-coloured stand pictures and models on the scene, then checks poses, pixels and entry
 * names. A show call with a fade time only starts a change, and UpdateScene passes the seconds
 * that carry it out, so the checks come before and after it on purpose. The calls of a test share
 * one set of scene entries: who is already there decides whether a call makes someone appear,
 * slide or cross-fade. An empty name takes people away.
 */
#include "platform/support/graphics_fixture.h"
#include "process/run_state.h"
#include "scenario/entries/stage.h"
#include "scenario/entries/stands.h"
#include "scenario/state/progress.h"
#include "scenario/support/stage_fixture.h"
#include "settings/settings.h"

#include <gmock/gmock.h>

namespace {

using namespace scenario;
using math::vec2_t;
using test::IsColor;

class Stands : public test::stage_fixture_t {
protected:
    Stands() {
        // One colour for each picture lets a single pixel tell which is drawn. There is no file
        // for plain s_bob01, so that name can only be met by its l or r variant.
        const std::pair<std::string, gfx::color_t> pictures[] = {
            {"s_ann01", red}, {"s_ann02", green}, {"s_bob01l", blue}, {"s_bob01r", white}};
        for (const auto& [name, color] : pictures) {
            write_picture("bmp/stand/" + name + ".png", gfx::image_t({100, 200}, color));
        }
    }
};

TEST_F(Stands, ANewCharacterFadesInAtItsPosition) {
    ShowStandPicture({u"s_ann01", 4, 1});
    EXPECT_EQ(pose_of(u"s_ann01").position, (vec2_t{320, 324}));
    EXPECT_EQ(pose_of(u"s_ann01").scale, (vec2_t{0.8f, 0.8f}));
    EXPECT_EQ(FindSceneEntry(last_entry_name())->priority, 108);
    EXPECT_EQ(seen_at(320, 324), black);
    // Half of the one-second fade over black turns red 0xff into 0x7f.
    UpdateScene(0.5);
    EXPECT_THAT(seen_at(320, 324), IsColor(0xff7f0000));
}

TEST_F(Stands, OneWhoIsThereSlidesAndFinishesFadingIn) {
    ShowStandPicture({u"s_ann01", 4, 1});
    // The name is matched without regard to case and without a pose number, so this moves s_ann01
    // and keeps its picture.
    ShowStandPicture({u"S_ANN", 2, 1});
    UpdateScene(0.5);
    EXPECT_EQ(pose_of(u"s_ann01").position.x, 480);
    EXPECT_FLOAT_EQ(pose_of(u"s_ann01").scale.x, 1);
    EXPECT_EQ(pose_of(u"s_ann01").color, white);
    EXPECT_EQ(FindSceneEntry(u"s_ann01")->priority, 120);
}

TEST_F(Stands, AnotherPoseCrossFadesInPlace) {
    ShowStandPicture({u"s_ann01", 5, 0});
    // A new pose of someone already there ignores the position in the call: 1 is asked for, but
    // s_ann02 appears at x 960, where position 5 had put s_ann01.
    ShowStandPicture({u"s_ann02", 1, 1});
    EXPECT_EQ(seen_at(960, 324), red);
    UpdateScene(0);
    UpdateScene(0.5);
    EXPECT_THAT(seen_at(960, 324), IsColor(0xff7f8000));
    UpdateScene(0.5);
    ShowStandPicture({u"s_bob01"});
    EXPECT_EQ(entry_names(), "s_ann02 s_bob01");
    EXPECT_EQ(pose_of(u"s_bob01").position.x, 640);
}

TEST_F(Stands, APoseChangedDuringASlideEndsWhereAReplayPutsIt) {
    for (const bool replay : {false, true}) {
        reset_entries();
        if (replay) {
            fast_forward().begin_replay(1);
        }
        ShowStandPicture({u"s_ann01", 4});
        ShowStandPicture({u"s_ann01", 8});
        ShowStandPicture({u"s_ann02"});
        EXPECT_EQ(pose_of(u"s_ann02").position, (vec2_t{1024, 360})) << replay;
        // Both runs must end at position 8, but only the run outside a replay leaves a FADE entry
        // for the cross-fade.
        EXPECT_EQ(FindSceneEntry(u"FADE") == nullptr, replay);
        fast_forward().end();
    }
}

TEST_F(Stands, AMissingPictureTakesTheVariantOfItsSide) {
    settings::scenario().adv_effect_enable = false;
    ShowStandPicture({u"s_bob01", 7});
    EXPECT_EQ(seen_at(256, 360), blue);
    // Clearing position 7 first makes the next call a new arrival. At x 256 the l picture was
    // taken; at the centre, x 640, it is the r picture.
    ShowStandPicture({u"", 7});
    ShowStandPicture({u"s_bob01", 6});
    EXPECT_EQ(seen_at(640, 360), white);
}

TEST_F(Stands, LeaveOneByOneOrAllTogether) {
    show_image(u"red", u"");
    ShowStandPicture({u"s_ann01", 4, 0});
    ShowStandPicture({u"s_bob01", 5, 0});
    ShowStandModel({u"s_mia", 3, 0});
    ShowStandPicture({u"", 4});
    // The default fade ends between 0.29 and 0.31 seconds, and the entry stays in the list until
    // then.
    UpdateScene(0.29);
    EXPECT_EQ(entry_names(), "BG s_ann01 s_bob01 s_mia");
    UpdateScene(0.02);
    EXPECT_EQ(entry_names(), "BG s_bob01 s_mia");
    // Without a name or a position this removes the pictures only; the model needs its own call.
    ShowStandPicture({});
    EXPECT_EQ(entry_names(), "BG s_mia FADE");
    ShowStandModel({.fade = 0});
    EXPECT_EQ(entry_names(), "BG");
}

TEST_F(Stands, OneWhoIsLeavingCanComeBackElsewhere) {
    ShowStandPicture({u"s_ann01", 4, 0});
    ShowStandPicture({u"", 4});
    ShowStandPicture({u"s_ann01", 5});
    UpdateScene(1);
    EXPECT_EQ(seen_at(960, 324), red);
}

TEST_F(Stands, RefusePositionsThatDoNotExist) {
    for (const std::int32_t position : {0, 11, -1, INT32_MIN, INT32_MAX}) {
        ShowStandPicture({u"s_ann01", position});
        EXPECT_THAT(log.take(), testing::HasSubstr("Stand: error. position("));
    }
    EXPECT_EQ(entry_names(), "");
}

TEST_F(Stands, ModelsTakeTheSamePositions) {
    ShowStandModel({u"s_mia", 4});
    EXPECT_EQ(frame_requests().time_skips, 2);
    ShowStandModel({u"s_mia", 5});
    UpdateScene(1);
    // The model reaches 40 pixels left of its position, so column 920 is red and 919 is black.
    EXPECT_EQ(seen_at(960 - 40, 324 - 80), red);
    EXPECT_EQ(seen_at(960 - 41, 324), black);
    reset_run_state();
}

} // namespace
