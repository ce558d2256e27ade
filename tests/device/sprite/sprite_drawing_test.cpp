/*
 * Draws one picture of four coloured quarters through a sprite and reads the back buffer to see
 * where each quarter went. The fixture writes the sheet and creates the sprite; a test then sets
 * the sprite's fields and draws it flat with draw_flat, or calls look_from once and then
 * draw_in_scene. The last test needs no device and checks the normal that lit sprites use.
 */
#include "content/sprite_writer.h"
#include "device/d3d/guards.h"
#include "device/d3d/presets.h"
#include "device/d3d/reset.h"
#include "device/sprite/sprite.h"
#include "device/sprite/sprite_normal.h"
#include "device/support/device_fixture.h"
#include "platform/support/graphics_fixture.h"

#include <tuple>

namespace {

using namespace sprite_flags;
using math::rect_t;
using math::vec3_t;
using test::IsColor;

constexpr gfx::color_t black = 0xff000000, white = 0xffffffff, red = 0xffff0000, green = 0xff00ff00, blue = 0xff0000ff;
using quarters_t = std::array<gfx::color_t, 4>;
// Row by row from the top left. The four differ, so a turn or a mirroring shows in their order.
constexpr quarters_t as_painted{red, green, blue, white};

/// All are the same picture of 16 x 16 pixels.
enum cell_t : std::uint16_t { standing, turned, with_glow, half_sunk, sunk, doubled };

class SpriteDrawing : public test::device_fixture_t {
protected:
    SpriteDrawing() {
        // The picture is the lower half of its texture.
        gfx::image_t picture({16, 32}, 0xffff00ff);
        for (int i = 0; i < 4; ++i) {
            picture.fill(rect_t::at({i % 2 * 8, 16 + i / 2 * 8}, {8, 8}), as_painted[i]);
        }
        write_picture("sprite/quarters.png", picture);
        const rect_t all{0, 16, 16, 32};
        // Both textures hold the same picture, and only the second is additive. A transform names
        // a cell and a piece within it: those for a second piece of standing and for cell 99 match
        // nothing, and must change nothing.
        files.write("sprite/a.spr", content::write_sprite_sheet({.textures = {{"quarters.png", 1}, {"quarters.png", 2}},
                                                                 .pieces = {{0, with_glow, all, {0, -16}},
                                                                            {1, with_glow, all, {8, -16}},
                                                                            {0, standing, all, {0, -16}},
                                                                            {0, turned, all, {0, -16}},
                                                                            {0, half_sunk, all, {-8, -8}},
                                                                            {0, sunk, all, {-8, 8}},
                                                                            {0, doubled, all, {-8, -8}}},
                                                                 .transforms = {{turned, 0, {0, 0, math::pi / 2}},
                                                                                {standing, 1, {0, 0, 1}},
                                                                                {99, 0, {0, 0, 1}},
                                                                                {doubled, 0, {}, {2, 2, 1}}}}));
        sprite = ISprite::Create(u"a");
    }

    /// The colours in the quarters of a square, row by row.
    static quarters_t quarters(math::point_t corner, int side = 16) {
        // Samples the middle of each quarter, away from the edges: a side of 16 is read at 4 and
        // 12.
        const int near = side / 4, far = side - near;
        return {pixel(corner.x + near, corner.y + near), pixel(corner.x + far, corner.y + near),
                pixel(corner.x + near, corner.y + far), pixel(corner.x + far, corner.y + far)};
    }

    void draw_flat(gfx::color_t background = black) {
        const velmora::graphic::scope_2d_t scope;
        clear(background);
        sprite->Draw();
    }

    /// The origin is the screen's centre, and from 10 units away a pixel of the sheet is one of the screen.
    void look_from(vec3_t eye) {
        D3D_SetViewport({0, 0, 64, 64});
        // A right angle of view spans 20 units at a distance of 10, and 64 pixels / 20 units = 3.2
        // pixels per unit.
        D3D_SetPerspective(math::pi / 2, 1, 1, 100);
        D3D_SetLookAt(eye, {}, {0, 1, 0});
        D3D_UpdateViewData();
        device().set_render_state(D3DRS_LIGHTING, false);
        sprite->pixels_per_unit = 3.2f;
        sprite->scale.z = 0;
    }

    void draw_in_scene(std::uint32_t pass = sprite_blend::by_texture) {
        clear();
        sprite->DrawTransformed(pass);
    }

    std::unique_ptr<ISprite> sprite;
};

TEST_F(SpriteDrawing, FlatPiecesLandOnWholePixels) {
    // The fractions are dropped: the upper left corner lands on {32, 32 - 16}.
    sprite->position = {32.9f, 32.9f, 0};
    draw_flat();
    gfx::image_t expected({64, 64}, black);
    for (int i = 0; i < 4; ++i) {
        expected.fill(rect_t::at({32 + i % 2 * 8, 16 + i / 2 * 8}, {8, 8}), as_painted[i]);
    }
    EXPECT_EQ(screenshot(), expected);
    EXPECT_EQ(sprite->GetBounds(), (rect_t{32, 16, 48, 32}));

    ASSERT_EQ(D3DApplication::Reset(), S_OK);
    draw_flat();
    EXPECT_EQ(screenshot(), expected);

    // With exact the fraction counts: the piece is 24 pixels wide and runs from x = 32.9 to 56.9,
    // so it misses the centre of pixel 32 and covers that of pixel 56. GetBounds still gives whole
    // pixels, 32 + 24 = 56.
    sprite->flags = exact;
    sprite->scale = {1.5f, 0.5f, 1};
    draw_flat();
    EXPECT_EQ(pixel(32, 28), black);
    EXPECT_EQ(pixel(56, 32), white);
    EXPECT_EQ(sprite->GetBounds(), (rect_t{32, 24, 56, 32}));
}

TEST_F(SpriteDrawing, FlatPiecesMirrorAndTurn) {
    constexpr float right_angle = math::pi / 2;
    constexpr quarters_t clockwise{blue, red, white, green};
    // The pivot is a height above the position. With none the turn is about half the height, 8,
    // which centres the square on {32, 32}; 0 turns about the position and 16 about the upper
    // edge. The sprite's angle turns clockwise, a piece's own transform the other way, and
    // mirroring comes after that transform.
    const std::tuple<cell_t, std::uint32_t, float, std::optional<float>, math::point_t, quarters_t> cases[] = {
        {standing, mirror_x, 0, {}, {16, 16}, {green, red, white, blue}},
        {standing, mirror_y, 0, {}, {32, 32}, {blue, white, red, green}},
        {standing, 0, right_angle, {}, {24, 24}, clockwise},
        {standing, 0, right_angle, 0, {32, 32}, clockwise},
        {standing, 0, right_angle, 16, {16, 16}, clockwise},
        {turned, 0, 0, {}, {32, 16}, {green, white, red, blue}},
        {turned, mirror_x, 0, {}, {16, 16}, {white, green, blue, red}},
    };
    sprite->position = {32, 32, 0};
    for (const auto& [cell, flags, angle, pivot, corner, colors] : cases) {
        std::tie(sprite->cell, sprite->flags, sprite->angle, sprite->pivot_y) = std::tie(cell, flags, angle, pivot);
        draw_flat();
        EXPECT_EQ(quarters(corner), colors) << cell << " " << flags << " " << angle;
    }
}

TEST_F(SpriteDrawing, ATexturesAdditiveModeWinsOverTheSprites) {
    sprite->position = {0, 16, 0};
    sprite->cell = with_glow;
    draw_flat(0xff404040);
    EXPECT_EQ(pixel(4, 4), red);
    // The pieces overlap from x = 8 to 16, where the second's red adds to the first's green.
    EXPECT_EQ(pixel(12, 4), 0xffffff00);
    keep_screenshot("sprite_flat");

    sprite->blend_mode = sprite_blend::inverse_multiply;
    draw_flat(0xff404040);
    EXPECT_THAT(pixel(4, 4), IsColor(0xff004040));
    // Only the additive piece lies here, and it still adds: the sprite's own mode reached just the
    // first piece.
    EXPECT_THAT(pixel(20, 4), IsColor(0xff40ff40));
}

TEST_F(SpriteDrawing, TheFrameDrawsVisibleSpritesThatTheirOwnersHaveNot) {
    const auto frame_draws_it = [&] {
        clear();
        ISprite::DrawAll();
        return pixel(4, 4) == red;
    };
    sprite->position = {0, 16, 0};
    EXPECT_FALSE(frame_draws_it());
    sprite->flags = visible;
    EXPECT_TRUE(frame_draws_it());
    EXPECT_FALSE(frame_draws_it());
    // Even an advance by no time makes the sprite due for drawing again. While it is paused
    // DrawAll passes over it, and that does not use up its turn.
    ISprite::AdvanceAll(0);
    sprite->paused = true;
    EXPECT_FALSE(frame_draws_it());
    sprite->paused = false;
    EXPECT_TRUE(frame_draws_it());
}

TEST_F(SpriteDrawing, InASceneItShrinksWithDistance) {
    look_from({0, 0, -10});
    draw_in_scene();
    EXPECT_EQ(quarters({32, 16}), as_painted);

    // At 20 units the picture is half as large, and 10 units to the left are 16 pixels: the square
    // starts at {16, 24} with a side of 8.
    sprite->offset = {-10, 0, 10};
    draw_in_scene();
    EXPECT_EQ(quarters({16, 24}, 8), as_painted);

    sprite->cell = doubled;
    std::vector<math::rectf_t> rects;
    // The result is the depth, far / (far - near) * (z - near) / z with z = 20. Doubled by its
    // transform and halved by distance, the cell covers x from 8 to 24 and y from 24 to 40.
    EXPECT_NEAR(sprite->GetCellScreenRects(1, rects), 100.0 / 99 * 19 / 20, 1e-5);
    EXPECT_EQ(sprite->GetCellScreenRects(sprite_blend::additive, rects), 0);
    ASSERT_EQ(rects.size(), 1U);
    EXPECT_NEAR(rects[0].left, 8, 1e-3);
    EXPECT_NEAR(rects[0].bottom, 40, 1e-3);
    EXPECT_EQ(device().render_state(D3DRS_CULLMODE), D3DCULL_CCW);
}

TEST_F(SpriteDrawing, InASceneItShowsOnlyWhatThePassAndTheViewAllow) {
    look_from({0, 0, -10});
    const gfx::image_t nothing({64, 64}, black);
    sprite->cell = with_glow;
    draw_in_scene(sprite_blend::additive);
    // The first piece is not additive and is left out, so the second shows unmixed.
    EXPECT_EQ(pixel(36, 20), black);
    EXPECT_EQ(quarters({40, 16}), as_painted);

    sprite->color = 0x00ffffff;
    draw_in_scene();
    EXPECT_EQ(screenshot(), nothing);

    sprite->color = white;
    // The sprite's depth is about 0.91, beyond the 0.5 at which the viewport now ends; any_depth
    // lifts that limit.
    D3D_App().kept.viewport.max_z = 0.5f;
    draw_in_scene();
    EXPECT_EQ(screenshot(), nothing);
    sprite->flags = any_depth;
    draw_in_scene();
    EXPECT_EQ(pixel(36, 20), red);
}

TEST_F(SpriteDrawing, ATextureLoadedReducedShowsTheSamePicture) {
    // A living sheet is shared by name, so the old sprite has to go first, or Create would hand
    // back the textures already loaded in full size.
    sprite = nullptr;
    {
        const texture_load_scope_t halved({.divisor = 2});
        sprite = ISprite::Create(u"a");
    }
    look_from({0, 0, -10});
    draw_in_scene();
    EXPECT_EQ(quarters({32, 16}), as_painted);
}

TEST_F(SpriteDrawing, AnUprightSpriteLaysItsFootOverTheGround) {
    constexpr gfx::color_t soil = 0xff604020;
    const auto foot_shows = [&](std::uint32_t flags) {
        clear();
        // The ground goes first and fills the depth buffer, so the sprite's foot shows only where
        // it lies in front of the ground.
        const std::array<velmora::graphic::textured_vertex_t, 4> ground{
            {{{-20, 0, 20}, soil}, {{20, 0, 20}, soil}, {{-20, 0, -7}, soil}, {{20, 0, -7}, soil}}};
        device().set_texture(0, nullptr);
        device().set_fvf(ground[0].fvf);
        device().draw(D3DPT_TRIANGLESTRIP, ground);
        sprite->flags = flags;
        sprite->DrawTransformed();
        EXPECT_EQ(pixel(28, 26), red);
        return pixel(28, 38) == blue;
    };
    sprite->cell = half_sunk;
    look_from({0, 6, -8});
    EXPECT_FALSE(foot_shows(0));
    EXPECT_TRUE(foot_shows(upright));
    keep_screenshot("sprite_upright");

    // From almost overhead the foot is hardly laid forward, and only the exact mode lifts it to the ground.
    look_from({0, 9.8f, -2});
    sprite->position.y = 0.01f;
    EXPECT_FALSE(foot_shows(upright));
    EXPECT_TRUE(foot_shows(exact));
}

TEST_F(SpriteDrawing, APieceBelowTheBaseLineStaysInItsRectangle) {
    look_from({0, 6, -8});
    sprite->flags = upright;
    sprite->cell = sunk;
    draw_in_scene();
    // The 8 pixels between the base line at 32 and the top of the piece at 40 stay empty.
    EXPECT_EQ(pixel(32, 36), black);
    EXPECT_EQ(quarters({24, 40}), as_painted);
}

TEST_F(SpriteDrawing, ALitSpriteTakesTheLightAndItsBrightness) {
    look_from({0, 0, -10});
    device().set_render_state(D3DRS_LIGHTING, true);
    device().set_light(2, {.type = D3DLIGHT_DIRECTIONAL, .diffuse = {1, 1, 0, 1}, .direction = {0, -1, 0}});
    device().enable_light(2, true);
    sprite->flags = lit | upright;
    // 0.5 * cos 45 degrees * 255 = 90, or 0x5a, in red and green; the light has no blue.
    sprite->brightness = 0.5f;
    draw_in_scene();
    // The normal leans 45 degrees toward the light overhead.
    EXPECT_THAT(pixel(44, 28), IsColor(0xff5a5a00));
    EXPECT_THAT(pixel(36, 20), IsColor(0xff5a0000));
    EXPECT_EQ(device().material(), gfx::material_t{});
}

TEST(SpriteNormal, BlendsTheLightsByTheirStrength) {
    const vec3_t eye{0, 0, -10};
    const auto expect_normal = [&](std::vector<gfx::light_t> lights, vec3_t direction) {
        EXPECT_LT(math::length(sprite_normal({}, eye, lights) - math::normalize(direction)), 1e-5);
    };
    const gfx::light_t from_left{.type = D3DLIGHT_DIRECTIONAL, .diffuse = {1, 1, 1}, .direction = {1, 0, 0}};
    gfx::light_t lamp{
        .type = D3DLIGHT_POINT, .diffuse = {1, 1, 1}, .position = {2, 0, 0}, .range = 5, .attenuation1 = 1};
    expect_normal({}, eye);
    // A lone light counts in full whatever its strength: the normal lies midway between it and the
    // eye.
    expect_normal({lamp}, {1, 0, -1});
    // The lamp weighs a half, and so draws the normal a quarter of the way.
    expect_normal({lamp, from_left}, {-0.5f, 0, -1});
    lamp.range = 1;
    // The lamp is 2 units away, now out of its range, and drops out.
    expect_normal({lamp, from_left}, {-1, 0, -1});
}

} // namespace
