/*
 * Turns the wanted state into OpenGL calls and sends only what differs from the record in known_.
 * set_raster compares group by group and passes through set_scissor and set_write_masks, so all
 * three share one record. bind_texture pairs a texture with a sampler object that is made on the
 * first use of a sampling and kept until the destructor. The context must be current, and a change
 * to these states made past this class leaves the record wrong, so that a needed call is skipped.
 */
#include "platform/graphics/gl/gl_state.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <bit>

namespace gfx {
namespace {

// Each table is in the order of the device's own numbers, which start at 1.
constexpr GLenum blend_factors[] = {GL_ZERO,
                                    GL_ONE,
                                    GL_SRC_COLOR,
                                    GL_ONE_MINUS_SRC_COLOR,
                                    GL_SRC_ALPHA,
                                    GL_ONE_MINUS_SRC_ALPHA,
                                    GL_DST_ALPHA,
                                    GL_ONE_MINUS_DST_ALPHA,
                                    GL_DST_COLOR,
                                    GL_ONE_MINUS_DST_COLOR,
                                    GL_SRC_ALPHA_SATURATE};
constexpr GLenum blend_operations[] = {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_MIN, GL_MAX};
constexpr GLenum comparisons[] = {GL_NEVER,   GL_LESS,     GL_EQUAL,  GL_LEQUAL,
                                  GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
// GL_INCR and GL_DECR stop at the ends of the range, while the last two wrap round. The position
// is the meaning, so entries cannot be reordered.
constexpr GLenum stencil_operations[] = {GL_KEEP, GL_ZERO,   GL_REPLACE,   GL_INCR,
                                         GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
constexpr GLenum address_modes[] = {GL_REPEAT, GL_MIRRORED_REPEAT, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_BORDER};

/// Values come from content files, so one outside the table gets the fallback.
template <std::size_t size>
GLenum translate(const GLenum (&table)[size], std::uint32_t value, GLenum fallback) {
    // Value 5 in blend_factors gives entry 4, GL_SRC_ALPHA; 0 and 12 lie outside its 11 entries
    // and give the fallback.
    return value >= 1 && value <= size ? table[value - 1] : fallback;
}

/// Records the wanted value, and says whether OpenGL must be told.
template <class T>
bool update(std::optional<T>& known, const T& wanted) {
    // An empty record means that OpenGL has not been told yet, so the first value is sent whatever
    // it is. For the scissor T is itself an optional, and this keeps "not told" apart from "told
    // there is none".
    if (known.has_value() && *known == wanted) {
        return false;
    }
    known.emplace(wanted);
    return true;
}

void enable(GLenum capability, bool on) {
    on ? glEnable(capability) : glDisable(capability);
}

void apply_blend(const blend_state_t& blend) {
    const auto source = [](const blend_function_t& f) { return translate(blend_factors, f.source, GL_ONE); };
    const auto destination = [](const blend_function_t& f) { return translate(blend_factors, f.destination, GL_ZERO); };
    const auto operation = [](const blend_function_t& f) {
        return translate(blend_operations, f.operation, GL_FUNC_ADD);
    };
    // A default blend_state_t stands for no blending. The fallbacks for unknown numbers, one, zero
    // and add, amount to plain overwriting.
    enable(GL_BLEND, blend != blend_state_t{});
    glBlendFuncSeparate(source(blend.color), destination(blend.color), source(blend.alpha), destination(blend.alpha));
    glBlendEquationSeparate(operation(blend.color), operation(blend.alpha));
}

void apply_depth(const depth_state_t& depth) {
    enable(GL_DEPTH_TEST, depth.test);
    glDepthFunc(translate(comparisons, depth.function, GL_LEQUAL));
    // The offset grows with a triangle's slope in depth alone, as the constant part is 0: one that
    // faces the viewer squarely is not moved. Lines and points are not affected.
    enable(GL_POLYGON_OFFSET_FILL, depth.slope_bias != 0);
    glPolygonOffset(depth.slope_bias, 0);
}

void apply_stencil(const stencil_state_t& stencil) {
    // With the fallbacks, an unknown comparison passes and an unknown operation leaves the stencil
    // as it is.
    const auto operation = [](std::uint32_t value) { return translate(stencil_operations, value, GL_KEEP); };
    enable(GL_STENCIL_TEST, stencil.test);
    glStencilFunc(translate(comparisons, stencil.function, GL_ALWAYS), stencil.reference, stencil.mask);
    glStencilOp(operation(stencil.on_fail), operation(stencil.on_depth_fail), operation(stencil.on_pass));
}

void apply_cull(std::uint32_t cull) {
    // OpenGL takes our top row for the bottom one, so its front faces are those that turn clockwise for us.
    enable(GL_CULL_FACE, cull == D3DCULL_CW || cull == D3DCULL_CCW);
    // For any value but the two named above culling is off, and the face set here has no effect.
    glCullFace(cull == D3DCULL_CW ? GL_FRONT : GL_BACK);
}

void apply_viewport(const viewport_t& viewport) {
    // OpenGL rejects a negative size and would keep the previous viewport, so such a size becomes
    // 0.
    glViewport(viewport.x, viewport.y, std::max(viewport.width, 0), std::max(viewport.height, 0));
    glDepthRange(viewport.min_z, viewport.max_z);
}

GLenum minification_filter(const sampling_t& sampling) {
    switch (sampling.mip_filter) {
    case D3DTEXF_NONE: return sampling.linear_min ? GL_LINEAR : GL_NEAREST;
    // The first half of each name filters within a level, the second between levels: linear_min
    // here smooths inside the one nearest level. Any filter but none and point blends two levels.
    case D3DTEXF_POINT: return sampling.linear_min ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    default: return sampling.linear_min ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    }
}

GLuint make_sampler(const sampling_t& sampling, std::uint32_t max_anisotropy) {
    GLuint sampler = 0;
    glGenSamplers(1, &sampler);
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, minification_filter(sampling));
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, sampling.linear_mag ? GL_LINEAR : GL_NEAREST);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, translate(address_modes, sampling.address_u, GL_REPEAT));
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, translate(address_modes, sampling.address_v, GL_REPEAT));
    const auto [r, g, b, a] = color_value_t::from(sampling.border);
    glSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, std::array{r, g, b, a}.data());
    // The bias is a float carried as its bits: 0x3F800000 means 1.0, where a plain conversion
    // would give 1065353216.
    glSamplerParameterf(sampler, GL_TEXTURE_LOD_BIAS, std::bit_cast<float>(sampling.level_bias));
    // A first level of 2 keeps levels 0 and 1 from being sampled. For 0 OpenGL's own lower bound
    // stays.
    if (sampling.first_level > 0) {
        glSamplerParameterf(sampler, GL_TEXTURE_MIN_LOD, static_cast<float>(sampling.first_level));
    }
    // Asking for 16 where the card allows 8 gives 8. At 1 or less the parameter is not touched, as
    // an OpenGL without the anisotropy extension would reject it.
    if (const std::uint32_t anisotropy = std::min(sampling.anisotropy, max_anisotropy); anisotropy > 1) {
        glSamplerParameterf(sampler, GL_TEXTURE_MAX_ANISOTROPY_EXT, static_cast<float>(anisotropy));
    }
    return sampler;
}

} // namespace

gl_state_t::~gl_state_t() {
    for (const auto& [sampling, name] : samplers_) {
        glDeleteSamplers(1, &name);
    }
}

void gl_state_t::set_raster(const raster_state_t& raster) {
    if (update(known_.blend, raster.blend)) {
        apply_blend(raster.blend);
    }
    if (update(known_.depth, raster.depth)) {
        apply_depth(raster.depth);
    }
    if (update(known_.stencil, raster.stencil)) {
        apply_stencil(raster.stencil);
    }
    if (update(known_.cull, raster.cull)) {
        apply_cull(raster.cull);
    }
    if (update(known_.viewport, raster.viewport)) {
        apply_viewport(raster.viewport);
    }
    if (update(known_.clip_plane, raster.clip_plane)) {
        enable(GL_CLIP_DISTANCE0, raster.clip_plane);
    }
    // A scissor or mask set through these methods alone is put back here by the next set_raster,
    // because they update the same record.
    set_scissor(raster.scissor);
    set_write_masks(raster.masks);
}

void gl_state_t::set_scissor(std::optional<math::rect_t> scissor) {
    if (!update(known_.scissor, scissor)) {
        return;
    }
    // The test must be switched off when there is no scissor, or the previous area would go on
    // cutting. The area also limits glClear, not just draws.
    enable(GL_SCISSOR_TEST, scissor.has_value());
    if (scissor) {
        // An area that runs from -5 to 15 becomes 0 to 15. The top goes to OpenGL as its y without
        // flipping, since our top row is its bottom one.
        const math::rect_t area = scissor->intersected({0, 0, max_image_side, max_image_side});
        glScissor(area.left, area.top, area.width(), area.height());
    }
}

void gl_state_t::set_write_masks(const write_masks_t& masks) {
    if (update(known_.masks, masks)) {
        // Bits 0 to 3 stand for red, green, blue and alpha, so 7 writes the colour and leaves
        // alpha alone. glClear obeys all three masks too, so they must be open for what it is to
        // clear.
        glColorMask(masks.color & 1, masks.color >> 1 & 1, masks.color >> 2 & 1, masks.color >> 3 & 1);
        glDepthMask(masks.depth);
        glStencilMask(masks.stencil);
    }
}

void gl_state_t::use_program(unsigned name) {
    if (update(known_.program, name)) {
        glUseProgram(name);
    }
}

void gl_state_t::bind_texture(unsigned unit, unsigned name, bool cube, const sampling_t& sampling) {
    // A unit outside the record throws here, before OpenGL is touched. The name alone is compared,
    // because a texture name keeps the kind it was first bound as.
    if (update(known_.textures.at(unit), name)) {
        glActiveTexture(GL_TEXTURE0 + unit);
        // Both targets are set, one of them to 0, so that a unit does not keep a texture of the
        // other kind from an earlier draw.
        glBindTexture(GL_TEXTURE_2D, cube ? 0 : name);
        glBindTexture(GL_TEXTURE_CUBE_MAP, cube ? name : 0);
    }
    // With no texture the sampler is left alone, and so is its record; the next real texture then
    // compares against what the unit still has.
    if (name != 0 && update(known_.samplings[unit], sampling)) {
        glBindSampler(unit, sampler_for(sampling));
    }
}

unsigned gl_state_t::sampler_for(const sampling_t& sampling) {
    // A sampling seen for the first time gets an entry of 0, which OpenGL never gives out as a
    // sampler's name, so 0 means "not made yet". The reference writes the new name straight into
    // the map, and equal samplings share it from then on.
    unsigned& name = samplers_[sampling];
    if (name == 0) {
        name = make_sampler(sampling, max_anisotropy_);
    }
    return name;
}

} // namespace gfx
