/*
 * Does the work of one message window: its pen makes fonts on demand, and the slot builds its
 * frame, loads its face and writes its page. PrepareMessageTexture opens a page, after which
 * write_name and DrawMessageText may write on it; lines of text move the page's write position
 * down and go to the typing code, while a name is drawn directly. The two slots live as long as
 * the program, and the flag msg_upper is looked up on each call to tell which is current.
 */
#include "scenario/message/slot.h"

#include "device/d3d/guards.h"
#include "foundation/files/file_kinds.h"
#include "scenario/message/speaker_names.h"
#include "scenario/message/text_options.h"
#include "scenario/message/typing.h"
#include "scenario/state/flags.h"
#include "settings/screen.h"

#include <algorithm>
#include <utility>

namespace scenario {

text_style_t slot_pen_t::style() const {
    text_style_t style = style_ ? *style_ : default_text_style();
    if (style.font.height < 1) {
        style.font.height = message_font_size();
    }
    return style;
}

void slot_pen_t::choose(text_style_t style, gfx::color_t color, bool follows_player) {
    // Taken before style_ is replaced. Comparing the resolved styles keeps the font when just the
    // colour changes; the default and ruby fonts do not depend on the choice at all.
    const text_style_t before = this->style();
    style_ = std::move(style);
    color_ = color;
    follows_player_ = follows_player;
    if (!SameStyle(before, this->style())) {
        font_ = nullptr;
    }
}

const font_ptr& slot_pen_t::font() {
    if (!font_ && !SameStyle(style(), default_text_style())) {
        font_ = FontForStyle(style());
    }
    if (!font_) {
        // The fallback is stored as the slot's font, so a style whose font could not be made is
        // not tried again until the style changes or the fonts are released. If the default fails
        // too, the next call tries both again.
        font_ = default_font();
    }
    return font_;
}

const font_ptr& slot_pen_t::default_font() {
    if (!default_font_) {
        default_font_ = FontForStyle(default_text_style());
    }
    return default_font_;
}

const font_ptr& slot_pen_t::ruby_font() {
    if (!ruby_font_) {
        ruby_font_ = make_ruby_font();
    }
    return ruby_font_;
}

void slot_pen_t::release_fonts() {
    font_ = default_font_ = ruby_font_ = nullptr;
}

void slot_pen_t::on_player_font_changed() {
    if (follows_player_) {
        style_.reset();
    }
    // Held over the release so that a failure to make the new font leaves the slot with the old
    // one. If no default font had been made yet, none is made here either.
    const font_ptr old_font = default_font_;
    release_fonts();
    if (old_font && !default_font()) {
        default_font_ = old_font;
    }
}

bool message_slot_t::has_frame_names(std::u16string_view sheet, std::u16string_view background) const {
    return sheet == sheet_name_ && background == background_name_;
}

void message_slot_t::set_frame_names(std::u16string_view sheet, std::u16string_view background) {
    sheet_name_ = sheet;
    background_name_ = background;
}

// The reference is good until release_frame; the next call then builds a frame from the names of
// that moment.
const message_frame_t& message_slot_t::frame() {
    return frame_ ? *frame_ : frame_.emplace(upper_, sheet_name_, background_name_);
}

bool message_slot_t::set_face(std::u16string_view name, bool at_right) {
    // An empty name or one that starts with '*' takes the face away, as does a picture that fails
    // to load.
    const bool wanted = !name.empty() && !name.starts_with(u'*');
    face_ =
        wanted ? D3D_LoadTexture(CreateFileName(FILE_KIND::image, u"face\\" + std::u16string(name))).object : nullptr;
    face_at_right_ = at_right;
    return face_ != nullptr;
}

void message_slot_t::clear_text() {
    release_page();
    if (texture_) {
        // Cancelled before the wipe, so that timed glyphs of the old page do not turn up on the
        // blank picture.
        cancel_typing(*texture_);
        texture_->clear();
    }
}

bool message_slot_t::PrepareMessageTexture() {
    if (!pen.font()) {
        return false;
    }
    if (page_) {
        return true;
    }
    const slot_layout_t& layout = frame().layout();
    const math::rect_t area = layout.text_area();
    // Must come before the texture may be replaced, since typing is cancelled by the texture it
    // writes to.
    clear_text();
    if (!texture_ || texture_->area() != area) {
        texture_ = message_texture_t::make(area, upper_ ? u"UpperMSG" : u"MSG");
    }
    if (!texture_) {
        return false;
    }
    begin_typing(*texture_);
    const math::point_t top{0, area.top};
    // From screen to texture heights: with the area's top at 480, a text y of 500 becomes 20, and
    // an origin y of 700 gives a bottom of 220.
    page_ = page_t{.name = layout.name - top, .next_line = layout.text - top, .bottom = layout.origin.y - area.top};
    return true;
}

// Leaves the page's write position and character count alone, so a page with just a name does not
// count as held.
void message_slot_t::write_name(std::u16string_view speaker) {
    const speaker_name_t& record = LookupSpeakerName(speaker);
    const font_ptr& font = pen.default_font() ? pen.default_font() : pen.font();
    laid_out_text_t name = LayoutMessageText(record.written(speaker), {.origin = {0, page_->name.y}, .font = font});

    const double centre = page_->name.x + static_cast<double>(record.indent) * message_font_size();
    // Laid out from x 0, then centred. A name place of 200, an indent of 1 and a font size of 24
    // put the centre at 224, so a name 96 wide moves by 176. Names too wide for that start at 0.
    const math::point_t shift{std::max(math::to_int(centre - name.end.x / 2.0), 0), 0};
    for (placed_glyph_t& glyph : name.glyphs) {
        glyph.at = glyph.at + shift;
    }
    texture_->DrawMessageRun(name.glyphs);
}

bool message_slot_t::DrawMessageText(std::u16string_view line, gfx::color_t color, bool instant) {
    const bool has_ruby = line.find(u'{') != line.npos;
    laid_out_text_t text = LayoutMessageText(line, {.origin = page_->next_line,
                                                    .font = pen.font(),
                                                    .ruby_font = has_ruby ? pen.ruby_font() : nullptr,
                                                    .color = color,
                                                    .columns = text_options().columns});
    // One line of the font must still fit below the end's y: a bottom of 220 and a height of 24
    // allow up to 196. A line that fails this is written all the same, and the position moves on.
    const bool fits = !text.overflows && text.end.y <= page_->bottom - pen.font()->height();
    page_->next_line.y = text.next_y;
    page_->end = text.end;
    page_->characters += text.characters;

    // The reader need not wait for what nobody can see.
    std::erase_if(text.glyphs, [&](const placed_glyph_t& glyph) { return glyph.at.y >= texture_->area().height(); });
    // Hands over the glyphs, so what the page needs from the text is read before this.
    type_line(texture_, std::move(text), instant);
    return fits;
}

std::optional<math::point_t> message_slot_t::text_end() const {
    return page_ ? std::optional(text_position() + page_->end) : std::nullopt;
}

math::point_t message_slot_t::text_position() const {
    const text_options_t& options = text_options();
    const math::point_t own = texture_->area().origin();
    // The script's y counts just together with an x. This moves the finished picture on the
    // screen, not the places within it.
    return options.draw_x ? math::point_t{*options.draw_x, options.draw_y.value_or(own.y)} : own;
}

void message_slot_t::draw_face(double fade) {
    if (!face_) {
        return;
    }
    const settings::screen_t& screen = settings::screen();
    const double width = face_->source_size().width * screen.scale;
    // A face 200 wide at a fade of 0.25 stands 50 beyond its side of the view; with the view's
    // right edge at 1280, its left is 1130.
    const double height = face_->source_size().height * screen.scale;
    // It slides out sideways, by its own width.
    const double left = face_at_right_ ? screen.view.right - width * (1 - fade) : screen.view.left - width * fade;
    const std::int32_t bottom = frame().layout().origin.y;

    const velmora::graphic::sampler_filter_guard_t filter(screen_filter());
    face_->DrawRect({math::to_int(left), math::to_int(bottom - height), math::to_int(left + width), bottom}, {},
                    gfx::with_alpha(0xffffffff, 255u - to_alpha(fade)));
}

void message_slot_t::draw_text(double fade, bool dimmed) const {
    if (texture_) {
        texture_->draw({text_position(), static_cast<float>(fade), dimmed});
    }
}

void message_slot_t::ReleaseMessageSlot() {
    if (texture_) {
        cancel_typing(*texture_);
    }
    // The page goes before the texture, because text_end takes an open page as proof that there is
    // a texture.
    release_page();
    texture_ = nullptr;
    face_ = nullptr;
    release_frame();
    pen.release_fonts();
}

message_slot_t& lower_slot() {
    static message_slot_t slot(false);
    return slot;
}

message_slot_t& upper_slot() {
    static message_slot_t slot(true);
    return slot;
}

message_slot_t& current_slot() {
    return has_flag(flag_t::msg_upper) ? upper_slot() : lower_slot();
}

message_slot_t& other_slot() {
    return has_flag(flag_t::msg_upper) ? lower_slot() : upper_slot();
}

} // namespace scenario
