/*
 * Fits two kinds of window, the menu frame and the tailless balloon, to whole screen pixels. In
 * both, transform() asks a screen_box_t whether the rectangle or the parent's scale or translation
 * has changed, and lays the window out again only then. draw() works from that stored layout and
 * uses only the alpha of its parameter, so transform() has to come first.
 */
#include "ui/widget/frame_box.h"

#include "device/d3d/guards.h"
#include "device/text/text_layout.h"
#include "foundation/util/numeric.h"
#include "ui/menu2/look/bokeh.h"
#include "ui/menu2/look/frame.h"
#include "ui/menu2/look/scopes.h"
#include "ui/widget/primitive.h"

#include <algorithm>

namespace velmora::widget {
namespace {

/// How far a balloon's backdrop reaches beyond its rectangle, in pixels.
constexpr float backdrop_margin = 12;

math::vec2_t rounded(float x, float y) {
    return {round_half_even(x), round_half_even(y)};
}

math::point_t to_point(math::vec2_t v) {
    return {math::to_int(v.x), math::to_int(v.y)};
}

} // namespace

bool& menu_backdrop_enabled() {
    static bool enabled = false;
    return enabled;
}

bool screen_box_t::follow(const math::rectf_t& rect, std::uint32_t geometry_count, const math::matrix_t& matrix) {
    // A matrix that cannot be decomposed keeps the last scale and translation. Rotation is left
    // out, as the box stays upright.
    const auto parts = draw::decompose_transform(matrix);
    if (parts && (parts->scale != scale_ || parts->translation != translation_)) {
        scale_ = parts->scale;
        translation_ = parts->translation;
        // This makes the check below succeed although the rectangle's own count has not moved.
        seen_geometry_.invalidate();
    }
    if (!seen_geometry_.catch_up(geometry_count)) {
        return false;
    }
    // Size and origin are rounded apart, so a sliding box keeps its size. A width of 10.4 stays 10
    // at any position, while rounding both edges would give 10 from 0 but 11 from 0.3.
    size_ = rounded(rect.width() * scale_.x, rect.height() * scale_.y);
    origin_ = rounded(scale_.x * rect.left + translation_.x, scale_.y * rect.top + translation_.y);
    return true;
}

frame_box_t::frame_box_t(const math::rectf_t& rect)
    : writable_rect_t(rect), appearance_(std::make_shared<menu2::CStandardFrameAppearance>()) {
    appearance_->backdrop = menu_backdrop_enabled();
}

void frame_box_t::transform(const draw::draw_param_t& param) {
    if (box_.follow(rect(), geometry_count(), param.matrix)) {
        appearance_->SetSize(box_.size());
    }
}

void frame_box_t::draw(const draw::draw_param_t& param) {
    const double opacity = std::min(alpha() * param.alpha, 1.0);
    if (opacity > 0) {
        appearance_->SetAlpha(static_cast<float>(opacity));
        const menu2::DrawStateScope states;
        appearance_->Show({.position = box_.origin()});
    }
}

balloon_box_t::balloon_box_t(const math::rectf_t& rect)
    : writable_rect_t(rect),
      balloon_(text_layout_create_empty(
          0, 0, {}, {}, text_layout::centred | text_layout::may_leave_screen | text_layout::owner_draws)) {}

// Defined here because the header only declares text_layout, and the unique_ptr needs the complete
// type to delete it.
balloon_box_t::~balloon_box_t() = default;

balloon_box_t& balloon_box_t::set_backdrop(bool blurred) {
    change(blurred_, blurred, geometry_count_);
    if (!blurred) {
        backdrop_.reset();
    }
    return *this;
}

void balloon_box_t::transform(const draw::draw_param_t& param) {
    if (!box_.follow(rect(), geometry_count(), param.matrix) || !balloon_) {
        return;
    }
    const math::vec2_t half = box_.size() / 2;
    const math::point_t centre = to_point(rounded(half.x + box_.origin().x, half.y + box_.origin().y));
    const math::extent_t cell = balloon_->cell_size();
    // One cell is added on each side: a box of 200 by 100 with cells of 16 by 16 becomes 232 by
    // 132. The rectangle, anchor and tail setting must be in place before text_layout_place()
    // works on them.
    const math::point_t outer = to_point(box_.size()) + math::point_t{2 * cell.width, 2 * cell.height};
    balloon_->rect = {0, 0, outer.x, outer.y};
    balloon_->anchor = centre;
    balloon_->no_tail = true;
    text_layout_place(*balloon_);

    // The reach is measured from the rounded centre that also anchors the balloon, so the two stay
    // concentric. A width of 200 gives a reach of 112 and an area 224 wide.
    const math::point_t reach = to_point(half + math::vec2_t{backdrop_margin, backdrop_margin});
    const math::point_t first = centre - reach;
    const math::point_t last = centre + reach;
    backdrop_area_ = {first.x, first.y, last.x, last.y};
}

void balloon_box_t::draw(const draw::draw_param_t& param) {
    const double opacity = std::min(alpha() * param.alpha, 1.0);
    // Written as a negation so that a NaN opacity also ends here.
    if (!(opacity > 0) || !balloon_) {
        return;
    }
    if (blurred_) {
        // Drawn before the balloon, which then lies on top of the blurred area.
        menu2::draw_bokeh(backdrop_, backdrop_area_, static_cast<float>(opacity));
    }
    // The balloon sets these for itself, and the widgets after it expect their container's.
    graphic::saved_states_t states;
    states.render(D3DRS_ALPHABLENDENABLE).render(D3DRS_SRCBLEND).render(D3DRS_DESTBLEND).fvf();
    for (const auto state : {D3DSAMP_ADDRESSU, D3DSAMP_ADDRESSV, D3DSAMP_MINFILTER, D3DSAMP_MAGFILTER}) {
        states.sampler(0, state);
    }
    const menu2::saved_texture_t texture;
    balloon_->frame_color = effective_color(0xffffffff, opacity);
    text_layout_draw(*balloon_);
}

} // namespace velmora::widget
