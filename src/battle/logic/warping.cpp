#include "battle/logic/warping.h"

#include "battle/ai/defeat.h"
#include "battle/unit/unit.h"

namespace velmora::battle::logic {

warping_t::warping_t(const warp_locate_t& place, const std::shared_ptr<unit::unit_t>& owner,
                     const std::shared_ptr<unit::unit_t>& warper)
    : warp_locate_t(place), owner_(owner), warper_(warper) {
    place_warper(destination);
}

void warping_t::place_warper(const horizontal_t<std::int32_t>& position) {
    const std::shared_ptr<unit::unit_t> unit = warper_.lock();
    if (!unit) {
        return;
    }
    unit->rect = {position.x, position.y, position.x + unit->size, position.y + unit->size};
    unit->dir = position.facing;
}

void warping_t::relocate() {
    const std::shared_ptr<unit::unit_t> unit = warper_.lock();
    if (!unit) {
        return;
    }
    std::optional<math::rect_t> partner;
    std::optional<math::point_t> link_object;
    const std::shared_ptr<unit::hug_t> hold = unit->holding() ? unit->holding() : unit->held_by();
    if (hold) {
        const std::shared_ptr<unit::unit_t> other =
            hold->holder.id == unit->id() ? hold->held.lock() : hold->holder.lock();
        if (other && other->hp() >= 1) {
            partner = other->rect;
        } else if (unit->hold_state() == -1) {
            link_object = hold->held_position();
        }
    }
    const ai::cell_facing_t back = ai::warp_return({warper.x, warper.y, warper.facing}, partner, link_object);
    place_warper({back.x, back.y, back.facing});
    warper_.reset();
}

} // namespace velmora::battle::logic
