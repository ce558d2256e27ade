#include "effect/classes/popup.h"

#include "effect/billboard.h"
#include "effect/easing.h"
#include "effect/vertex_mgr.h"
#include "settings/screen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace efEffect {
namespace {

constexpr std::array<std::uint32_t, 5> number_colours{0xFF70FF70, 0xFFFFFFFF, 0xFF70B0FF, 0xFFFFE040, 0xFFE080FF};

// Up in the first quarter of the life, slowing to a stop, then held.
float pop_rise(double t) {
    return t < 0.25 ? static_cast<float>(std::sin(std::numbers::pi / 2 * t / 0.25)) : 1.0f;
}

// Swells in the first fifth, a little past its size, and settles.
float pop_swell(double t) {
    if (t < 0.2) {
        return static_cast<float>(1.2 * t / 0.2);
    }
    return t < 0.3 ? static_cast<float>(1.2 - 0.2 * (t - 0.2) / 0.1) : 1.0f;
}

std::string digits_of(std::int32_t value) {
    // The magnitude of INT_MIN does not fit an int.
    const auto magnitude = static_cast<std::int64_t>(value) < 0 ? -static_cast<std::int64_t>(value) : value;
    return std::to_string(magnitude);
}

// The sizes are logical pixels; a larger back buffer draws them larger, as it does the rest of the HUD.
float screen_scale() {
    return static_cast<float>(settings::screen().scale);
}

} // namespace

std::uint32_t CPopup::NumberColour(std::int32_t kind) {
    return number_colours[static_cast<std::size_t>(
        std::clamp(kind, 0, static_cast<std::int32_t>(number_colours.size()) - 1))];
}

CPopup::CPopup(const math::vec3_t& position, std::int32_t value, std::int32_t kind, bool emphasis)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), position_(position), kind_(kind),
      digits_(digits_of(value)), lifetime_(number_time + digit_lag * static_cast<double>(digits_.size() - 1)) {
    const float scale = (emphasis ? 1.5f : 1.0f) * screen_scale();
    const float first = -0.5f * digit_step * scale * static_cast<float>(digits_.size() - 1);
    for (std::size_t i = 0; i < digits_.size(); ++i) {
        digit(i, first + digit_step * scale * static_cast<float>(i), scale);
    }
}

void CPopup::digit(std::size_t index, float centre_offset, float scale) {
    const auto d = static_cast<float>(digits_[index] - '0');
    const math::vec2_t size{digit_width * scale, digit_height * scale};
    ParticleParam param = ParticleParam::Init(position_, size, NumberColour(kind_), {d / 10, 0, (d + 1) / 10, 1});
    // The pivot moves a screen quad by its half-size: this places the digit beside the point.
    param.pivot = {-centre_offset / size.x, 0};
    auto* plane = new C2DPlane(param, overlay_group, number_time, true);
    CBillboard* made = CVertexMgr::RegisterTextured(u"popup_num", plane);
    if (made == nullptr) {
        return;
    }
    made->animPivot.set(TrackLerp<math::vec2_t>, pop_rise, {param.pivot.x, number_rise * screen_scale() / size.y});
    made->animAlpha.set(TrackFade, EaseLinear, 0.05f, 0.75f);
    made->depthTest = false;
    made->age = -digit_lag * static_cast<double>(index);
}

CPopup::CPopup(const math::vec3_t& position, std::int32_t kind)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), position_(position),
      kind_(kind == loud_marker ? loud_marker : marker), lifetime_(mark_time) {
    const float cell = kind_ == loud_marker ? 1.0f : 0.0f;
    ParticleParam param = ParticleParam::Init(position_, {0, 0}, 0xFFFFFFFF, {cell / 2, 0, (cell + 1) / 2, 1});
    auto* plane = new C2DPlane(param, overlay_group, mark_time, true);
    CBillboard* made = CVertexMgr::RegisterTextured(u"popup_mark", plane);
    if (made == nullptr) {
        return;
    }
    const float size = mark_size * screen_scale();
    made->animSize.set(TrackLerp<math::vec2_t>, pop_swell, {size, size});
    // A pivot of 1 stands the mark on the point; it climbs by its own size times the track.
    made->initial.pivot = {0, 1};
    made->current.pivot = {0, 1};
    made->animPivot.set(TrackLerp<math::vec2_t>, pop_rise, {0, 1 + mark_rise / mark_size});
    made->animAlpha.set(TrackFade, EaseLinear, 0.0f, 0.7f);
    made->depthTest = false;
}

bool CPopup::Update(double) {
    return elapsed < lifetime_;
}

} // namespace efEffect
