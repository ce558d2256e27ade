/*
 * Covers the screen with a colour whose opacity follows a fade track, and times a second kind of
 * fade that draws nothing. Both classes compare the inherited elapsed time with their duration and
 * end by returning false from Update. For the screen fade, Draw takes its colour from
 * CurrentColor, which works it out anew from the elapsed time, so no opacity is stored between
 * frames.
 */
#include "effect/screen_fade.h"

#include "device/d3d/app.h"
#include "device/d3d/color_fill.h"
#include "effect/savers.h"
#include "platform/math/convert.h"

#include <algorithm>

namespace efEffect {
namespace {

constexpr std::int32_t overlay_group = 8;
constexpr std::int32_t never_drawn = 16;

} // namespace

CScreenFade::CScreenFade(std::uint32_t color_, double duration_, double fade_in_end, double fade_out_start)
    : CEffect(overlay_group, 1, 1, 0, newest_free_slot), duration(duration_), color(color_),
      startAlpha(static_cast<std::int32_t>(color_ >> 24)) {
    // The two limits are fractions of the duration, not seconds. With a duration of 2, limits of
    // 0.25 and 0.75 give a rise until 0.5 s, a hold until 1.5 s and a fall to 0 at 2 s.
    fade.set(TrackFade, EaseLinear, static_cast<float>(fade_in_end), static_cast<float>(fade_out_start));
}

bool CScreenFade::Update(double) {
    return duration > elapsed;
}

std::uint32_t CScreenFade::CurrentColor() const {
    float k = 1.0f;
    fade.run(k, 1.0f, elapsed, duration);
    const auto alpha = static_cast<std::uint32_t>(math::to_int(startAlpha * static_cast<double>(k))) & 0xff;
    // The faded alpha replaces the colour's own, which already went in through startAlpha. A start
    // of 128 at a factor of 0.5 gives 64.
    std::uint32_t out = (color & 0x00ffffff) | alpha << 24;
    if (blendMode == blend_darken) {
        // The darkening blend reads the source colour and not its alpha, so the opacity has to be
        // multiplied into each channel. A channel of 200 at alpha 128 becomes 100.
        const auto scaled = [&](int shift) { return (((out >> shift) & 0xff) * alpha / 255) << shift; };
        out = (out & 0xff000000) | scaled(16) | scaled(8) | scaled(0);
    }
    return out;
}

bool CScreenFade::Draw() {
    TextureStageStateSaver modulate(D3DTSS_COLOROP, D3DTOP_MODULATE);
    RenderStateSaver source(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    RenderStateSaver destination(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    RenderStateSaver depth(D3DRS_ZENABLE, 0);
    RenderStateSaver depth_write(D3DRS_ZWRITEENABLE, 0);
    const std::uint32_t fill = CurrentColor();
    if (blendMode == blend_add) {
        // The screen keeps its full value and gains the fill weighted by its alpha, so a fade at
        // alpha 0 adds nothing.
        RenderStateSaver add_source(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        RenderStateSaver add_destination(D3DRS_DESTBLEND, D3DBLEND_ONE);
        (void)D3D_ColorFill(std::nullopt, fill);
    } else if (blendMode == blend_darken) {
        // The result is the screen times one minus the fill: white at full alpha gives black, and
        // black changes nothing.
        RenderStateSaver dark_source(D3DRS_SRCBLEND, D3DBLEND_ZERO);
        RenderStateSaver dark_destination(D3DRS_DESTBLEND, D3DBLEND_INVSRCCOLOR);
        (void)D3D_ColorFill(std::nullopt, fill);
    } else {
        (void)D3D_ColorFill(std::nullopt, fill);
    }
    return true;
}

CFieldFade::CFieldFade(double duration_, float to_, double delay_)
    : CEffect(never_drawn, 1, 1, 0, newest_free_slot), duration(duration_), delay(delay_), to(to_) {}

bool CFieldFade::Update(double) {
    if (delay > elapsed) {
        return true;
    }
    // Leaves before the division below; a fade with only a delay ends here once the delay is over.
    if (duration == 0) {
        return false;
    }
    // With a delay of 1 and a duration of 2, an elapsed time of 2 gives 0.5, and the fade ends at
    // 3.
    const auto p = static_cast<float>(std::min(1.0, (elapsed - delay) / duration));
    return p < 1;
}

CScreenFade* SpawnScreenFade(std::uint32_t color, double duration, double fade_in_end, double fade_out_start) {
    return new CScreenFade(color, duration, fade_in_end, fade_out_start);
}

CFieldFade* SpawnFieldFade(double duration, float to, double delay) {
    if (duration == 0 && delay == 0) {
        return nullptr;
    }
    return new CFieldFade(duration, to, delay);
}

} // namespace efEffect
