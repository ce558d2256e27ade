#pragma once

#include "device/text/icon_sheet.h"
#include "device/text/markup.h"
#include "platform/font/log_font.h"
#include "platform/graphics/device.h"
#include "platform/math/geometry.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

class D3DFont;
using font_ptr = std::shared_ptr<D3DFont>;
/// The object is null when the result is a failure.
using font_result_t = gfx::created_t<font_ptr>;

/// How text is drawn, apart from the shapes of its glyphs.
struct font_style_t {
    /// text_flags.
    std::uint32_t flags = 0;
    /// What a text starts in, and what "[]" goes back to.
    gfx::color_t color = 0xffffffff;
    /// Unless 0, the next draw starts in this colour instead, and clears it.
    gfx::color_t pending_color = 0;
    /// The colour in which the last draw ended. Make it the pending one to carry a tag over to the next text.
    gfx::color_t current_color = 0xffffffff;
    /// Null uses font_icons().
    user_icons_ptr user_icons{};
    math::vec2_t scale{1, 1};
};

/// A font that draws and measures text with the tags of markup.h. Main thread only.
///
/// Fonts of one look share their glyph textures, so making another is cheap while one is alive. Drawing uses the
/// device's current blend states and settings::depth_2d().
class D3DFont {
public:
    class SSharedObject;

    /// `cache_size` is the side of the square that holds the glyphs in use; 0 chooses it by the font's height.
    /// A failure is logged.
    [[nodiscard]] static font_result_t Allocate(font::description_t description, std::int32_t cache_size = 0);
    [[nodiscard]] static font_result_t CreateFromDesc(const font::description_t& description,
                                                      std::int32_t cache_size = 0) {
        return Allocate(description, cache_size);
    }
    [[nodiscard]] static font_result_t CreateFromLogFont(const font::log_font_t& font, std::int32_t cache_size = 0,
                                                         std::uint32_t flags = 0) {
        return Allocate({font, flags}, cache_size);
    }
    /// For shut-down: takes the glyphs and icons from every font, whoever holds it. Such a font draws nothing.
    static void ReleaseAll();

    D3DFont(const D3DFont&) = delete;
    D3DFont& operator=(const D3DFont&) = delete;
    ~D3DFont();

    /// As the font took it: the height is positive, the width and quality are filled in, the pitch is detected, and
    /// the text flags have moved to `style`.
    [[nodiscard]] const font::description_t& description() const { return description_; }
    [[nodiscard]] std::int32_t height() const { return description_.font.height; }
    /// Null after ReleaseAll().
    [[nodiscard]] const std::shared_ptr<SSharedObject>& shared_object() const { return shared_; }

    /// Draws with the top left corner at (x, y). With offsets, as for an outline, each glyph is drawn at every one.
    HRESULT Draw(std::int32_t x, std::int32_t y, std::u16string_view text, std::span<const math::vec2_t> offsets = {}) {
        return Draw(x, y, text, style, offsets);
    }
    /// The same in another style than the font's own.
    HRESULT Draw(std::int32_t x, std::int32_t y, std::u16string_view text, font_style_t& in_style,
                 std::span<const math::vec2_t> offsets = {});

    /// The unscaled size, in which every line that holds something is height() tall.
    [[nodiscard]] math::extent_t GetTextExtent(std::u16string_view text, std::int32_t* line_count = nullptr) const {
        return GetTextExtent(text, style.flags, line_count, style.user_icons.get());
    }
    /// Null icons are font_icons().
    [[nodiscard]] math::extent_t GetTextExtent(std::u16string_view text, std::uint32_t flags, std::int32_t* line_count,
                                               const D3DFont_UserIcon* icons) const;
    /// How far one grapheme moves the pen, unscaled. A text's extent may be a little more than the sum of these.
    [[nodiscard]] float advance_of(std::u16string_view grapheme) const;
    /// The same of an icon.
    [[nodiscard]] float icon_advance() const;
    /// For text in the thread code page.
    [[nodiscard]] math::extent_t GetTextExtentA(std::string_view text) const;

    font_style_t style;

private:
    D3DFont(font::description_t description, std::uint32_t flags);
    HRESULT Create(std::int32_t cache_size);

    font::description_t description_;
    std::shared_ptr<SSharedObject> shared_;
    std::uint64_t ticket_;
};

/// While one lives, it gathers the box of every glyph quad that fonts draw: all the pixels that their text may touch.
/// Icons are drawn apart and are not counted. One made inside another hands its box on to the outer one.
class glyph_bounds_t {
public:
    glyph_bounds_t();
    glyph_bounds_t(const glyph_bounds_t&) = delete;
    glyph_bounds_t& operator=(const glyph_bounds_t&) = delete;
    ~glyph_bounds_t();

    /// Empty when nothing was drawn.
    [[nodiscard]] const math::rect_t& box() const { return box_; }
    /// Of a quad's corners, in the device's pixels.
    void add(std::span<const math::vec2_t> corners);
    /// The innermost one alive, or null.
    [[nodiscard]] static glyph_bounds_t* active();

private:
    glyph_bounds_t* outer_;
    math::rect_t box_;
};

inline HRESULT draw_font_text(D3DFont& font, std::int32_t x, std::int32_t y, std::u16string_view text) {
    return font.Draw(x, y, text);
}
