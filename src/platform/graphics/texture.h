#pragma once

#include "platform/graphics/format.h"
#include "platform/graphics/image.h"
#include "platform/math/geometry.h"
#include "platform/os/result.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace gfx {

class renderer_t;
class texture_store_t;
class texture_t;

/// Asks for every mip level, down to 1 x 1.
inline constexpr int all_levels = 0;

struct texture_desc_t {
    /// Any size: it is never rounded to a power of two. A cube's is square.
    math::extent_t size;
    D3DFORMAT format = D3DFMT_A8R8G8B8;
    /// D3DUSAGE_ bits.
    std::uint32_t usage = 0;
    D3DPOOL pool = D3DPOOL_DEFAULT;
    int levels = 1;
    bool cube = false;
};

/// One level of one face of a texture, which it keeps alive; or none. The back buffer, plain surfaces and depth
/// buffers are textures with a single level.
///
/// Every operation sees the draws made before it. Each fails with D3DERR_INVALIDCALL on no surface, on a depth
/// buffer, and once the device is gone.
class surface_t {
public:
    surface_t() = default;
    /// No surface when the texture is null or lacks that level or face.
    explicit surface_t(std::shared_ptr<texture_t> texture, int level = 0, int face = 0);

    explicit operator bool() const { return texture_ != nullptr; }
    [[nodiscard]] const std::shared_ptr<texture_t>& texture() const { return texture_; }
    [[nodiscard]] int level() const { return level_; }
    [[nodiscard]] int face() const { return face_; }
    [[nodiscard]] math::extent_t size() const;
    [[nodiscard]] math::rect_t bounds() const { return math::rect_t::at({}, size()); }
    [[nodiscard]] D3DFORMAT format() const;

    /// Overwrites pixels; what does not fit is left out. Other levels stay as they are.
    HRESULT write(const image_t& image, math::point_t at = {}) const;
    /// Overwrites the pixels of the area that lie on the surface, or all.
    HRESULT fill(color_t color, std::optional<math::rect_t> area = {}) const;
    /// The pixels of the area that lie on the surface, or all. Empty on failure.
    [[nodiscard]] image_t read(std::optional<math::rect_t> area = {}) const;
    /// Where its pixels may not be the ones the game drew, as a frame left undrawn or a copy of such pixels leaves
    /// them: the rectangle around all such pixels, or an empty one. It goes when the surface is written, filled or
    /// cleared with good pixels over all of it.
    [[nodiscard]] math::rect_t stale_area() const;
    [[nodiscard]] bool stale() const { return !stale_area().empty(); }

    friend bool operator==(const surface_t&, const surface_t&) = default;

private:
    /// Null when the pixels cannot be reached.
    [[nodiscard]] texture_store_t* store() const;

    std::shared_ptr<texture_t> texture_;
    int level_ = 0;
    int face_ = 0;
};

/// Made by a device, and may outlive it. Main thread only.
class texture_t : public std::enable_shared_from_this<texture_t> {
public:
    texture_t(const texture_t&) = delete;
    texture_t& operator=(const texture_t&) = delete;
    ~texture_t();

    /// With the number of levels that it really has.
    [[nodiscard]] const texture_desc_t& desc() const { return desc_; }
    [[nodiscard]] math::extent_t size(int level = 0) const;
    [[nodiscard]] D3DFORMAT format() const { return desc_.format; }
    [[nodiscard]] surface_t surface(int level = 0, int face = 0) { return surface_t(shared_from_this(), level, face); }
    /// Whether any of its surfaces is stale, so that sampling it gives pixels that were never drawn.
    [[nodiscard]] bool stale() const { return stale_surfaces_ != 0; }

private:
    friend class texture_store_t;
    friend class surface_t;

    texture_t(std::weak_ptr<renderer_t> renderer, const texture_desc_t& desc, unsigned name);

    [[nodiscard]] std::size_t surface_index(int level, int face) const;

    std::weak_ptr<renderer_t> renderer_;
    texture_desc_t desc_;
    unsigned name_;
    /// One for each surface, level by level within a face; empty while none has been stale.
    std::vector<math::rect_t> stale_;
    int stale_surfaces_ = 0;
};

} // namespace gfx
