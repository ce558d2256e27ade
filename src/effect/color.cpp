#include "effect/color.h"

#include "platform/math/convert.h"

namespace {

std::uint32_t byte_of(float value) {
    // Colours wrap at 256; a value out of every range gives the bits of INT_MIN, whose low byte is 0.
    return static_cast<std::uint32_t>(math::to_int(static_cast<double>(value) * 255)) & 0xff;
}

} // namespace

std::uint32_t ColorFromFloats(float r, float g, float b, float a) {
    return byte_of(a) << 24 | byte_of(r) << 16 | byte_of(g) << 8 | byte_of(b);
}

std::uint32_t PremultiplyColor(std::uint32_t color) {
    const std::uint32_t alpha = color >> 24;
    const auto scaled = [&](int shift) { return (((color >> shift) & 0xff) * alpha / 255) << shift; };
    return (color & 0xff000000) | scaled(16) | scaled(8) | scaled(0);
}

color4_t FloatsFromColor(std::uint32_t color) {
    return {static_cast<float>((color >> 16) & 0xff) / 255, static_cast<float>((color >> 8) & 0xff) / 255,
            static_cast<float>(color & 0xff) / 255, static_cast<float>(color >> 24) / 255};
}
