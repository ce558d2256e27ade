/*
 * Shows one picture at a time from a sorted set of image ids next to a unit. advance() counts down
 * to next(), which picks the id and makes its image. transform() projects the unit to the screen,
 * asks the subclass for scale() and then offset(), and sets place, draw order and alpha. The aura
 * at the end registers its mark with the core, so the two are linked only through the parameter a.
 */
#include "interface/actor/conditions.h"

#include "core/scene/core.h"
#include "device/d3d/app.h"
#include "interface/actor/actor.h"
#include "interface/actor/motion_table.h"
#include "settings/screen.h"
#include "ui/widget/image_box.h"

#include <algorithm>
#include <cmath>

namespace velmora::Interface {
namespace {

// next() and set_ids() search the ids with upper_bound and binary_search, which need ascending
// order.
void sort_unique(std::vector<std::int32_t>& ids) {
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
}

struct projected_t {
    float x;
    float y;
    float depth;
};

projected_t project(math::vec3_t p) {
    const math::vec4_t moved = math::transform(p, D3D_App().view_data.world_to_screen);
    // A point behind the camera has a negative w; the depth of -1 makes transform() hide the
    // images there.
    return {moved.x / moved.w, moved.y / moved.w, moved.w > 0 ? moved.z / moved.w : -1.0f};
}

float display_scale() {
    return static_cast<float>(settings::screen().scale);
}

} // namespace

patapata_images_t::patapata_images_t(core::core_t& core, const std::shared_ptr<actor_t>& actor,
                                     std::vector<std::int32_t> ids)
    : actor_(actor), ids_(std::move(ids)) {
    sort_unique(ids_);
    if (!ids_.empty()) {
        countdown_ = -1;
        next();
    }
    (void)core;
}

void patapata_images_t::set_ids(std::vector<std::int32_t> ids) {
    sort_unique(ids);
    ids_ = std::move(ids);
    if (ids_.empty()) {
        return;
    }
    // Above 1 the countdown can only be the infinite one, as a flip sets 0.5. Going from {5} to
    // {5, 9} has to call next() now, since that countdown would never run out.
    if (countdown_ > 1 || !std::binary_search(ids_.begin(), ids_.end(), current_)) {
        countdown_ = -1;
        next();
    }
}

void patapata_images_t::next() {
    if (ids_.empty()) {
        return;
    }
    if (ids_.size() == 1) {
        current_ = ids_.front();
    } else {
        // Takes the first id above the current one, else the lowest: in {3, 7, 9}, 7 gives 9 and 9
        // gives 3. This also works when the current id has left the set.
        const auto after = std::upper_bound(ids_.begin(), ids_.end(), current_);
        current_ = after != ids_.end() ? *after : ids_.front();
    }
    const bool single = ids_.size() == 1;
    countdown_ = single ? std::numeric_limits<double>::infinity() : flip_seconds;
    image_ = std::make_shared<widget::image_box_t>(current_, math::vec2_t{0, 0}, 1, 1);
    insert(image_);
}

void patapata_images_t::advance(const inputter::state_t& state) {
    if (!state.runs) {
        return;
    }
    countdown_ -= state.step;
    if (countdown_ <= 0) {
        next();
    }
}

void patapata_images_t::transform(const draw::draw_param_t& param) {
    if (const std::shared_ptr<actor_t> actor = actor_.lock(); actor && D3D_HasDevice()) {
        const float h = actor->height();
        const puppet::implement_t& body = actor->body_implementation();
        const math::vec3_t p = body.position;
        const float n = static_cast<float>(actor->size());
        const math::vec3_t p2 = p + math::vec3_t{0, (n - 1) * 5, 0};
        const projected_t foot = project(p);
        const projected_t head = project(p + math::vec3_t{0, h, 0});
        if (!(head.depth > 0 && head.depth < 1)) {
            alpha = 0;
        } else {
            set_order(layer, head.depth);
            // Width on screen of five world units, measured higher up for larger units: size 3
            // measures 10 units above the foot.
            const float w = std::abs(project(p2 + math::vec3_t{5, 0, 0}).x - project(p2).x);
            const float s = scale(w);
            const auto xi = static_cast<std::int32_t>(std::nearbyint(foot.x));
            const auto yi = static_cast<std::int32_t>(std::nearbyint(foot.y));
            // The last scale and height start as NaN, which equals nothing, so the first visible
            // pass builds the matrix.
            if (s != last_scale_ || h != last_height_ || xi != last_x_ || yi != last_y_) {
                last_scale_ = s;
                last_height_ = h;
                last_x_ = xi;
                last_y_ = yi;
                const math::vec2_t o = offset(s, h);
                const settings::screen_t& screen = settings::screen();
                const float g = display_scale();
                bone = *make_scale_matrix(s, s) *
                       math::matrix_t::translation(
                           {(static_cast<float>(xi) - static_cast<float>(screen.view.left)) / g + o.x,
                            (static_cast<float>(yi) - static_cast<float>(screen.view.top)) / g + o.y, 0});
            }
            // Set outside the comparison, so a unit that stands still can fade and a hidden one
            // gets its alpha back.
            alpha = body.opacity();
        }
    }
    has_children_t::transform(param);
}

float conditions_t::scale(float width) {
    // A width of 160 at display scale 1 gives 160 / 128 / 1.25 = 1.
    return width / 128 / (display_scale() * 125 / 100);
}

math::vec2_t conditions_t::offset(float s, float h) const {
    return {50 * s, -22.5f * s * h};
}

// The mark's pictures are sized in 96ths of five world units at the unit's height; without the 96 a mark of a
// few texels would cover the screen. Its offset keeps the same unit.
float manpu_t::scale(float width) {
    // offset() divides by k_, so transform() has to call scale() first. An a of 80 gives 1.
    k_ = a / 80;
    return width * k_ / 96 / (display_scale() * 125 / 100);
}

math::vec2_t manpu_t::offset(float s, float h) const {
    // Takes the factor of a out again, so a larger mark keeps its place: doubling a doubles both s
    // and k_, and t stays the same.
    const float t = k_ == 0 ? 0 : s / k_;
    return {-35 * t, -22.5f * t * h};
}

angry_aura_t::angry_aura_t(core::core_t& core, const std::shared_ptr<actor_t>& actor, params_t params)
    : actor_aura_t(actor, 1, 0, params),
      mark_(std::make_shared<manpu_t>(core, actor, std::vector<std::int32_t>{first_image, second_image}, params.a)) {
    core.advancers().insert(mark_);
    core.drawers().insert(mark_);
}

void angry_aura_t::set_params(params_t params) {
    if (params.a == this->params().a && params.b == this->params().b) {
        return;
    }
    actor_aura_t::set_params(params);
    if (mark_) {
        mark_->a = params.a;
    }
}

} // namespace velmora::Interface
