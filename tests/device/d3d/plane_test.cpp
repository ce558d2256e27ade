/*
 * Checks planes both by the vertices that BuildTransform leaves and by the pixels that overlays
 * put on the screen. The fixture writes a picture of one red and one blue pixel and gives shape a
 * 100 by 50 quad, so a test starts with a plane that can be built. Setters take effect in bounds
 * and built_vertices after the next BuildTransform. Messages go to the fixture's log, which take
 * reads.
 */
#include "device/d3d/guards.h"
#include "device/d3d/plane.h"
#include "device/d3d/reset.h"
#include "device/support/device_fixture.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

constexpr gfx::color_t red = 0xffff0000;
constexpr gfx::color_t blue = 0xff0000ff;
constexpr gfx::color_t black = 0xff000000;

class Plane : public test::device_fixture_t {
protected:
    Plane() {
        write_picture("pair.png", gfx::image_t({2, 1}, {red, blue}));
        shape.CreateVB(D3DPT_TRIANGLESTRIP, plane_vertex_t::fvf_one_set, standard_quad({100, 50}, {}, 0xff102030));
    }

    static gfx::image_t drawn_overlays() {
        const velmora::graphic::scope_2d_t scope;
        clear();
        D3DPlane::DrawOverlays();
        return screenshot();
    }

    D3DPlane shape;
};

TEST_F(Plane, IsPlacedByPivotScaleAngleAndPosition) {
    shape.set_scale({-1, 1});
    shape.set_position({100, 0, 7});
    shape.BuildTransform(false);
    // The half-pixel shift comes before the scale here: x runs from -0.5 to 99.5, is mirrored to
    // 0.5 down to -99.5, then moves by 100.
    EXPECT_EQ(shape.bounds(), (math::rectf_t{0.5f, -0.5f, 100.5f, 49.5f}));
    EXPECT_EQ(shape.built_vertices()[0].z, 1);

    // With this set, the half pixel comes off after the scale and the turn. Taken off before them,
    // the corner would land at 101, -201.
    shape.set_pixel_centred(true);
    shape.set_pivot({100, 0});
    shape.set_scale({2, 2});
    shape.set_angle(math::pi / 2);
    shape.BuildTransform(false);
    // The top-left corner is 200 to the left of the pivot, and a quarter turn takes it above.
    EXPECT_NEAR(shape.built_vertices()[0].x, 99.5, 1e-3);
    EXPECT_NEAR(shape.built_vertices()[0].y, -200.5, 1e-3);
}

TEST_F(Plane, AnAlphaGoesOverTheVertexColourAndWinsOverThePlaneColour) {
    shape.set_color(red);
    shape.BuildTransform(false);
    EXPECT_EQ(shape.built_vertices()[3].color, red);
    shape.set_color(blue);
    // Once an alpha is set, the quad's own 0x102030 shows through again and the blue has no
    // effect.
    shape.set_alpha(0x80);
    shape.BuildTransform(false);
    EXPECT_EQ(shape.built_vertices()[3].color, 0x80102030);
}

TEST_F(Plane, DrawsItsPictureTheSameAfterADeviceReset) {
    const auto plain = D3DPlane::Create(u"pair.png").object;
    const auto mirrored = D3DPlane::Create(u"pair.png", true, {}, true).object;
    // Its overlay flag is never set; the black pixel at 0, 0 shows that it is not drawn.
    const auto not_listed = D3DPlane::Create(u"pair.png").object;
    const auto right_half = D3DPlane::CreateFromTexture(plain->texture(), math::rect_t{1, 0, 2, 1});
    plain->set_position({10, 5});
    right_half->set_position({20, 5});
    right_half->overlay = true;
    mirrored->set_position({10, 6});
    plain->overlay = mirrored->overlay = true;
    plain->filter = D3DTEXF_POINT;
    ASSERT_EQ(mirrored->ConvertToTex2(), S_OK);

    const gfx::image_t before = drawn_overlays();
    EXPECT_THAT(before.row(5).subspan(9, 4), ElementsAre(black, red, blue, black));
    EXPECT_THAT(before.row(6).subspan(9, 4), ElementsAre(black, blue, red, black));
    // Column 1 of the source is the blue pixel, so this plane is one pixel wide.
    EXPECT_THAT(before.row(5).subspan(19, 3), ElementsAre(black, blue, black));
    EXPECT_EQ(before.at(0, 0), black);

    ASSERT_EQ(D3DApplication::Reset(), S_OK);
    EXPECT_TRUE(drawn_overlays() == before);
    keep_screenshot("planes-after-reset");
}

TEST_F(Plane, CallbacksMayMakeAndDestroyPlanes) {
    std::string steps;
    auto first = std::make_unique<D3DPlane>();
    auto second = std::make_unique<D3DPlane>();
    D3DPlane third;
    std::unique_ptr<D3DPlane> newcomer;
    const auto note = [&](char name) { return [&steps, name](D3DPlane&, double) { return steps += name, true; }; };

    first->SetName(u"first");
    first->set_callback([&](D3DPlane&, double) {
        // This destroys the plane whose callback is running, and the lambda goes on using its
        // captures, so it relies on AnimateAll keeping the callable alive until it returns.
        first = nullptr;
        second = nullptr;
        newcomer = std::make_unique<D3DPlane>();
        newcomer->set_callback(note('n'));
        return false;
    });
    second->set_callback(note('2'));
    third.set_callback(note('3'));

    D3DPlane::AnimateAll(0.1);
    // The second plane is gone before its turn, and the newcomer has to wait for the next pass.
    EXPECT_EQ(steps, "3");
    EXPECT_THAT(log.take(), HasSubstr("\"first\""));
    D3DPlane::AnimateAll(0.1);
    EXPECT_EQ(steps, "33n");
}

TEST_F(Plane, FailuresAreLoggedAndLeaveAValidPlane) {
    EXPECT_EQ(shape.CreateVB(D3DPT_TRIANGLESTRIP, 0x142, standard_quad({1, 1})), E_INVALIDARG);
    EXPECT_EQ(log.take(), "D3DPlane::CreateVB: invalid fvf format.\n");
    // After the refused CreateVB, the quad from the fixture no longer draws either.
    EXPECT_TRUE(FAILED(shape.Draw()));
    EXPECT_THAT(log.take(), HasSubstr("\"no name\""));

    ASSERT_EQ(shape.LoadSurface(u"pair.png"), S_OK);
    EXPECT_EQ(shape.surface().read().at(1, 0), blue);
    EXPECT_TRUE(FAILED(shape.LoadSurface(u"missing.png")));
    // A failed load also drops the surface that the load before it had set.
    EXPECT_FALSE(shape.surface());
}

} // namespace
