#pragma once

#include "device/input/button_bank.h"
#include "device/text/text_layout.h"
#include "ui/frame_menu/frame_images.h"

#include <cstdint>
#include <memory>
#include <vector>

class CMenu;

/// What the frame menus have in common. For their own use.
namespace frame_menu {

enum class piece_t { none, up_arrow, down_arrow, thumb };

/// How long the cursor has stayed on its row, and the balloon that this has brought up.
class cursor_rest_t {
public:
    void restart();
    void advance(double seconds);

    [[nodiscard]] double seconds() const { return seconds_; }
    [[nodiscard]] bool balloon_is_due() const { return delay_ms_ == 0; }

    text_layout_ptr balloon;

private:
    double seconds_ = 0;
    std::int32_t delay_ms_ = 0;
};

/// Turns a key that is held into presses.
class key_repeater_t {
public:
    /// Whether the key, 0 for none, counts in this frame. Enter never repeats.
    bool passes(std::uint8_t key, double seconds, key_repeat_t repeat);

private:
    std::uint8_t last_key_ = 0;
    double timer_ = 0;
};

struct shared_state_t {
    /// Oldest first.
    std::vector<std::shared_ptr<CMenu>> menus;
    std::shared_ptr<CMenu> active;
    frame_images_t default_frame;

    cursor_rest_t rest;
    key_repeater_t repeater;
    /// Keys are ignored until all are up.
    bool input_locked = false;
    piece_t pressed_piece = piece_t::none;
    /// Of the pointer from the thumb's top, when the button went down.
    std::int32_t drag_offset = 0;
};

[[nodiscard]] shared_state_t& shared();

} // namespace frame_menu
