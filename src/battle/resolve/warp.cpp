/*
 * Builds warp contexts, decides whether a unit may warp under one, and filters skill lists down to
 * the skills that warp. A context reads the position marks from a shared record and holds its
 * units by weak pointers, so it keeps none of them alive and has to lock them at each use. The
 * warping comes from a hook and is held weakly too, so it is reused only while something else
 * still owns it.
 */
#include "battle/resolve/warp.h"

#include "battle/logic/controller.h"
#include "battle/resolve/hooks.h"
#include "battle/unit/unit.h"
#include "data/tables/skill.h"
#include "foundation/util/grid.h"
#include "store/state/tables.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace velmora::battle::logic {

namespace {

constexpr std::array<gameid::CONDITION_ID, 3> holding_conditions{0x24000003, 0x24000006, 0x24000007};

horizontal_t<std::int32_t> cell_position(std::int32_t cell, std::int32_t direction, std::int32_t width) {
    horizontal_t<std::int32_t> place;
    // Cells are numbered row by row: with width 10, cell 23 is x 3, y 2. A negative cell or a
    // width of 0 or less leaves x and y unset, yet the facing is still filled in.
    if (width > 0 && cell >= 0) {
        place.x = cell % width;
        place.y = cell / width;
    }
    place.facing = direction;
    return place;
}

/// A remembered cell number of the floor's grid, with its facing.
horizontal_t<std::int32_t> remembered_place(std::int64_t cell, std::int32_t facing) {
    const floor_grid_size_t& grid = floor_grid_size();
    horizontal_t<std::int32_t> place;
    // The product is taken in 64 bits so that it cannot overflow. A cell outside the grid leaves x
    // and y unset.
    if (cell >= 0 && cell < std::int64_t{grid.width} * grid.height && grid.width > 0) {
        const math::point_t point = grid_cell_point(static_cast<std::int32_t>(cell));
        place.x = point.x;
        place.y = point.y;
    }
    place.facing = facing;
    return place;
}

horizontal_t<std::int32_t> place_of(const unit::unit_t& unit) {
    return {unit.rect.left, unit.rect.top, unit.dir};
}

bool unset(const math::point_t& point) {
    // The same value that a default position carries; one unset coordinate is enough to make the
    // point unset.
    constexpr std::int32_t none = std::numeric_limits<std::int32_t>::min();
    return point.x == none || point.y == none;
}

bool alive(const std::shared_ptr<unit::unit_t>& unit) {
    // Life starts at a full point: 0.5 hp counts as dead.
    return unit && unit->hp() >= 1.0;
}

} // namespace

warpable_t::warpable_t() : marks_(&data::dung2_record()) {}

warpable_t::warpable_t(const std::shared_ptr<unit::unit_t>& owner, const std::shared_ptr<unit::unit_t>& warper,
                       std::int32_t grid_width)
    : marks_(&data::dung2_record()), owner_(owner), warper_(warper), unconditional_(false), warp_mode_(true) {
    if (warper) {
        // The parameter hides the inherited position of the same name, hence the explicit this.
        this->warper = {warper->rect.left, warper->rect.top, warper->dir};
    }
    if (!owner) {
        return;
    }
    // Bit 0 of the type selects the party mark; other owners are looked up by record id, with key
    // 0 when they have no record.
    if ((owner->type & 0x1u) != 0) {
        destination = cell_position(marks_->party_mark.cell, marks_->party_mark.direction, grid_width);
        return;
    }
    const auto key = owner->record() ? owner->record()->id : 0;
    if (const auto found = marks_->valet_marks.find(key); found != marks_->valet_marks.end()) {
        destination = cell_position(static_cast<std::int32_t>(found->second.cell), found->second.direction, grid_width);
    } else {
        destination = {owner->rect.left, owner->rect.top, owner->dir};
    }
}

// Base for the contexts that move a target: it fills in the warper's place and leaves the
// destination unset for the caller. Without a target the warper's place stays unset too.
warpable_t::warpable_t(const std::shared_ptr<unit::unit_t>& target, bool warp_mode)
    : marks_(&data::dung2_record()), owner_(), warper_(target), unconditional_(!warp_mode), warp_mode_(warp_mode) {
    if (target) {
        warper = place_of(*target);
    }
}

warpable_t::warpable_t(const std::shared_ptr<unit::unit_t>& origin, const std::shared_ptr<unit::unit_t>& target)
    : warpable_t(target, true) {
    // Set in the body because a delegating constructor cannot initialise members itself.
    owner_ = origin;
    if (!origin) {
        return;
    }
    const auto key = origin->record() ? origin->record()->id : 0;
    if (const auto found = marks_->valet_marks.find(key); found != marks_->valet_marks.end()) {
        destination = remembered_place(found->second.cell, found->second.direction);
    } else {
        destination = place_of(*origin);
    }
}

warpable_t warpable_t::from_act(const std::shared_ptr<unit::object_t>& origin,
                                const std::shared_ptr<unit::unit_t>& target) {
    warpable_t context(target, true);
    // The origin is kept apart from the owner, which stays empty. Since `eligible` demands a
    // living owner, it refuses every unit for such a context.
    context.origin_object_ = origin;
    context.destination = remembered_place(context.marks_->party_mark.cell, context.marks_->party_mark.direction);
    return context;
}

bool place_touches_area(const math::rect_t& area, const math::point_t& point) {
    if (unset(point)) {
        return false;
    }
    // Widened so that the one-cell margin cannot overflow at the ends of the 32-bit range. Left 2
    // and right 4 accept x from 1 to 4.
    const std::int64_t x = point.x;
    const std::int64_t y = point.y;
    return std::int64_t{area.left} - 1 <= x && x < std::int64_t{area.right} + 1 && std::int64_t{area.top} - 1 <= y &&
           y < std::int64_t{area.bottom} + 1;
}

bool places_adjacent(const math::point_t& a, const math::point_t& b) {
    if (unset(a) || unset(b)) {
        return false;
    }
    // Equal points count as adjacent as well.
    return std::llabs(std::int64_t{a.x} - b.x) <= 1 && std::llabs(std::int64_t{a.y} - b.y) <= 1;
}

std::shared_ptr<warping_t> warpable_t::warping_if_warp_mode() {
    return warp_mode_ ? warping_of() : nullptr;
}

std::shared_ptr<warping_t> warpable_t::warping_of() {
    if (auto held = cached_.lock()) {
        return held;
    }
    // The hook gets this context and the locked units, either of which is null if it is unset or
    // gone.
    auto made = use_hooks().make_warping(*this, owner_.lock(), warper_.lock());
    cached_ = made;
    return made;
}

bool warpable_t::accepts_skill(const unit::unit_t& /*unit*/, const info::skillinf_t& skill) const {
    return unconditional_ || is_warp_skill(skill);
}

std::shared_ptr<unit::unit_t> warpable_t::warper_if(const unit::unit_t& unit) const {
    // The match is by address, so another object with the same id is not the warper.
    auto warper = warper_.lock();
    return alive(warper) && warper.get() == &unit ? warper : nullptr;
}

bool warpable_t::eligible(const unit::unit_t& unit) const {
    if (!warper_if(unit)) {
        return false;
    }
    const auto owner = owner_.lock();
    if (!alive(owner)) {
        return false;
    }
    const auto* ai = unit.ai.get();
    if ((owner->type & 0x1u) != 0) {
        // A count equal to the one stored in the unit's ai means this state of the mark is already
        // spent. A unit without ai skips that comparison, but the mark itself must still exist.
        if (!marks_->party_mark.set || (ai && marks_->party_mark.count == ai->store_count_a)) {
            return false;
        }
    } else {
        const auto key = owner->record() ? owner->record()->id : 0;
        if (!marks_->valet_marks.contains(key) || (ai && marks_->valet_mark_count == ai->store_count_b)) {
            return false;
        }
    }
    // The larger axis difference is the distance: 3 across and 5 down make 5, which needs at least
    // five living units among those the hook lists.
    const std::int64_t dx = std::llabs(std::int64_t{owner->rect.left} - unit.rect.left);
    const std::int64_t dy = std::llabs(std::int64_t{owner->rect.top} - unit.rect.top);
    std::int64_t living = 0;
    for (const std::shared_ptr<unit::unit_t>& other : use_hooks().battle_units(unit)) {
        living += other && other->hp() >= 1.0 ? 1 : 0;
    }
    if (std::max(dx, dy) > living) {
        return false;
    }
    // One of these conditions is enough to refuse.
    return std::none_of(holding_conditions.begin(), holding_conditions.end(),
                        [&](gameid::CONDITION_ID id) { return unit.has_condition(id); });
}

bool is_warp_skill(const info::skillinf_t& skill) {
    return skill.has(info::skill_flag_t::aims_at_foes) && !skill.has(info::skill_flag_t::never_warps);
}

void keep_warp_skills(std::vector<const info::skillinf_t*>& skills) {
    std::erase_if(skills, [](const info::skillinf_t* skill) {
        // The flags are read from the table's record for that id, not from the pointer in the
        // list. Null pointers and ids that the table does not know are dropped.
        const auto* listed = skill ? info::skill_table.find(skill->id) : nullptr;
        return !listed || !is_warp_skill(*listed);
    });
}

} // namespace velmora::battle::logic
