/*
 * Owns the OpenGL textures and moves pixels into, out of and between them. One framebuffer serves
 * drawing and another reading, and each remembers its attachments so that unchanged ones are not
 * attached again. Alongside the pixels, each surface can carry a rectangle marked stale, which
 * writes and fills may clear, copies pass on and reads count. Textures keep their top row first,
 * so rows are flipped only when a surface is shown. The OpenGL calls need the context to be
 * current.
 */
#include "platform/graphics/gl/texture_store.h"

#include "platform/graphics/picture.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>

namespace gfx {
namespace {

struct storage_t {
    GLenum internal_format;
    GLenum format = GL_BGRA;
    GLenum type = GL_UNSIGNED_BYTE;
    std::array<GLint, 4> swizzle{GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
};

// The swizzle makes lookups give what Direct3D promises: the single red channel reads as (0, 0, 0,
// red) for alpha formats and as (red, 1, 1, 1) for the float ones. Depth formats get stencil bits
// even if they name none, so one combined attachment point serves them all.
storage_t storage_of(D3DFORMAT format) {
    switch (channels_of(format)) {
    case channels_t::rgb: return {GL_RGB8};
    case channels_t::alpha: return {GL_R8, GL_RED, GL_UNSIGNED_BYTE, {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED}};
    case channels_t::red_half: return {GL_R16F, GL_RED, GL_FLOAT, {GL_RED, GL_ONE, GL_ONE, GL_ONE}};
    case channels_t::red_float: return {GL_R32F, GL_RED, GL_FLOAT, {GL_RED, GL_ONE, GL_ONE, GL_ONE}};
    case channels_t::depth:
    case channels_t::depth_stencil: return {GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8};
    default: return {GL_RGBA8};
    }
}

GLenum binding_of(const texture_desc_t& desc) {
    return desc.cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
}

GLenum target_of(const texture_desc_t& desc, int face) {
    return desc.cube ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + face : GL_TEXTURE_2D;
}

/// A texture of alpha alone keeps it in its red channel.
color_t to_stored(color_t color, channels_t channels) {
    return channels == channels_t::alpha ? argb(0, alpha_of(color), 0, 0) : color;
}

color_t from_stored(color_t color, channels_t channels) {
    // A stored red of 0x80 comes back as alpha 0x80 over black. The other formats that reach this
    // keep red and get 0xff elsewhere, like their swizzle.
    return channels == channels_t::alpha ? argb(red_of(color), 0, 0, 0) : argb(0xff, red_of(color), 0xff, 0xff);
}

bool is_plain_color(D3DFORMAT format) {
    return channels_of(format) == channels_t::rgb || channels_of(format) == channels_t::rgba;
}

/// Whether memory ran out since the last call.
bool take_out_of_memory() {
    // A lost context reports errors for ever.
    constexpr int most_errors = 16;
    bool out_of_memory = false;
    GLenum error = GL_NO_ERROR;
    for (int i = 0; i < most_errors && (error = glGetError()) != GL_NO_ERROR; ++i) {
        // Other errors are removed from OpenGL's queue too, without being reported.
        out_of_memory |= error == GL_OUT_OF_MEMORY;
    }
    return out_of_memory;
}

} // namespace

// The state is kept by reference and must outlive the store.
texture_store_t::texture_store_t(gl_state_t& state) : state_(state) {
    glGenFramebuffers(1, &drawing_.name);
    glGenFramebuffers(1, &reading_.name);
    glEnable(GL_TEXTURE_CUBE_MAP_SEAMLESS);
}

texture_store_t::~texture_store_t() {
    glDeleteFramebuffers(1, &drawing_.name);
    glDeleteFramebuffers(1, &reading_.name);
    // Deletes whatever was not destroyed before, even if its texture_t is still held somewhere.
    for (const GLuint name : names_) {
        glDeleteTextures(1, &name);
    }
}

std::shared_ptr<texture_t> texture_store_t::create(const texture_desc_t& desc, std::weak_ptr<renderer_t> owner) {
    GLuint name = 0;
    glGenTextures(1, &name);
    // Recorded before anything can fail, so that the destructor can still delete the name.
    names_.insert(name);
    const std::shared_ptr<texture_t> texture(new texture_t(std::move(owner), desc, name));

    // Drops errors left by earlier calls, which would otherwise be blamed on this texture.
    take_out_of_memory();
    bind_for_filling(*texture);
    const storage_t storage = storage_of(desc.format);
    // OpenGL otherwise expects levels down to 1 by 1, and with a mipmap filter treats a shorter
    // chain as incomplete.
    glTexParameteri(binding_of(desc), GL_TEXTURE_MAX_LEVEL, desc.levels - 1);
    glTexParameteriv(binding_of(desc), GL_TEXTURE_SWIZZLE_RGBA, storage.swizzle.data());
    // The filter tells the driver whether to make room for more levels.
    glTexParameteri(binding_of(desc), GL_TEXTURE_MIN_FILTER, desc.levels > 1 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    for (int face = 0; face < (desc.cube ? cube_face_count : 1); ++face) {
        for (int level = 0; level < desc.levels; ++level) {
            const auto [width, height] = texture->size(level);
            glTexImage2D(target_of(desc, face), level, storage.internal_format, width, height, 0, storage.format,
                         storage.type, nullptr);
        }
    }
    // The pixels are undefined until something is written; only the memory is reserved here.
    return take_out_of_memory() ? nullptr : texture;
}

void texture_store_t::destroy(unsigned name) {
    // OpenGL may hand out a deleted name again. If it were still remembered as attached,
    // bind_framebuffer would take the new texture for the old one and skip attaching it.
    if (drawing_.color.texture == name || drawing_.depth.texture == name) {
        bind_framebuffer(drawing_, GL_DRAW_FRAMEBUFFER, {}, {});
    }
    if (reading_.color.texture == name) {
        bind_framebuffer(reading_, GL_READ_FRAMEBUFFER, {}, {});
    }
    glDeleteTextures(1, &name);
    names_.erase(name);
    // Remembered bindings could mistake a reused name in the same way.
    state_.forget_textures();
}

bool texture_store_t::belongs_to(const texture_t& texture, const renderer_t& owner) {
    // An owner that has gone locks to null, which equals no renderer's address.
    return texture.renderer_.lock().get() == &owner;
}

void texture_store_t::write(const surface_t& surface, const image_t& image, math::point_t at) {
    const channels_t channels = channels_of(surface.format());
    std::vector<color_t> converted;
    // The upload takes only red from each pixel for this format, so alpha is moved there first.
    if (channels == channels_t::alpha) {
        converted.resize(image.pixels().size());
        std::ranges::transform(image.pixels(), converted.begin(), [&](color_t c) { return to_stored(c, channels); });
    }
    mark_good(surface, math::rect_t::at(at, image.size()));
    bind_for_filling(*surface.texture());
    glTexSubImage2D(attachment_of(surface).target, surface.level(), at.x, at.y, image.width(), image.height(), GL_BGRA,
                    GL_UNSIGNED_BYTE, converted.empty() ? image.pixels().data() : converted.data());
}

image_t texture_store_t::read(const surface_t& surface, math::rect_t area) {
    // Only reads from outside count: copy calls read_pixels directly and passes the mark on
    // instead.
    stale_reads_ += surface.stale_area().intersected(area).empty() ? 0 : 1;
    return read_pixels(surface, area);
}

image_t texture_store_t::read_pixels(const surface_t& surface, math::rect_t area) {
    image_t image(area.size());
    bind_framebuffer(reading_, GL_READ_FRAMEBUFFER, attachment_of(surface), {});
    glReadPixels(area.left, area.top, area.width(), area.height(), GL_BGRA, GL_UNSIGNED_BYTE, image.pixels().data());
    if (!is_plain_color(surface.format())) {
        const channels_t channels = channels_of(surface.format());
        for (color_t& color : image.pixels()) {
            color = from_stored(color, channels);
        }
    }
    return image;
}

void texture_store_t::fill(const surface_t& surface, math::rect_t area, color_t color) {
    mark_good(surface, area);
    // clear writes the colour as given, so it has to be in stored form already. The depth and
    // stencil values go unused, as only the target is cleared.
    clear({surface, {}}, area, D3DCLEAR_TARGET, to_stored(color, channels_of(surface.format())), 1, 0);
}

void texture_store_t::copy(const surface_t& source, math::rect_t from, const surface_t& destination, math::rect_t to,
                           bool linear) {
    // Taken before any pixel moves: if source and destination are the same surface, write could
    // clear the very mark this looks at.
    const bool stale = !source.stale_area().intersected(from).empty();
    const bool convertible = channels_of(source.format()) == channels_of(destination.format()) ||
                             (is_plain_color(source.format()) && is_plain_color(destination.format()));
    // A blit copies channels as stored, so alpha kept in red would arrive as red in a colour
    // surface. Within one surface, overlapping areas would give undefined pixels. Both cases go
    // through memory.
    if (!convertible || source == destination) {
        write(destination, read_pixels(source, from).scaled(to.size()), to.origin());
    } else {
        bind_framebuffer(reading_, GL_READ_FRAMEBUFFER, attachment_of(source), {});
        bind_targets({destination, {}});
        // A blit obeys the scissor rectangle, so one left from an earlier draw would cut the copy
        // off.
        state_.set_scissor(std::nullopt);
        state_.set_write_masks({});
        glBlitFramebuffer(from.left, from.top, from.right, from.bottom, to.left, to.top, to.right, to.bottom,
                          GL_COLOR_BUFFER_BIT, linear && from.size() != to.size() ? GL_LINEAR : GL_NEAREST);
    }
    // One stale pixel in the source area marks the whole destination area, which can be more than
    // is really stale.
    if (stale) {
        mark_stale(destination, to);
    } else {
        mark_good(destination, to);
    }
}

void texture_store_t::generate_levels(texture_t& texture) {
    // The smaller levels are made from the largest, stale pixels and all.
    for (int face = 0; texture.stale() && face < (texture.desc().cube ? cube_face_count : 1); ++face) {
        // Stale pixels anywhere in the largest level mark the smaller ones in full. Without any,
        // old marks on the smaller levels are dropped, because their pixels are about to be
        // replaced.
        const bool stale = texture.surface(0, face).stale();
        for (int level = 1; level < texture.desc().levels; ++level) {
            mark(texture, texture.surface_index(level, face),
                 stale ? texture.surface(level, face).bounds() : math::rect_t{});
        }
    }
    bind_for_filling(texture);
    // Rebuilds all faces of a cube in one call, so it stands outside the loop.
    glGenerateMipmap(binding_of(texture.desc()));
}

// A surface has a single rectangle, so marks grow to enclose each other: (0, 0)-(10, 10) and (90,
// 90)-(100, 100) become (0, 0)-(100, 100). No area means the whole surface.
void texture_store_t::mark_stale(const surface_t& surface, std::optional<math::rect_t> area) {
    const math::rect_t marked = area.value_or(surface.bounds()).intersected(surface.bounds());
    if (surface && !marked.empty()) {
        mark(*surface.texture(), surface.texture()->surface_index(surface.level(), surface.face()),
             surface.stale_area().united(marked));
    }
}

// Clears the mark only if the good area covers all of it. If columns 0 to 100 are stale and 0 to
// 50 become good, the mark stays as it was, so it errs towards too much.
void texture_store_t::mark_good(const surface_t& surface, std::optional<math::rect_t> area) {
    const math::rect_t stale = surface.stale_area();
    const math::rect_t good = area.value_or(surface.bounds());
    if (!stale.empty() && stale.intersected(good) == stale) {
        mark(*surface.texture(), surface.texture()->surface_index(surface.level(), surface.face()), {});
    }
}

void texture_store_t::mark(texture_t& texture, std::size_t surface, math::rect_t stale) {
    if (texture.stale_.empty()) {
        // Made at the first mark. The index of level 0 on the face after the last equals the
        // number of surfaces.
        texture.stale_.resize(texture.surface_index(0, texture.desc().cube ? cube_face_count : 1));
    }
    // Keeps the count of surfaces with a mark in step: setting a first mark adds 1, replacing one
    // adds 0, clearing one takes 1 away.
    texture.stale_surfaces_ += (stale.empty() ? 0 : 1) - (texture.stale_[surface].empty() ? 0 : 1);
    texture.stale_[surface] = stale;
}

void texture_store_t::bind(unsigned unit, const bound_texture_t& bound) {
    // A texture of a device that has gone is as good as none.
    const bool usable = bound.texture && !bound.texture->renderer_.expired();
    state_.bind_texture(unit, usable ? bound.texture->name_ : 0, usable && bound.texture->desc().cube, bound.sampling);
}

void texture_store_t::bind_targets(const targets_t& targets) {
    const attachment_t color = attachment_of(targets.color);
    attachment_t depth = attachment_of(targets.depth);
    // A software renderer pays for a bound depth buffer at every block it draws, even untested, and a change of
    // attachments ends the work it has gathered for the target. So what leaves depth and stencil alone binds none,
    // unless the target already has the buffer bound.
    if (!targets.depth_used && !(drawing_.color == color && drawing_.depth == depth)) {
        // A draw without depth that follows one with depth on the same two surfaces therefore
        // keeps both attachments.
        depth = {};
    }
    bind_framebuffer(drawing_, GL_DRAW_FRAMEBUFFER, color, depth);
}

void texture_store_t::clear(const targets_t& targets, math::rect_t area, std::uint32_t flags, color_t color,
                            float depth, std::uint32_t stencil) {
    // Depth and stencil share their memory, and clearing both is the quicker.
    if ((flags & D3DCLEAR_ZBUFFER) && !has_stencil(targets.depth.format())) {
        // This also sets depth_used below, so the buffer is attached for the clear.
        flags |= D3DCLEAR_STENCIL;
    }
    targets_t bound = targets;
    bound.depth_used = (flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) != 0;
    bind_targets(bound);
    // glClear obeys the scissor rectangle and the write masks, so what earlier draws left in them
    // must go first.
    state_.set_scissor(area == targets.color.bounds() ? std::nullopt : std::optional(area));
    state_.set_write_masks({});
    const color_value_t value = color_value_t::from(color);
    glClearColor(value.r, value.g, value.b, value.a);
    glClearDepth(depth);
    glClearStencil(stencil & 0xff);
    glClear((flags & D3DCLEAR_TARGET ? GL_COLOR_BUFFER_BIT : 0) | (flags & D3DCLEAR_ZBUFFER ? GL_DEPTH_BUFFER_BIT : 0) |
            (flags & D3DCLEAR_STENCIL ? GL_STENCIL_BUFFER_BIT : 0));
}

void texture_store_t::show(const surface_t& surface, int left, int bottom, int right, int top) {
    const math::extent_t size = surface.size();
    bind_framebuffer(reading_, GL_READ_FRAMEBUFFER, attachment_of(surface), {});
    // The source rows run from the height down to 0, which turns the top-first picture over for
    // the window. The blit goes to whichever framebuffer is bound for drawing, so the caller must
    // bind the window's beforehand. Filtering is needed only when the sizes differ.
    glBlitFramebuffer(0, size.height, size.width, 0, left, bottom, right, top, GL_COLOR_BUFFER_BIT,
                      size == math::extent_t{right - left, top - bottom} ? GL_NEAREST : GL_LINEAR);
}

texture_store_t::attachment_t texture_store_t::attachment_of(const surface_t& surface) {
    if (!surface) {
        // Texture 0, which detaches whatever was attached.
        return {};
    }
    return {surface.texture()->name_, target_of(surface.texture()->desc(), surface.face()), surface.level()};
}

void texture_store_t::bind_framebuffer(framebuffer_t& framebuffer, unsigned binding, attachment_t color,
                                       attachment_t depth) {
    const auto attach = [binding](GLenum point, attachment_t& attached, attachment_t wanted) {
        if (attached != wanted) {
            attached = wanted;
            glFramebufferTexture2D(binding, point, wanted.texture ? wanted.target : GL_TEXTURE_2D, wanted.texture,
                                   wanted.level);
        }
    };
    // Has to precede the attaching, which acts on the framebuffer bound at that moment.
    glBindFramebuffer(binding, framebuffer.name);
    attach(GL_COLOR_ATTACHMENT0, framebuffer.color, color);
    attach(GL_DEPTH_STENCIL_ATTACHMENT, framebuffer.depth, depth);
}

// Binds on the last unit and calls OpenGL directly, not through state_. That unit stays the active
// one afterwards.
void texture_store_t::bind_for_filling(const texture_t& texture) {
    glActiveTexture(GL_TEXTURE0 + gl_state_t::texture_units - 1);
    glBindTexture(binding_of(texture.desc()), texture.name_);
}

} // namespace gfx
