/*
 * Checks a model that shows flat pictures: drawing and expressions, timed motions, hit areas, and
 * the refusal of damaged settings. The fixture writes one valid model into the game folder and
 * loads it, so each test starts from that state. Time passes only through manager.Update, which
 * reaches the model although no test hands it over.
 */
#include "device/support/device_fixture.h"
#include "l2d/manager.h"
#include "l2d/model.h"
#include "support/sandbox.h"

#include <gmock/gmock.h>

#include <set>

namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;
using enum L2DModel::anchor_t;

constexpr gfx::color_t red = 0xffff0000, green = 0xff00ff00, black = 0xff000000;

class Model : public test::device_fixture_t {
protected:
    Model() {
        // The settings cover the odd cases too: a motion group without motions, an expression with
        // an empty name, which means the model's own picture, and one whose file does not exist.
        files.write("model/mia/mia.model3.json", R"({
            "Picture": "plain.png",
            "Motions": {"wave": [{"Seconds": 1, "Memo": "first"}, {"Seconds": 2, "Memo": "second"}], "none": []},
            "Expressions": {"smile": "smile.png", "plain": "", "lost": "missing.png"},
            "HitAreas": {"head": [0, 0, 20, 5]}})");
        write_picture("model/mia/plain.png", gfx::image_t({20, 20}, red));
        write_picture("model/mia/smile.png", gfx::image_t({20, 20}, green));
        EXPECT_TRUE(model.Load(u"mia", centre));
    }

    L2DModel model;
    L2DManager manager;
};

TEST_F(Model, DrawsThePictureOfItsExpression) {
    // The anchor is the centre, so the picture of 20 by 20 covers 20 to 39 on both axes.
    model.position = {30, 30};
    model.Draw();
    EXPECT_EQ(pixel(20, 20), red);
    EXPECT_EQ(pixel(19, 20), black);

    EXPECT_TRUE(model.ApplyExpression("smile"));
    EXPECT_FALSE(model.ApplyExpression("lost"));
    EXPECT_FALSE(model.ApplyExpression("unknown"));
    L2DModel twin;
    // The copy takes over position and expression, then stands alone: it stays green after the
    // original returns to red. It also shows that the two failed calls left "smile" in place.
    ASSERT_TRUE(twin.Clone(model));
    EXPECT_TRUE(model.ApplyExpression("plain"));
    twin.Draw();
    EXPECT_EQ(pixel(39, 39), green);
    model.Draw();
    EXPECT_EQ(pixel(39, 39), red);
}

TEST_F(Model, PlaysAMotionForItsTimeAtBothSpeeds) {
    EXPECT_EQ(model.MotionMemo("wave"), "first");
    ASSERT_TRUE(model.StartMotionGroup("wave", 1));
    // The speeds multiply, 2 * 0.5 = 1, so the motion of two seconds still plays at 1.9 and is
    // over at 2.1. With the model's speed alone it would have ended by 1.9; with the manager's
    // alone it would still play at 2.1.
    model.speed = 2;
    manager.speed = 0.5;
    manager.Update(1.9);
    EXPECT_EQ(model.playing_group(), "wave");
    manager.Update(0.2);
    EXPECT_EQ(model.playing_group(), "");
    // The memo stays with the motion last started, even after its end.
    EXPECT_EQ(model.MotionMemo("wave"), "second");
}

TEST_F(Model, StartsOnlyMotionsThatExist) {
    EXPECT_FALSE(model.StartMotionGroup("wave", 2));
    EXPECT_FALSE(model.StartMotionGroup("wave", -1));
    EXPECT_FALSE(model.StartMotionGroup("none", L2DModel::random_motion));
    EXPECT_EQ(model.MotionMemo("none"), "");

    std::set<std::string_view> drawn;
    // With even draws, 64 tries miss one of the two motions about once in 2^63 runs.
    for (int i = 0; i < 64; ++i) {
        ASSERT_TRUE(model.StartMotionGroup("wave", L2DModel::random_motion));
        drawn.insert(model.MotionMemo("wave"));
    }
    EXPECT_EQ(drawn.size(), 2u);
}

TEST_F(Model, HitAreasFollowItsPlacement) {
    // At double scale the picture covers 80 to 120, and the head, 20 by 5 at its top left, covers
    // 80 to 120 across and 80 to 90 down.
    model.position = {100, 100};
    model.scale = {2, 2};
    EXPECT_TRUE(model.HitTest("head", {81, 81}));
    EXPECT_FALSE(model.HitTest("head", {100, 91}));
    EXPECT_FALSE(model.HitTest("foot", {81, 81}));
    // A quarter turn moves the top strip to the right side, 110 to 120 across.
    model.angle = math::pi / 2;
    EXPECT_TRUE(model.HitTest("head", {115, 100}));
    EXPECT_FALSE(model.HitTest("head", {85, 100}));
}

TEST_F(Model, RefusesDamagedSettingsAndStaysAsItWas) {
    // The file at fault is named as this system spells it.
    const std::pair<std::string_view, std::string> cases[] = {
        {R"({"Picture": )", "L2DModel::Load: error."},
        {R"([])", "bad \"Picture\""},
        {R"({"Picture": "a.png", "Motions": {"wave": [3]}})", "bad \"wave\""},
        {R"({"Picture": "a.png", "Motions": {"wave": [{"Seconds": "long"}]}})", "bad \"Seconds\""},
        {R"({"Picture": "a.png", "HitAreas": {"head": [1, 2]}})", "bad \"head\""},
        {R"({"Picture": "a.png"})", "a.png"},
    };
    const std::string folder = (test::game_folder() / "model/bad/").string();
    for (const auto& [json, message] : cases) {
        files.write("model/bad/bad.model3.json", json);
        EXPECT_FALSE(model.Load(u"bad", centre)) << json;
        // Only the last case has valid settings, so there the missing picture is named. The others
        // name the settings file, even where the picture is missing as well.
        const std::string file = message == "a.png" ? "a.png\"" : "bad.model3.json\"";
        EXPECT_THAT(log.take(), AllOf(HasSubstr(message), HasSubstr(folder + file), Not(HasSubstr("\\")))) << json;
    }
    EXPECT_EQ(model.directory(), u"mia");
}

} // namespace
