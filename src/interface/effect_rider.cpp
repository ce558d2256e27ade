/*
 * Moves an effect by the displacement of a body point since the rider was made, and removes the
 * rider when either can no longer be followed.
 */
#include "interface/effect_rider.h"

#include "puppet/implement.h"

#include <cmath>

namespace velmora::Interface {
namespace {

bool is_finite(const math::vec3_t& point) {
    return std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z);
}

} // namespace

effect_rider_t::effect_rider_t(CEffect::handle_t effect, math::vec3_t start,
                               std::shared_ptr<const puppet::locater_t> point)
    : effect_(effect), start_(start), point_start_(point ? point->position() : math::vec3_t{}),
      point_(std::move(point)) {}

void effect_rider_t::advance(const inputter::state_t& /*state*/) {
    CEffect* effect = effect_.get();
    // A point that answers nothing now (its body has gone) never answers again.
    const math::vec3_t now = point_ ? point_->position() : math::vec3_t{};
    if (effect == nullptr || !point_ || !is_finite(now) || !is_finite(point_start_)) {
        suicide();
        return;
    }
    // Working from the start avoids accumulated error: start 10, point from 2 to 5, gives 13.
    const math::vec3_t at = start_ + (now - point_start_);
    effect->SetPosition(&at);
}

} // namespace velmora::Interface
