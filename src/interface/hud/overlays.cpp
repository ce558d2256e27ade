/*
 * Runs the full-screen effects over the dungeon stage: a veil with a hole, dimmed party numbers,
 * darkness in the 3D scene and two kinds of fading picture. Each object enters itself into the
 * core's advancers and suiciders in its constructor; what is drawn, the veil or an image box, goes
 * into the drawers there too. After that advance() does the work, and it does nothing while
 * state.runs is false. Callers steer by changing a little state, such as holders, a hold token,
 * keep or repeating, and later advances fade towards it. All but miasma_t call suicide()
 * themselves when their fades are over.
 */
#include "interface/hud/overlays.h"

#include "core/scene/core.h"
#include "core/world/has_3d.h"
#include "data/config.h"
#include "device/d3d/app.h"
#include "device/d3d/file_texture.h"
#include "device/d3d/guards.h"
#include "foundation/files/file_kinds.h"
#include "foundation/util/numeric.h"
#include "interface/hud/cockpit.h"
#include "interface/hud/hp_gauges.h"
#include "interface/hud/status_drawers.h"
#include "interface/presentation_math.h"
#include "platform/math/convert.h"
#include "settings/screen.h"
#include "ui/widget/image_box.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora::Interface {
namespace {

// Opacity gained or lost per second of step: a full fade takes a third of a second at 3 and half a
// second at 2.
constexpr double scope_fade_rate = 3;
constexpr double loss_fade_rate = 2;
// Config cells: one holds the number of levels, and the opacity of level n is in cell 55 + 3 * n,
// so level 2 reads cell 61.
constexpr std::int32_t miasma_count_cell = 53;
constexpr std::int32_t miasma_first_opacity_cell = 55;
constexpr std::int32_t miasma_cell_stride = 3;
constexpr double miasma_roll_scale = 0.2;

/// The 3 x 3 cells of the 4 x 4 grid, two triangles a cell.
constexpr std::array<std::uint16_t, 54> scope_indices = [] {
    std::array<std::uint16_t, 54> indices{};
    std::size_t at = 0;
    for (std::uint16_t row = 0; row < 3; ++row) {
        for (std::uint16_t column = 0; column < 3; ++column) {
            const auto a = static_cast<std::uint16_t>(row * 4 + column);
            // Vertex a is the cell's top left and a + 4 lies one row below it. The last cell has a
            // = 10 and gives 10, 11, 15, 15, 14, 10, so no index passes the 16 vertices.
            for (const std::uint16_t index :
                 {a, std::uint16_t(a + 1), std::uint16_t(a + 5), std::uint16_t(a + 5), std::uint16_t(a + 4), a}) {
                indices[at++] = index;
            }
        }
    }
    return indices;
}();

} // namespace

// Reads the settings afresh on each call and keeps nothing, so a result is only as current as the
// call that made it.
display_t current_display() {
    const settings::screen_t& screen = settings::screen();
    const math::rect_t& view = screen.view;
    return {{static_cast<float>(view.left), static_cast<float>(view.top), static_cast<float>(view.right),
             static_cast<float>(view.bottom)},
            static_cast<float>(screen.scale)};
}

gfx::color_t fade_colour(gfx::color_t colour, double factor) {
    return fade_colour(1.0, colour, factor);
}

// The scope.

scope_t::hole_t scope_t::hole_of(std::int32_t kind, float scale) {
    // Kinds of zero or less share the smallest hole, and kinds of four or more share the largest.
    // For kind 2 at scale 2 the half size is 440 by 386.4 pixels, centred 46.5% of the way down
    // the display.
    if (kind <= 0) {
        return {80 * scale, 80 * scale, 0.43F};
    }
    switch (kind) {
    case 1: return {140 * scale, 140 * scale, 0.4475F};
    case 2: return {200 * scale * 1.1F, 200 * scale * 0.966F, 0.465F};
    case 3: return {260 * scale * 1.2F, 260 * scale * 0.933F, 0.4825F};
    default: return {320 * scale * 1.3F, 320 * scale * 0.9F, 0.5F};
    }
}

// The host is kept as a raw pointer that draw() follows, so it must outlive the veil. The hole's
// size is fixed here from the display scale of this moment.
scope_t::scope_t(core::core_t& core, cockpit_host_t& host, std::int32_t kind, bool immediate)
    : draw::node_t(draw_priority, 1), host_(&host),
      hole_texture_(std::make_shared<graphic::file_texture_t>(CreateFileName(FILE_KIND::image, u"battle\\hole"))),
      hole_(hole_of(kind, current_display().scale)), opacity_(immediate ? 1.0 : 0.0), kind_(kind) {
    layout(vertices_, 0, 0);
    for (std::size_t index = 0; index < vertices_.size(); ++index) {
        // The two left columns share u = 0 and the two right ones u = 1, and the rows do the same
        // with v. So the middle cell shows the whole texture, while the outer cells stretch its
        // edge out to the borders of the screen.
        vertices_[index].u = index % 4 < 2 ? 0.0F : 1.0F;
        vertices_[index].v = index / 4 < 2 ? 0.0F : 1.0F;
    }
    // The object registers itself before its constructor has returned, when
    // std::enable_shared_from_this would have no owner to share; these calls depend on the
    // pre_shared base. Each cast picks the base that the container works with.
    core.advancers().insert(shared_from(static_cast<advancer::node_t*>(this)));
    core.drawers().insert(shared_from(static_cast<draw::node_t*>(this)));
    core.suiciders().adopt(shared_from(static_cast<suicider::node_t*>(this)));
}

scope_t::~scope_t() = default;

// Writes positions only. Texture coordinates and colours stay as they are, so a target must
// already carry the right u and v.
void scope_t::layout(std::array<gfx::textured_screen_vertex_t, 16>& target, float dx, float dy) const {
    const math::rectf_t area = current_display().rect;
    const float cx = area.left + (area.right - area.left) * 0.5F + dx;
    const float cy = area.top + (area.bottom - area.top) * hole_.centre_y + dy;
    // Direct3D 9 puts pixel centres on whole coordinates, so the edges are rounded and then moved
    // by half a pixel to line texels up with pixels. On a 1280 x 720 display at scale 1, kind 0
    // gives x1 = 559.5 and x2 = 719.5.
    const float x1 = round_half_even(cx - hole_.half_width) - 0.5F;
    const float x2 = round_half_even(cx + hole_.half_width) - 0.5F;
    const float y1 = round_half_even(cy - hole_.half_height) - 0.5F;
    const float y2 = round_half_even(cy + hole_.half_height) - 0.5F;
    // The outer lines normally sit on the display's border. When the hole reaches past the border,
    // min and max move the outer line onto the hole's edge, so that the cell shrinks to nothing
    // instead of folding over.
    const std::array<float, 4> xs{std::min(x1, area.left - 0.5F), x1, x2, std::max(x2, area.right - 0.5F)};
    const std::array<float, 4> ys{std::min(y1, area.top - 0.5F), y1, y2, std::max(y2, area.bottom - 0.5F)};
    for (std::size_t index = 0; index < target.size(); ++index) {
        target[index].x = xs[index % 4];
        target[index].y = ys[index / 4];
        target[index].z = 0;
        target[index].rhw = 1;
    }
}

void scope_t::advance(const inputter::state_t& state) {
    if (!state.runs) {
        return;
    }
    // Only the tail is trimmed, which is enough: the list becomes empty exactly when no holder
    // lives. An expired holder in front of a living one stays until the living one goes.
    while (!holders_.empty() && holders_.back().expired()) {
        holders_.pop_back();
    }
    // A veil without a holder starts to leave on its first running advance, and one that began at
    // opacity 0 ends right there, so a holder must be added before that. A holder added during the
    // fade-out turns the fade round from the opacity reached.
    if (holders_.empty()) {
        opacity_ -= scope_fade_rate * state.step;
        if (opacity_ <= 0 && adopted()) {
            suicide();
        }
    } else if (opacity_ < 1) {
        opacity_ = std::min(1.0, opacity_ + scope_fade_rate * state.step);
    }
}

void scope_t::draw(const draw::draw_param_t& param) {
    const gfx::color_t colour = fade_colour(veil, opacity_ * param.alpha);
    // Leaves before any device state is touched when nothing would be seen.
    if (gfx::alpha_of(colour) == 0) {
        return;
    }
    const graphic::sampler_filter_guard_t filter(D3DTEXF_LINEAR);
    const graphic::blend_guard_t blend(graphic::default_blend());
    graphic::saved_states_t states;
    states.render(D3DRS_CULLMODE, D3DCULL_NONE).render(D3DRS_ALPHABLENDENABLE, 1).render(D3DRS_ALPHATESTENABLE, 0);
    states.render(D3DRS_ZENABLE, 0).fvf(gfx::textured_screen_vertex_t::fvf);
    const graphic::texture_guard_t texture(hole_texture_.get());

    const cockpit_host_t::stage_shift_t shift = host_->stage_shift();
    // The copy brings the texture coordinates along, which layout() does not write. It is made
    // only once the stage begins to move, so a resting veil needs just the one grid.
    if (!shift.settled && !shifted_) {
        shifted_ = std::make_unique<std::array<gfx::textured_screen_vertex_t, 16>>(vertices_);
    }
    std::array<gfx::textured_screen_vertex_t, 16>* drawn = &vertices_;
    if (shifted_) {
        // With no shift the fixed grid is drawn. The copy is dropped only when the stage has also
        // settled, so a shift that passes through zero on its way does not free it and make it
        // again.
        if (shift.dx == 0 && shift.dy == 0) {
            if (shift.settled) {
                shifted_.reset();
            }
        } else {
            layout(*shifted_, shift.dx, shift.dy);
            drawn = shifted_.get();
        }
    }
    // The colour depends on this call's alpha, so it is written on every draw, and only into the
    // grid that is about to be used. At opacity 0.5 and alpha 1 the veil's alpha of 96 becomes 48.
    for (gfx::textured_screen_vertex_t& vertex : *drawn) {
        vertex.color = colour;
    }
    D3D_Device().draw_indexed(D3DPT_TRIANGLELIST, *drawn, scope_indices);
}

// The loss of the party's numbers.

loss_t::loss_t(cockpit_t& cockpit) : cockpit_(cockpit.shared_from_this()) {
    cockpit.core().advancers().insert(shared_from(static_cast<advancer::node_t*>(this)));
    cockpit.core().suiciders().adopt(shared_from(static_cast<suicider::node_t*>(this)));
}

// The hold's existence is the whole message: advance() dims while there is one and brightens while
// there is none. The integer inside is never read.
void loss_t::set(bool restore, bool immediate) {
    if (restore) {
        hold_.reset();
    } else if (!hold_) {
        // Made once per dimming, so a repeated call to dim does not hand the host a second hold.
        // It is made even if the cockpit has gone, because the fade direction depends on it.
        hold_ = std::make_shared<int>(0);
        if (const std::shared_ptr<cockpit_t> cockpit = cockpit_.lock()) {
            cockpit->host().hide_hp_gauges(hold_);
        }
    }
    if (immediate) {
        // Just short of the end, so that the next advance completes the change and ends a restore.
        opacity_ = std::nextafter(restore ? 1.0 : 0.0, restore ? 0.0 : 1.0);
    }
    apply();
}

void loss_t::apply() {
    const std::shared_ptr<cockpit_t> cockpit = cockpit_.lock();
    if (!cockpit) {
        return;
    }
    cockpit->for_each_loss_panel([this](has_update_loss_t& panel) {
        // A panel is updated only if its value differs, so repeated calls with an unchanged
        // opacity cost just the comparison.
        if (panel.alpha != opacity_) {
            panel.alpha = opacity_;
            panel.update_loss();
        }
    });
}

void loss_t::advance(const inputter::state_t& state) {
    if (!state.runs) {
        return;
    }
    if (!hold_) {
        if (opacity_ < 1) {
            opacity_ += loss_fade_rate * state.step;
            // suicide() may release the last owner, and apply() still needs the object afterwards.
            // This reference keeps it alive until the block ends.
            const std::shared_ptr<loss_t> self = shared_from_this();
            if (opacity_ >= 1) {
                // Clamped before apply(), so that the panels end on exactly 1 and not on the
                // overshoot of the last step.
                opacity_ = 1;
                if (adopted()) {
                    suicide();
                }
            }
            apply();
        }
    } else if (opacity_ > 0) {
        opacity_ = std::max(0.0, opacity_ - loss_fade_rate * state.step);
        apply();
    }
}

// Darkness.

dark_t::dark_t(core::core_t& core, cockpit_host_t& host, float level) : host_(&host), target_(level) {
    core.advancers().insert(shared_from(static_cast<advancer::node_t*>(this)));
    core.suiciders().adopt(shared_from(static_cast<suicider::node_t*>(this)));
}

dark_t::~dark_t() = default;

void dark_t::advance(const inputter::state_t& state) {
    if (!state.runs) {
        return;
    }
    elapsed_ += state.step;
    step();
}

// Moves the state machine on by one advance. The recursive calls go one level deep, since they
// enter fading_out, which does not call step() again.
void dark_t::step() {
    switch (state_) {
    case fading_in:
        if (!keep) {
            state_ = fading_out;
            elapsed_ = 0;
            step();
            return;
        }
        if (elapsed_ >= fade_in_seconds) {
            current_ = target_;
            elapsed_ = 0;
            state_ = holding;
        } else {
            // A linear rise: with a target of 0.6 and 0.375 of the 0.75 seconds gone, the darkness
            // is 0.3.
            current_ = target_ == 0 ? 0 : target_ * elapsed_ / fade_in_seconds;
        }
        apply();
        return;
    case holding:
        if (keep) {
            // Applied on every advance even though the level rests, because the camera may have
            // turned or the host's factor changed.
            apply();
            return;
        }
        state_ = fading_out;
        // elapsed_ has kept growing while holding. Without the reset a hold of more than 1.5
        // seconds would make the fade-out end at once.
        elapsed_ = 0;
        step();
        return;
    case fading_out:
        if (elapsed_ >= fade_out_seconds) {
            current_ = 0;
            elapsed_ = 0;
            // The apply() below gives back the light and the ambient colour; the object itself
            // leaves on the next advance.
            state_ = finished;
        } else {
            current_ = target_ == 0 ? 0 : target_ * (1 - elapsed_ / fade_out_seconds);
        }
        apply();
        return;
    case finished:
        if (adopted()) {
            const std::shared_ptr<dark_t> self = shared_from_this();
            suicide();
        }
        return;
    }
}

// Without a scene nothing is changed, the slot included. Otherwise this either claims a light and
// dims the ambient colour, or undoes both when the darkness is zero.
void dark_t::apply() {
    core::scene3d_t* scene = host_->stage_scene();
    if (!enabled_ || !scene) {
        return;
    }
    const float factor = host_->darkness_factor();
    const double d = factor == 1 ? current_ : current_ * factor;
    if (d <= 0) {
        if (slot_ >= 0) {
            scene->light_in_use[static_cast<std::size_t>(slot_)] = 0;
            slot_ = -1;
        }
        scene->active.ambient = scene->loaded.ambient;
        return;
    }
    if (slot_ < 0) {
        // Takes the first free light of the scene and keeps it while there is darkness. If all are
        // taken slot_ goes back to -1: only the ambient colour is dimmed, and the next call
        // searches again.
        slot_ = static_cast<std::int32_t>(std::find(scene->light_in_use.begin(), scene->light_in_use.end(), 0U) -
                                          scene->light_in_use.begin());
        if (slot_ >= static_cast<std::int32_t>(scene->light_in_use.size())) {
            slot_ = -1;
        }
    }
    if (slot_ >= 0) {
        // Along the camera's view: from the camera towards its target.
        const field_camera_t& camera = scene->active.camera;
        // A unit vector built from the two camera angles. With both at zero it points along -z,
        // and an elevation of 90 degrees points it straight down.
        const math::vec3_t direction{-std::cos(camera.elevation) * std::sin(camera.azimuth),
                                     -std::sin(camera.elevation),
                                     -std::cos(camera.elevation) * std::cos(camera.azimuth)};
        // A negative colour makes Direct3D subtract light, so surfaces facing the camera darken
        // most.
        const auto level = static_cast<float>(-d);
        const gfx::color_value_t colour{level, level, level, 0};
        const bool turned = direction != light_.direction;
        if (turned || light_.diffuse != colour || light_.ambient != colour) {
            light_.direction = direction;
            light_.diffuse = colour;
            light_.ambient = colour;
            scene->lights[static_cast<std::size_t>(slot_)] = light_;
        }
        scene->light_in_use[static_cast<std::size_t>(slot_)] = 1;
    }
    // Scaled from the base colour every time, so that the ambient follows the fades instead of sinking frame by frame.
    const gfx::color_t base = scene->loaded.ambient;
    const auto scaled = [d](std::uint32_t byte) {
        // Adding 0.5 rounds to the nearest value: a byte of 51 at d = 0.5 becomes 26. The clamp
        // keeps a darkness above 1 at black instead of letting it go negative.
        return static_cast<std::uint32_t>(std::clamp(math::to_int(byte * (1 - d) + 0.5), 0, 255));
    };
    const gfx::color_t current = scene->active.ambient;
    scene->active.ambient = (current & 0xff000000U) | scaled((base >> 16) & 0xffU) << 16 |
                            scaled((base >> 8) & 0xffU) << 8 | scaled(base & 0xffU);
}

// The order matters: apply() must run at level zero while enabled_ is still true, or the slot
// would stay taken and the ambient colour dimmed. Clearing enabled_ afterwards makes later apply()
// calls do nothing.
void dark_t::on_suicide(bool /*with_core*/) {
    current_ = 0;
    apply();
    enabled_ = false;
}

// Reports a light only while a slot is held. The ambient colour is the loaded one, before dimming.
dark_light_t dark_t::light() const {
    const core::scene3d_t* scene = host_->stage_scene();
    if (!enabled_ || slot_ < 0 || !scene) {
        return {};
    }
    return {true, slot_, scene->loaded.ambient};
}

// Miasma.

miasma_t::miasma_t(core::core_t& core)
    : box_(std::make_shared<widget::image_box_t>(image_id, math::vec2_t{640, 360}, 0.0)) {
    level_.set(0, true);
    level_.step(0);
    box_->set_order(draw_priority, 1);
    // The box is what gets drawn; this object only changes its alpha.
    core.drawers().insert(box_);
    core.advancers().insert(shared_from(static_cast<advancer::node_t*>(this)));
    core.suiciders().adopt(shared_from(static_cast<suicider::node_t*>(this)));
}

miasma_t::~miasma_t() = default;

void miasma_t::set_level(std::int32_t level, bool immediate) {
    const std::int32_t count = config_int_or(miasma_count_cell, 0);
    // With a count of zero the last level is 0, so the first opacity cell is still the one read.
    const auto last = static_cast<std::uint32_t>(std::max(count - 1, 0));
    // A negative level reads as a huge one, and so selects the last.
    const auto chosen = static_cast<std::int32_t>(std::min(static_cast<std::uint32_t>(level), last));
    const double opacity = config_double_or(miasma_first_opacity_cell + miasma_cell_stride * chosen, 0);
    // The level rolls as a whole number from 0 to 255, so an opacity of 0.4 becomes a target of
    // 102.
    level_.set(math::to_int(opacity * 255), immediate);
    changed_ = true;
    if (immediate) {
        apply();
    }
}

void miasma_t::apply() {
    const std::int32_t shown = math::to_int(level_.shown_exact());
    box_->set_alpha(shown / 255.0);
    // Once the shown value equals the target, advance() skips the work until set_level() sets the
    // flag again.
    changed_ = shown != level_.target();
}

void miasma_t::advance(const inputter::state_t& state) {
    if (!state.runs || !changed_) {
        return;
    }
    // The roll gets a fifth of the scene's time: a step of 0.05 seconds counts as 0.01.
    level_.step(state.step * miasma_roll_scale);
    apply();
}

// The override picture.

override_image_t::override_image_t(core::core_t& core, std::int32_t image_id, std::int32_t draw_priority)
    : box_(std::make_shared<widget::image_box_t>(image_id, math::vec2_t{640, 360}, 0.0)) {
    box_->set_order(draw_priority, 1);
    core.drawers().insert(box_);
    core.advancers().insert(shared_from(static_cast<advancer::node_t*>(this)));
    core.suiciders().adopt(shared_from(static_cast<suicider::node_t*>(this)));
}

override_image_t::~override_image_t() = default;

// Both hooks are empty here, and the cycle does not depend on them: advance() looks only at
// repeating.
void override_image_t::start(core::core_t& /*core*/) {}

void override_image_t::stop() {}

void override_image_t::advance(const inputter::state_t& state) {
    if (!state.runs) {
        return;
    }
    elapsed_ += state.step;
    switch (state_) {
    case fading_in:
        // The fade-in does not look at repeating, so a picture told to stop still reaches full
        // strength first.
        if (elapsed_ >= fade_in_seconds) {
            opacity_ = 1;
            elapsed_ = 0;
            state_ = holding;
        } else {
            opacity_ = elapsed_ / fade_in_seconds;
        }
        box_->set_alpha(opacity_);
        return;
    case holding:
        // Clearing repeating cuts the hold short on the next advance, but the picture still fades
        // out in full.
        if (!repeating || elapsed_ >= hold_seconds) {
            state_ = fading_out;
            elapsed_ = 0;
        }
        return;
    case fading_out:
        if (elapsed_ >= fade_out_seconds) {
            opacity_ = 0;
            state_ = pausing;
            elapsed_ = 0;
        } else {
            opacity_ = 1 - elapsed_ / fade_out_seconds;
        }
        box_->set_alpha(opacity_);
        return;
    case pausing:
        // The only way out of the cycle. Here the picture is already invisible, so it leaves
        // without waiting for the pause to end; setting repeating again before this point keeps it
        // going.
        if (!repeating) {
            if (adopted()) {
                const std::shared_ptr<override_image_t> self = shared_from_this();
                suicide();
            }
        } else if (elapsed_ >= pause_seconds) {
            state_ = fading_in;
            elapsed_ = 0;
        }
        return;
    }
}

} // namespace velmora::Interface
