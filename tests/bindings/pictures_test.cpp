/*
 * Runs the script functions that build scenes from pictures and layered models, then looks at
 * single pixels and at the scene entries. Pictures have plain colours, so the colour at a point
 * tells which entry is on top there. Each test grows one scene step by step, and later script
 * calls refer to entries by the names given earlier.
 */
#include "bindings/families.h"
#include "l2d/manager.h"
#include "scenario/entries/reactions.h"
#include "scenario/entries/stage.h"
#include "scenario/state/hooks.h"
#include "scenario/support/stage_fixture.h"
#include "script/support/script_fixture.h"

#include <gmock/gmock.h>

namespace {

using namespace scenario;

class PictureFunctions : public test::stage_fixture_t {
protected:
    // An empty result means that the code raised no error and returned nothing; an error text
    // would show up in the failure.
    void run(std::string_view code) { ASSERT_EQ(scripts.eval(code), ""); }

    // Uses the files of the base fixture, which is constructed before this member.
    test::scripts_t scripts{files, {bindings::bind_pictures, bindings::bind_layered_models}};
};

TEST_F(PictureFunctions, BuildAndChangeAScene) {
    write_picture("bmp/stand/s_ann.png", gfx::image_t({100, 100}, green));
    run(R"(_setbgcolor(0, 0, 255)
           _layer(nil, "bar", 255, 255, 255, 255, 3, 100, 20)
           _effect(16, 0, 0, 255, 10, 20, 30, nil, 0, 1000)
           _effect(2, 0.5, 0, 0, 0, 0, 0, nil, 0, 1000)
           _effect(0, 0, 0, 0, 0, 0, 0, "ba", 0, 1000)
           _sprite("dot", nil, 0.25, 0.5, "show", true)
           _stand("s_ann", 5, 0, 0))");
    // The layer is 20 high, so row 19 still shows its effect colour and row 20 the background. The
    // sprite's 0.25 and 0.5 are shares of the stage and land on 320, 360.
    EXPECT_EQ(seen_at(739, 19), gfx::argb(255, 10, 20, 30));
    EXPECT_EQ(seen_at(739, 20), blue);
    EXPECT_EQ(seen_at(320, 360), white);
    EXPECT_EQ(seen_at(960, 324), green);

    run(R"(_capture("shot", nil, 200, 1, 0) _rename("sh", "still") _clear("*still") _priority("", 4)
           _block_thumbnail("still", false) _trans(nil, "fade", 0.1))");
    // The stand itself has been cleared; the green seen below now comes from the captured picture.
    EXPECT_EQ(entry_names(), "still");
    EXPECT_EQ(seen_at(960, 324), green);
    const CSceneEntry& still = scene_entries().front();
    EXPECT_EQ(still.priority, 4);
    EXPECT_FALSE(still.holds_snapshot);
    EXPECT_TRUE(still.mask.effect);
}

TEST_F(PictureFunctions, PatchAndAnimateALayer) {
    // The two preloads answer 0 and 1, the numbers by which pages are used afterwards:
    // _apply_animepage takes 0 and the animation names "p1".
    run(R"(_layer("red", "face", 0, 0, 0, 0, -1, -1, -1) _patch("green", nil, 100, 0))");
    EXPECT_EQ(scripts.eval(R"(_preload_animepage("blue", "face", 0, 50), _preload_animepage("red", "face", 0, 60))"),
              "0, 1");
    run(R"(_apply_animepage(0, "face") _setanime("p1", "blink", "face") _playanime("blink", "face"))");
    // No time passes, so the pages must show at once: blue from row 50 and red from row 60, with
    // the green patch above them.
    UpdateScene(0);
    EXPECT_EQ(seen_at(100, 49), green);
    EXPECT_EQ(seen_at(100, 50), blue);
    EXPECT_EQ(seen_at(100, 60), red);
}

TEST_F(PictureFunctions, DirectLayeredModels) {
    std::vector<std::u16string> seen;
    hooks().front_end.mark_seen = [&](std::u16string_view name) { seen.emplace_back(name); };
    run(R"(_l2d_layer("s_mia", "back", -1) _l2d_stand("s_mia", 3, 0, 0)
           _l2d_motion("wave", nil, 0) _l2d_express("smile", nil) _l2d_motion("wave", "nobody", 0)
           _l2d_speed(2, nil) _l2d_speed(3, "*") _l2d_lipsync(false, nil)
           _l2d_eyes(false, "back") _l2d_touch("head", "wave", "", "back") _l2d_free(1, "yawn", "", "back"))");
    EXPECT_EQ(scripts.eval(R"(_l2d_motion_memo("wave", "s_mia"), _l2d_motion_memo("none", "s_mia"))"),
              R"("hello", "")");
    // Motions and expressions are noted under the model's name. The layer "back" is not noted, nor
    // is the motion for "nobody".
    EXPECT_THAT(seen, testing::ElementsAre(u"s_mia", u"s_mia_wave", u"s_mia_smile"));
    EXPECT_EQ(seen_at(640, 324), green);
    EXPECT_EQ(seen_at(5, 5), red);

    const CL2DModel& stand = *FindSceneModel(u"s_mia");
    // A speed for "*" goes to the manager and leaves the stand's own 2 untouched.
    EXPECT_EQ(stand.speed, 2);
    EXPECT_EQ(L2DManager::GetInstance()->speed, 3);
    EXPECT_FALSE(stand.lip_sync);
    // Moves time on by 1, the wait given to _l2d_free, so the idle motion has to start.
    UpdateModelReactions(1);
    EXPECT_EQ(FindSceneModel(u"back")->playing_group(), "yawn");
}

} // namespace
