#pragma once

#include "foundation/util/any.h"
#include "platform/graphics/color.h"
#include "platform/math/geometry.h"
#include "ui/menu2/grid/cell.h"
#include "ui/menu2/look/cursor.h"
#include "ui/menu2/text/menu_text.h"

#include <array>
#include <cstdint>
#include <string>

namespace menu2 {

class ClipScope;
class CMenu2;

/// An item's flags are these and the bits of text_mode.
namespace item_flags {
inline constexpr std::uint32_t hide_cursor = 0x2;
/// The cursor never rests on it.
inline constexpr std::uint32_t skip = 0x8;
inline constexpr std::uint32_t decide_without_cell = 0x10;
inline constexpr std::uint32_t cancel_without_cell = 0x20;
inline constexpr std::uint32_t no_click = 0x100;
inline constexpr std::uint32_t no_repeat = 0x200;
/// Its text is several, with back-quotes between them. Only a menu node looks at this.
inline constexpr std::uint32_t in_pieces = 0x40000000;

inline constexpr std::uint32_t caption = hide_cursor | skip | decide_without_cell;
} // namespace item_flags

/// Half as bright, and as opaque.
[[nodiscard]] constexpr gfx::color_t dimmed(gfx::color_t color) {
    return ((color >> 1) & 0x7f7f7f) | (color & 0xff000000);
}

/// The content of one cell.
class CMenu2Item {
public:
    static constexpr gfx::color_t default_color = 0xffffffff;
    static constexpr gfx::color_t mark_color = 0xff40ff80;

    struct SDrawParam {
        D3DFont& font;
        const CMenu2Item& item;
        draw_state_t state;
        GridT cell;
        text_cell_t area;
        /// Of the strip that is being drawn.
        ClipScope& clip;
    };

    struct SBalloonParam {
        const CMenu2Item& item;
        draw_state_t state;
        math::rectf_t area;
    };

    /// Draws the text in the colour of the state.
    struct CDefaultDraw {
        void operator()(const CMenu2& menu, const SDrawParam& param) const;
    };

    /// Asks the root for a balloon with the balloon text. The result is the request's id, or 0.
    struct CDefaultBalloon {
        std::uint32_t operator()(const CMenu2& menu, const SBalloonParam& param) const;
    };

    CMenu2Item() = default;
    CMenu2Item(std::uint32_t flags, std::u16string text, any::CAny item_value = {});
    CMenu2Item(std::uint32_t flags, std::u16string text, gfx::color_t color, any::CAny item_value);

    [[nodiscard]] const std::u16string& text() const { return text_; }
    [[nodiscard]] const std::u16string& balloon_text() const { return balloon_text_; }
    [[nodiscard]] gfx::color_t color(draw_state_t state = draw_state_t::active) const;
    /// 0 for no outline.
    [[nodiscard]] gfx::color_t outline_color() const { return outline_color_; }
    [[nodiscard]] std::uint32_t flags() const { return flags_; }
    [[nodiscard]] bool has(std::uint32_t flag) const { return (flags_ & flag) != 0; }
    /// Starts at 1, and moves on with every change, assignment included.
    [[nodiscard]] std::uint32_t revision() const { return revision_.value; }
    /// Its colours and text mode, for an owner that draws it.
    [[nodiscard]] text_look_t look(draw_state_t state) const;

    void SetText(const std::u16string& text) { change(text_, text); }
    void SetBalloonText(const std::u16string& text) { change(balloon_text_, text); }
    /// For all states; dimmed while the menu is behind.
    void SetColor(gfx::color_t color);
    void SetColor(draw_state_t state, gfx::color_t color);
    /// The colour of an item whose sub-menu is open. It stays bright while the menu is behind.
    void SetMarkColor();
    void SetOutlineColor(gfx::color_t color) { change(outline_color_, color); }
    void SetFlags(std::uint32_t flags) { change(flags_, flags); }

    /// The owner's.
    any::CAny value;

private:
    /// Belongs to the object rather than to its content.
    struct revision_t {
        revision_t() = default;
        revision_t(const revision_t&) noexcept {}
        revision_t& operator=(const revision_t&) noexcept {
            bump();
            return *this;
        }
        /// The item moved from has changed too.
        revision_t& operator=(revision_t&& from) noexcept {
            bump();
            from.bump();
            return *this;
        }
        void bump() { value = value + 1 == 0 ? 1 : value + 1; }

        std::uint32_t value = 1;
    };

    template <class T>
    void change(T& field, const T& wanted) {
        if (field != wanted) {
            field = wanted;
            revision_.bump();
        }
    }

    std::u16string text_;
    std::u16string balloon_text_;
    std::array<gfx::color_t, 3> colors_{default_color, default_color, dimmed(default_color)};
    gfx::color_t outline_color_ = 0;
    std::uint32_t flags_ = 0;
    revision_t revision_;
    mutable text_cache_t measured_;
};

/// The width of the item's text in a font, with its icons.
[[nodiscard]] std::int32_t text_width(const D3DFont& font, const CMenu2Item& item);

} // namespace menu2
