#include "field/drawing/field_scene.h"

#include "device/model/view_culling.h"

#include <string>

namespace {

using namespace test;

using FieldUnseenPieces = field_scene_t;

/// The draws that reach the device in one frame, and its picture.
struct drawn_frame_t {
    std::uint64_t draws = 0;
    gfx::image_t picture;
};

// A floor of tiles far wider than the view, a pond that mirrors what stands above it, a light that casts shadows, a
// roof beside the view whose shadow falls in it, a wall behind the eye that turns with the camera into the view, and
// a row of tiles mirrored. Whatever the camera, leaving out what lies outside the view, the mirror's and the light's,
// draws less and changes no pixel.
TEST_F(FieldUnseenPieces, LeavingThemOutChangesNoPixel) {
    configure("@light 255 255 255 0 -45 @shadowmap 0.5");
    for (int row = -7; row <= 7; ++row) {
        std::string tiles;
        for (int column = -7; column <= 7; ++column) {
            tiles += x_floor((row + column) % 2 == 0 ? "white" : "green", {6.0f * column, 0, 6.0f * row}, 3);
        }
        load(tiles);
    }
    load(x_floor("glass", {20, 1, 20}, 10) + x_wall("red", {20, 5, 32}, 4),
         "@material glass @blend step @water @reflect @normalmap level.png");
    load(x_floor("red", {-5, 10, 0}, 3));
    load(x_wall("red", {0, 4, 70}, 6), "@material red @trace 0 1 0");
    const std::shared_ptr<CModel> mirrored = load(x_floor("grey", {10, 0.5f, -20}, 2) + x_wall("red", {14, 2, -20}, 2));
    mirrored->SetMatrix(math::matrix_t::scaling({-1, 1, 1}));
    mirrored->mirrored = true;

    const field_camera_t cameras[] = {
        field.camera,
        {{8, 0, 0}, 0, 1.5f, 20},                    // straight down beside the roof, onto its shadow
        {{20, 0, 20}, 0.7f, 0.4f, 40},               // over the pond
        {{}, math::pi, 40 * radians_per_degree, 60}, // facing the turned wall
        {{}, 2.5f, 0.5f, 70},
        {{-10, 0, -20}, -0.6f, 0.3f, 25},
    };
    const auto draw = [this](bool culling) {
        CModel_SetCulling(culling);
        const std::uint64_t before = device().submitted_draws();
        frame();
        return drawn_frame_t{device().submitted_draws() - before, screenshot()};
    };
    for (std::size_t view = 0; view < std::size(cameras); ++view) {
        const field_camera_t& camera = cameras[view];
        field.camera = camera;
        const drawn_frame_t whole = draw(false);
        const drawn_frame_t culled = draw(true);
        keep_screenshot("unseen_pieces_" + std::to_string(view));
        EXPECT_EQ(culled.picture, whole.picture) << camera.position.x << ", " << camera.azimuth;
        EXPECT_LT(culled.draws, whole.draws) << camera.position.x << ", " << camera.azimuth;
    }
    EXPECT_EQ(log.take(), "");
}

} // namespace
