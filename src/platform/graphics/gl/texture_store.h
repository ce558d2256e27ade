#pragma once

#include "platform/graphics/gl/gl_state.h"
#include "platform/graphics/texture.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>

namespace gfx {

/// The OpenGL textures of one device, and the framebuffers that reach them. Its context must be current for every
/// call, and surfaces and areas must be valid.
///
/// Every texture keeps its top row first, whether it was written or drawn; only showing one turns it over.
class texture_store_t {
public:
    explicit texture_store_t(gl_state_t& state);
    texture_store_t(const texture_store_t&) = delete;
    texture_store_t& operator=(const texture_store_t&) = delete;
    ~texture_store_t();

    /// Its pixels are undefined. Null when memory runs out.
    [[nodiscard]] std::shared_ptr<texture_t> create(const texture_desc_t& desc, std::weak_ptr<renderer_t> owner);
    void destroy(unsigned name);
    [[nodiscard]] static bool belongs_to(const texture_t& texture, const renderer_t& owner);

    void write(const surface_t& surface, const image_t& image, math::point_t at);
    [[nodiscard]] image_t read(const surface_t& surface, math::rect_t area);
    void fill(const surface_t& surface, math::rect_t area, color_t color);
    void copy(const surface_t& source, math::rect_t from, const surface_t& destination, math::rect_t to, bool linear);
    void generate_levels(texture_t& texture);

    void bind(unsigned unit, const bound_texture_t& bound);
    void bind_targets(const targets_t& targets);
    /// Takes D3DCLEAR_ flags.
    void clear(const targets_t& targets, math::rect_t area, std::uint32_t flags, color_t color, float depth,
               std::uint32_t stencil);
    /// Copies a surface into the bound framebuffer of a window, whose rows run upward.
    void show(const surface_t& surface, int left, int bottom, int right, int top);

    /// Marks an area of the surface (or all) as not what was drawn into it (surface_t::stale_area). Writes, fills and
    /// copies keep the marks true themselves: a copy of stale pixels is stale.
    static void mark_stale(const surface_t& surface, std::optional<math::rect_t> area = {});
    /// Good pixels in an area of the surface (or all): it is good when they cover what was stale.
    static void mark_good(const surface_t& surface, std::optional<math::rect_t> area = {});
    /// How often the pixels of a stale surface have been read.
    [[nodiscard]] std::uint64_t stale_reads() const { return stale_reads_; }

private:
    struct attachment_t {
        unsigned texture = 0;
        unsigned target = 0;
        int level = 0;

        friend bool operator==(const attachment_t&, const attachment_t&) = default;
    };

    struct framebuffer_t {
        unsigned name = 0;
        attachment_t color;
        attachment_t depth;
    };

    [[nodiscard]] static attachment_t attachment_of(const surface_t& surface);
    static void bind_framebuffer(framebuffer_t& framebuffer, unsigned binding, attachment_t color, attachment_t depth);
    static void bind_for_filling(const texture_t& texture);
    static void mark(texture_t& texture, std::size_t surface, math::rect_t stale);
    /// Uncounted: for copies.
    [[nodiscard]] image_t read_pixels(const surface_t& surface, math::rect_t area);

    gl_state_t& state_;
    std::set<unsigned> names_;
    framebuffer_t drawing_;
    framebuffer_t reading_;
    std::uint64_t stale_reads_ = 0;
};

} // namespace gfx
