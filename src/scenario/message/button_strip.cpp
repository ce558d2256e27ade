/*
 * Draws the message window's strip of buttons, tells which button a point is on, and slides the
 * strip in and out. build copies the frame's sprite for each button, measures the copies, and
 * derives from their joined bounds the direction in which the strip leaves the screen. Hit tests,
 * neighbours and the hover band all work on those fixed rectangles, wherever the strip is drawn at
 * the moment. Sliding changes progress_ alone, which draw turns into a shift and a fade.
 */
#include "scenario/message/button_strip.h"

#include "device/d3d/guards.h"
#include "platform/os/format.h"
#include "scenario/message/frame.h"
#include "settings/screen.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>
#include <utility>

namespace scenario {
namespace {

// Indexed by the value of button_t, so the order has to follow the enumeration. next_stop is 9 and
// has no entry here or in buttons_, where at() would throw for it.
constexpr std::array<std::string_view, pictured_buttons.size()> button_names{"SKIP", "AUTO",  "LOG",  "MENU",
                                                                             "SAVE", "QSAVE", "LOAD", "QLOAD"};
// Indexed by button_state_t: pressed and latched share the DOWN picture.
constexpr std::array<std::string_view, 4> state_names{"ENABLE", "OVER", "DOWN", "DOWN"};
constexpr std::string_view disabled_name = "DISABLE";

constexpr double slide_seconds = 0.2;
// In pixels of the logical screen.
constexpr std::int32_t beside_distance = 24;
constexpr std::int32_t hover_margin = 16;
constexpr std::int32_t near_edge = 32;

std::int32_t scaled(std::int32_t length) {
    return math::to_int(length * settings::screen().scale);
}

// The same point that lay_out_slot gives the lower slot as its origin, so that the buttons line up
// with the frame they are copied from.
math::point_t home() {
    return {settings::screen().view.left, settings::screen().view.bottom};
}

math::point_t centre_of(const math::rect_t& rect) {
    return {rect.left + rect.width() / 2, rect.top + rect.height() / 2};
}

double distance(math::point_t a, math::point_t b) {
    return std::hypot(static_cast<double>(a.x) - b.x, static_cast<double>(a.y) - b.y);
}

void show_pattern(ISprite& sprite, button_t button, std::string_view state) {
    const std::string name = os::format("%s_%s", button_names.at(static_cast<std::size_t>(button)), state);
    // When the sheet lacks the pattern, the picture set before, such as the FRAME that came with
    // the copy, must not stay.
    if (!sprite.SetPatternByName(name, sprite_flags::playing)) {
        sprite.flags = 0;
        sprite.cell = -1;
    }
}

/// A sprite knows its box only from being drawn.
math::rect_t measure(ISprite& sprite, button_t button) {
    const velmora::graphic::scope_2d_t scope;
    // Alpha 0 keeps the trial drawing out of sight. It stays on the sprite until draw_sprite sets
    // an alpha of its own.
    sprite.color = gfx::with_alpha(sprite.color, 0);
    // A button may have a picture in some states and not in others, so the first state that yields
    // a box gives its place.
    for (const std::string_view state : {state_names[0], state_names[1], state_names[2], disabled_name}) {
        show_pattern(sprite, button, state);
        sprite.Draw(false);
        if (!sprite.GetBounds().empty()) {
            return sprite.GetBounds();
        }
    }
    return {};
}

math::point_t direction_out(const math::rect_t& bounds, std::int32_t bottom_limit) {
    if (bounds.empty()) {
        return {};
    }
    const math::point_t centre = centre_of(bounds);
    // A strip taller than it is wide is a column and leaves by the left or right side, whichever
    // half its centre is in. Anything else counts as a row and leaves upward or downward.
    if (bounds.height() > bounds.width()) {
        return {centre.x < settings::screen().size.width / 2 ? -1 : 1, 0};
    }
    return {0, centre.y < bottom_limit ? -1 : 1};
}

} // namespace

void button_strip_t::build(const ISprite& frame, std::int32_t bottom_limit) {
    bounds_ = {};
    for (const button_t button : pictured_buttons) {
        entry_t& entry = at(button);
        entry.sprite = std::make_unique<ISprite>();
        frame.CopyTo(*entry.sprite);
        // The sprite has to be in place before it is measured, since the rectangle kept is the one
        // at which it was drawn.
        place_sprite(*entry.sprite, home());
        entry.rect = measure(*entry.sprite, button);
        bounds_ = bounds_.united(entry.rect);
        SetButtonPattern(button);
    }
    outward_ = direction_out(bounds_, bottom_limit);
}

void button_strip_t::release() {
    // Takes the states and enabled flags with the sprites, but leaves progress_ as it is.
    buttons_ = {};
    bounds_ = {};
    outward_ = {};
}

void button_strip_t::SetButtonPattern(button_t button) {
    if (entry_t& entry = at(button); entry.sprite) {
        show_pattern(*entry.sprite, button,
                     entry.enabled ? state_names.at(static_cast<std::size_t>(entry.state)) : disabled_name);
    }
}

bool button_strip_t::SetButtonState(button_t button, button_state_t state) {
    // exchange gives back the old state, so the picture is set again on a real change and not on
    // each call with the same state.
    const bool changed = std::exchange(at(button).state, state) != state;
    if (changed) {
        SetButtonPattern(button);
    }
    return changed;
}

void button_strip_t::set_enabled(button_t button, bool enabled) {
    // The state is kept while the button is disabled, and its picture returns when the button is
    // enabled again.
    if (std::exchange(at(button).enabled, enabled) != enabled) {
        SetButtonPattern(button);
    }
}

std::optional<button_t> button_strip_t::button_at(math::point_t point) const {
    std::optional<button_t> found;
    for (const button_t button : pictured_buttons) {
        if (GetButtonRect(button).contains(point)) {
            found = button;
        }
    }
    return found;
}

std::optional<math::point_t> button_strip_t::ButtonBesidePoint(math::point_t point) const {
    const std::optional<button_t> button = button_at(point);
    if (!button) {
        return std::nullopt;
    }
    const math::rect_t& rect = GetButtonRect(*button);
    const std::int32_t gap = scaled(beside_distance);
    // The inner side is opposite to outward_: a column that leaves to the left gives a point to
    // the right of the button, at the same height.
    if (outward_.x != 0) {
        return math::point_t{outward_.x < 0 ? rect.right + gap : rect.left - gap, point.y};
    }
    return math::point_t{point.x, outward_.y < 0 ? rect.bottom + gap : rect.top - gap};
}

std::optional<math::point_t> button_strip_t::nearest_centre(math::point_t point) const {
    std::optional<math::point_t> nearest;
    for (const entry_t& entry : buttons_) {
        const math::point_t centre = centre_of(entry.rect);
        if (!entry.rect.empty() && (!nearest || distance(centre, point) < distance(*nearest, point))) {
            nearest = centre;
        }
    }
    return nearest;
}

std::optional<button_strip_t::neighbour_t> button_strip_t::neighbour(button_t button, std::int32_t step) const {
    // Buttons are compared along the strip: by y in a column, by x in a row.
    const auto along = outward_.x != 0 ? &math::point_t::y : &math::point_t::x;
    math::point_t from = centre_of(GetButtonRect(button));
    for (const bool wrapped : {false, true}) {
        std::optional<math::point_t> nearest;
        for (const entry_t& entry : buttons_) {
            const math::point_t centre = centre_of(entry.rect);
            // Strictly ahead, so the button itself does not count in the first pass.
            const bool ahead = !entry.rect.empty() && (centre.*along - from.*along) * step > 0;
            if (ahead && (!nearest || distance(centre, from) < distance(*nearest, from))) {
                nearest = centre;
            }
        }
        if (nearest) {
            return neighbour_t{*nearest, wrapped};
        }
        // Nothing lies ahead, so the second pass starts one pixel outside the opposite end. With a
        // strip from x = 100 to 500, a step of 1 restarts at 99 and a step of -1 at 501. A strip
        // with a single button then finds that button again.
        from.*along = (step > 0 ? bounds_.origin() : math::point_t{bounds_.right, bounds_.bottom}).*along - step;
    }
    return std::nullopt;
}

/// A band across the whole screen, which takes in the edge that the strip is close to.
math::rect_t button_strip_t::hover_area() const {
    if (outward_ == math::point_t{}) {
        return {};
    }
    const auto [width, height] = settings::screen().size;
    const std::int32_t near = scaled(near_edge);
    math::rect_t area{0, 0, width, height};
    if (outward_.y != 0) {
        // With a scale of 1 and a height of 720, a row that ends at 700 is 20 pixels from the
        // edge, less than near_edge, so the band runs down to 720 before the margin is added.
        area.top = outward_.y < 0 && bounds_.top < near ? 0 : bounds_.top;
        area.bottom = outward_.y > 0 && height - bounds_.bottom < near ? height : bounds_.bottom;
    } else {
        area.left = outward_.x < 0 && bounds_.left < near ? 0 : bounds_.left;
        area.right = outward_.x > 0 && width - bounds_.right < near ? width : bounds_.right;
    }
    const std::int32_t margin = scaled(hover_margin);
    return {area.left - margin, area.top - margin, area.right + margin, area.bottom + margin};
}

void button_strip_t::slide(std::optional<math::point_t> pointer, double seconds) {
    const bool near = pointer && hover_area().contains(*pointer);
    // A full slide takes slide_seconds: a frame of 0.05 seconds moves progress_ by 0.25. The clamp
    // holds it within 0 and 1 after a long frame.
    progress_ = std::clamp(progress_ + (near ? seconds : -seconds) / slide_seconds, 0.0, 1.0);
}

void button_strip_t::draw(double opacity) {
    if (!is_built()) {
        return;
    }
    const double out = 1 - progress_;
    // At a progress of 0.25, a row 40 pixels high that leaves downward is drawn 30 pixels below
    // its place.
    const math::point_t shift{math::to_int(out * outward_.x * bounds_.width()),
                              math::to_int(out * outward_.y * bounds_.height())};
    for (auto entry = buttons_.rbegin(); entry != buttons_.rend(); ++entry) {
        place_sprite(*entry->sprite, home() + shift);
        draw_sprite(*entry->sprite, opacity * progress_);
    }
}

button_strip_t& button_strip() {
    static button_strip_t strip;
    return strip;
}

} // namespace scenario
