/*
 * Draws small fields on a test device and compares single pixels with colors worked out
 * beforehand, taking shadow, water, glare and background in turn. A test sets the field up with
 * configure() and load(), draws it with frame(), and reads the picture through seen_at(), which
 * takes a point of the world, or pixel(), which takes a place in the picture. Settings and the
 * targets in field_resources() are shared state, so a changed setting is checked only after
 * another frame(). The last fixture draws a full scene and checks the sizes of its targets rather
 * than colors.
 */
#include "field/drawing/field_scene.h"

#include "device/d3d/effect.h"
#include "platform/support/near.h"

#include <cmath>

namespace {

using namespace test;

using FieldStages = field_scene_t;

constexpr std::string_view pond = "@material glass @blend step @water @reflect @normalmap level.png";

// The roof at x -5, height 10 and half-width 3 throws its shadow over x 2 to 8 and z -3 to 3. The
// probes keep 1.5 units from the nearest edge: (6.5, 1.5) and (5, -1.5) lie inside, (9.5, 0) and
// (5, -4.5) outside. The green tile hangs as high but is no caster, so (5, -15), where its shadow
// would fall, stays white.
TEST_F(FieldStages, AShadowFallsWhereTheLightPutsIt) {
    // The light goes down at 45 degrees toward +x, so the roof's shadow lies 10 units to its side.
    configure("@light 255 255 255 0 -45 @shadowmap 0.5");
    load(x_floor("white", {}, 40) + x_floor("red", {-5, 10, 0}, 3) + x_floor("green", {-5, 10, -15}, 3),
         "@material white @light_disable @material green @caster 0");
    const field_camera_t cameras[] = {field.camera,
                                      {{}, 2.5f, 0.5f, 70},
                                      {{5, 0, 0}, 0, 1.5f, 50},
                                      {{5, 0, -12}, math::pi / 2, math::pi / 4, 60}}; // along the light
    for (const field_camera_t& camera : cameras) {
        field.camera = camera;
        frame();
        // The view along the light reads just the last two probes, one on each side of the
        // shadow's edge at z -3.
        if (camera.azimuth != math::pi / 2) {
            EXPECT_THAT(seen_at({6.5f, 0, 1.5f}), IsColor(0xff808080)) << camera.azimuth;
            EXPECT_THAT(seen_at({9.5f, 0, 0}), IsColor(0xffffffff)) << camera.azimuth;
            EXPECT_THAT(seen_at({5, 0, -15}), IsColor(0xffffffff)) << camera.azimuth;
        }
        EXPECT_THAT(seen_at({5, 0, -1.5f}), IsColor(0xff808080)) << camera.azimuth;
        EXPECT_THAT(seen_at({5, 0, -4.5f}), IsColor(0xffffffff)) << camera.azimuth;
    }
    // The spot that was grey above must turn white. The log is read once, after this frame, so it
    // covers the earlier views too.
    settings::graphics().shadow_enable = false;
    frame();
    EXPECT_THAT(seen_at({5, 0, -1.5f}), IsColor(0xffffffff));
    EXPECT_EQ(log.take(), "");
}

// The first view looks up from height 50 while the scene ends at height 5, so nothing visible
// could receive a shadow. The second view sees the scene but the light has no direction. The last
// call differs from the second in the direction alone, which shows that the zero vector caused the
// refusal.
TEST_F(FieldStages, ShadowsAreLeftOutWhenTheLightCannotBeFitted) {
    D3D_SetPerspective(0.5f, 1, 1, 100);
    D3D_SetLookAt({0, 50, 0}, {0, 100, 10}, {0, 1, 0});
    const math::box_t scene{{-10, 0, -10}, {10, 5, 10}};
    EXPECT_FALSE(fit_light(D3D_App().kept, scene, {1, -1, 0})) << "the view misses the scene";
    D3D_SetLookAt({0, 5, -10}, {}, {0, 1, 0});
    EXPECT_FALSE(fit_light(D3D_App().kept, scene, {}));
    EXPECT_TRUE(fit_light(D3D_App().kept, scene, {1, -1, 0}));
}

TEST_F(FieldStages, AHookThatEndsTheCasterStageLeavesTheDeviceUsable) {
    configure("@light 255 255 255 0 -45 @shadowmap");
    load(x_floor("white", {}, 40));
    const gfx::surface_t depth = device().depth_stencil();
    // Returning false for the caster pass alone breaks the stage off after it has begun. The depth
    // surface in use before the frame must be back afterwards, and no effect may be left current,
    // or later drawing would go to the wrong place.
    field_state().draw_hook = [](int, std::uint32_t pass, CFieldMap*) { return pass != field_pass::shadow_caster; };
    frame();
    EXPECT_EQ(device().depth_stencil(), depth);
    EXPECT_EQ(D3DEffect::current(), nullptr);
}

// The water lies at y -2, so the wall's centre at y 4 has its mirror image at y -8, which is where
// the first probe aims. The wall reaches only to x 6, so the probe at x 12 meets the same water
// without any red in it.
TEST_F(FieldStages, WaterMirrorsWhatIsAboveItAndTintsWhatIsBelow) {
    load(x_floor("glass", {0, -2, 0}, 200) + x_floor("green", {0, -4, 0}, 200) + x_wall("red", {0, 4, 10}, 6), pond);
    frame();
    // Half of the bottom's green passes the blue, and the mirror takes a quarter and a little more.
    EXPECT_THAT(seen_at({0, -8, 10}), IsColor(0xff415e00, 4));
    EXPECT_THAT(seen_at({12, -8, 10}), IsColor(0xff005e00, 4));

    // Without shaders there is no reflection: the red is gone, and plain blending leaves half of
    // the green and half of the blue.
    settings::graphics().shader_enable = false;
    frame();
    EXPECT_THAT(seen_at({0, -8, 10}), IsColor(0xff007f80, 2));
}

// The first field's two floors span x -5 to 15, which puts the middle at x 5. The second field
// lies at y 4, and the result is y 1, halfway between -2 and 4. The fields weigh the same although
// the first has two water materials; an average over the three floors would give 0.
TEST_F(FieldStages, TheWaterPlaneComesFromAllWaterMaterialsAndFields) {
    load(x_floor("glass", {0, -2, 0}, 5) + x_floor("red", {10, -2, 0}, 5),
         "@material glass @water @material red @water");
    EXPECT_THAT(field_state().water.bottom, IsAt(5, -2, 0));
    load(x_floor("glass", {5, 4, 0}, 5), pond);
    EXPECT_THAT(field_state().water.bottom, IsAt(5, 1, 0));

    // This loads the file of the second field again under its own path. Were it counted twice, an
    // average of -2, 4 and 4 would give y 2.
    const std::u16string path = maps.back()->model()->object()->path();
    EXPECT_TRUE(maps.emplace_back(CFieldMap::Create())->Load(path, CXFileExtend::for_model(path)));
    EXPECT_THAT(field_state().water.bottom, IsAt(5, 1, 0)) << "a file counts once";
    EXPECT_FALSE(maps.back()->Load(u"missing.x", {}));

    // The frame comes before the clearing so that the water has been drawn with its mirror. Once
    // the last map is gone the mirror's target must be released, and a new, empty map must not
    // inherit the old features.
    frame();
    maps.clear();
    EXPECT_FALSE(field_resources().reflect_target);
    maps.push_back(CFieldMap::Create());
    EXPECT_EQ(field_state().features, 0u);
}

TEST_F(FieldStages, GlareFollowsItsSetting) {
    configure("@bg_color 100 100 100 @glare");
    load(x_floor("white", {0, -500, 0}, 1));
    // Off stands between two rounds with the glare on, so the stage must also come back after it
    // has been dropped.
    for (const bool on : {true, false, true}) {
        settings::graphics().glare_enable = on;
        frame();
        // 100 * 217 / 255, and eight times 100 * 10 / 255.
        EXPECT_THAT(pixel(64, 64), IsColor(on ? 0xff747474 : 0xff646464));
    }
    // With no setting changed, a further frame must reuse the same target instead of creating
    // another.
    const texture_ptr scene = field_resources().scene_target;
    frame();
    EXPECT_EQ(field_resources().scene_target, scene);
}

// The picture is red at the upper left, green at the upper right and blue in the whole lower half,
// so a color tells which part a pixel was taken from. Settings carry over from one configure() to
// the next: the sphere names no picture and still uses the one given for the pipe.
TEST_F(FieldStages, BackgroundsTakeTheirForms) {
    gfx::image_t quarters({32, 32}, 0xff0000ff);
    for (int index = 0; index < 32 * 16; ++index) {
        quarters.at(index % 32, index / 32) = index % 32 < 16 ? 0xffff0000 : 0xff00ff00;
    }
    write_picture("mesh/map/back.png", quarters);
    load(x_floor("white", {0, -5000, 0}, 1));

    // Half of the picture's height is stretched over the screen, so a pixel low on the right is
    // still green; the full height would bring the blue half into view.
    configure("@bg_image back.png 1 0.5");
    frame();
    EXPECT_THAT(pixel(100, 100), IsColor(0xff00ff00));

    configure("@bg_image back.png 2 1 @bg_form pipe @camera 0 0 0 100 0 60");
    frame();
    EXPECT_THAT(pixel(64, 20), IsColor(0xff00ff00)) << "u is (100 + 22.5) / 360 * 2";
    EXPECT_THAT(pixel(64, 100), IsColor(0xff0000ff));

    // The 2 repeats of the pipe still hold, so 45 / 360 * 2 makes u 0.25.
    configure("@bg_form sphere @camera 0 0 0 45 -45 60");
    frame();
    EXPECT_THAT(pixel(64, 64), IsColor(0xffff0000)) << "u and v are a quarter";

    configure("@bg_image back.png 40 40 @bg_form landscape -1 @camera 0 0 0 0 15 60");
    frame();
    EXPECT_THAT(pixel(64, 10), IsColor(0xffffffff));
    EXPECT_THAT(seen_at({10, -1, -10}), IsColor(0xffff0000));
    EXPECT_THAT(seen_at({10, -1, 40}), IsColor(0xff0000ff));

    configure("@fog 100 100 9 9 9");
    frame();
    EXPECT_THAT(pixel(64, 127), testing::Ne(0xffffffff));
    // Zero repeats switch the background off, and the bottom pixel that the fogged landscape had
    // colored is white again.
    configure("@bg_image back.png 0 0");
    frame();
    EXPECT_THAT(pixel(64, 127), IsColor(0xffffffff));
}

class WholeField : public field_scene_t {
protected:
    WholeField() : field_scene_t({960, 540}) {}

    // Calls color(u, v) for each of the 64 by 64 texels, with u and v running from 0 to just under
    // 2 pi. Sines of whole multiples of them therefore repeat without a seam when the picture is
    // tiled.
    template <class Color>
    void generate(const std::string& name, Color color) const {
        gfx::image_t image({64, 64});
        for (int index = 0; index < 64 * 64; ++index) {
            image.at(index % 64, index / 64) = color(index % 64 * math::pi / 32, index / 64 * math::pi / 32).packed();
        }
        write_picture("mesh/" + name + ".png", image);
    }

    // Packs a unit normal into color channels by mapping -1..1 to 0..1. A flat spot, u and v both
    // 0, becomes (0.5, 0.5, 1).
    static gfx::color_value_t leaning(float u, float v) {
        const math::vec3_t normal = normalize(math::vec3_t{u, v, 1}) / 2;
        return {normal.x + 0.5f, normal.y + 0.5f, normal.z + 0.5f, 0.5f};
    }

    // Four walls and a top without a bottom. The top lies 16 above the given point and the walls
    // go down 20, so they end 4 below it and can stand in water or ground.
    static std::string x_pillar(math::vec3_t at) {
        const math::vec3_t top = at + math::vec3_t{0, 16, 0};
        const math::vec3_t down{0, -20, 0};
        return x_floor("stone", top, 3) + x_quad("stone", top + math::vec3_t{-3, 0, -3}, {6, 0, 0}, down) +
               x_quad("stone", top + math::vec3_t{3, 0, -3}, {0, 0, 6}, down) +
               x_quad("stone", top + math::vec3_t{3, 0, 3}, {-6, 0, 0}, down) +
               x_quad("stone", top + math::vec3_t{-3, 0, 3}, {0, 0, -6}, down);
    }
};

TEST_F(WholeField, HasTargetsThatSuitTheScreenAndTheSettings) {
    using color_t = gfx::color_value_t;
    generate("sand", [](float u, float v) {
        return color_t{0.9f, 0.8f, std::sin(u) * std::sin(v) > 0 ? 0.6f : 0.4f, 1};
    });
    generate("bumps", [](float u, float v) { return leaning(0.7f * std::sin(2 * u), 0.7f * std::sin(2 * v)); });
    generate("waves", [](float u, float v) { return leaning(0.2f * std::sin(u + v), 0.2f * std::sin(3 * v - u)); });
    generate("map/sky", [](float u, float v) { return color_t{0.7f + 0.3f * std::sin(u) * std::cos(v), 0.9f, 1, 1}; });
    paint("stone", 0xffd07050);
    paint("lawn", 0xff70b050);
    paint("glass", 0x703090e0);
    configure("@camera 0 2 0 20 25 85 @light 255 245 225 150 -45 @ambient 70 70 80 @fog 90 220 170 200 235 "
              "@sky sky.png 0.01 0 @shadowmap 0.5 @glare");
    load(x_quad("lawn", {-60, 1, 60}, {120, 0, 0}, {0, 0, -55}, 7.7f) + x_floor("sand", {0, -3, 0}, 60, 8) +
             x_floor("glass", {}, 60, 6.4f) + x_pillar({-12, 0, -4}) + x_pillar({15, 1, 12}),
         "@material lawn @normalmap bumps.png 0.03 @material stone @normalmap bumps.png "
         "@material glass @blend step @water @reflect @normalmap waves.png @scroll 2 0.05 0.02");
    frame(1);
    keep_screenshot("field_with_shaders");
    // This is a reference, so the checks below see the targets as each later frame leaves them.
    const field_resources_t& kept = field_resources();
    // The message after the macro is evaluated only on failure, so this take() does not empty the
    // log that the last line checks.
    ASSERT_TRUE(kept.sky_texture && kept.shadow_map && kept.under_target && kept.glare_target) << log.take();
    EXPECT_EQ(kept.reflect_target->image_size().width, 256);
    EXPECT_EQ(kept.under_target->image_size().width, 512);
    EXPECT_EQ(kept.glare_target->image_size().width, 128);
    EXPECT_EQ(kept.shadow_map->size().width, 1024);

    // Together the two settings double the mirror from 256 to 512 and halve the shadow map from
    // 1024 to 512, so existing targets must be replaced when their size no longer fits.
    settings::graphics().field_reduce = 1;
    settings::graphics().reflect_level = 3;
    frame();
    EXPECT_EQ(kept.reflect_target->image_size().width, 512);
    EXPECT_EQ(kept.shadow_map->size().width, 512);

    settings::graphics().shader_enable = false;
    frame();
    keep_screenshot("field_without_shaders");
    EXPECT_FALSE(kept.reflect_target || kept.under_target || kept.shadow_map || kept.field_shader);
    EXPECT_EQ(log.take(), "");
}

} // namespace
