/*
 * Shows the log over the scene and handles the pointer on its rows. The constructor sets slots and
 * menus aside and close() restores them, after which the object lives on only to fade. The scroll
 * bar and the rows share one view, so a drag or a key changes what entry_in() finds for a row.
 * Scene, veil and text are painted into a snapshot that is renewed only when the view's top
 * changes; highlight, scroll bar and voice marks are drawn over it in each frame.
 */
#include "scenario/message/back_log_window.h"

#include "data/locale/messages.h"
#include "device/d3d/app.h"
#include "device/d3d/color_fill.h"
#include "device/d3d/guards.h"
#include "process/cursor/cursor.h"
#include "process/system_menus.h"
#include "scenario/message/slot.h"
#include "scenario/message/slots.h"
#include "scenario/message/speaker_names.h"
#include "scenario/sound/voices.h"
#include "scenario/state/reader_input.h"
#include "settings/screen.h"
#include "ui/frame_menu/menu.h"

#include <algorithm>
#include <utility>

namespace scenario {
namespace {

/// The strip at the right that belongs to the scroll bar rather than to the rows.
constexpr std::int32_t scroll_bar_room = 166;

constexpr gfx::color_t veil_color = 0x80000000;
constexpr gfx::color_t highlight_color = 0xc00000a0;
constexpr gfx::color_t shadow_color = 0xff101010;
constexpr gfx::color_t voice_mark_color = 0xffffff00;
constexpr math::vec2_t shadow_offsets[] = {{0, 0}, {-1, -1}, {-1, 0}, {0, -1}};
constexpr std::int32_t voice_mark_message = 12;

std::int32_t row_height() {
    // At least 1, as row_at() divides by it.
    return std::max(settings::screen().view.height() / back_log_rows, 1);
}

/// Of a row's name, from the logical screen's corner. Its three lines follow below.
math::point_t row_origin(std::int32_t row) {
    // Centres the text column across the view, and a block of four lines within the row. Rows of
    // 180 with lines of 30 leave 30 above the name, so row 2 starts at 390.
    return {(settings::screen().view.width() - default_text_column * message_font_size()) / 2,
            (row_height() - 4 * message_line_height()) / 2 + row * row_height()};
}

gfx::color_t faded(gfx::color_t color, double opacity) {
    return gfx::with_alpha(color, static_cast<std::uint32_t>(math::to_int(gfx::alpha_of(color) * opacity)));
}

/// A pointer that is hidden stays so.
void show_pointer_over_voice(bool over_voice) {
    if (cursor_shape() != cursor_shape_none) {
        SetCursorShape(over_voice ? cursor_shape_hover : cursor_shape_pointer);
    }
}

font_ptr row_font(const text_style_t& style) {
    const font_ptr& standard = current_slot().pen.default_font();
    if (SameStyle(style, default_text_style())) {
        return standard;
    }
    font_ptr font = FindCachedFont(style);
    // A font that cannot be made is not cached, so it is tried again at the next drawing, and the
    // standard font stands in for it.
    if (!font && (font = FontForStyle(style))) {
        AddCachedFont(style, font);
    }
    return font ? font : standard;
}

/// Leaves out what lies at or below `bottom`, and gives the y of the next line.
std::int32_t DrawBackLogText(std::u16string_view text, const text_format_t& format, std::uint8_t alpha,
                             std::int32_t bottom) {
    laid_out_text_t laid_out = LayoutMessageText(text, format);
    std::erase_if(laid_out.glyphs, [bottom](const placed_glyph_t& glyph) { return glyph.at.y >= bottom; });
    draw_glyph_shapes(laid_out.glyphs, gfx::with_alpha(shadow_color, alpha), shadow_offsets);
    draw_glyphs(laid_out.glyphs, {}, alpha);
    // Taken from the whole layout, so lines that were left out still count in the height.
    return laid_out.next_y;
}

void draw_entry(const CBackLogEntry& entry, math::point_t origin, std::uint8_t alpha, std::int32_t bottom) {
    slot_pen_t& pen = current_slot().pen;
    if (!pen.default_font()) {
        return;
    }
    const std::int32_t size = message_font_size();
    if (!entry.name.empty()) {
        const speaker_name_t& record = LookupSpeakerName(entry.name);
        // The name is in the standard font whatever the entry's style, and its indent counts in
        // characters.
        const math::point_t at = origin + math::point_t{math::wrapping_mul(record.indent, size), 0};
        DrawBackLogText(record.written(entry.name), {.origin = at, .font = pen.default_font()}, alpha, bottom);
    }
    // The text starts one character to the left of the name's origin and a line below it.
    // draw_voice_marks() works out the same point, so the two must change together.
    text_format_t format{.origin = origin + math::point_t{-size, message_line_height()},
                         .font = row_font(entry.style),
                         .ruby_font = pen.ruby_font()};
    for (const std::u16string& line : entry.lines) {
        // A line may wrap, so the next one starts where the layout of this one ended.
        format.origin.y = DrawBackLogText(line, format, alpha, bottom);
    }
}

} // namespace

CBackLogWindow::CBackLogWindow(const std::deque<CBackLogEntry>& log, bool to_oldest)
    : log_(log), view_(static_cast<std::int32_t>(log.size()), to_oldest), fade_seconds_(window_fade_seconds()),
      slot_was_shown_(current_slot_shown()),
      snapshot_(D3D_CreateTexture(settings::screen().view.size(), D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8).object),
      voice_icon_(make_optional_sprite(u"voice")) {
    if (snapshot_) {
        snapshot_->SetName(u"BACK MSG MESSAGE");
    }
    if (voice_icon_) {
        voice_icon_->SetPatternByName("VOICE", sprite_flags::playing | sprite_flags::loop);
    }
    for (const std::shared_ptr<CMenu>& menu : CMenu::All()) {
        // Menus that are passive already are left out of the list, so that close() does not wake
        // what something else had put to rest.
        if (!menu->has(CMenu::passive)) {
            menu->flags |= CMenu::passive;
            menu->Deactivate();
            suspended_menus_.push_back(menu);
        }
    }
    if (slot_was_shown_) {
        hide_slots(false);
    }
}

void CBackLogWindow::close() {
    open_ = false;
    // Both are set together, because opacity() divides one by the other.
    fade_left_ = fade_seconds_ = window_fade_seconds();
    show_pointer_over_voice(false);
    if (slot_was_shown_) {
        show_slots();
    }
    std::shared_ptr<CMenu> last;
    // The list holds weak pointers, so a menu that has gone in the meantime is passed over.
    for (const std::weak_ptr<CMenu>& suspended : std::exchange(suspended_menus_, {})) {
        if (const std::shared_ptr<CMenu> menu = suspended.lock(); menu && menu->is_alive()) {
            menu->flags &= ~CMenu::passive;
            last = menu;
        }
    }
    // Only the last menu restored is activated, and only after the flags of the others are
    // cleared.
    if (last) {
        last->Activate();
    }
}

void CBackLogWindow::advance_fade(double seconds) {
    fade_left_ = std::max(fade_left_ - seconds, 0.0);
}

double CBackLogWindow::opacity() const {
    // The check also avoids dividing by zero when there is no fade time. With 0.1 of 0.4 seconds
    // left this is 0.25, so an opening window stands at 0.75 and a closing one at 0.25.
    const double left = fade_left_ > 0 ? fade_left_ / fade_seconds_ : 0;
    return open_ ? 1 - left : left;
}

const CBackLogEntry* CBackLogWindow::entry_in(std::int32_t row) const {
    const std::optional<std::int32_t> index = view_.entry_in(row);
    return index ? &log_[static_cast<std::size_t>(*index)] : nullptr;
}

std::optional<std::int32_t> CBackLogWindow::row_at(math::point_t point) const {
    math::rect_t rows = settings::screen().view;
    rows.right -= scroll_bar_room;
    if (!rows.contains(point)) {
        return std::nullopt;
    }
    // When the height does not divide by four, the pixels left at the bottom give row 4, which has
    // no entry. A height of 722 has two such lines.
    const std::int32_t row = (point.y - rows.top) / row_height();
    return entry_in(row) ? std::optional(row) : std::nullopt;
}

void CBackLogWindow::serve_rows(std::optional<math::point_t> pointer, bool& handled) {
    const std::optional<std::int32_t> row = pointer ? row_at(*pointer) : std::nullopt;
    const bool clicked = row && !handled && left_button_pressed();
    // The place where the pointer happens to be on opening does not count as a move.
    const bool moved = last_pointer_ && last_pointer_ != pointer;
    last_pointer_ = pointer;
    // A resting pointer selects nothing, so keys can move the selection away from under it. The
    // select() call comes last because it makes the change.
    if (row && (clicked || moved) && view_.select(*row)) {
        play_system_sound(cursor_sound);
    }
    show_pointer_over_voice(row && entry_in(*row)->has_audible_voice());

    // Read after the pointer's selection, so a click replays the row that it has just selected.
    const CBackLogEntry* const entry = entry_in(view_.selected_row());
    if (entry && !handled && (clicked || confirm_key_pressed() || pad_triggered(0) || pad_triggered(3))) {
        if (entry->has_audible_voice()) {
            replay_voices(entry->voices);
        }
        // Set for an entry without a voice as well, so the press does not go on to something else.
        handled = true;
    }
}

void CBackLogWindow::draw() {
    const math::rect_t& screen = settings::screen().view;
    const std::uint8_t alpha = to_alpha(opacity());
    // The fade applies to the finished snapshot as a whole. Without one, the veil and the rows are
    // each drawn with their own faded alpha in every frame.
    if (snapshot_) {
        refresh_snapshot();
        snapshot_->DrawRect(screen, {}, gfx::with_alpha(0xffffffff, alpha));
    } else {
        D3D_ColorFill({}, faded(veil_color, opacity()));
        draw_rows(screen.origin(), alpha);
    }
    draw_highlight();
    scroll_bar_.draw(gfx::with_alpha(0xffffffff, alpha));
    // The marks go as soon as closing begins, rather than fading out with the rest.
    if (open_ && !toplevel_menu_open()) {
        draw_voice_marks();
    }
}

void CBackLogWindow::refresh_snapshot() {
    // Empty before the first drawing, so that one always paints. After that a change of selection
    // alone costs no repaint.
    if (std::exchange(snapshot_top_, view_.top()) == view_.top()) {
        return;
    }
    gfx::device_t& device = D3D_Device();
    // Copies what the frame has drawn so far, so this must come before the highlight and the bar,
    // which would otherwise be caught in the picture. If the copy fails, the rows stand on black.
    if (FAILED(device.stretch_rect(device.back_buffer(), settings::screen().view, snapshot_->surface(), {},
                                   D3DTEXF_POINT))) {
        snapshot_->Fill({}, 0xff000000);
    }
    D3D_SetRenderTarget(snapshot_.get());
    D3D_ColorFill({}, veil_color);
    // The snapshot has its own corner at zero, and its text is opaque because draw() applies the
    // fade.
    draw_rows({}, 0xff);
    D3D_SetRenderTarget(nullptr);
}

void CBackLogWindow::draw_rows(math::point_t corner, std::uint8_t alpha) const {
    for (std::int32_t row = 0; row < back_log_rows; ++row) {
        if (const CBackLogEntry* const entry = entry_in(row)) {
            // Each entry is cut off at the end of its own row, so a long one does not run into the
            // next.
            draw_entry(*entry, corner + row_origin(row), alpha, corner.y + (row + 1) * row_height());
        }
    }
    TrimFontCache();
}

/// It lies over the text, so it adds its colour rather than covers.
void CBackLogWindow::draw_highlight() const {
    const math::rect_t& screen = settings::screen().view;
    // Spans the whole width, including the strip of the scroll bar where row_at() finds no row.
    const math::rect_t row = math::rect_t::at({screen.left, screen.top + view_.selected_row() * row_height()},
                                              {screen.width(), row_height()});
    velmora::graphic::saved_states_t states;
    states.render(D3DRS_DESTBLEND, D3DBLEND_ONE);
    D3DTexture::Draw(nullptr, math::rectf_t::from(row), {}, faded(highlight_color, opacity()));
}

void CBackLogWindow::draw_voice_marks() const {
    const std::int32_t size = message_font_size();
    const font_ptr& font = current_slot().pen.default_font();
    for (std::int32_t row = 0; row < back_log_rows; ++row) {
        if (const CBackLogEntry* const entry = entry_in(row); !entry || !entry->has_audible_voice()) {
            continue;
        }
        const math::rect_t& screen = settings::screen().view;
        const math::point_t first_line =
            screen.origin() + row_origin(row) + math::point_t{-size, message_line_height()};
        if (voice_icon_) {
            place_sprite(*voice_icon_, first_line);
            draw_sprite(*voice_icon_, opacity());
        } else if (font) {
            // Stands in for the icon, two characters further to the left so that it ends up beside
            // the text.
            DrawBackLogText(
                system_message(voice_mark_message),
                {.origin = first_line - math::point_t{2 * size, 0}, .font = font, .color = voice_mark_color},
                to_alpha(opacity()), screen.bottom);
        }
    }
}

} // namespace scenario
