/*
 * Runs a scene light that fades in, holds steady while its owner lives and fades out once the
 * owner is gone. The constructor claims a slot, advance scales the base colours into the current
 * ones and writes them to the world, and on_suicide gives the slot back. An owner lost during the
 * fade-in sends the light straight to fading out. A light without a slot still goes through its
 * states but writes nothing.
 */
#include "interface/stage_lights.h"

#include "core/world/has_3d.h"

#include <cmath>

namespace velmora::Interface {
namespace {

bool is_dark(const gfx::color_value_t& colour) {
    return colour.r == 0 && colour.g == 0 && colour.b == 0 && colour.a == 0;
}

gfx::color_value_t scaled(const gfx::color_value_t& colour, double factor) {
    const auto f = static_cast<float>(factor);
    return {colour.r * f, colour.g * f, colour.b * f, colour.a * f};
}

/// A point light given without some coordinates stands at 0 on them.
gfx::light_t with_position(gfx::light_t light) {
    if (light.type == D3DLIGHT_POINT) {
        for (float* coordinate : {&light.position.x, &light.position.y, &light.position.z}) {
            if (std::isnan(*coordinate)) {
                *coordinate = 0;
            }
        }
    }
    return light;
}

} // namespace

stage_light_t::stage_light_t(core::has_3d_t& world, const std::shared_ptr<void>& owner, const gfx::light_t& light,
                             double fade_in, double fade_out)
    : world_(&world), slot_(world.free_light()), owner_(owner), base_(light), current_(light), fade_in_(fade_in),
      fade_out_(fade_out) {
    // The cast turns a negative slot into a huge number, so one comparison rejects both ends of
    // the range.
    placed_ = static_cast<std::uint32_t>(slot_) < gfx::light_count;
    if (fade_in > 0) {
        current_.diffuse = current_.specular = current_.ambient = {};
    } else {
        state_ = steady;
    }
    if (placed_) {
        write();
        world_->scene().light_in_use[static_cast<std::size_t>(slot_)] = 1;
    }
}

void stage_light_t::write() {
    if (placed_) {
        world_->set_light(static_cast<unsigned>(slot_), with_position(current_));
    }
}

void stage_light_t::scale_colours(double factor) {
    // Scaling starts from the base colours each time, so factors do not pile up from step to step.
    for (auto [from, to] :
         {std::pair{&base_.diffuse, &current_.diffuse}, std::pair{&base_.specular, &current_.specular},
          std::pair{&base_.ambient, &current_.ambient}}) {
        // A colour given as black stays as it is.
        if (!is_dark(*from)) {
            *to = scaled(*from, factor);
        }
    }
}

void stage_light_t::advance(const inputter::state_t& state) {
    if (!state.runs) {
        return;
    }
    const double dt = state.step;
    if (!owner_.expired()) {
        if (state_ != fading_in) {
            return;
        }
        elapsed_ += dt;
        if (fade_in_ > elapsed_) {
            scale_colours(elapsed_ / fade_in_);
        } else {
            state_ = steady;
            current_ = base_;
        }
        if (adopted()) {
            write();
        }
        return;
    }
    if (state_ != fading_out) {
        // The fade-out starts from the brightness reached: an owner lost halfway through the
        // fade-in leaves half brightness as the new full.
        base_ = current_;
        elapsed_ = 0;
        state_ = fading_out;
    }
    elapsed_ += dt;
    // A fade-out time of 0 ends here on the first step, before the division below. With 2 seconds
    // and 0.5 elapsed, the factor is 0.75.
    if (!(fade_out_ > elapsed_)) {
        suicide();
        return;
    }
    scale_colours(1 - elapsed_ / fade_out_);
    write();
}

void stage_light_t::on_suicide(bool /*with_core*/) {
    if (placed_) {
        world_->scene().light_in_use[static_cast<std::size_t>(slot_)] = 0;
    }
}

} // namespace velmora::Interface
