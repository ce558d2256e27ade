/*
 * Turns a record of the image table into a textured quad. The constructor loads the picture, fills
 * in the record's NaN fields and stores an area relative to the widget's position together with
 * its texture coordinates. placed() scales and moves that area, and draw() sends the result out as
 * a fan of four corners. make_user_icon() takes a separate path and loads the record's file as a
 * sheet of cells for fonts.
 */
#include "ui/widget/image.h"

#include "data/tables/image.h"
#include "device/d3d/file_texture.h"
#include "device/d3d/guards.h"
#include "device/text/icon_sheet.h"
#include "foundation/files/file_kinds.h"
#include "platform/os/code_page.h"
#include "platform/os/path.h"
#include "ui/widget/primitive.h"

#include <cmath>
#include <optional>

namespace velmora::widget {
namespace {

/// A name that starts so is a picture of the sprite folder.
constexpr std::u16string_view sprite_prefix = u"..\\sprite\\";

std::u16string picture_path(const imageinf_t& record) {
    const std::u16string name = os::to_wide(record.file_name);
    // A name shorter than the prefix just yields a shorter piece and fails the comparison. On a
    // match the prefix is cut off, since the file kind already selects the folder.
    if (os::same_name(name.substr(0, sprite_prefix.size()), sprite_prefix)) {
        return CreateFileName(FILE_KIND::sprite, name.substr(sprite_prefix.size()));
    }
    return CreateFileName(FILE_KIND::image, name);
}

float or_else(float value, float fallback) {
    return std::isnan(value) ? fallback : value;
}

/// From pixels of the picture file, which may have been loaded reduced or padded.
math::rectf_t to_texture_coordinates(const math::rectf_t& source, const D3DTexture& texture) {
    const auto span = [](std::int32_t file, std::int32_t loaded, std::int32_t allocated) {
        // Gives the file size that the whole allocated texture would stand for. A file 200 wide,
        // loaded at 100 into a texture of 128, gives 256, so file pixel 100 maps to 100 / 256, the
        // same as loaded pixel 50 of 128. The product is formed in double, so it cannot overflow
        // an integer.
        return static_cast<float>(static_cast<double>(file) * allocated / loaded);
    };
    const float width = span(texture.source_size().width, texture.image_size().width, texture.texture_size().width);
    const float height = span(texture.source_size().height, texture.image_size().height, texture.texture_size().height);
    return {source.left / width, source.top / height, source.right / width, source.bottom / height};
}

} // namespace

math::vec2_t image_offset(const imageinf_t& record) {
    // A NaN offset centres the piece on the position: one from 10 to 50 gets -20.
    return {or_else(record.offset_x, -(record.right - record.left) / 2),
            or_else(record.offset_y, -(record.bottom - record.top) / 2)};
}

image_t::image_t(const imageinf_t* record) {
    if (!record) {
        return;
    }
    texture_ = std::make_shared<graphic::file_texture_t>(picture_path(*record));
    // The picture has to be loaded before its size is known, and that size replaces a NaN right or
    // bottom. Without a picture the replacement is 0.
    const texture_ptr& loaded = texture_->prepare();
    const math::extent_t picture = loaded ? loaded->source_size() : math::extent_t{};
    const math::rectf_t source{record->left, record->top, or_else(record->right, static_cast<float>(picture.width)),
                               or_else(record->bottom, static_cast<float>(picture.height))};
    unplaced_.area = math::rectf_t{0, 0, source.width(), source.height()}.moved(image_offset(*record));
    if (loaded) {
        unplaced_.texture_area = to_texture_coordinates(source, *loaded);
    }
}

image_t::quad_t image_t::placed(math::vec2_t position, math::vec2_t scale) const {
    const math::rectf_t& area = unplaced_.area;
    // The area is relative to the position, so scaling before moving keeps the position fixed.
    // From -20 to 20 at scale 2 and position 100 it becomes 60 to 140. The texture area stays as
    // it is, because the same piece is shown at every scale.
    const math::rectf_t scaled{area.left * scale.x, area.top * scale.y, area.right * scale.x, area.bottom * scale.y};
    return {scaled.moved(position), unplaced_.texture_area};
}

void image_t::draw(const quad_t& quad, gfx::color_t color, math::vec2_t scale, bool round,
                   const draw::draw_param_t& param) const {
    // Without its picture it would show as a blank block.
    if (gfx::alpha_of(color) == 0 || !texture_ || !texture_->prepare()) {
        return;
    }
    // Declared outside the condition so that the guard, if made, lives until the fan has been
    // drawn.
    std::optional<graphic::sampler_filter_guard_t> filter;
    if (scale != math::vec2_t{1, 1}) {
        filter.emplace(D3DTEXF_LINEAR);
    }
    const auto& [area, uv] = quad;
    gfx::textured_screen_vertex_t fan[] = {
        {.x = area.left, .y = area.top, .color = color, .u = uv.left, .v = uv.top},
        {.x = area.right, .y = area.top, .color = color, .u = uv.right, .v = uv.top},
        {.x = area.right, .y = area.bottom, .color = color, .u = uv.right, .v = uv.bottom},
        {.x = area.left, .y = area.bottom, .color = color, .u = uv.left, .v = uv.bottom},
    };
    draw_fan(fan, param, texture_.get(), round);
}

user_icons_ptr make_user_icon(std::int32_t image_id) {
    const imageinf_t* record = find_imageinf(image_id);
    // A missing record counts as width 0, so one test covers both that and a record without width.
    const std::int32_t cell_size = record ? math::to_int(record->right - record->left) : 0;
    if (cell_size <= 0) {
        return nullptr;
    }
    auto icons = std::make_shared<D3DFont_UserIcon>();
    icons->Load(CreateFileNameA(FILE_KIND::image, record->file_name), cell_size);
    return icons;
}

} // namespace velmora::widget
