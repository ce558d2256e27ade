#pragma once

#include "core/draw/param.h"
#include "platform/graphics/color.h"
#include "platform/math/geometry.h"

#include <cstdint>
#include <memory>

struct D3DCellTexture;

namespace velmora {
struct imageinf_t;

namespace graphic {
class texture_t;
}
} // namespace velmora

namespace velmora::widget {

/// A record of the image table with its picture loaded: a piece of a texture, and where that lies from a widget's
/// position.
class image_t {
public:
    /// What is drawn of an image, and where.
    struct quad_t {
        math::rectf_t area;
        math::rectf_t texture_area;
    };

    /// Null gives an image of no size.
    explicit image_t(const imageinf_t* record);

    [[nodiscard]] quad_t placed(math::vec2_t position, math::vec2_t scale) const;
    /// It is filtered unless the scale is 1. Nothing is drawn while its picture cannot be loaded.
    void draw(const quad_t& quad, gfx::color_t color, math::vec2_t scale, bool round,
              const draw::draw_param_t& param) const;

private:
    std::shared_ptr<graphic::texture_t> texture_;
    quad_t unplaced_;
};

/// The record's top left corner from a widget's position.
[[nodiscard]] math::vec2_t image_offset(const imageinf_t& record);

/// An icon sheet for texts: the record's whole picture, cut into cells as wide as the record. Null without such a
/// record, or when it has no width.
[[nodiscard]] std::shared_ptr<D3DCellTexture> make_user_icon(std::int32_t image_id);

} // namespace velmora::widget
