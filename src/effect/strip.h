#pragma once

#include "effect/billboard.h"
#include "effect/view.h"

#include <cstddef>
#include <span>

class D3DTexture;

/// The projected points of a bolt or beam, from which it builds screen-space triangle strips.
struct strip_point_t {
    CEffectView::screen_point_t screen;
    /// Clip z below 0.
    bool behind = false;
};

void ProjectStripPoints(std::span<const math::vec3_t> points, std::span<strip_point_t> out);

/// Pixels across a strip of that half-width in world units, at depth 1.
[[nodiscard]] float StripPixelWidth(float width);

/// The screen direction of the chain at point i (from its neighbours), of length 1.
[[nodiscard]] math::vec2_t StripDirection(std::span<const strip_point_t> points, std::size_t i);

/// Collects vertex pairs and draws them as triangle strips; a point behind the eye ends a strip.
class strip_builder_t {
public:
    explicit strip_builder_t(std::span<effect_screen_vertex_t> storage) : storage_(storage) {}
    void add(const effect_screen_vertex_t& left, const effect_screen_vertex_t& right);
    /// Draws the strip so far when it has two points or more, and starts a new one.
    void flush();

private:
    std::span<effect_screen_vertex_t> storage_;
    std::size_t count_ = 0;
};
