/*
 * Blurs a part of the screen by copying it into a texture and blending it back several times with
 * small shifts. bokeh_t::Draw cuts the area to the screen, asks shared_t for a texture, stretches
 * the back buffer into it and leaves the drawing to draw_taps. The texture is made on demand and
 * dropped around a device reset, so its pointer is good for the current draw and is not to be
 * kept.
 */
#include "ui/menu2/look/bokeh.h"

#include "device/d3d/app.h"
#include "device/d3d/guards.h"
#include "device/d3d/reset.h"
#include "device/d3d/texture.h"
#include "settings/screen.h"
#include "ui/menu2/look/quad.h"
#include "ui/menu2/look/scopes.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace menu2 {
namespace {

/// One of the shifted copies that make the blur. Offsets are logical pixels.
struct tap_t {
    math::vec2_t offset;
    gfx::color_t color;
};

// The first copy has to lead, since at full alpha it replaces the picture, darkened to 0xb2 /
// 0xff, about 70 percent. The others mix in about 25 and 12 percent over it.
constexpr tap_t taps[] = {
    {{0, 0}, 0xffb2b2b2},          {{-1.25f, -1.25f}, 0x3fffffff}, {{1.25f, -1.25f}, 0x3fffffff},
    {{-1.25f, 1.25f}, 0x3fffffff}, {{1.25f, 1.25f}, 0x3fffffff},   {{0, -2.5f}, 0x1fffffff},
    {{0, 2.5f}, 0x1fffffff},       {{-2.5f, 0}, 0x1fffffff},       {{2.5f, 0}, 0x1fffffff},
};

/// The logical pixels that are captured around the area, for the shifted copies to draw from.
constexpr double capture_margin = 4;
constexpr int usual_side = 512;
constexpr int smallest_side = 32;

math::rect_t with_margin(const math::rect_t& area) {
    // At a scale of 1.5 this is 6 pixels, while the farthest copy is shifted by 2.5 * 1.5 = 3.75.
    const int margin = math::to_int(std::ceil(capture_margin * settings::screen().scale));
    return {area.left - margin, area.top - margin, area.right + margin, area.bottom + margin};
}

/// Draws the capture back over the pixels that it came from. False when the device refused it.
bool draw_taps(const D3DTexture& capture, const math::rectf_t& uv, const math::rect_t& source, float alpha) {
    velmora::graphic::saved_states_t states;
    states.sampler(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR).sampler(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    // Clamping keeps filtering at the edges from fetching texels of the opposite side.
    states.sampler(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP).sampler(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    states.render(D3DRS_CULLMODE, D3DCULL_NONE).render(D3DRS_LIGHTING, false);
    states.render(D3DRS_ZENABLE, false).render(D3DRS_ZWRITEENABLE, false).render(D3DRS_ZFUNC, D3DCMP_ALWAYS);
    states.render(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA).render(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    states.render(D3DRS_BLENDOP, D3DBLENDOP_ADD).render(D3DRS_ALPHABLENDENABLE, true);
    states.render(D3DRS_ALPHATESTENABLE, false).fvf();
    const saved_texture_t texture;

    // Direct3D 9 has pixel centres at whole coordinates, so half a pixel is taken off to line
    // texels up with pixels.
    const screen_quad_t quad = screen_quad_t::covering(math::rectf_t::from(source).moved({-0.5f, -0.5f}), uv);
    bool drawn = true;
    for (const tap_t& tap : taps) {
        const int tap_alpha = std::clamp(math::to_int(gfx::alpha_of(tap.color) * alpha), 0, 255);
        // The draw call stands before drawn, so one failure does not skip the remaining copies.
        drawn =
            draw_quads(&capture, {&quad, 1}, {.position = tap.offset * static_cast<float>(settings::screen().scale)},
                       gfx::with_alpha(tap.color, static_cast<std::uint32_t>(tap_alpha))) &&
            drawn;
    }
    return drawn;
}

} // namespace

class bokeh_t::shared_t {
public:
    [[nodiscard]] static std::shared_ptr<shared_t> get() {
        static std::weak_ptr<shared_t> living;
        auto shared = living.lock();
        if (!shared) {
            living = shared = std::make_shared<shared_t>();
        }
        return shared;
    }

    /// A square of at least this side, unless the device has none so large. Null when it has none at all.
    const D3DTexture* texture(int needed) {
        // needed_ keeps the side that was asked for, not the one obtained. If 2000 was asked for
        // and the device gave 1024, the same request does not create the texture anew in every
        // frame.
        if (!texture_ || (needed > needed_ && needed > texture_->texture_size().width)) {
            create(needed);
        }
        return texture_.get();
    }

private:
    void create(int needed) {
        texture_ = nullptr;
        needed_ = needed;
        // A need of 300 gives 512 and one of 700 gives 1024. When creation fails, the side is
        // halved down to 32.
        const auto wanted = std::bit_ceil(static_cast<unsigned>(std::max(needed, usual_side)));
        for (auto side = static_cast<int>(wanted); side >= smallest_side && !texture_; side /= 2) {
            texture_ = D3D_CreateTexture({side, side}, D3DUSAGE_RENDERTARGET).object;
        }
        if (texture_) {
            texture_->SetName(u"Bokeh");
        }
    }

    texture_ptr texture_;
    /// What the texture was made for.
    int needed_ = 0;
    // A render target does not survive a device reset, so it is let go here and made again by the
    // next texture() call. As the last member, the callback is destroyed before the texture it
    // refers to.
    device_callback_t on_device_ =
        D3DApplication::AddDeviceCallback([this](reset_phase_t, bool) { texture_ = nullptr; });
};

bokeh_t::bokeh_t() : shared_(shared_t::get()) {}

bool bokeh_t::Draw(const math::rect_t& area, float alpha) {
    gfx::device_t& device = D3D_Device();
    const math::rect_t screen = math::rect_t::at({}, device.back_buffer().size());
    const math::rect_t shown = area.intersected(screen);
    // Half the resolution is enough for a blur.
    const math::extent_t half{shown.width() / 2, shown.height() / 2};
    if (half.width <= 0 || half.height <= 0) {
        return false;
    }
    const D3DTexture* capture = shared_->texture(std::max(half.width, half.height));
    if (!capture) {
        return false;
    }
    const int side = capture->texture_size().width;
    const math::rect_t source = with_margin(shown).intersected(screen);
    // An axis is shrunk only if it does not fit: with a side of 512, a source of 1032 by 300 is
    // copied to 512 by 300.
    const math::rect_t copy{0, 0, std::min(source.width(), side), std::min(source.height(), side)};
    if (FAILED(device.stretch_rect(device.back_buffer(), source, capture->surface(), copy, D3DTEXF_LINEAR))) {
        return false;
    }
    // The quad covers the margin too, so the clip keeps the blur inside the area.
    const ClipScope clip(shown);
    const auto share = [side](int texels) { return static_cast<float>(texels) / static_cast<float>(side); };
    return draw_taps(*capture, {0, 0, share(copy.right), share(copy.bottom)}, source, alpha);
}

bool draw_bokeh(bokeh_ptr& holder, const math::rect_t& area, float alpha) {
    if (!holder) {
        holder = std::make_shared<bokeh_t>();
    }
    return holder->Draw(area, alpha);
}

} // namespace menu2
