/*
 * Runs the Direct3D-style layer on a test device and reads back states, pixels and log lines. It
 * covers device resets and their callbacks, camera and projection data, blend presets, effects,
 * texture filters and the rules for using shaders. Much of the layer works through scope objects
 * that change device state on entry and put it back on exit, so several tests check the state
 * inside a block and again behind it.
 */
#include "device/d3d/color_fill.h"
#include "device/d3d/effect.h"
#include "device/d3d/guards.h"
#include "device/d3d/presets.h"
#include "device/d3d/reset.h"
#include "device/d3d/texture.h"
#include "device/support/device_fixture.h"
#include "settings/screen.h"
#include "settings/settings.h"

#include <gmock/gmock.h>

namespace {

using namespace velmora::graphic;
using testing::HasSubstr;

using Device = test::device_fixture_t;

TEST_F(Device, AResetTellsItsOwnersInOrderAlsoWhenItFails) {
    // Declared before the callbacks, which hold a reference to it, so it outlives them.
    std::string calls;
    const auto owner = [&](char name) {
        // Each call adds the owner's name, 0 for before or 1 for after, and + or - for success.
        return D3DApplication::AddDeviceCallback([&calls, name](reset_phase_t phase, bool succeeded) {
            calls += {name, phase == reset_phase_t::before ? '0' : '1', succeeded ? '+' : '-', ' '};
        });
    };
    const device_callback_t a = owner('a');
    device_callback_t gone = owner('x');
    const device_callback_t b = owner('b');
    // Removed from between the other two, so the check below also shows that the order of the rest
    // is kept.
    EXPECT_TRUE(D3DApplication::RemoveDeviceCallback(gone));

    EXPECT_EQ(D3DApplication::Reset(gfx::present_parameters_t{.back_buffer_size = {32, 16}}), S_OK);
    // Before the reset the success flag is false, hence the "-" in both runs. The exchange empties
    // the string for the second one.
    EXPECT_EQ(std::exchange(calls, ""), "a0- b0- a1+ b1+ ");
    EXPECT_THAT(
        log.take(),
        HasSubstr("Back Buffer:  32x16(X8R8G8B8 in OpenGL RGB8)\nDepth Buffer: 32x16(D16 in OpenGL DEPTH24_STENCIL8)"));
    EXPECT_EQ(D3D_App().kept.viewport.width, 32);

    // A width of 1048576 is more than the device can provide. The owners must still get their
    // second call, with "-", or they would wait for one that never comes.
    EXPECT_TRUE(FAILED(D3DApplication::Reset(gfx::present_parameters_t{.back_buffer_size = {1 << 20, 1}})));
    EXPECT_EQ(calls, "a0- b0- a1- b1- ");
    EXPECT_THAT(log.take(), HasSubstr("D3DApplication::Reset: "));
}

TEST_F(Device, ViewDataTakesWorldPointsToPixels) {
    D3D_SetViewport({0, 0, 1280, 720});
    D3D_SetPerspective(math::pi / 4, 16.0f / 9, 1, 2000);
    D3D_SetLookAt({0, 0, -10}, {}, {0, 1, 0});
    const view_data_t& data = D3D_App().view_data;
    // Setting the viewport and the matrices does not compute the derived data; that takes the
    // update call below.
    EXPECT_FALSE(data.screen_to_world);

    D3D_UpdateViewData();
    EXPECT_NEAR(data.focal_scale, 869.117, 1e-2); // 640 * cot(pi / 8) * 9 / 16
    EXPECT_EQ(data.forward, (math::vec3_t{0, 0, 1}));
    // One unit at distance 10 covers 869.117 / 10 = 86.9117 pixels. Pixel y grows downwards, so a
    // point above the centre has the smaller y.
    const math::vec3_t pixel = math::transform_coord(math::vec3_t{1, 1, 0}, data.world_to_screen);
    EXPECT_NEAR(pixel.x, 640 + 86.9117, 1e-2);
    EXPECT_NEAR(pixel.y, 360 - 86.9117, 1e-2);
    EXPECT_NEAR(math::transform_coord(pixel, *data.screen_to_world).y, 1, 1e-3);
}

TEST(Camera, TheDefaultOneOrbitsBackToItsEye) {
    // The eye stands as far above its target as behind it, which makes the pitch 45 degrees.
    EXPECT_NEAR(default_camera().pitch, math::pi / 4, 1e-6);
    EXPECT_NEAR(math::length(default_camera().eye() - math::vec3_t{0, 100, -100}), 0, 1e-3);
    // With the eye on its target there is no direction to take angles from, so fixed angles are
    // expected.
    EXPECT_EQ(raw_camera_t::from_eye({1, 2, 3}, {1, 2, 3}), (raw_camera_t{{1, 2, 3}, 0, math::pi / 2, 0}));
}

TEST_F(Device, ExtendedBlendPresetsMixAsTheirNamesSay) {
    const struct {
        int preset;
        gfx::color_t source;
        gfx::color_t result;
    } cases[] = {
        {raw_blend_ex_t::alpha, 0x33ff0000, 0xff855252}, // a fifth of the way from 0x66 to the source
        {raw_blend_ex_t::additive, 0x33ff0000, 0xff996666},
        {raw_blend_ex_t::subtractive, 0x33ff0000, 0xff336666},
        {raw_blend_ex_t::darken_by_destination, 0xffff0000, 0xff3d3d3d},
        {raw_blend_ex_t::multiply, 0x33ff0000, 0xff665252},
    };
    const scope_2d_t scope;
    // With the source alpha 0x33, a fifth, additive gives 102 + 51 = 153 (0x99) in red and
    // subtractive 102 - 51 = 51 (0x33). Darkening ignores the source colour: 102 * (1 - 102 / 255)
    // = 61 (0x3d) in each channel. Multiplying keeps red and takes a fifth from the others: 82
    // (0x52).
    for (const auto& [preset, source, result] : cases) {
        clear(0xff666666);
        raw_blend_ex_t::preset(preset).apply();
        D3D_ColorFill({}, source);
        EXPECT_EQ(pixel(63, 63), result) << "preset " << preset;
        // The preset is recognised from the device's states, so this also shows that drawing left
        // them as they were.
        EXPECT_EQ(raw_blend_ex_t::capture().id, preset);
    }
    // The texture factor is part of what identifies a preset; changed alone, it leaves states that
    // match none.
    device().set_render_state(D3DRS_TEXTUREFACTOR, 0);
    EXPECT_EQ(raw_blend_ex_t::capture().id, no_preset);
    raw_blend_t::preset(raw_blend_t::standard).apply();
    // Two presets with the same states cannot be told apart afterwards, so standard is reported as
    // alpha.
    EXPECT_EQ(raw_blend_t::current().id, raw_blend_t::alpha);
}

TEST_F(Device, ScopesPutBackWhatTheDrawingInsideThemChanged) {
    const texture_ptr texture = D3D_CreateTexture({1, 1}).object;
    D3D_SetTexture(0, texture.get());
    device().set_render_state(D3DRS_AMBIENT, 0x123456);
    const raw_blend_ex_t blend = raw_blend_ex_t::capture();
    // Set before the scope opens, because entering it applies the filters to the device.
    settings::graphics().texture_filter_min = 0;
    settings::graphics().texture_filter_mag = 4;
    {
        const scope_3d_t outer;
        device().set_render_state(D3DRS_AMBIENT, 0);
        device().enable_light(0, true);
        {
            const scope_2d_t inner;
            EXPECT_FALSE(device().render_state(D3DRS_ZENABLE));
        }
        // Leaving the 2D scope goes back to the state of the 3D scope around it, not to that of
        // the device before both.
        EXPECT_TRUE(device().render_state(D3DRS_ZENABLE));
        // The scope starts without the texture that was bound outside; the binding returns when it
        // ends.
        EXPECT_EQ(device().texture(0), nullptr);
        EXPECT_EQ(device().sampler_state(0, D3DSAMP_MINFILTER), D3DTEXF_POINT);
        EXPECT_EQ(device().sampler_state(0, D3DSAMP_MAGFILTER), D3DTEXF_ANISOTROPIC);
        EXPECT_EQ(device().sampler_state(0, D3DSAMP_MAXANISOTROPY), 8u);
    }
    EXPECT_EQ(device().texture(0), texture->native());
    EXPECT_EQ(device().render_state(D3DRS_AMBIENT), 0x123456u);
    // The settings still ask for anisotropy, so the 1 shows that the old sampler state is put back
    // and not worked out anew.
    EXPECT_EQ(device().sampler_state(0, D3DSAMP_MAXANISOTROPY), 1u);
    EXPECT_FALSE(device().light_enabled(0));
    EXPECT_EQ(raw_blend_ex_t::capture(), blend);
}

TEST_F(Device, InvertingATextureForbidsShadersMeanwhile) {
    const texture_ptr texture = D3D_CreateTexture({1, 1}).object;
    texture->Fill({}, 0xff2040ff);
    const scope_2d_t scope;
    {
        const auto_invert_texture01_t invert;
        EXPECT_FALSE(PixelShaderAvailable());
        texture->DrawRect({0, 0, 1, 1}, {}, 0xffff00ff);
    }
    // The texture 20 40 ff inverts to df bf 00. Multiplied by the draw colour ff 00 ff, only the
    // red df is left.
    EXPECT_EQ(pixel(0, 0), 0xffdf0000);
    EXPECT_TRUE(PixelShaderAvailable());
}

TEST_F(Device, AnEffectFileWithAnUnknownNameFailsToLoad) {
    // The source is the same as that of the effects that load in the next test, so it is the name
    // that is refused.
    files.write("unheard_of.fx", "technique t {}");
    EXPECT_TRUE(FAILED(D3D_LoadEffect(u"unheard_of.fx").result));
    EXPECT_THAT(log.take(), HasSubstr("/unheard_of.fx\""));
    EXPECT_EQ(D3D_FindEffect(u"unheard_of.fx"), nullptr);
}

TEST_F(Device, OneEffectAtATimeIsCurrent) {
    files.write("shader/transition.fx", "technique t {}");
    files.write("shader/ShadowMap.fx", "technique t {}");
    const auto first = D3D_LoadEffect(u"shader\\transition.fx").object;
    auto second = D3D_LoadEffect(u"shader\\ShadowMap.fx").object;
    ASSERT_TRUE(first && second);
    // Names are compared without regard to case, and the loaded object itself is returned, not a
    // second copy.
    EXPECT_EQ(D3D_FindEffect(u"SHADER\\TRANSITION.FX"), first);

    first->Begin();
    EXPECT_EQ(log.take(), "");
    second->Begin();
    // Beginning an effect while another is current logs the name of the one left open and then
    // takes its place.
    EXPECT_EQ(log.take(), ": transition.fx\n") << "the first one was not ended";
    EXPECT_EQ(D3DEffect::current(), second.get());
    // Ending an effect that is no longer current must not clear the one that is.
    first->End();
    EXPECT_EQ(D3DEffect::current(), second.get());

    // Drops the last reference while the effect is current. It must log itself and clear the
    // current pointer, which would otherwise dangle.
    second = nullptr;
    EXPECT_EQ(log.take(), ": ShadowMap.fx\n");
    EXPECT_EQ(D3DEffect::current(), nullptr);
}

TEST_F(Device, TextureFiltersFollowTheSettings) {
    // Settings 0 and 1 mean point and linear, with an anisotropy of 1. From 2 on the filter is
    // anisotropic and the degree doubles: 2, 4 and 8 for 2, 3 and 4. The larger need of the two
    // filters counts.
    const struct {
        int min;
        int mag;
        std::uint32_t min_filter;
        std::uint32_t mag_filter;
        std::uint32_t anisotropy;
    } cases[] = {
        {3, 1, D3DTEXF_ANISOTROPIC, D3DTEXF_LINEAR, 4},
        {0, 4, D3DTEXF_POINT, D3DTEXF_ANISOTROPIC, 8},
        {1, 1, D3DTEXF_LINEAR, D3DTEXF_LINEAR, 1},
        {0, 0, D3DTEXF_POINT, D3DTEXF_POINT, 1},
    };
    for (const auto& [min, mag, min_filter, mag_filter, anisotropy] : cases) {
        SetTextureFilters(0, min, mag);
        EXPECT_EQ(device().sampler_state(0, D3DSAMP_MINFILTER), min_filter) << min << " " << mag;
        EXPECT_EQ(device().sampler_state(0, D3DSAMP_MAGFILTER), mag_filter) << min << " " << mag;
        EXPECT_EQ(device().sampler_state(0, D3DSAMP_MAXANISOTROPY), anisotropy) << min << " " << mag;
    }
    EXPECT_EQ(device().sampler_state(1, D3DSAMP_MINFILTER), D3DTEXF_POINT) << "stage 1 was left alone";
    SetTextureFilters(1, 2, 2);
    EXPECT_EQ(device().sampler_state(1, D3DSAMP_MAXANISOTROPY), 2u);
}

TEST_F(Device, ScreensThatAreNotScaledDrawTheirPicturesSharp) {
    // At this size interface pictures map one to one to pixels, so point sampling keeps them
    // sharp; the larger screen scales them and needs smoothing.
    settings::set_screen_size({1280, 720});
    EXPECT_EQ(ui_texture_filter(), D3DTEXF_POINT);
    settings::set_screen_size({1920, 1080});
    EXPECT_EQ(ui_texture_filter(), D3DTEXF_LINEAR) << "a change of display mode is followed";
}

TEST_F(Device, ShadersNeedTheSettingAndNoStageSetUpThatForbidsThem) {
    EXPECT_TRUE(VertexShaderAvailable() && PixelShaderAvailable());
    {
        const shaders_forbidden_t fixed_function;
        EXPECT_FALSE(VertexShaderAvailable() || PixelShaderAvailable());
    }
    // The block above has ended, so only the setting can forbid shaders here, and its change takes
    // effect at once.
    settings::graphics().shader_enable = false;
    EXPECT_FALSE(VertexShaderAvailable() || PixelShaderAvailable());
}

} // namespace
