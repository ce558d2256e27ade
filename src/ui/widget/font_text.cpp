/*
 * Draws a text with a font chosen for its height in screen pixels rather than stretching one font.
 * Setters tie what affects the measurement to a content count, and the outline's colour to an
 * appearance count. transform() turns size and matrix into a font key, gets the font from a cache
 * shared by the texts, and measures again when key or content has changed. draw() then adds the
 * measured offset to the transformed position, running transform() itself first if the content has
 * moved on since.
 */
#include "ui/widget/font_text.h"

#include "device/d3d/guards.h"
#include "foundation/util/numeric.h"
#include "settings/screen.h"
#include "ui/menu2/look/scopes.h"
#include "ui/menu2/text/shared_font.h"
#include "ui/widget/primitive.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace velmora::widget {
namespace {

font_set_id_t font_set_of(font_text_t::face_t face) {
    using enum font_set_id_t;
    // The order must match the enumerators of face_t, whose values are the indices: condensed is 3
    // and takes the fourth entry. A negative value becomes a huge index in the cast and ends at
    // proportional too.
    constexpr font_set_id_t sets[] = {proportional, monospace,   traditional, condensed,
                                      message,      interface_m, interface_p};
    const auto index = static_cast<std::size_t>(face);
    return index < std::size(sets) ? sets[index] : proportional;
}

std::int32_t glyph_page_size() {
    constexpr double large_screen_scale = 1.35;
    return settings::screen().scale < large_screen_scale ? 512 : 1024;
}

float vertical_scale(const math::matrix_t& matrix) {
    const auto parts = draw::decompose_transform(matrix);
    if (!parts) {
        return 1;
    }
    const math::quat_t rotation = math::normalize(parts->rotation);
    if (rotation == math::quat_t{}) {
        return parts->scale.y;
    }
    // Turning the scale back by the inverse rotation shows which part of it acts vertically. After
    // a quarter turn in the plane, a scale of (2, 3, 1) gives 2 or -2 instead of 3, so transform()
    // has to take the absolute value.
    return math::transform_normal(parts->scale, math::matrix_t::rotation(math::conjugate(rotation))).y;
}

/// The shares of a text's width and height that lie before its position.
math::vec2_t share_before(align_t align) {
    const auto [horizontal, vertical] = align;
    return {horizontal == align_t::start    ? 0
            : horizontal == align_t::centre ? 0.5f
                                            : 1,
            vertical == align_t::start      ? 0
            : vertical == align_t::centre   ? 0.45f
            : vertical == align_t::baseline ? 0.8f
                                            : 1};
}

} // namespace

/// What all font texts share, while there are any.
class font_text_t::data_t {
public:
    static std::shared_ptr<data_t> get() {
        // Each text holds the strong reference, so the cache goes with the last text and the next
        // one starts afresh.
        static std::weak_ptr<data_t> in_use;
        std::shared_ptr<data_t> data = in_use.lock();
        if (!data) {
            in_use = data = std::make_shared<data_t>();
        }
        return data;
    }

    /// Neighbouring texts mostly have one matrix, so the last answer is kept.
    float text_scale(const math::matrix_t& matrix) {
        // Until the first change the default matrix is paired with a scale of 1, so a matrix equal
        // to it is answered without being decomposed.
        if (matrix != last_matrix_) {
            last_matrix_ = matrix;
            last_scale_ = vertical_scale(matrix);
        }
        return last_scale_;
    }

    font_ptr font(const font_key_t& key) {
        // The weak entries let a font go once no text uses it, while its key stays in the map. The
        // glyph page size is not part of the key: a new screen scale affects fonts fetched later,
        // not those still alive.
        font_ptr font = fonts_[key].lock();
        if (!font) {
            fonts_[key] = font = menu2::get_shared_font({.size = key.pixel_size,
                                                         .face = font_set_of(key.face),
                                                         .bold = key.bold,
                                                         .glyph_page_size = glyph_page_size()});
        }
        return font;
    }

private:
    math::matrix_t last_matrix_;
    float last_scale_ = 1;
    std::map<font_key_t, std::weak_ptr<D3DFont>> fonts_;
};

font_text_t::font_text_t(std::int32_t size, math::vec2_t position, gfx::color_t color, double alpha)
    : writable_position_t(position), writable_color_t(color, alpha), data_(data_t::get()), size_(size) {}

font_text_t& font_text_t::set_text(wstring_t text) {
    // Setting the same text again, even in every frame, leaves the count alone and costs no
    // measuring.
    if (text_.view() != text.view()) {
        text_ = std::move(text);
        ++content_count_;
    }
    return *this;
}

font_text_t& font_text_t::set_size(std::int32_t size) {
    change(size_, size, content_count_);
    return *this;
}

font_text_t& font_text_t::set_face(face_t face, bool bold) {
    change(face_, face, content_count_);
    change(bold_, bold, content_count_);
    return *this;
}

font_text_t& font_text_t::set_outline(outline_mode_t mode, gfx::color_t color) {
    change(outline_mode_, mode, content_count_);
    // The colour is read directly by draw() and does not alter the extent, whereas the mode goes
    // into the outline that measure() builds.
    change(outline_color_, color, appearance_count_);
    return *this;
}

font_text_t& font_text_t::set_draw_flags(std::uint32_t flags) {
    change(flags_, flags & ~text_flags::layout_bits, content_count_);
    return *this;
}

font_text_t& font_text_t::set_user_icons(const user_icons_ptr& icons) {
    change(user_icons_, icons, content_count_);
    return *this;
}

void font_text_t::transform(const draw::draw_param_t& param) {
    // Size 20 at a scale of 1.125 gives 22.5, which rounds to the even 22. A text scaled almost to
    // nothing would round to 0, so the key holds at least 1.
    const double pixels = std::abs(round_half_even(static_cast<float>(size_) * data_->text_scale(param.matrix)));
    // Keys are compared after rounding, so a slow zoom changes fonts only at whole pixel sizes.
    // The initial key has size 0, which no computed key can have, so the first transform() is
    // certain to fetch a font.
    if (const font_key_t key{std::max(math::to_int(pixels), 1), face_, bold_}; key != font_key_) {
        font_key_ = key;
        font_ = data_->font(key);
        // The extent depends on the font, so the text is measured again even if its content is the
        // same.
        seen_content_.invalidate();
    }
    if (seen_content_.catch_up(content_count())) {
        measure();
    }
}

void font_text_t::measure() {
    extent_ = font_ ? font_->GetTextExtent(text_, flags_, nullptr, user_icons_.get()) : math::extent_t{};
    const math::vec2_t share = share_before(align());
    // Whole-pixel offsets keep glyphs off half pixels: a centred text 101 wide gets -50.5, rounded
    // to -50. A baseline text 20 high gets -16.
    offset_ = {round_half_even(-share.x * static_cast<float>(extent_.width)),
               round_half_even(-share.y * static_cast<float>(extent_.height))};
    outline_ = outline_t(outline_mode_, font_key_.pixel_size);
}

void font_text_t::draw(const draw::draw_param_t& param) {
    // A text set after the last transform() would otherwise be drawn with the offset of the old
    // one.
    if (seen_content_.is_behind(content_count())) {
        transform(param);
    }
    const gfx::color_t ink = effective_color(color(), alpha() * param.alpha);
    if (gfx::alpha_of(ink) == 0 || !font_ || text_.empty()) {
        return;
    }
    const menu2::saved_texture_t texture;
    graphic::saved_states_t states;
    states.fvf();

    // The offset is already in screen pixels, so it is added after the transformation; passing it
    // through the matrix would scale it twice.
    const math::vec2_t corner = to_screen(position(), param.matrix, false) + offset_;
    const std::int32_t x = math::to_int(round_half_even(corner.x));
    const std::int32_t y = math::to_int(round_half_even(corner.y));
    const std::uint8_t outline_alpha = outline_.alpha(gfx::alpha_of(ink));
    // The outline goes first so that the text covers it. Its strength comes from the ink's alpha,
    // so both fade together.
    if (outline_alpha != 0 && gfx::alpha_of(outline_color_) != 0) {
        font_style_t style{.flags = flags_ | text_flags::ignore_colors | text_flags::hide_icons,
                           .color = gfx::with_alpha(outline_color_, outline_alpha),
                           .user_icons = user_icons_};
        font_->Draw(x, y, text_, style, outline_.offsets());
    }
    font_style_t style{.flags = flags_, .color = ink, .user_icons = user_icons_};
    font_->Draw(x, y, text_, style);
}

} // namespace velmora::widget
