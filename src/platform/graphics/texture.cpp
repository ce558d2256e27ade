/*
 * Surface operations check their target, clip to the level's bounds and hand the pixel work to the
 * texture store. The store is reached through the texture's weak pointer to its renderer, so once
 * the renderer is gone writes and fills fail and reads come back empty.
 */
#include "platform/graphics/texture.h"

#include "platform/graphics/gl/renderer.h"
#include "platform/graphics/picture.h"

#include <utility>

namespace gfx {

surface_t::surface_t(std::shared_ptr<texture_t> texture, int level, int face) {
    // A refused level or face is not stored, so the result equals a default surface.
    if (texture && level >= 0 && level < texture->desc().levels && face >= 0 &&
        face < (texture->desc().cube ? cube_face_count : 1)) {
        texture_ = std::move(texture);
        level_ = level;
        face_ = face;
    }
}

math::extent_t surface_t::size() const {
    return texture_ ? texture_->size(level_) : math::extent_t{};
}

D3DFORMAT surface_t::format() const {
    return texture_ ? texture_->format() : D3DFMT_UNKNOWN;
}

texture_store_t* surface_t::store() const {
    const auto renderer = texture_ && !is_depth(format()) ? texture_->renderer_.lock() : nullptr;
    return renderer ? renderer->textures() : nullptr;
}

HRESULT surface_t::write(const image_t& image, math::point_t at) const {
    texture_store_t* const textures = store();
    if (!textures) {
        return D3DERR_INVALIDCALL;
    }
    // An image that lies wholly outside the surface counts as success, with nothing written.
    const math::rect_t area = image.bounds().moved(at).intersected(bounds());
    if (area.empty()) {
        return S_OK;
    }
    if (area.size() == image.size()) {
        textures->write(*this, image, at);
    } else {
        // The crop is in the image's own coordinates, hence the subtraction. A 64 x 64 image put
        // at (-16, 0) on a larger surface is cropped from (16, 0) to 48 x 64 and lands at (0, 0).
        textures->write(*this, image.cropped(math::rect_t::at(area.origin() - at, area.size())), area.origin());
    }
    return S_OK;
}

HRESULT surface_t::fill(color_t color, std::optional<math::rect_t> area) const {
    texture_store_t* const textures = store();
    if (!textures) {
        return D3DERR_INVALIDCALL;
    }
    textures->fill(*this, area.value_or(bounds()).intersected(bounds()), color);
    return S_OK;
}

image_t surface_t::read(std::optional<math::rect_t> area) const {
    texture_store_t* const textures = store();
    const math::rect_t inside = area.value_or(bounds()).intersected(bounds());
    return textures && !inside.empty() ? textures->read(*this, inside) : image_t{};
}

math::rect_t surface_t::stale_area() const {
    // The count is tested first because the table stays empty until a surface has gone stale.
    return texture_ && texture_->stale_surfaces_ != 0 ? texture_->stale_[texture_->surface_index(level_, face_)]
                                                      : math::rect_t{};
}

texture_t::texture_t(std::weak_ptr<renderer_t> renderer, const texture_desc_t& desc, unsigned name)
    : renderer_(std::move(renderer)), desc_(desc), name_(name) {}

texture_t::~texture_t() {
    if (const auto renderer = renderer_.lock()) {
        renderer->destroy_texture(name_);
    }
}

math::extent_t texture_t::size(int level) const {
    return level_size(desc_.size, level);
}

std::size_t texture_t::surface_index(int level, int face) const {
    // With 4 levels, level 1 of face 2 has index 2 * 4 + 1 = 9.
    return static_cast<std::size_t>(face) * static_cast<std::size_t>(desc_.levels) + static_cast<std::size_t>(level);
}

} // namespace gfx
