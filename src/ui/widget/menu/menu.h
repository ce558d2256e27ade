#pragma once

#include "core/draw/node.h"
#include "core/node/inputter.h"
#include "ui/widget/base.h"
#include "ui/widget/menu/aux_button.h"
#include "ui/widget/menu/lettering.h"
#include "ui/widget/menu/lines.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace velmora::widget::menu {

/// In logical pixels.
struct menu_setup_t {
    std::int32_t input_priority = 0;
    std::int32_t font_size = 20;
    bool two_columns = false;
    // The middle of the screen where not given.
    std::optional<float> x{};
    std::optional<float> y{};
    /// As wide as its texts where not given.
    std::optional<float> width{};
    /// Negative shows all the lines.
    std::int32_t visible_lines = -1;
    align_t align{};
};

/// A grid menu as a node of a scene. It is laid out from the scene's transform, and what the player does to it waits
/// for the scene's input pass, so that its callbacks run there, with the input state. Any of them may end the node.
///
/// Make it with std::make_shared, and enter it into the core's draw and input containers.
class menu_t : public draw::node_t,
               public inputter::node_t,
               public std::enable_shared_from_this<menu_t>,
               public writable_position_t<menu_t>,
               public writable_align_t<menu_t>,
               public lines_t {
public:
    using aux_button_t = menu::aux_button_t;
    using close_traits_t = menu::close_traits_t;
    using left_traits_t = menu::left_traits_t;
    using right_traits_t = menu::right_traits_t;

    enum class button_place_t { close, left, right };
    /// How the next layout brings the cursor into view.
    enum class scroll_mode_t { none, nearest, with_margin };

    /// The item is the left one of its line. It and the value may be null. The answer is not used.
    using activate_fn = std::function<bool(inputter::state_t&, item_t*, const any::CAny* value, bool by_mouse)>;
    /// There is no item, and the value is the button's.
    using arrow_fn =
        std::function<bool(inputter::state_t&, item_t*, const any::CAny* value, bool repeated, bool by_mouse)>;

    explicit menu_t(const menu_setup_t& setup);

    /// Sees each input before the grid executes it, and may change it. True uses up the step's input.
    std::function<bool(inputter::state_t&, menu2::CMenu2&, menu2::input_t&)> input_hook;
    /// After the grid has its size, and before it is placed.
    std::function<void(menu2::CMenu2&)> layout_hook;
    /// Puts the cursor on the pending line, in the node's stead.
    std::function<void(menu2::CMenu2&, menu2::GridT)> cursor_placement_hook;
    activate_fn on_decide;
    /// Also for the close button, with its value.
    activate_fn on_cancel;
    arrow_fn on_left;
    arrow_fn on_right;

    /// Puts it on top of all menus, with the turn. While any node that was opened lives, every node's grid is drawn
    /// by the widget root, over the scene; otherwise each is drawn in its place in the scene.
    void open();

    // Looks

    /// A picture of the image folder, with cells of 20 pixels.
    void set_icons(std::u16string_view sheet);
    /// Lets texts turn and shift their glyphs with angle tags.
    void set_angle_tags(bool on);
    /// In percent of the font's size.
    void set_line_spacing(std::int32_t percent) { change(line_spacing_, percent, geometry_count_); }
    void set_visible_lines(std::int32_t lines) { change(setup_.visible_lines, lines, geometry_count_); }
    void set_width(std::optional<float> width) { change(setup_.width, width, geometry_count_); }
    /// As it was made, but for the two setters above.
    [[nodiscard]] const menu_setup_t& setup() const { return setup_; }
    // In logical pixels.
    [[nodiscard]] std::int32_t line_height() const { return setup_.font_size * line_spacing_ / 100; }
    /// As of the last layout.
    [[nodiscard]] float menu_width() const { return menu_width_; }

    // The cursor. What is pending takes effect with the next layout.

    /// Any negative line is the last.
    void set_pending_line(std::int32_t line) { pending_line_ = line; }
    [[nodiscard]] std::optional<std::int32_t> pending_line() const { return pending_line_; }
    /// In pixels of the screen.
    void set_pending_scroll(float scroll) { pending_scroll_ = scroll; }
    /// The pending scroll, or else the grid's.
    [[nodiscard]] float scroll() const;
    void set_scroll_mode(scroll_mode_t mode) { scroll_mode_ = mode; }
    /// The first layout then neither moves the cursor into the right column nor brings the pointer to it.
    void skip_first_placement() { first_update_ = false; }
    /// The cursor's line, counted from the top of the view.
    [[nodiscard]] std::int32_t cursor_screen_row() const;
    /// Calls the grid's CursorFunc with the cursor as it is.
    void notify_cursor();

    // Input

    /// As if the player had given it. With a line, the cursor goes there first.
    void inject(menu2::Input_ID id, std::optional<std::int32_t> line = {});
    void inject_decide() { inject(menu2::Input_ID::Decide, 0); }
    void inject_cancel() { inject(menu2::Input_ID::Cancel); }
    /// The grid's InputAfterFunc, which queues the input. An owner that replaces that passes on to this one.
    menu2::Input_ID default_filter(const menu2::input_t& input);

    // Buttons

    /// Replaces the one in that place. Keep the result for the traits of the next button in this place.
    repeat_storage_ptr make_button(button_place_t place, std::unique_ptr<button_traits_t> traits,
                                   const aux_button_t::images_t& images, any::CAny value,
                                   const std::optional<aux_button_t::hit_area_t>& extra_area = {},
                                   const inputter::state_t* state = nullptr);
    aux_button_t& add_close_button(any::CAny value = {});
    void remove_button(button_place_t place) { buttons_[static_cast<std::size_t>(place)].reset(); }
    /// Null when there is none.
    [[nodiscard]] aux_button_t* button(button_place_t place) const {
        return buttons_[static_cast<std::size_t>(place)].get();
    }

    void transform(const draw::draw_param_t& param) override;
    void draw(const draw::draw_param_t& param) override;
    void input(inputter::state_t& state) override;

private:
    struct activation_t {
        bool decided;
        /// -1 without a cell.
        std::int32_t line;
        bool by_mouse;
    };

    struct injected_t {
        menu2::Input_ID id;
        std::optional<std::int32_t> line;
    };

    void connect_grid();
    void set_up_two_columns();
    void draw_buttons();

    void follow(const math::matrix_t& matrix);
    void size_grid();
    void place_grid(const math::matrix_t& matrix);
    void apply_pending();
    void place_first();
    [[nodiscard]] std::int32_t resolved(std::int32_t line) const;

    void execute_queued(inputter::state_t& state);
    bool dispatch_activations(inputter::state_t& state);
    void take_injected();
    void reset_buttons(const inputter::state_t& state);
    void run_button(button_place_t place, inputter::state_t& state);

    menu_setup_t setup_;
    std::int32_t line_spacing_ = 120;
    lettering_t lettering_;
    float menu_width_ = 0;
    seen_count_t seen_geometry_;
    seen_count_t seen_content_;
    math::vec3_t scale_{1, 1, 1};
    math::vec3_t translation_;

    std::optional<std::int32_t> pending_line_;
    std::optional<float> pending_scroll_;
    scroll_mode_t scroll_mode_ = scroll_mode_t::none;
    bool first_update_ = true;

    std::deque<menu2::input_t> device_inputs_;
    std::deque<activation_t> activations_;
    std::deque<injected_t> injected_;
    std::array<std::unique_ptr<aux_button_t>, 3> buttons_;

    std::shared_ptr<void> open_token_;
    /// The grid can outlive the node, so its callbacks reach the node only through this.
    std::shared_ptr<menu_t*> link_ = std::make_shared<menu_t*>(this);
};

} // namespace velmora::widget::menu
