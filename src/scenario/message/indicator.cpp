/*
 * Draws the mark at the end of a complete page, as an animated sprite or, when the game has no
 * sheet for it, as a bouncing glyph, and tells whether the reader asks to skip. The state is one
 * object for the whole program. SetNextPageMark sets the request, MakeIndicator loads the sprite,
 * and DrawIndicator checks option, request and page before it draws. The calls for auto and skip
 * mode change the animation once a sprite is loaded and the mark requested. Turning the option off
 * clears the request too, at the next draw.
 */
#include "scenario/message/indicator.h"

#include "data/locale/messages.h"
#include "platform/os/clock.h"
#include "platform/window/input.h"
#include "platform/window/main_window.h"
#include "scenario/message/slot.h"
#include "scenario/message/slots.h"
#include "scenario/message/text_options.h"
#include "scenario/message/typing.h"
#include "scenario/state/flags.h"
#include "scenario/state/hooks.h"
#include "scenario/state/reader_input.h"
#include "settings/screen.h"
#include "settings/settings.h"

#include <cmath>
#include <string>

namespace scenario {
namespace {

constexpr std::u16string_view sheet_name = u"indicator";
constexpr std::string_view standard_pattern = "STANDARD";
constexpr std::int32_t glyph_message = 9;
constexpr gfx::color_t glyph_color = 0xffc0c0c0;
constexpr double bounce_height = 4;
constexpr double bounce_ms_per_radian = 333;
/// In lines.
constexpr double sprite_drop = 0.35;
constexpr std::int32_t room_for_face = 3;

struct indicator_t {
    bool requested = false;
    bool made = false;
    std::unique_ptr<ISprite> sprite;
    /// "AUTO" or "SKIP" from the start of that animation until it is told to end; else empty.
    std::string_view mode;
};

indicator_t indicator;

bool loop_pattern(ISprite& sprite, std::string_view pattern) {
    return sprite.SetPatternByName(pattern, sprite_flags::playing | sprite_flags::loop);
}

/// A sheet may do without the change, or without the whole mode.
void play(const std::string& change, std::string_view lasting) {
    // Holds a view of the name, so `lasting` must outlive the animation; the callers pass
    // literals. `change` may be a temporary, as it is not used after play returns.
    const auto settle = [lasting](ISprite& sprite, double /*seconds*/) {
        sprite.on_end = nullptr;
        if (!loop_pattern(sprite, lasting)) {
            loop_pattern(sprite, standard_pattern);
        }
        return false;
    };
    ISprite& sprite = *indicator.sprite;
    sprite.on_end = nullptr;
    // With AUTO_BEGIN in the sheet, AUTO follows when it ends. Without it AUTO starts at once, and
    // STANDARD stands in if AUTO is missing as well.
    if (loop_pattern(sprite, change)) {
        sprite.on_end = settle;
    } else {
        settle(sprite, 0);
    }
}

bool is_wanted() {
    return text_options().indicator && !text_options().indicator_suppressed;
}

math::point_t position() {
    message_slot_t& slot = current_slot();
    const std::int32_t line = message_line_height();
    if (const auto end = slot.text_end(); end && text_options().indicator_follows_text && !IsSkipRequested()) {
        // With a line of 20, a sprite goes 10 right of the text's end and 20 + 7 below it. The
        // glyph gets 10 and 20, which draw_glyph takes off again, so its corner meets the text's
        // end.
        return *end + math::point_t{line / 2, line + (indicator.sprite ? math::to_int(sprite_drop * line) : 0)};
    }
    return slot.frame().layout().indicator - math::point_t{slot.has_face_at_right() ? room_for_face * line : 0, 0};
}

void draw_glyph(math::point_t at) {
    const font_ptr& font = current_slot().pen.default_font();
    if (!font) {
        return;
    }
    const std::int32_t line = message_line_height();
    // The sine without its sign repeats after pi radians, so a bounce takes about 333 * 3.14 =
    // 1046 ms and moves 4 pixels at scale 1.
    const double bounce =
        std::abs(std::sin(os::clock_milliseconds() / bounce_ms_per_radian)) * bounce_height * settings::screen().scale;
    const math::point_t corner = at + math::point_t{-line / 2, math::to_int(bounce) - line};
    font_style_t style{.color = glyph_color};
    font->Draw(corner.x, corner.y, system_message(glyph_message), style);
}

} // namespace

bool IsSkipRequested() {
    const bool control = window::key_is_down(VK_CONTROL);
    // Letting go of Control lifts the block on it, so the next press counts again. This comes
    // before the early return, so that a release is noticed while input is disabled too.
    if (!control) {
        store_flag(flag_t::disable_ctrl_skip, false);
    }
    const bool in_front = window::is_active();
    if ((!in_front && settings::shell().pause_inactive) || has_flag(flag_t::disable_input) ||
        has_flag(flag_t::disable_skip)) {
        return false;
    }
    // Control counts only with the window in front, even if the game runs on in the background.
    const bool by_control =
        control && in_front && !has_flag(flag_t::disable_ctrl_skip) && !has_flag(flag_t::cancel_load_skip);
    return has_flag(flag_t::skip_request) || by_control || custom_key_pressed(custom_key_t::skip) ||
           hooks().battle.skip_input_held();
}

bool IsAdvanceByWheel() {
    return window::is_active() && wheel_rolled_down() && input_guard().wait_timer <= 0;
}

void SetNextPageMark(bool show) {
    indicator.requested = show;
}

void ShowAutoSkipBegin() {
    const std::string_view mode = has_flag(flag_t::auto_mode) ? "AUTO" : "SKIP";
    // The comparison keeps repeated calls from restarting the animation. A change from AUTO to
    // SKIP goes straight to SKIP_BEGIN, without AUTO_END.
    if (indicator.sprite && indicator.requested && indicator.mode != mode) {
        indicator.mode = mode;
        play(std::string(mode) + "_BEGIN", mode);
    }
}

void ShowAutoSkipEnd() {
    if (indicator.sprite && indicator.requested && !indicator.mode.empty()) {
        // The stored mode names the animation, since the flag may have changed by now. Emptying it
        // makes a second call do nothing.
        play(std::string(std::exchange(indicator.mode, {})) + "_END", standard_pattern);
    }
}

void RefreshAutoSkipIndicator() {
    has_flag(flag_t::auto_mode) || skipping() ? ShowAutoSkipBegin() : ShowAutoSkipEnd();
}

void MakeIndicator() {
    // `made` is set even if no sheet is found, so the search is not repeated until
    // DestroyIndicator resets it.
    if (is_wanted() && !std::exchange(indicator.made, true)) {
        indicator.sprite = make_optional_sprite(sheet_name);
        if (indicator.sprite) {
            loop_pattern(*indicator.sprite, standard_pattern);
        }
    }
}

void DrawIndicator() {
    if (!is_wanted()) {
        DestroyIndicator();
        return;
    }
    MakeIndicator();
    if (!indicator.requested || !current_slot_shown() || !current_slot_holds_page() || text_is_typing()) {
        return;
    }
    if (indicator.sprite) {
        place_sprite(*indicator.sprite, position());
        draw_sprite(*indicator.sprite, 1);
    } else {
        draw_glyph(position());
    }
}

void DestroyIndicator() {
    indicator = {};
}

} // namespace scenario
