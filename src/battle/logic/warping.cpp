/*
 * Stands a unit on another position while a skill is used, then moves it once more when the use
 * ends. The unit is held weakly, so both steps do nothing after it is gone.
 */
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
    // The position is the top-left corner: size 2 at (5, 7) gives {5, 7, 7, 9}.
    unit->rect = {position.x, position.y, position.x + unit->size, position.y + unit->size};
    unit->dir = position.facing;
}

void warping_t::relocate() {
    const std::shared_ptr<unit::unit_t> unit = warper_.lock();
    if (!unit) {
        return;
    }
    // The link's weak partner is the held unit's reference to its holder; a holder has its plain link instead.
    std::optional<math::rect_t> partner;
    std::optional<math::point_t> link_object;
    if (const std::shared_ptr<unit::hug_t> held_by = unit->held_by()) {
        if (const std::shared_ptr<unit::unit_t> holder = held_by->holder.lock()) {
            partner = holder->rect;
        }
    }
    // Reached with a link object only if no living holder was found; holding() is dereferenced in
    // state -1 alone.
    if (!partner && unit->hold_state() == -1) {
        link_object = unit->holding()->held_position();
    }
    const ai::cell_facing_t back = ai::warp_return({warper.x, warper.y, warper.facing}, partner, link_object);
    place_warper({back.x, back.y, back.facing});
    // Dropping the reference makes a second call return at the lock above.
    warper_.reset();
}

} // namespace velmora::battle::logic
