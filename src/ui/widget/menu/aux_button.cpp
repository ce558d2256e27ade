/*
 * Runs a picture button beside a menu: it looks up the pictures, tracks the mouse and paints.
 * handle_pointer() moves the state and asks the traits when to fire, while draw() shows that state
 * and sets the hit rectangles that the next pointer step tests against. A button that has not been
 * drawn since it was made or retired therefore ignores the mouse. A press takes the input focus
 * for the node, and the release or reset_to_normal() gives it back.
 */
#include "ui/widget/menu/aux_button.h"

#include "data/tables/image.h"
#include "device/d3d/guards.h"
#include "device/input/di_application.h"
#include "foundation/system/log.h"
#include "process/cursor/cursor.h"
#include "settings/screen.h"
#include "ui/menu2/grid/layout.h"

#include <algorithm>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

namespace velmora::widget::menu {
namespace {

/// Hit rectangles lie where the vertices do.
constexpr math::vec2_t half_pixel_back{-0.5F, -0.5F};

/// An id that the image table lacks comes from a damaged or incomplete game folder. It is told once, so that a menu
/// made again every page does not fill the log.
void report_missing_image(std::int32_t id) {
    static std::mutex guard;
    static std::set<std::int32_t> told;
    const std::lock_guard lock(guard);
    if (told.insert(id).second) {
        DebugPrint("btImage has no image %d: the button shows the picture before it", id);
    }
}

/// Finds a button's pictures in turn. One named again shares its picture; one that is 0 or unknown takes the picture
/// found last, or none.
class image_finder_t {
public:
    std::shared_ptr<const image_t> operator()(std::int32_t id) {
        const imageinf_t* record = id != 0 ? find_imageinf(id) : nullptr;
        if (!record) {
            if (id != 0) {
                report_missing_image(id);
            }
            // last_ stays as it is, so ids 5, 0, 7 give picture 5, then 5 again, then 7; with 0,
            // 0, 7 the first two are null.
            return last_;
        }
        // A linear search is enough, as a button asks for just three ids.
        const auto known = std::ranges::find(found_, id, &found_t::first);
        last_ = known != found_.end() ? known->second : std::make_shared<const image_t>(record);
        if (known == found_.end()) {
            found_.emplace_back(id, last_);
        }
        return last_;
    }

private:
    using found_t = std::pair<std::int32_t, std::shared_ptr<const image_t>>;

    std::vector<found_t> found_;
    std::shared_ptr<const image_t> last_;
};

// By line, at scale 2 and font size 20, one unit across is 2 * 20 / 2 = 20 pixels and one down is
// the layout's pitch, which is not scaled again here. A rectangle that starts at -3 from a right
// edge at 500 then begins at 500 - 60 - 0.5 = 439.5.
math::rectf_t place_area(const aux_button_t::hit_area_t& area, const menu2::grid_layout_t& layout, float scale,
                         std::int32_t font_size) {
    const math::rectf_t body = layout.body();
    const math::vec2_t corner{area.from_right ? body.right : body.left, area.from_bottom ? body.bottom : body.top};
    const math::vec2_t unit = area.by_line ? math::vec2_t{scale * static_cast<float>(font_size) / 2, layout.pitch().y}
                                           : math::vec2_t{scale, scale};
    const math::rectf_t& rect = area.rect;
    return math::rectf_t{rect.left * unit.x, rect.top * unit.y, rect.right * unit.x, rect.bottom * unit.y}.moved(
        corner + half_pixel_back);
}

void capture(const inputter::state_t& state, const std::shared_ptr<inputter::node_t>& node) {
    if (state.inputters) {
        state.inputters->set_focus(node);
    }
}

void release_capture(const inputter::state_t& state, const inputter::node_t& node) {
    if (state.inputters) {
        state.inputters->release_focus(node);
    }
}

} // namespace

aux_button_t::aux_button_t(std::unique_ptr<traits_t> traits, const images_t& images,
                           const std::optional<hit_area_t>& extra_area, any::CAny value)
    : traits_(std::move(traits)), value_(std::move(value)), extra_area_(extra_area) {
    image_finder_t find;
    normal_ = find(images.normal);
    hover_ = find(images.hover);
    pressed_ = find(images.pressed);
}

void aux_button_t::resume(const inputter::state_t* state, const std::shared_ptr<inputter::node_t>& node) {
    if (state) {
        // Must be read before reset(), which wipes what repeating traits remember.
        state_ = traits_->state().value_or(button_state_t::normal);
    }
    if (state && is_pressed()) {
        capture(*state, node);
    } else {
        traits_->reset();
    }
}

void aux_button_t::set_state(button_state_t state) {
    state_ = state;
    traits_->set_state(state);
}

void aux_button_t::reset_to_normal(const inputter::state_t& state, const inputter::node_t& node) {
    // Tested before set_state(), which would make is_pressed() false and leave the focus with the
    // node.
    if (is_pressed()) {
        release_capture(state, node);
    }
    set_state(button_state_t::normal);
}

// A press dragged outside shows the normal picture.
const image_t* aux_button_t::image_of(button_state_t state) const {
    return (state == button_state_t::pressed ? pressed_ : state == button_state_t::hover ? hover_ : normal_).get();
}

bool aux_button_t::contains(math::vec2_t point, bool button_held) const {
    // A button that took over a press has no rectangle yet. It keeps that press even if the new menu lies elsewhere.
    return (hit_rect_ ? hit_rect_->contains(point) : button_held) || (extra_rect_ && extra_rect_->contains(point));
}

std::optional<button_traits_t::fire_t> aux_button_t::handle_pointer(inputter::state_t& state,
                                                                    const std::shared_ptr<inputter::node_t>& node) {
    const DIApplication* devices = DIApplication::get();
    // With one of these missing the state is left as it was, even in the middle of a press.
    if (!drawn_state_ || !image_of(*drawn_state_) || !devices || !state.cursor) {
        return std::nullopt;
    }
    const bool held = devices->mouse_buttons().down(DIApplication::left_button);
    const bool inside = contains(state.cursor->cursor().position, held);
    // While the mouse button stays down the press goes on; it only switches between inside and
    // outside, and hold() decides whether to fire.
    if (is_pressed() && held) {
        set_state(inside ? button_state_t::pressed : button_state_t::pressed_outside);
        return traits_->hold(inside);
    }

    // Kept now, because the set_state() that follows ends the press.
    const bool was_pressed = is_pressed();
    set_state(inside ? button_state_t::hover : button_state_t::normal);
    if (was_pressed) {
        release_capture(state, *node);
        state.fresh_input = false;
        return traits_->release(inside) ? std::optional{traits_t::fire_t{}} : std::nullopt;
    }
    if (inside && devices->mouse_buttons().pressed(DIApplication::left_button)) {
        capture(state, node);
        state.fresh_input = false;
        set_state(button_state_t::pressed);
        traits_->press();
    }
    return std::nullopt;
}

void aux_button_t::retire() {
    drawn_state_.reset();
    hit_rect_.reset();
    extra_rect_.reset();
    hover_pointer_.reset();
}

void aux_button_t::draw(const menu2::grid_layout_t& layout, std::int32_t font_size) {
    // After construction or retire() drawn_state_ is empty and so differs from any state, which
    // makes the first draw settle the cursor afresh. Until this line runs, just_released() can
    // still see the state drawn before.
    if (std::exchange(drawn_state_, state_) != state_) {
        const bool pointed_at = state_ == button_state_t::hover || state_ == button_state_t::pressed;
        hover_pointer_ = pointed_at ? core::request_cursor_type(cursor_shape_hover) : nullptr;
    }
    const image_t* image = image_of(state_);
    if (!image) {
        return;
    }
    const auto scale = static_cast<float>(settings::screen().scale);
    const math::vec2_t anchor = traits_->anchor(layout);
    // The rectangles come from the normal picture even while the hover one is shown, so a hover
    // picture of another size cannot move the edge away from the mouse and make the state flicker.
    if (!is_pressed() && normal_) {
        hit_rect_ = normal_->placed(anchor, {scale, scale}).area.moved(half_pixel_back);
        if (extra_area_) {
            extra_rect_ = place_area(*extra_area_, layout, scale, font_size);
        }
    }
    const graphic::sampler_filter_guard_t filter(D3DTEXF_LINEAR);
    image->draw(image->placed(anchor, {scale, scale}), 0xffffffff, {scale, scale}, false, {});
}

} // namespace velmora::widget::menu
