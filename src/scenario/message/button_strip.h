#pragma once

#include "device/sprite/sprite.h"
#include "platform/math/geometry.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace scenario {

enum class button_t { skip, auto_mode, log, menu, save, quick_save, load, quick_load, next_stop = 9 };

/// Those that have a picture.
inline constexpr std::array pictured_buttons{button_t::skip, button_t::auto_mode, button_t::log,
                                             button_t::menu, button_t::save,      button_t::quick_save,
                                             button_t::load, button_t::quick_load};

enum class button_state_t { normal, hovered, pressed, latched };

/// The pictures and places of the message window's buttons. What they do is in buttons.h.
class button_strip_t {
public:
    /// Makes the buttons from the sheet of the lower slot's frame. A row of them that lies above `bottom_limit` slides
    /// out upward.
    void build(const ISprite& frame, std::int32_t bottom_limit);
    void release();
    [[nodiscard]] bool is_built() const { return buttons_.front().sprite != nullptr; }

    [[nodiscard]] button_state_t state(button_t button) const { return at(button).state; }
    /// True when that is a change.
    bool SetButtonState(button_t button, button_state_t state);
    void set_enabled(button_t button, bool enabled);

    // Places are those of a strip that is fully in.

    /// Empty for a button that the sheet lacks.
    [[nodiscard]] const math::rect_t& GetButtonRect(button_t button) const { return at(button).rect; }
    [[nodiscard]] const math::rect_t& GetButtonsRect() const { return bounds_; }
    /// The last one, where they overlap.
    [[nodiscard]] std::optional<button_t> button_at(math::point_t point) const;
    /// Just off the strip, on its inner side. Nothing unless the point is on a button.
    [[nodiscard]] std::optional<math::point_t> ButtonBesidePoint(math::point_t point) const;
    /// The centre of the nearest button.
    [[nodiscard]] std::optional<math::point_t> nearest_centre(math::point_t point) const;

    struct neighbour_t {
        math::point_t centre;
        bool wrapped;
    };
    /// To the left or above for a step of -1, and the other way for 1.
    [[nodiscard]] std::optional<neighbour_t> neighbour(button_t button, std::int32_t step) const;

    /// 1 is fully in, and 0 out of sight.
    [[nodiscard]] double progress() const { return progress_; }
    void set_progress(double progress) { progress_ = progress; }
    /// In while the pointer is near, and out otherwise.
    void slide(std::optional<math::point_t> pointer, double seconds);

    void draw(double opacity);

private:
    struct entry_t {
        std::unique_ptr<ISprite> sprite;
        button_state_t state = button_state_t::normal;
        bool enabled = false;
        math::rect_t rect;
    };

    [[nodiscard]] entry_t& at(button_t button) { return buttons_.at(static_cast<std::size_t>(button)); }
    [[nodiscard]] const entry_t& at(button_t button) const { return buttons_.at(static_cast<std::size_t>(button)); }
    void SetButtonPattern(button_t button);
    [[nodiscard]] math::rect_t hover_area() const;

    std::array<entry_t, pictured_buttons.size()> buttons_;
    math::rect_t bounds_;
    /// One step in the direction in which it slides out; zero without buttons.
    math::point_t outward_;
    double progress_ = 1;
};

[[nodiscard]] button_strip_t& button_strip();

} // namespace scenario
