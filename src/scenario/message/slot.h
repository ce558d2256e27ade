#pragma once

#include "scenario/message/fonts.h"
#include "scenario/message/frame.h"
#include "scenario/message/message_texture.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace scenario {

/// The font and colour that a slot writes in.
class slot_pen_t {
public:
    /// Its height is above 0.
    [[nodiscard]] text_style_t style() const;
    [[nodiscard]] gfx::color_t color() const { return color_; }
    /// A style that follows the player's font is dropped when that changes.
    void choose(text_style_t style, gfx::color_t color, bool follows_player);

    // Fonts are made on first use, and are null when that fails.

    /// Of the style, else the default one.
    [[nodiscard]] const font_ptr& font();
    [[nodiscard]] const font_ptr& default_font();
    [[nodiscard]] const font_ptr& ruby_font();

    void release_fonts();
    void on_player_font_changed();

private:
    std::optional<text_style_t> style_;
    bool follows_player_ = true;
    gfx::color_t color_ = 0xffffffff;
    font_ptr font_;
    font_ptr default_font_;
    font_ptr ruby_font_;
};

/// One of the two message windows: its frame, its face picture and its page of text.
class message_slot_t {
public:
    explicit message_slot_t(bool upper) : upper_(upper) {}

    // The frame

    [[nodiscard]] bool has_frame_names(std::u16string_view sheet, std::u16string_view background) const;
    /// They take effect once the frame has been released.
    void set_frame_names(std::u16string_view sheet, std::u16string_view background);
    [[nodiscard]] bool has_frame() const { return frame_.has_value(); }
    /// Built on first use.
    [[nodiscard]] const message_frame_t& frame();
    void release_frame() { frame_.reset(); }

    // The face

    /// False when there is none now.
    bool set_face(std::u16string_view name, bool at_right);
    [[nodiscard]] bool has_face_at_right() const { return face_ && face_at_right_; }

    // The page

    slot_pen_t pen;

    /// Some text is there for the reader to see.
    [[nodiscard]] bool holds_page() const { return page_ && page_->characters > 0; }
    /// The next line starts a new page.
    void release_page() { page_.reset(); }
    /// The same, and the text is wiped now.
    void clear_text();
    /// Starts a page unless one is open. False when there is nothing to write on or with.
    bool PrepareMessageTexture();
    // These two need an open page.
    void write_name(std::u16string_view speaker);
    /// False when the line does not fit the window.
    bool DrawMessageText(std::u16string_view line, gfx::color_t color, bool instant);
    /// On the screen: where one more glyph would go. Nothing without a page.
    [[nodiscard]] std::optional<math::point_t> text_end() const;

    // `fade` runs from 0, fully there, to 1.
    void draw_face(double fade);
    void draw_text(double fade, bool dimmed) const;

    /// Lets go of the page and of all pictures and fonts. The names of the frame and the style stay.
    void ReleaseMessageSlot();

private:
    /// Its places count from the texture's corner.
    struct page_t {
        math::point_t name;
        math::point_t next_line;
        std::int32_t bottom = 0;
        math::point_t end{};
        std::int64_t characters = 0;
    };

    [[nodiscard]] math::point_t text_position() const;

    bool upper_;
    std::u16string sheet_name_;
    std::u16string background_name_;
    std::optional<message_frame_t> frame_;
    texture_ptr face_;
    bool face_at_right_ = false;
    std::shared_ptr<message_texture_t> texture_;
    /// Never without a texture.
    std::optional<page_t> page_;
};

[[nodiscard]] message_slot_t& lower_slot();
[[nodiscard]] message_slot_t& upper_slot();
/// The flag msg_upper says which is which.
[[nodiscard]] message_slot_t& current_slot();
[[nodiscard]] message_slot_t& other_slot();

} // namespace scenario
