/*
 * Checks the quads of the effect system by the pixels, vertices and draw calls they produce. A
 * test registers quads with CVertexMgr, which keeps them by group; an update sets their current
 * values, and drawing a group turns them into vertices and batches them. Some tests capture the
 * view themselves, because fog and the device's states are read from there. Blend, depth and
 * stencil states decide whether a group may be reordered or thinned out, so several tests draw the
 * same quads twice and compare the pictures.
 */
#include "device/d3d/guards.h"
#include "device/d3d/texture.h"
#include "effect/billboard.h"
#include "effect/color.h"
#include "effect/support/effect_fixtures.h"
#include "effect/textures.h"
#include "effect/vertex_mgr.h"
#include "effect/view.h"

#include <gmock/gmock.h>

#include <cstring>
#include <iterator>
#include <utility>

namespace test {
namespace {

constexpr std::int32_t plain_group = 2;

// The manager takes over the new billboard. The pointer it returns lets a test change the
// billboard before the first update.
CBillboard* white_billboard(math::vec2_t size = {2, 2}, std::int32_t group = plain_group) {
    return CVertexMgr::Register(new CBillboard(ParticleParam::Init({}, size, 0xffffffff), group, 10));
}

class Billboards : public effect_view_fixture_t {
protected:
    void paint(const char* name, gfx::color_t color) const {
        write_picture(std::string("bmp/effect/") + name + ".png", gfx::image_t({4, 4}, color));
    }
};

TEST_F(Billboards, FaceTheScreenAtTheirSize) {
    // Half extents of 2 units at a distance of 10 are 6.4 pixels.
    white_billboard();
    update_and_draw(plain_group);
    keep_screenshot("billboard_square");
    // The square covers 32 - 6.4 = 25.6 to 38.4 on both axes, so 27 and 37 are inside, and 24, 40
    // and 41 are outside.
    EXPECT_EQ(pixel(32, 32), 0xffffffffu);
    EXPECT_EQ(pixel(27, 32), 0xffffffffu);
    EXPECT_EQ(pixel(37, 37), 0xffffffffu);
    EXPECT_EQ(pixel(24, 32), 0xff000000u);
    EXPECT_EQ(pixel(40, 32), 0xff000000u);
    EXPECT_EQ(pixel(32, 41), 0xff000000u);
}

TEST_F(Billboards, TurnAboutTheViewAxis) {
    auto* billboard = white_billboard();
    // Both sets of values are changed, so that the turn holds whether or not an update starts
    // again from the initial ones.
    billboard->initial.rotation = billboard->current.rotation = math::pi / 4;
    update_and_draw(plain_group);
    // A square turned by 45 degrees reaches 9 pixels along the axes, and leaves its old corners dark.
    EXPECT_EQ(pixel(40, 32), 0xffffffffu);
    EXPECT_EQ(pixel(32, 24), 0xffffffffu);
    // Inside the turned square the distances along the two axes add up to 9 at most. Here they add
    // up to about 13.
    EXPECT_EQ(pixel(38, 38), 0xff000000u);
}

TEST_F(Billboards, APivotMovesTheAnchor) {
    auto* billboard = white_billboard();
    billboard->initial.pivot = billboard->current.pivot = {1, 1};
    update_and_draw(plain_group);
    // The position is the quad's lower right corner: it spans 12.8 pixels up and left of the centre.
    EXPECT_EQ(pixel(26, 26), 0xffffffffu);
    // The quad begins at 32 - 12.8 = 19.2, so 21 is still lit and 18 is not.
    EXPECT_EQ(pixel(21, 21), 0xffffffffu);
    EXPECT_EQ(pixel(34, 34), 0xff000000u);
    EXPECT_EQ(pixel(18, 18), 0xff000000u);
}

TEST_F(Billboards, WorldQuadsLieOnTheGroundUnlessAxial) {
    struct case_t {
        bool face_axis;
        bool use_normal;
        math::vec3_t normal;
        bool seen_from_above;
        bool seen_from_the_side;
    };
    const case_t cases[] = {
        {false, false, {0, 1, 0}, true, false},
        {false, true, {0, 0, -1}, false, true},
        {true, false, {0, 1, 0}, false, true},
    };
    for (const auto& c : cases) {
        auto* quad =
            new CPrimitive(ParticleParam::Init({}, {2, 2}, 0xffffffff), plain_group, 10, c.use_normal, &c.normal);
        quad->faceAxis = c.face_axis;
        CVertexMgr::Register(quad);
        // Looking straight down, the view can't take y as its up direction, so z is given instead.
        look_from({0, 10, 0}, {0, 0, 1});
        update_and_draw(plain_group);
        // Face on, a quad of about 12.8 pixels a side lights some 160 pixels; edge on it lights
        // next to none. The limit of 100 tells the two apart.
        EXPECT_EQ(lit_pixels() > 100, c.seen_from_above) << c.face_axis << c.use_normal;
        look_from({0, 0, -10});
        update_and_draw(plain_group);
        EXPECT_EQ(lit_pixels() > 100, c.seen_from_the_side) << c.face_axis << c.use_normal;
        // Without this the quad of one case would still be lit in the next.
        CEffect::ClearAll();
    }
}

TEST_F(Billboards, PremultipliedGroupScalesColourByAlpha) {
    // The red channel is scaled by the alpha, 255 * 128 / 255 = 128 = 0x80, and the alpha itself
    // stays.
    EXPECT_EQ(PremultiplyColor(0x80ff0000), 0x80800000u);
    CVertexMgr::Register(new CBillboard(ParticleParam::Init({}, {2, 2}, 0x80ff0000), 6, 10));
    CVertexMgr::Register(new CBillboard(ParticleParam::Init({}, {2, 2}, 0x80ff0000), plain_group, 10));
    update_and_draw(6);
    // Half of a halved red over black.
    EXPECT_NEAR(gfx::red_of(pixel(32, 32)), 64, 2);
    // This group blends by alpha just once, so red comes out at half of 255.
    update_and_draw(plain_group);
    EXPECT_NEAR(gfx::red_of(pixel(32, 32)), 128, 2);
}

TEST_F(Billboards, TakeTheirTextureAndShareIt) {
    paint("red", 0xffff0000);
    auto* billboard = CVertexMgr::RegisterTextured(
        "red", new CBillboard(ParticleParam::Init({}, {2, 2}, 0xffffffff), plain_group, 10));
    ASSERT_NE(billboard->texture, nullptr);
    std::shared_ptr<D3DTexture> again;
    // The second load of the same name gives the same texture object, not a copy of it.
    EXPECT_TRUE(LoadEffectTexture(again, "red"));
    EXPECT_EQ(again, billboard->texture);
    // A failed load empties the pointer instead of leaving the earlier texture in it.
    EXPECT_FALSE(LoadEffectTexture(again, "missing"));
    EXPECT_EQ(again, nullptr);
    CEffect::UpdateAll(0);
    clear();
    CEffect::DrawGroup(plain_group, 1);
    EXPECT_EQ(pixel(32, 32), 0xffff0000u);
}

TEST_F(Billboards, RunsOfOneTextureShareADrawCall) {
    paint("a", 0xffff0000);
    paint("b", 0xff00ff00);
    // These 300 quads share a texture but don't fit into one draw call, so the group needs two.
    for (int i = 0; i < 300; ++i) {
        CVertexMgr::RegisterTextured("a", new CBillboard(ParticleParam::Init({}, {1, 1}, 0xffffffff), 1, 10));
    }
    // A change of texture starts a new call, and here the second "a" isn't joined with the first,
    // so three quads take three calls.
    for (const char* name : {"a", "b", "a"}) {
        CVertexMgr::RegisterTextured(name, new CBillboard(ParticleParam::Init({}, {1, 1}, 0xffffffff), 3, 10));
    }
    CEffect::UpdateAll(0);
    CVertexMgr::Find(1)->Draw();
    EXPECT_EQ(CVertexMgr::Find(1)->LastDrawCalls(), 2u);
    CVertexMgr::Find(3)->Draw();
    EXPECT_EQ(CVertexMgr::Find(3)->LastDrawCalls(), 3u);
}

TEST_F(Billboards, AddedRunsOfOneTextureGatherForTheSamePixels) {
    paint("a", 0xc0ff6020);
    paint("b", 0x8020ffa0);
    // Overlapping, in turn, bright enough for the sums to saturate where they meet.
    for (int i = 0; i < 6; ++i) {
        // The quads stand at x = -1, 0 and 1 in turn, while the texture changes with each one.
        // Drawn in order, no two neighbours could share a call.
        const float x = static_cast<float>(i % 3) - 1;
        const std::uint32_t color = i % 2 == 0 ? 0xffffffff : 0xa0c0ffff;
        CVertexMgr::RegisterTextured(i % 2 == 0 ? "a" : "b",
                                     new CBillboard(ParticleParam::Init({x, 0, 0}, {3, 3}, color), plain_group, 10));
    }
    CEffectView::Capture();
    CEffect::UpdateAll(0);
    auto& device = D3D_Device();
    // Adding to the target gives the same result in any order, even where a channel is clamped at
    // 255, because nothing is ever taken away. With depth writes off no quad can hide another
    // either, so the six may be gathered into one call for each texture.
    device.set_render_state(D3DRS_DESTBLEND, D3DBLEND_ONE);
    device.set_render_state(D3DRS_ZWRITEENABLE, 0);
    const auto drawn = [&] {
        clear(0xff102030);
        CVertexMgr::Find(plain_group)->Draw();
        return screenshot();
    };
    const gfx::image_t gathered = drawn();
    EXPECT_EQ(CVertexMgr::Find(plain_group)->LastDrawCalls(), 2u);
    // A stencil test may make the order matter, so the billboards go in turn (they write no depth of their own).
    device.set_render_state(D3DRS_STENCILENABLE, 1);
    const gfx::image_t in_turn = drawn();
    EXPECT_EQ(CVertexMgr::Find(plain_group)->LastDrawCalls(), 6u);
    EXPECT_EQ(gathered.at(32, 32) & 0x00ff0000, 0x00ff0000u) << "saturated";
    EXPECT_TRUE(gathered == in_turn);
    // Over each other, the order shows.
    device.set_render_state(D3DRS_STENCILENABLE, 0);
    device.set_render_state(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    (void)drawn();
    EXPECT_EQ(CVertexMgr::Find(plain_group)->LastDrawCalls(), 6u);
}

TEST_F(Billboards, ThoseThatCanAddNothingAreLeftOutForTheSamePixels) {
    paint("a", 0xc0ff6020);
    paint("b", 0x8020ffa0);
    // Seen, clear, black, clear and black, seen, and a clear quad in the world, all overlapping.
    const std::pair<const char*, std::uint32_t> screen_quads[] = {
        {"a", 0xffffffff}, {"b", 0x00ffffff}, {"a", 0xff000000}, {"b", 0x00000000}, {"a", 0xa0c0ffff}};
    for (std::size_t i = 0; i < std::size(screen_quads); ++i) {
        const float x = static_cast<float>(i % 3) - 1;
        const auto& [name, color] = screen_quads[i];
        CVertexMgr::RegisterTextured(name,
                                     new CBillboard(ParticleParam::Init({x, 0, 0}, {3, 3}, color), plain_group, 10));
    }
    // The last quad lies in the world and not on the screen, turned towards the viewer. It takes a
    // draw call of its own even when it shares its texture.
    const math::vec3_t facing{0, 0, -1};
    CVertexMgr::RegisterTextured(
        "b", new CPrimitive(ParticleParam::Init({}, {3, 3}, 0x00ffffff), plain_group, 10, true, &facing));
    CEffectView::Capture();
    CEffect::UpdateAll(0);
    auto& device = D3D_Device();
    device.set_render_state(D3DRS_ZWRITEENABLE, 0);
    // If all six stay, they gather into three calls: the three of "a", the two of "b" on the
    // screen, and the one in the world. When the clear ones go, nothing of "b" is left and a
    // single call remains. Added whole, a clear white quad still brightens the picture, so just
    // the one with no colour at all is dropped, and the count stays at three.
    const struct {
        const char* what;
        std::uint32_t source, destination, operation, alpha_operation;
        std::size_t calls;
    } cases[] = {
        {"added by alpha: the clear ones go", D3DBLEND_SRCALPHA, D3DBLEND_ONE, D3DBLENDOP_ADD, D3DTOP_MODULATE, 1},
        {"over: the clear ones go", D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DBLENDOP_ADD, D3DTOP_MODULATE, 1},
        {"added whole: only the clear black one goes", D3DBLEND_ONE, D3DBLEND_ONE, D3DBLENDOP_ADD, D3DTOP_MODULATE, 3},
        {"the greatest: all stay", D3DBLEND_SRCALPHA, D3DBLEND_ONE, D3DBLENDOP_MAX, D3DTOP_MODULATE, 3},
        {"alpha from the texture alone: all stay", D3DBLEND_SRCALPHA, D3DBLEND_ONE, D3DBLENDOP_ADD, D3DTOP_SELECTARG1,
         3},
    };
    for (const auto& c : cases) {
        device.set_render_state(D3DRS_SRCBLEND, c.source);
        device.set_render_state(D3DRS_DESTBLEND, c.destination);
        device.set_render_state(D3DRS_BLENDOP, c.operation);
        device.set_texture_stage_state(0, D3DTSS_ALPHAOP, c.alpha_operation);
        const auto drawn = [&] {
            clear(0xff102030);
            CVertexMgr::Find(plain_group)->Draw();
            return screenshot();
        };
        const gfx::image_t left_out = drawn();
        EXPECT_EQ(CVertexMgr::Find(plain_group)->LastDrawCalls(), c.calls) << c.what;
        // A stencil that always passes changes no pixel, but may write, so every billboard is drawn in turn.
        device.set_render_state(D3DRS_STENCILENABLE, 1);
        const gfx::image_t all = drawn();
        device.set_render_state(D3DRS_STENCILENABLE, 0);
        EXPECT_EQ(CVertexMgr::Find(plain_group)->LastDrawCalls(), 6u) << c.what;
        EXPECT_TRUE(left_out == all) << c.what;
    }
    // The loop ends with alpha taken from the texture alone, so the usual stage state is put back.
    device.set_texture_stage_state(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
}

TEST_F(Billboards, BehindTheEyeNothingIsDrawn) {
    // The eye stands at z = -10 and looks towards +z, so this quad is 10 units behind it.
    CVertexMgr::Register(new CBillboard(ParticleParam::Init({0, 0, -20}, {2, 2}, 0xffffffff), plain_group, 10));
    update_and_draw(plain_group);
    EXPECT_EQ(lit_pixels(), 0);
}

TEST_F(Billboards, FogFadesWithDepth) {
    auto& view = CEffectView::Get();
    view.fog_mode = D3DFOG_LINEAR;
    view.fog_density_or_start = 10;
    view.fog_end = 20;
    // Linear fog is (20 - 15) / (20 - 10) = 0.5 here, which is 127 in the top byte. There 255
    // means no fog and 0 means full fog, and beyond the end it stays at 0.
    EXPECT_EQ(view.FogFactor(0, 15) >> 24, 127u);
    EXPECT_EQ(view.FogFactor(0, 25) >> 24, 0u);
    // Equal bounds would divide by zero.
    view.fog_end = 10;
    // With start and end both at 10 the fog becomes a step: clear in front of it, full behind it.
    EXPECT_EQ(view.FogFactor(0, 5) >> 24, 255u);
    EXPECT_EQ(view.FogFactor(0, 15) >> 24, 0u);
    view.fog_mode = D3DFOG_NONE;
    // With fog off the colour passed in comes back unchanged, its top byte included.
    EXPECT_EQ(view.FogFactor(0x12345678, 15), 0x12345678u);
}

TEST_F(Billboards, FogReachesTheVerticesFromTheDevice) {
    auto& device = D3D_Device();
    device.set_render_state(D3DRS_FOGENABLE, 1);
    device.set_render_state(D3DRS_FOGTABLEMODE, D3DFOG_LINEAR);
    device.set_render_state_float(D3DRS_FOGSTART, 5);
    device.set_render_state_float(D3DRS_FOGEND, 15);
    device.set_render_state(D3DRS_FOGCOLOR, 0xff0000ff);
    // The capture reads the fog states from the device, so it must come after they are set and
    // before the vertices are built.
    CEffectView::Capture();
    std::byte vertices[billboard_vertex_bytes];
    ASSERT_EQ(CBillboard(ParticleParam::Init({}, {1, 1}, 0xffffffff), 2, 1).BuildVertices(vertices), 4u);
    effect_screen_vertex_t first;
    // The vertices arrive as raw bytes, so the first is copied out instead of being read through a
    // cast pointer.
    std::memcpy(&first, vertices, sizeof(first));
    // At a distance of 10 the fog is (15 - 10) / (15 - 5) = 0.5, and rhw is 1 / 10.
    EXPECT_EQ(first.specular >> 24, 127u);
    EXPECT_NEAR(first.rhw, 0.1f, 1e-6f);
}

TEST_F(Billboards, AfterImagesStayWhereTheyWereLeft) {
    auto* mover = new CBBAfter(ParticleParam::Init({}, {1, 1}, 0xffffffff), plain_group, 10, 5);
    mover->animPos.set(TrackLinearMove<math::vec3_t>, EaseLinear, {10, 0, 0});
    CVertexMgr::Register(mover);
    // The updates of 0 seconds place the quads without letting them age. Seven steps of 0.05 then
    // bring the mover to 0.35 s.
    CEffect::UpdateAll(0);
    for (int frame = 0; frame < 7; ++frame) {
        CEffect::UpdateAll(0.05);
    }
    const auto& held = CVertexMgr::Find(plain_group)->Billboards();
    std::vector<float> left_behind;
    for (const CBillboard* billboard : held) {
        // The list can hold empty slots, and it holds the mover beside its copies.
        if (billboard && billboard != mover) {
            left_behind.push_back(billboard->current.pos.x);
            EXPECT_EQ(billboard->lifetime, 5);
        }
    }
    // One copy for each interval crossed, frozen where the mover (10 units a second) was in that frame. The interval
    // is 0.1 in single precision, a little more than 0.1: the frames that cross it end at 0.15, 0.25 and 0.35 s.
    EXPECT_THAT(left_behind,
                testing::UnorderedElementsAre(testing::FloatNear(1.5f, 1e-4f), testing::FloatNear(2.5f, 1e-4f),
                                              testing::FloatNear(3.5f, 1e-4f)));
    EXPECT_NEAR(mover->current.pos.x, 3.5f, 1e-4f);
}

TEST_F(Billboards, ContinueBitsOutliveTheLifetime) {
    auto* billboard = white_billboard();
    billboard->lifetime = 0.1;
    // The position's animation is asked to keep the billboard alive: its function returns true
    // until the age of 0.3. At 0.2 the billboard has outlived its 0.1 seconds but stays. At 0.4
    // the function returns false, and both the billboard and its emptied group are gone.
    billboard->keepMask = CBillboard::keep_pos;
    billboard->animPos.set([](math::vec3_t&, const math::vec3_t&, double age, double, ease_fn, const math::vec3_t&,
                              const math::vec3_t&) { return age < 0.3; },
                           nullptr);
    CEffect::UpdateAll(0);
    CEffect::UpdateAll(0.2);
    EXPECT_EQ(CVertexMgr::Find(plain_group)->BillboardCount(), 1u);
    CEffect::UpdateAll(0.2);
    EXPECT_EQ(CVertexMgr::Find(plain_group), nullptr);
}

TEST_F(Billboards, SpriteSheetsPickTheirCell) {
    struct case_t {
        std::int32_t mode;
        double age;
        math::vec4_t cell;
    };
    // Four frames in two columns of a 2 x 2 sheet, over one second.
    const case_t cases[] = {
        {2, 0.0, {0, 0, 0.5f, 0.5f}}, {2, 0.5, {0, 0.5f, 0.5f, 1}}, {2, 1.2, {0.5f, 0.5f, 1, 1}},
        {1, 1.5, {0.5f, 0, 1, 0.5f}}, {3, 1.5, {0, 0, 0.5f, 0.5f}},
    };
    for (const auto& c : cases) {
        const SpriteAnim anim{.mode = c.mode,
                              .duration = 1,
                              .cellWidth = 0.5f,
                              .cellHeight = 0.5f,
                              .columns = 2,
                              .rows = 2,
                              .frameCount = 4};
        math::vec4_t cell;
        ASSERT_TRUE(anim.CellRect(c.age, cell));
        EXPECT_EQ(cell, c.cell) << c.mode << " " << c.age;
    }
    // The sheet fills the billboard's own rectangle.
    const SpriteAnim quarter{.cellWidth = 0.5f, .cellHeight = 0.5f, .columns = 2, .frameCount = 1};
    math::vec4_t mapped;
    // The cell is scaled into the given rectangle: its right edge at 0.5 becomes 0.5 + 0.5 * 0.5 =
    // 0.75, and the same goes for the bottom.
    ASSERT_TRUE(ApplySpriteCell(quarter, 0, {0.5f, 0.5f, 1, 1}, mapped));
    EXPECT_EQ(mapped, (math::vec4_t{0.5f, 0.5f, 0.75f, 0.75f}));
}

TEST_F(Billboards, ASheetWithoutColumnsEndsItsBillboard) {
    auto* sprite = new CBBSprite(ParticleParam::Init({}, {1, 1}, 0xffffffff), plain_group, 10);
    // A cell can't be found with no columns, as that would divide by zero. The sprite ends at its
    // first update instead, and its group goes with it.
    sprite->anim.columns = 0;
    CVertexMgr::Register(sprite);
    CEffect::UpdateAll(0);
    EXPECT_EQ(CVertexMgr::Find(plain_group), nullptr);
}

TEST_F(Billboards, ABillboardOfNoBatchedGroupIsRefused) {
    EXPECT_EQ(CVertexMgr::Register(nullptr), nullptr);
    // Group 16 isn't one that is batched, so Register returns null and nothing enters the table.
    EXPECT_EQ(CVertexMgr::Register(new CBillboard(ParticleParam::Init({}, {1, 1}, 0xffffffff), 16, 1)), nullptr);
    EXPECT_EQ(CEffect::TableSize(), 0u);
}

TEST_F(Billboards, ScreenPlanesUsePixels) {
    // Position and size are in pixels here, and the size is again a half extent: 10 - 4 = 6 to 10
    // + 4 = 14, so 7 and 13 are inside and 16 is outside.
    CVertexMgr::Register(new C2DPlane(ParticleParam::Init({10, 10, 0}, {4, 4}, 0xffffffff), 8, 10));
    update_and_draw(8);
    EXPECT_EQ(pixel(10, 10), 0xffffffffu);
    EXPECT_EQ(pixel(7, 13), 0xffffffffu);
    EXPECT_EQ(pixel(16, 10), 0xff000000u);
}

// The scene draws its effects inside its 3D state scope: depth writes and back-face culling on.
TEST_F(Billboards, SeeThroughQuadsLeaveTheDepthBufferToTheScene) {
    // If the faint quad wrote its depth, the glow behind it would fail the depth test where they
    // overlap, and no green would show. The groups must therefore draw without depth writes even
    // though the scene's scope turns them on.
    const velmora::graphic::scope_3d_t scene;
    // A faint red quad in front, drawn first, and a half green glow behind it, drawn after.
    CVertexMgr::Register(new CBillboard(ParticleParam::Init({0, 0, -2}, {2, 2}, 0x40ff0000), plain_group, 10));
    CVertexMgr::Register(new CBillboard(ParticleParam::Init({0, 0, 2}, {2, 2}, 0x8000ff00), plain_group, 10));
    update_and_draw(plain_group);
    // Half of green over a quarter of red.
    EXPECT_NEAR(gfx::green_of(pixel(32, 32)), 128, 2);
    EXPECT_NEAR(gfx::red_of(pixel(32, 32)), 32, 2);
    // The depth test stays: scenery between the two (depth 0.9; the quads lie at about 0.88 and 0.93) hides the glow.
    D3D_Device().clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff000000, 0.9f);
    // The quads are drawn again without an update. Red has no glow over it this time, so it keeps
    // its full quarter, 64.
    CEffect::DrawGroup(plain_group, 1);
    EXPECT_EQ(gfx::green_of(pixel(32, 32)), 0);
    EXPECT_NEAR(gfx::red_of(pixel(32, 32)), 64, 2);
}

TEST_F(Billboards, WorldQuadsShowBothSidesWithCullingOn) {
    const velmora::graphic::scope_3d_t scene;
    // One of the two normals points away from the viewer, so with the scene's culling in force one
    // of the quads would vanish.
    for (const math::vec3_t normal : {math::vec3_t{0, 0, -1}, math::vec3_t{0, 0, 1}}) {
        CVertexMgr::Register(
            new CPrimitive(ParticleParam::Init({}, {2, 2}, 0xffffffff), plain_group, 10, true, &normal));
        update_and_draw(plain_group);
        EXPECT_EQ(pixel(32, 32), 0xffffffffu) << normal.z;
        CEffect::ClearAll();
    }
}

} // namespace
} // namespace test
