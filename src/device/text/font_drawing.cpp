// Drawing and measuring text.

#include "device/d3d/app.h"
#include "device/d3d/errors.h"
#include "device/text/font.h"
#include "device/text/glyph_batch.h"
#include "device/text/shared_font.h"
#include "foundation/strings/graphemes.h"
#include "platform/os/code_page.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Takes the place of an empty list of offsets, so that the drawing loops still run once.
constexpr math::vec2_t no_offset[] = {{0, 0}};

/// The sheet that icon tags refer to; null when it has no picture.
const D3DFont_UserIcon* usable_icons(const D3DFont_UserIcon* own) {
    const D3DFont_UserIcon& sheet = own ? *own : font_icons();
    return sheet.texture ? &sheet : nullptr;
}

/// Hands each grapheme, line break and tag of the text to the visitor.
template <class Visitor>
void walk_text(std::u16string_view text, std::uint32_t flags, Visitor& visitor) {
    using GRAPHEME::SSEGMENT;
    const auto on_grapheme = [&](const SSEGMENT& segment) {
        visitor.grapheme(segment.of(text));
        return true;
    };
    const auto on_line_break = [&](const SSEGMENT&) {
        visitor.line_break();
        return true;
    };
    const auto on_tag = [&](int closing, const SSEGMENT& segment) {
        visitor.tag(closing, segment.of(text));
        return true;
    };
    GRAPHEME::ParseText(text, on_grapheme, on_line_break, D3DFont_QualifySelector(flags), on_tag);
}

// Draws while the text is walked. The pen is in target pixels with the scale already applied, and
// colour and transform stay as the last tag left them, across line breaks too.
class text_painter_t {
public:
    text_painter_t(D3DFont::SSharedObject& glyphs, font_style_t& style, math::vec2_t start, math::extent_t target,
                   std::span<const math::vec2_t> offsets)
        : glyphs_(glyphs), style_(style), offsets_(offsets), batch_(target, style.scale, offsets), left_(start.x),
          pen_(start) {}

    void grapheme(std::u16string_view text) {
        std::optional<glyph_t> glyph = glyphs_.find(text);
        if (!glyph) {
            // Making a glyph may overwrite a cell that waiting quads still refer to, so they are
            // drawn first.
            batch_.flush();
            const auto made = glyphs_.RasterizeGlyph(text);
            // A failure is kept for finish(), and the rest of the text is still drawn.
            batch_.note(made.result);
            glyph = made.object;
        }
        if (glyph->texture) {
            batch_.DrawGlyphQuads(*glyph, pen_, style_.current_color, transform_);
        }
        // A negative advance counts as none, here as in the measurer and advance_of(), so the pen
        // never backs up and both agree on the width.
        pen_.x += std::max(glyph->advance, 0.0f) * style_.scale.x;
    }

    // Goes back to the left edge where the text began. With a line feed of 20 and a scale of 1.5
    // the pen moves down by 30.
    void line_break() { pen_ = {left_, pen_.y + static_cast<float>(glyphs_.line_feed()) * style_.scale.y}; }

    // The closing character tells the kind of tag: '>' sets the transform for the glyphs that
    // follow, ']' the colour, and anything else is an icon. Without a usable sheet an icon takes
    // no room at all.
    void tag(int closing, std::u16string_view content) {
        if (closing == '>') {
            transform_ = read_angle_tag(content, glyphs_.description().font.height);
        } else if (closing == ']') {
            style_.current_color =
                has(text_flags::ignore_colors) ? style_.color : read_color_tag(content, style_.color);
        } else if (const D3DFont_UserIcon* icons = usable_icons(style_.user_icons.get())) {
            if (!has(text_flags::hide_icons)) {
                draw_icon(*icons, read_icon_tag(content));
            }
            // Hidden icons move the pen as well, so hiding them does not shift the text behind
            // them.
            pen_.x += static_cast<float>(glyphs_.full_advance()) * style_.scale.x;
        }
    }

    HRESULT finish() {
        batch_.flush();
        return batch_.result();
    }

private:
    [[nodiscard]] bool has(std::uint32_t flag) const { return (style_.flags & flag) != 0; }

    void draw_icon(const D3DFont_UserIcon& icons, std::int32_t number) {
        // Icons do not go through the batch; the glyphs before them must be drawn first to keep
        // the order of the text.
        batch_.flush();
        const math::vec2_t room{static_cast<float>(glyphs_.full_advance()), static_cast<float>(glyphs_.line_height())};
        // The icon is the largest square that fits the room, set in its middle. At a scale of 1, a
        // room of 24 by 20 gives a side of 20, moved right by 2.
        const float side = std::min(room.x, room.y);
        const math::vec2_t centred = pen_ + (room - math::vec2_t{side, side}) / 2;
        const math::rectf_t square{0, 0, side * style_.scale.x, side * style_.scale.y};
        const gfx::color_t tint = GreyColour(style_.current_color, has(text_flags::grey_icons));
        // Icons follow the outline offsets only when the flag asks for it; otherwise they are
        // drawn once, in place.
        for (const math::vec2_t offset : has(text_flags::offset_icons) ? offsets_ : no_offset) {
            const math::vec2_t at = centred + offset;
            batch_.note(icons.DrawCell(square.moved({std::floor(at.x + 0.5f), std::floor(at.y + 0.5f)}), number, tint));
        }
    }

    D3DFont::SSharedObject& glyphs_;
    font_style_t& style_;
    std::span<const math::vec2_t> offsets_;
    glyph_batch_t batch_;
    float left_;
    math::vec2_t pen_;
    std::optional<glyph_transform_t> transform_;
};

// Follows the painter's pen without the scale and draws nothing. The pen starts again at 0 on each
// line, while the size keeps the widest line.
class text_measurer_t {
public:
    text_measurer_t(D3DFont::SSharedObject& glyphs, bool count_icons) : glyphs_(glyphs), count_icons_(count_icons) {}

    void grapheme(std::u16string_view text) { add(glyphs_.measure(text)); }

    void line_break() {
        pen_ = 0;
        line_is_empty_ = true;
        ++lines_;
    }

    void tag(int closing, std::u16string_view) {
        // Colour and angle tags take no room. The caller has already settled whether icons count.
        if (closing == '}' && count_icons_) {
            add({static_cast<float>(glyphs_.full_advance())});
        }
    }

    [[nodiscard]] math::extent_t size() const { return size_; }
    [[nodiscard]] std::int32_t lines() const { return lines_; }

private:
    void add(const glyph_t& glyph) {
        pen_ += std::max(glyph.advance, 0.0f);
        // The margin widens the text but does not move the pen. Advances of 10 and 12 with a
        // margin of 2 give a width of 12, then 24.
        size_.width = std::max(size_.width, math::to_int(pen_ + static_cast<float>(glyph.margin)));
        // A line adds its height with the first thing on it. At a height of 20, two lines of text
        // with an empty one between them measure 40, though lines() says 3.
        if (std::exchange(line_is_empty_, false)) {
            size_.height = math::wrapping_add(size_.height, glyphs_.description().font.height);
        }
    }

    D3DFont::SSharedObject& glyphs_;
    bool count_icons_;
    float pen_ = 0;
    bool line_is_empty_ = true;
    math::extent_t size_;
    std::int32_t lines_ = 1;
};

} // namespace

HRESULT D3DFont::Draw(std::int32_t x, std::int32_t y, std::u16string_view text, font_style_t& in_style,
                      std::span<const math::vec2_t> offsets) {
    // Stands before the early returns, so a pending colour is used up even when nothing gets
    // drawn.
    in_style.current_color = in_style.pending_color != 0 ? std::exchange(in_style.pending_color, 0) : in_style.color;
    if (text.empty() || !shared_) {
        return S_OK;
    }
    const math::extent_t target = D3D_Device().render_target().size();
    const std::int32_t top = math::wrapping_add(y, shared_->vertical_offset());
    // Text that starts beyond the right or bottom edge is skipped, and its tags are not read. Text
    // that starts left of the target or above it goes on, since later glyphs may reach into view.
    if (x > target.width || top > target.height) {
        return S_OK;
    }
    text_painter_t painter(*shared_, in_style, {static_cast<float>(x), static_cast<float>(top)}, target,
                           offsets.empty() ? no_offset : offsets);
    walk_text(text, in_style.flags, painter);
    return log_operation_error("D3DFont::Draw", painter.finish());
}

math::extent_t D3DFont::GetTextExtent(std::u16string_view text, std::uint32_t flags, std::int32_t* line_count,
                                      const D3DFont_UserIcon* icons) const {
    math::extent_t size;
    std::int32_t lines = 1;
    if (shared_) {
        // Icons count only if the flag is set and the sheet has a picture, because the painter
        // gives no room to icons without one.
        text_measurer_t measurer(*shared_, (flags & text_flags::measure_icons) != 0 && usable_icons(icons));
        walk_text(text, flags, measurer);
        size = measurer.size();
        lines = measurer.lines();
    }
    if (line_count) {
        *line_count = lines;
    }
    return size;
}

float D3DFont::advance_of(std::u16string_view grapheme) const {
    return shared_ ? std::max(shared_->measure(grapheme).advance, 0.0f) : 0;
}

float D3DFont::icon_advance() const {
    return shared_ ? static_cast<float>(shared_->full_advance()) : 0;
}

math::extent_t D3DFont::GetTextExtentA(std::string_view text) const {
    return GetTextExtent(os::to_wide(text));
}
