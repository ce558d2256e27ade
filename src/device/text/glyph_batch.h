#pragma once

#include "device/text/markup.h"
#include "device/text/shared_font.h"
#include "platform/graphics/vertex_format.h"

#include <optional>
#include <span>
#include <vector>

/// Gathers the quads of one text, and draws each run that shares a texture and a filter in one call.
/// Only one may live at a time: they all use the same memory.
class glyph_batch_t {
public:
    /// Glyphs are cut to a target of this size, and drawn at each of the offsets.
    glyph_batch_t(math::extent_t target, math::vec2_t scale, std::span<const math::vec2_t> offsets);

    void DrawGlyphQuads(const glyph_t& glyph, math::vec2_t pen, gfx::color_t color,
                        const std::optional<glyph_transform_t>& transform);
    /// Due at the end, before anything else is drawn, and before a glyph texture changes.
    void flush();

    /// The first failure.
    [[nodiscard]] HRESULT result() const { return result_; }
    void note(HRESULT result);

private:
    bool clip(math::rectf_t& destination, math::rectf_t& source) const;
    void add_quad(const math::rectf_t& at, const math::rectf_t& uv, gfx::color_t color, float angle);

    math::rectf_t clip_;
    math::vec2_t scale_;
    std::span<const math::vec2_t> offsets_;
    float depth_;

    std::vector<gfx::textured_screen_vertex_t>& vertices_;
    const D3DTexture* texture_ = nullptr;
    bool filtered_ = false;
    HRESULT result_ = S_OK;
};
