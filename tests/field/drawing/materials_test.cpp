/*
 * Draws small scenes with material directives and compares single pixels, or whole screenshots,
 * with colours worked out by hand or drawn another way. Most tests load floors and walls of plain
 * colours, call frame() and look up a world point with seen_at(). Loops over cases clear maps
 * before loading the next scene, while field and the graphics settings carry over from one frame
 * to the next within a test.
 */
#include "field/drawing/field_scene.h"

#include "field/map/material_setup.h"
#include "platform/support/near.h"

namespace {

using namespace test;
using testing::ElementsAre;

using FieldMaterials = field_scene_t;

TEST_F(FieldMaterials, BlendAsTheirDirectivesSay) {
    // The glass is blue with alpha 0x80 over grey 0x80. Alpha blending gives about half of each:
    // 64 in red and green, and 128 + 64 = 192 = 0xc0 in blue. Where the grey stays as it was, the
    // glass was culled, wrote depth only or was kept out of the picture.
    const std::pair<std::string_view, gfx::color_t> cases[] = {
        {"@blend none", 0xff808080},
        {"@blend copy", 0xff0000ff},
        {"@blend copya", 0xff4040c0},
        {"@blend alpha", 0xff4040c0},
        {"@blend add", 0xff8080ff},
        {"@blend sub", 0xff808000},
        {"@blend multi", 0xff000080},
        {"@blend mask", 0xff0000ff},
        {"@cull cw", 0xff808080},
        {"@cull cw_ccw", 0xff0000ff},
        {"@blend alpha @cull ccw_cw", 0xff4040c0},
        {"@blend step @zwrite only", 0xff808080},
        {"@reflect_caster 1", 0xff808080},
        {"@multi grey.png 2 2", 0xff000080},
    };
    for (const auto& [directives, expected] : cases) {
        maps.clear();
        load(x_floor("grey", {}, 20) + x_floor("glass", {0, 1, 0}, 5), "@material glass " + std::string(directives));
        frame();
        EXPECT_THAT(seen_at({0, 1, 0}), IsColor(expected, 2)) << directives;
    }
    // No directive in the table may cause a message in the log.
    EXPECT_EQ(log.take(), "");
}

TEST_F(FieldMaterials, DepthSettingsDecideWhatCoversWhat) {
    // Red lies below grey, so the depth test hides it unless a bias lifts it, its own test is off,
    // or grey leaves no depth behind. Seen from 40 degrees up, the line of sight to a point 5
    // below crosses the grey floor about 5.3 units nearer the viewer, well within its reach of 20.
    const struct {
        float height;
        std::string_view directives;
        gfx::color_t expected;
    } cases[] = {{-0.1f, "@material red @layer 1", 0xff808080},
                 {-0.1f, "@material red @layer 1 @zbias 16", 0xffff0000},
                 {-5, "@material red @layer 1 @zenable false", 0xffff0000},
                 {-5, "@material red @layer 1 @material grey @zwrite false", 0xffff0000}};
    for (const auto& [height, directives, expected] : cases) {
        maps.clear();
        load(x_floor("grey", {}, 20) + x_floor("red", {0, height, 0}, 5), directives);
        frame();
        EXPECT_THAT(seen_at({0, height, 0}), IsColor(expected)) << directives;
    }
}

TEST_F(FieldMaterials, TranslucentOnesShowTheirBackFacesFirst) {
    // The edges run toward -x and -y, so the normal is +z and the viewer on the -z side sees the
    // back. Blended once over black, the half transparent blue gives 0x80.
    const std::string back = x_quad("glass", {5, 5, 0}, {-10, 0, 0}, {0, -10, 0});
    load(back, "@material glass @blend alpha");
    frame();
    EXPECT_THAT(seen_at({}), IsColor(0xff000080));

    maps.clear();
    // This load has no directives, so the glass is opaque and shows full blue, where the blended
    // one showed half.
    load(back)->mirrored = true;
    frame();
    EXPECT_THAT(seen_at({}), IsColor(0xff0000ff)) << "a mirrored model's back is its front";
}

TEST_F(FieldMaterials, APocketShowsOnlyInsideItsClipShape) {
    load(x_floor("red", {}, 20) + x_floor("white", {}, 5), "@material red @poket @material white @clip");
    frame();
    // White, the clip shape, does not show itself: red appears where white lies, and 10 units out,
    // still on the red floor, the screen stays black.
    EXPECT_THAT(seen_at({}), IsColor(0xffff0000));
    EXPECT_THAT(seen_at({10, 0, 0}), IsColor(0xff000000));
}

TEST_F(FieldMaterials, OneThatHidesTheTargetFadesAndComesBack) {
    // The red square sits 10 units from the origin on the line to the camera: 10 sin 40 = 6.43 up
    // and 10 cos 40 = 7.66 toward -z. It therefore hides the origin.
    load(x_floor("green", {}, 20) + x_floor("red", {0, 6.43f, -7.66f}, 4), "@material red @trans 4 51");
    frame(0.25);
    EXPECT_THAT(seen_at({}), IsColor(0xff7f8000, 2));
    frame(5);
    // Fully faded, red keeps 51 of 255: its channel is 51 = 0x33, and green shows through with 204
    // = 0xcc.
    EXPECT_THAT(seen_at({}), IsColor(0xff33cc00, 2));

    // The line from this target to the camera passes the square about 12.5 units to the side,
    // beyond its reach of 4, so red becomes opaque again.
    field_state().fade_target = math::vec3_t{15, 0, 0};
    frame(0.4);
    EXPECT_THAT(seen_at({}), IsColor(0xffff0000, 2));
}

TEST_F(FieldMaterials, AnimationsCountOnFromTheirTexturesNumber) {
    paint("fire09", 0xffff0000);
    paint("fire10", 0xff00ff00);
    load(x_floor("fire09", {}, 5), "@texture fire09.png @anime 2 1");
    // The frames end at 0.4, 0.8 and 1.2 seconds. With half a second for each picture, that is
    // picture 0, then 1, then 0 again.
    for (const gfx::color_t expected : {0xffff0000, 0xff00ff00, 0xffff0000}) {
        frame(0.4);
        EXPECT_THAT(seen_at({}), IsColor(expected));
    }
    // Only the digits before the extension count, and they keep their width: 009 becomes 010. The
    // 1 in map1 and the percent signs must pass through unchanged. A name without a number gets
    // the frame number appended.
    EXPECT_EQ(anime_frame_path(u"map1\\a%s%n009.png", 1), u"map1\\a%s%n010.png");
    EXPECT_EQ(anime_frame_path(u"fire.png", 12), u"fire12.png");
}

TEST_F(FieldMaterials, ASecondLayerHasItsOwnCoordinatesWithoutShadersToo) {
    settings::graphics().shader_enable = false;
    gfx::image_t halves({16, 1}, 0xffff0000);
    for (int x = 8; x < 16; ++x) {
        halves.at(x, 0) = 0xff00ff00;
    }
    write_picture("mesh/halves.png", halves);
    load(x_floor("white", {}, 16), "@material white @multi halves.png 2 1");
    frame();
    // The floor spans x from -16 to 16, and the second layer repeats twice. At x = -4 its u is 2 x
    // 12 / 32 = 0.75, in the green half; at x = 4 it is 1.25, which wraps to 0.25, in the red
    // half.
    EXPECT_THAT(seen_at({-4, 0, 0}), IsColor(0xff00ff00));
    EXPECT_THAT(seen_at({4, 0, 0}), IsColor(0xffff0000));
}

TEST_F(FieldMaterials, TheDefaultTechniquesDrawAsTheTextureStagesDo) {
    gfx::image_t pattern = pattern_image({16, 16});
    write_picture("mesh/one.png", pattern);
    write_picture("mesh/two.png", pattern);
    configure("@light 255 220 180 60 -50 @ambient 40 50 60 @fog 40 120 90 90 160");
    // The white floor is the only one with a normal map. At 500 units down it lies outside the 45
    // degree view, so it adds nothing to the picture.
    load(x_floor("one", {}, 20, 2) + x_wall("two", {0, 8, 0}, 8) + x_floor("white", {0, -500, 0}, 1),
         "@material one @scroll 1 0.3 0.1 @material two @scroll 2 0.2 0.4 @blend alpha "
         "@material white @normalmap level.png");
    frame(0.7);
    ASSERT_TRUE(field_resources().field_shader);
    const gfx::image_t shaded = screenshot();

    settings::graphics().shader_enable = false;
    // No time passes here, so the scrolled textures stay where the 0.7 seconds put them and the
    // two pictures can match.
    frame();
    ASSERT_FALSE(field_resources().field_shader);
    const gfx::image_t fixed = screenshot();
    // Guards the comparison below: two blank screens would match as well.
    EXPECT_NE(fixed.at(64, 50), fixed.at(64, 90));
    for (int index = 0; index < 128 * 128; ++index) {
        ASSERT_THAT(shaded.at(index % 128, index / 128), IsColor(fixed.at(index % 128, index / 128))) << index;
    }
}

TEST_F(FieldMaterials, ANormalMapTurnsTheSurfaceToTheLightOrAway) {
    // Each leans by 45 degrees: toward rising u, and toward rising v.
    paint("east", 0xffda80da);
    paint("south", 0xff80dada);
    // Light directions point away from the light. For {-1, -1, 0}, a level floor gets cos 45 =
    // 0.707 of white, or 180 = 0xb4; a normal leaning toward the light gets all of it, and one at
    // a right angle none. A missing map must light the surface as a level one does.
    const struct {
        std::string mesh;
        std::string map;
        math::vec3_t light;
        gfx::color_t expected;
    } cases[] = {{x_floor("white", {}, 9), "level", {-1, -1, 0}, 0xffb4b4b4},
                 {x_floor("white", {}, 9), "east", {-1, -1, 0}, 0xffffffff},
                 {x_floor("white", {}, 9), "east", {1, -1, 0}, 0xff000000},
                 {x_floor("white", {}, 9), "south", {0, -1, 1}, 0xffffffff},
                 {x_wall("white", {}, 9), "east", {-1, 0, 1}, 0xffffffff},
                 {x_wall("white", {}, 9), "south", {0, 1, 1}, 0xffffffff},
                 {x_floor("white", {}, 9), "missing", {-1, -1, 0}, 0xffb4b4b4}};
    configure("@light_diffuse 255 255 255");
    for (const auto& [mesh, map, light, expected] : cases) {
        maps.clear();
        load(mesh, "@material white @normalmap " + map + ".png");
        field.lights[0].direction = light;
        frame();
        EXPECT_THAT(seen_at({}), IsColor(expected, 3)) << map << ' ' << testing::PrintToString(light);
    }
}

TEST_F(FieldMaterials, ALevelNormalMapChangesNeitherLightNorFog) {
    configure("@light 200 150 100 60 -50 @ambient 40 50 60 @fog 40 120 90 90 160");
    field.light_enabled[3] = true;
    field.lights[3] = {
        .type = D3DLIGHT_POINT, .diffuse = {0, 1, 1}, .position = {0, 20, 0}, .range = 100, .attenuation1 = 0.1f};
    // The tilt turns the surface away from the world's axes, so a normal map read in the wrong
    // space would change the light. Turning about z leaves the origin on the floor, where the
    // pixel is read.
    load(x_floor("grey", {}, 20), "@material grey @normalmap level.png 0.1")
        ->SetMatrix(math::matrix_t::rotation_z(0.3f));
    frame();
    const gfx::color_t shaded = seen_at({});
    settings::graphics().bump_enable = false;
    frame();
    EXPECT_THAT(shaded, IsColor(seen_at({}), 2));
}

TEST_F(FieldMaterials, EveryMirroringTechniqueDraws) {
    // Unlit, over green and under a black sky: the mirror takes a little more than a quarter.
    const std::pair<std::string_view, gfx::color_t> cases[] = {{"@reflect", 0xff0000be},
                                                               {"@water 0.06 0", 0xff0000ff},
                                                               {"@water 0.06 0 @reflect", 0xff0000be},
                                                               {"@water", 0xff007f00},
                                                               {"@cubemap missing.dds", 0xff0000ff}};
    for (const auto& [directives, expected] : cases) {
        maps.clear();
        load(x_floor("glass", {}, 20) + x_floor("green", {0, -1, 0}, 30),
             "@material glass @normalmap level.png " + std::string(directives));
        frame();
        EXPECT_THAT(seen_at({}), IsColor(expected, 2)) << directives;
    }
}

TEST_F(FieldMaterials, ATracingMaterialTurnsWithTheCamera) {
    load(x_wall("red", {}, 5), "@material red @trace 0 1 0");
    // 2.5 radians is about 143 degrees, more than a quarter turn, so a wall that stayed put would
    // have its back to the camera.
    field.camera.azimuth = 2.5f;
    frame();
    EXPECT_THAT(seen_at({}), IsColor(0xffff0000));
}

TEST_F(FieldMaterials, TheHookComesBetweenTheGroupsAndMayEndThePass) {
    load(x_floor("grey", {}, 20) + x_floor("red", {0, 1, 0}, 5), "@material red @blend add");
    // Fog starts at 500, far behind a scene 60 units away: the state is on for the hook to
    // observe, but the colours stay as they are.
    configure("@fog 500 600 0 0 0");
    std::vector<int> phases;
    std::vector<int> without_fog;
    int last_phase = 0;
    // The hook holds references to the locals above, so changing last_phase later takes effect
    // without setting it again, and it must not run after this test body ends.
    field_state().draw_hook = [&](int phase, std::uint32_t, CFieldMap*) {
        phases.push_back(phase);
        if (!device().render_state(D3DRS_FOGENABLE)) {
            without_fog.push_back(phase);
        }
        return phase != last_phase;
    };
    field_state().group_skip[1] = true;
    frame();
    // No phase equals 0, so the hook returns true throughout and the pass runs to its end.
    // Skipping group 1 leaves out the grey floor, and red is added to black.
    EXPECT_THAT(phases, ElementsAre(32, 1, 5, 8, 12, 14, 9, 10, 13, 11, 15));
    EXPECT_THAT(without_fog, ElementsAre(14, 13));
    EXPECT_THAT(seen_at({0, 1, 0}), IsColor(0xffff0000));

    field_state().group_skip[1] = false;
    // The hook now returns false at phase 1, after the grey floor is drawn. Had the pass gone on,
    // the added red would have given 0xffff8080.
    last_phase = 1;
    frame();
    EXPECT_THAT(seen_at({0, 1, 0}), IsColor(0xff808080));
}

} // namespace
