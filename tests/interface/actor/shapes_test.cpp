// Unit shapes on a 320 by 180 window: the view is the whole window at 0.25 window pixels a logical pixel. The test
// sheets hold one 20 by 40 piece that hangs above the sprite's position.

#include "content/sprite_writer.h"
#include "core/scene/core.h"
#include "data/support/data_folder.h"
#include "device/model/mesh.h"
#include "device/model/model.h"
#include "device/model/object.h"
#include "device/sprite/sprite.h"
#include "device/support/x_models.h"
#include "interface/actor/shapes.h"
#include "puppet/support/stage_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

using namespace velmora;
using namespace velmora::Interface;

// Checks what a shape made from an actor record shows: the pattern a sprite starts with, where it
// lands on the window, how a model tilts, how opacity reaches both, and how a camp figure bobs.
// The fixture writes three sheets and a model and fills the actor table, so a test can use a table
// row by its number or build a record of its own. Pixel checks clear the window, run a frame and
// read single points, while the others read the sprite or model behind the shape.
constexpr gfx::color_t green = 0xff40c040;

// The fixed figure offset and scale feed the sums of the camp figure test. The other tests leave
// them alone and vary just kind and number.
actorinf_t record_of(std::int32_t id, body_kind_t kind, std::int32_t number, bool bobs = false) {
    actorinf_t record;
    record.id = id;
    record.kind = kind;
    record.number = number;
    // For a model record this leads to the file WALKER.x that the fixture writes, despite the
    // different case.
    record.name = "walker";
    record.figure_offset_x = 10;
    record.figure_offset_y = -20;
    record.figure_scale = 2;
    if (bobs) {
        record.flags = fld_flags_t<actor_flag_t, 0x80, 2>({actor_flag_t::floats});
    }
    return record;
}

class UnitShapes : public test::puppet_stage_t {
protected:
    // Each sheet lacks a pattern that the one before it has, so that the choice of a first pose
    // falls back one step at a time.
    UnitShapes() {
        sheet(2, {"BASIC_1", "RUN_1", "STAND_1"});
        sheet(3, {"BASIC_1", "RUN_1"});
        sheet(4, {"BASIC_1"});
        (void)test::write_model("ENEMY/WALKER.x", test::x_puppet());
        data.put_table(actor_table, {record_of(1, body_kind_t::sprite, 2), record_of(2, body_kind_t::sprite, 2, true),
                                     record_of(3, body_kind_t::model, 0)});
    }

    void sheet(std::int32_t number, std::initializer_list<const char*> patterns) {
        std::vector<sprite_file_t::pattern_t> list;
        for (const char* name : patterns) {
            list.push_back({name, "s100 p0"});
        }
        const std::string folder = "sprite/unit/";
        write_picture(folder + "sheet.png", gfx::image_t({20, 40}, green));
        // The offset centres the piece across its position and hangs it above: x from -10 to 10, y
        // from -40 to 0. The name is padded for numbers of one digit, so 2 gives ch002.
        files.write(
            folder + "ch00" + std::to_string(number) + ".spr",
            content::write_sprite_sheet({.family = sprite_family_t::spx,
                                         .textures = {{"sheet.png"}},
                                         .pieces = {{.cell = 0, .source = {0, 0, 20, 40}, .offset = {-10, -40}}},
                                         .patterns = list}));
    }

    core::core_t& core() { return *scenes.scene(); }

    test::data_folder_t data;
};

TEST_F(UnitShapes, ASpriteShapeStartsTheFirstPoseItsSheetHas) {
    const struct {
        std::int32_t number;
        const char* pattern;
    } cases[] = {{2, "STAND_1"}, {3, "RUN_1"}, {4, "BASIC_1"}};
    // Sheet 2 lists BASIC_1 first and still starts STAND_1: the choice follows a fixed preference
    // and not the order in the sheet.
    for (const auto& c : cases) {
        const auto shape = make_sprite_shape(record_of(9, body_kind_t::sprite, c.number), core(), popup_shape_order);
        ASSERT_TRUE(shape->sprite()) << c.number;
        EXPECT_EQ(shape->sprite()->pattern_name(), c.pattern);
        EXPECT_EQ(shape->sprite()->flags & (sprite_flags::playing | sprite_flags::loop),
                  sprite_flags::playing | sprite_flags::loop);
        EXPECT_EQ(shape->draw_priority(), popup_shape_order);
    }
    // A sheet that cannot be loaded leaves an inert shape.
    const auto missing = make_sprite_shape(record_of(9, body_kind_t::sprite, 7), core(), popup_shape_order);
    EXPECT_FALSE(missing->sprite());
    // Nothing is expected of these calls but that they return although there is no sprite to
    // change.
    missing->set_position(1, 2);
    missing->set_opacity(0.5);
}

TEST_F(UnitShapes, ASpriteShapeDrawsAtItsPointUnlessFullyTransparent) {
    auto record = record_of(9, body_kind_t::sprite, 2);
    record.scale = 2;
    const auto shape = make_sprite_shape(record, core(), popup_shape_order);
    shape->set_position(100, 120);
    shape->set_scale(0.5f);
    // 2 x 0.575 x 0.5 = 0.575 of the 20 by 40 piece: 11.5 wide, 23 high, above (100, 120).
    EXPECT_EQ(shape->sprite()->scale.x, 0.575f);
    clear();
    frame();
    // The piece covers x from 94.25 to 105.75 and y from 97 to 120. This point is inside, the next
    // lies 2 above the top edge and the third beyond the right edge.
    EXPECT_EQ(pixel(100, 110), green);
    EXPECT_EQ(pixel(100, 95), 0xff000000u) << "above the piece";
    EXPECT_EQ(pixel(108, 110), 0xff000000u) << "beside the piece";
    keep_screenshot("unit_shape_sprite");

    // Opacity is held within 0 to 1 and rounded: 0.5 × 255 = 127.5 becomes 128. NaN has to end at
    // 0, though it compares false with both bounds.
    const struct {
        double opacity;
        std::uint32_t alpha;
    } opacities[] = {{1.5, 255}, {-1, 0}, {0.5, 128}, {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const auto& o : opacities) {
        shape->set_opacity(o.opacity);
        EXPECT_EQ(gfx::alpha_of(shape->sprite()->color), o.alpha) << o.opacity;
        EXPECT_EQ(shape->sprite()->color & 0xffffffu, 0xffffffu) << "the colour stays";
    }
    // The order of the cases matters: the last one leaves the alpha at 0, so the point that was
    // green before must now stay black.
    clear();
    frame();
    EXPECT_EQ(pixel(100, 110), 0xff000000u);
}

TEST_F(UnitShapes, TheFactoryPicksTheKindByTheRecord) {
    EXPECT_TRUE(std::dynamic_pointer_cast<sprite_shape_t>(make_shape(core(), world(), *find_actorinf(1))));
    const auto model = std::dynamic_pointer_cast<model_shape_t>(make_shape(core(), world(), *find_actorinf(3)));
    ASSERT_TRUE(model);
    EXPECT_TRUE(model->model());
    EXPECT_EQ(make_shape(core(), world(), record_of(9, body_kind_t::effect, 1)), nullptr);
}

TEST_F(UnitShapes, AModelShapeTurnsWithTheCameraAndAppliesItsOpacityOnce) {
    (void)log.take();
    const auto shape = make_model_shape(*find_actorinf(3), world());
    ASSERT_TRUE(shape->model());
    // The mesh has none of the three standing animations: each try is logged, and the shape still draws.
    const std::string logged = log.take();
    for (const char* name : {"STAND", "MOVE", "STOP"}) {
        EXPECT_NE(logged.find(std::string("D3DObject::SetAnimation: Unspecified error. \"WALKER.x:") + name + "\""),
                  std::string::npos)
            << logged;
    }
    EXPECT_FALSE(shape->model()->drawn) << "hidden until it is placed";
    constexpr float degree = std::numbers::pi_v<float> / 180;
    shape->set_position(160, 0);
    // The three tilts lie on one line, -35 + 30 × y / 180 degrees: -35 at the top, -5 at the
    // bottom and -20 halfway down.
    EXPECT_NEAR(shape->tilt(), -35 * degree, 1e-6f);
    shape->set_position(160, 180);
    EXPECT_NEAR(shape->tilt(), -5 * degree, 1e-6f);
    shape->set_position(160, 90);
    EXPECT_NEAR(shape->tilt(), -20 * degree, 1e-6f);

    frame();
    EXPECT_TRUE(shape->model()->drawn);
    const math::matrix_t placed = shape->matrix();
    EXPECT_NE(placed, math::matrix_t{});
    shape->set_opacity(0.5);
    frame();
    EXPECT_EQ(shape->matrix(), placed) << "nothing moved";
    shape->model()->object()->ForEachMesh([](D3DFrame&, D3DMesh& mesh) {
        // Applied twice, the opacity would give 0.5 × 0.5 × 255, about 64.
        EXPECT_EQ(mesh.alpha(), 128);
        return true;
    });
}

TEST_F(UnitShapes, CampFiguresSitByTheirRecordAndBobOnlyWhenItSaysSo) {
    EXPECT_EQ(make_figure(core(), 3, {0, 0}, 1, 1), nullptr) << "a model record has no camp figure";
    EXPECT_EQ(make_figure(core(), 8, {0, 0}, 1, 1), nullptr) << "no record";

    // s = 2 x 0.25 x 1 x 2 = 1; the point is s x offset + position x 0.25 + the view's corner.
    const auto still = std::dynamic_pointer_cast<puppet_ex>(make_figure(core(), 1, {400, 400}, 2, 1));
    ASSERT_TRUE(still);
    const auto& still_sprite = *std::dynamic_pointer_cast<sprite_shape_t>(still->shape())->sprite();
    // With s = 1 the record's offset (10, -20) counts in full and 400 × 0.25 = 100, which gives
    // (110, 80).
    EXPECT_EQ(still_sprite.position, (math::vec3_t{110, 80, 0}));
    EXPECT_EQ(still_sprite.scale.x, 1 * 0.575f) << "the record scale counts twice";

    const auto bobbing = std::dynamic_pointer_cast<puppet_ex>(make_figure(core(), 2, {400, 400}, 2, 1));
    const auto& sprite = *std::dynamic_pointer_cast<sprite_shape_t>(bobbing->shape())->sprite();
    frame(0.25);
    // Phase 0.5: cos 0.5 x 5 x 0.25 below the rest point.
    EXPECT_NEAR(sprite.position.y, 80 + std::cos(0.5) * 5 * 0.25, 1e-4);
    // The still figure went through the same frame, so the missing flag alone keeps it in place.
    EXPECT_EQ(still_sprite.position.y, 80);
    bobbing->set_alpha(0);
    EXPECT_EQ(gfx::alpha_of(sprite.color), 0u);
}

} // namespace
