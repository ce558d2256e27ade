/*
 * Shows an entry through a rule picture, whose alpha decides where the entry appears. set_mask()
 * loads the rule and, for a positive smoothness, an effect; draw_masked() binds the rule to the
 * second texture stage and picks one of three ways to draw. With an effect the edge is soft, with
 * a smoothness from 0 up but no effect an alpha test gives a hard edge, and a negative smoothness
 * multiplies the picture by the mask.
 */
#include "scenario/entries/mask.h"

#include "device/d3d/app.h"
#include "device/d3d/guards.h"
#include "device/d3d/quality.h"
#include "foundation/files/file_kinds.h"
#include "platform/os/format.h"

#include <algorithm>

namespace scenario {
namespace {

using velmora::graphic::saved_states_t;

constexpr unsigned mask_stage = 1;
constexpr std::uint8_t opaque = 0xff;

/// A texture stage can only test alpha, so a grey picture becomes one of alpha.
texture_ptr as_rule(texture_ptr picture) {
    gfx::image_t image = picture->surface().read();
    // One pixel that is not opaque is enough for the picture's own alpha to be used.
    if (std::ranges::any_of(image.pixels(), [](gfx::color_t pixel) { return gfx::alpha_of(pixel) != opaque; })) {
        return picture;
    }
    for (gfx::color_t& pixel : image.pixels()) {
        // The mean of the three channels: 255, 128 and 1 give an alpha of 128.
        pixel = gfx::with_alpha(pixel, (gfx::red_of(pixel) + gfx::green_of(pixel) + gfx::blue_of(pixel)) / 3);
    }
    // A new texture is made because the picture's own format may have no alpha channel.
    texture_ptr rule = D3D_CreateTexture(image.size(), 0, D3DFMT_A8R8G8B8).object;
    return rule && SUCCEEDED(rule->surface().write(image)) ? rule : nullptr;
}

texture_ptr load_mask(std::u16string_view rule, float smoothness) {
    const texture_ptr picture =
        D3D_LoadTexture(CreateFileName(FILE_KIND::image, os::format(u"trans\\%s", rule))).object;
    return picture && smoothness >= 0 ? as_rule(picture) : picture;
}

std::shared_ptr<D3DEffect> load_transition_effect() {
    auto effect = D3D_LoadEffect(CreateFileName(FILE_KIND::shader, u"transition")).object;
    // Without the file or the technique the answer is null, and draw_masked() falls back to the
    // hard wipe.
    return effect && SUCCEEDED(effect->native().set_technique("universal")) ? effect : nullptr;
}

/// The mask's alpha always multiplies the picture's.
void combine_mask(saved_states_t& states, D3DTEXTUREOP color_operation) {
    // The first argument is the picture's colour. D3DTOP_SELECTARG1 passes it on unchanged,
    // D3DTOP_MODULATE multiplies it by the mask's colour.
    states.stage(mask_stage, D3DTSS_COLOROP, color_operation)
        .stage(mask_stage, D3DTSS_COLORARG1, D3DTA_CURRENT)
        .stage(mask_stage, D3DTSS_COLORARG2, D3DTA_TEXTURE)
        .stage(mask_stage, D3DTSS_ALPHAOP, D3DTOP_MODULATE)
        .stage(mask_stage, D3DTSS_ALPHAARG1, D3DTA_TEXTURE)
        .stage(mask_stage, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
}

void draw_soft_wipe(CSceneEntry& entry) {
    D3DEffect& effect = *entry.mask.effect;
    effect.Begin();
    effect.native().begin_pass(0);
    effect.native().set_float("Smooth", entry.mask.smoothness);
    effect.native().set_bool("Untextured", entry.layer() && !entry.layer()->texture());
    entry.picture->draw(true);
    effect.End();
}

void draw_hard_wipe(scene_picture_t& picture, saved_states_t& states) {
    const std::uint8_t alpha = gfx::alpha_of(picture.pose().color);
    // The picture's alpha is the progress of the wipe. Alpha 255 gives 0, which lets all pixels
    // pass; 128 gives 127; 0 gives 256, more than a pixel's alpha can reach, so nothing is drawn.
    const auto threshold = static_cast<std::uint32_t>((opaque - alpha) * 256 / opaque);
    if (threshold > opaque) {
        return;
    }
    states.render(D3DRS_ALPHATESTENABLE, true)
        .render(D3DRS_ALPHAREF, threshold)
        .render(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL)
        .render(D3DRS_SRCBLEND, D3DBLEND_ONE)
        .render(D3DRS_DESTBLEND, D3DBLEND_ZERO);
    combine_mask(states, D3DTOP_SELECTARG1);
    // The picture's own alpha would lower the values that are tested, so it is opaque for this
    // draw and gets its alpha back afterwards.
    picture.set_opacity(opaque);
    // Drawing without its blend mode keeps the factors set above, so pixels that pass replace the
    // scene.
    picture.draw(false);
    picture.set_opacity(alpha);
}

} // namespace

void set_mask(CSceneEntry& entry, std::u16string_view rule, float smoothness) {
    entry_mask_t& mask = entry.mask;
    // The effect is dropped when it has no use, and otherwise kept from one rule to the next. The
    // negated comparison also catches a NaN.
    if (rule.empty() || !(smoothness > 0) || !PixelShaderAvailable()) {
        mask.effect = nullptr;
    } else if (!mask.effect) {
        mask.effect = load_transition_effect();
    }
    mask.texture = rule.empty() ? nullptr : load_mask(rule, smoothness);
    mask.smoothness = smoothness;
    // The new rule may fill another part of its texture, so the layer has to compute the mask's
    // coordinates again.
    if (mask.texture && entry.layer()) {
        entry.layer()->expect_mask();
    }
}

void draw_masked(CSceneEntry& entry) {
    const entry_mask_t& mask = entry.mask;
    // Needs a loaded mask texture. Without coordinates of its own, the mask is laid out by those
    // of the picture.
    const bool own_coordinates = entry.layer() && entry.layer()->prepare_for_mask(*mask.texture);
    saved_states_t states;
    states.stage(mask_stage, D3DTSS_TEXCOORDINDEX, own_coordinates ? 1 : 0)
        .sampler(mask_stage, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP)
        .sampler(mask_stage, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP)
        .sampler(mask_stage, D3DSAMP_MINFILTER, D3DTEXF_LINEAR)
        .sampler(mask_stage, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    D3D_SetTexture(mask_stage, mask.texture.get());
    if (mask.effect) {
        draw_soft_wipe(entry);
    } else if (mask.smoothness >= 0) {
        draw_hard_wipe(*entry.picture, states);
    } else {
        combine_mask(states, D3DTOP_MODULATE);
        entry.picture->draw(true);
    }
    // The saved states cover stages, samplers and render states but not the bound texture, which
    // is taken off here.
    D3D_SetTexture(mask_stage, nullptr);
}

} // namespace scenario
