#pragma once

#include "core/node/inputter.h"
#include "core/scene/cursor_service.h"
#include "foundation/util/any.h"
#include "platform/math/geometry.h"
#include "ui/widget/image.h"
#include "ui/widget/menu/button_traits.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace velmora::widget::menu {

/// A picture beside a menu that the mouse can press.
class aux_button_t {
public:
    using traits_t = button_traits_t;

    /// Ids of the image table. One that is 0 or unknown takes the picture before it.
    struct images_t {
        std::int32_t normal = 0;
        std::int32_t hover = 0;
        std::int32_t pressed = 0;
    };

    /// A further place that counts as the button, measured from a corner of the menu's body.
    struct hit_area_t {
        math::rectf_t rect;
        bool from_right = false;
        bool from_bottom = false;
        /// Its units are half the font's size across and a line down, rather than logical pixels.
        bool by_line = false;
    };

    aux_button_t(std::unique_ptr<traits_t> traits, const images_t& images, const std::optional<hit_area_t>& extra_area,
                 any::CAny value);

    /// Takes up a press that the traits remember, for the node that has the button. Without an input state, or a
    /// press, the traits start afresh.
    void resume(const inputter::state_t* state, const std::shared_ptr<inputter::node_t>& node);
    /// One step of the mouse. The caller does the firing, so a callback is free to replace the button.
    [[nodiscard]] std::optional<traits_t::fire_t> handle_pointer(inputter::state_t& state,
                                                                 const std::shared_ptr<inputter::node_t>& node);
    void reset_to_normal(const inputter::state_t& state, const inputter::node_t& node);

    /// The font's size is in logical pixels.
    void draw(const menu2::grid_layout_t& layout, std::int32_t font_size);
    /// In place of draw(), while another menu has the turn. It ignores the mouse until it is drawn again.
    void retire();

    [[nodiscard]] const any::CAny& value() const { return value_; }
    [[nodiscard]] button_state_t state() const { return state_; }
    /// It is still shown as pressed, but no longer is.
    [[nodiscard]] bool just_released() const { return drawn_state_ == button_state_t::pressed && !is_pressed(); }
    [[nodiscard]] repeat_storage_ptr storage() const { return traits_->storage(); }
    /// The picture shown in that state; null when the table has none for it.
    [[nodiscard]] const image_t* image_of(button_state_t state) const;

    /// For the close button of a menu that takes a click anywhere as Decide: a click on the button stays a cancel.
    bool close_guard = false;

private:
    using image_ptr = std::shared_ptr<const image_t>;

    [[nodiscard]] bool is_pressed() const { return state_ >= button_state_t::pressed; }
    [[nodiscard]] bool contains(math::vec2_t point, bool button_held) const;
    void set_state(button_state_t state);

    std::unique_ptr<traits_t> traits_;
    any::CAny value_;
    image_ptr normal_;
    image_ptr hover_;
    image_ptr pressed_;
    std::optional<hit_area_t> extra_area_;

    button_state_t state_ = button_state_t::normal;
    std::optional<button_state_t> drawn_state_;
    core::cursor_request_t hover_pointer_;
    // They follow the normal picture, and stand still during a press.
    std::optional<math::rectf_t> hit_rect_;
    std::optional<math::rectf_t> extra_rect_;
};

} // namespace velmora::widget::menu
