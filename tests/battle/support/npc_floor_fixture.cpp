/*
 * Answers the npc decisions from a fixed floor and from values that the test sets, and keeps what
 * they showed or asked for. The constructor sorts the cells into room lists once, and the room
 * queries read those lists later.
 */
#include "battle/support/npc_floor_fixture.h"

#include <algorithm>

namespace test {

npc_floor_fixture_t::npc_floor_fixture_t(velmora::battle::logic::plain_floor_t floor) : floor_(std::move(floor)) {
    for (std::int32_t y = 0; y < floor_.height(); ++y) {
        for (std::int32_t x = 0; x < floor_.width(); ++x) {
            if (const std::int32_t room = room_of({x, y}); room != -1) {
                room_lists_[room].push_back(floor_.grid_no({x, y}));
            }
        }
    }
}

std::int32_t npc_floor_fixture_t::room_of(cell_t cell) const {
    const std::int32_t room = floor_.at(cell).room;
    // Room 0 and negative numbers all become -1, the value the constructor skips.
    return room >= 1 ? room : -1;
}

velmora::battle::logic::cell_rect_t npc_floor_fixture_t::room_bounds(std::int32_t room) const {
    const auto found = room_lists_.find(room);
    if (found == room_lists_.end()) {
        return {};
    }
    // Starts inside out so that the first cell sets all four sides. Right and bottom are
    // exclusive: cells (2, 1) and (4, 3) give {2, 1, 5, 4}.
    velmora::battle::logic::cell_rect_t bounds{floor_.width(), floor_.height(), 0, 0};
    for (const grid_no_t number : found->second) {
        const cell_t cell = floor_.cell_of(number);
        bounds.left = std::min(bounds.left, cell.x);
        bounds.top = std::min(bounds.top, cell.y);
        bounds.right = std::max(bounds.right, cell.x + 1);
        bounds.bottom = std::max(bounds.bottom, cell.y + 1);
    }
    return bounds;
}

std::span<const npc_floor_fixture_t::grid_no_t> npc_floor_fixture_t::room_cells(std::int32_t room) const {
    // A list from the test wins even when it is empty, but room_bounds still uses the floor's own
    // cells.
    if (const auto given = listed.find(room); given != listed.end()) {
        return given->second;
    }
    const auto found = room_lists_.find(room);
    return found == room_lists_.end() ? std::span<const grid_no_t>{} : std::span<const grid_no_t>(found->second);
}

velmora::battle::logic::battle_scene_t& npc_floor_fixture_t::scene() {
    // Made at the first call and kept; every call refreshes it before handing it out.
    if (!scene_) {
        scene_ = std::make_unique<velmora::battle::logic::unit_scene_t>(floor_, all);
    }
    scene_->refresh();
    return *scene_;
}

void npc_floor_fixture_t::show_step(velmora::battle::act::order_list_t&,
                                    const velmora::battle::ai::step_shown_t& step) {
    steps.push_back(step);
}

std::int32_t npc_floor_fixture_t::use_skill(const velmora::battle::ai::think_use_t& use) {
    uses.push_back(use);
    // The kept copy drops this pointer so that it does not refer to the caller's data after the
    // call. The answer function still gets the full request.
    uses.back().relocation = nullptr;
    return skill_answer ? skill_answer(use) : 0;
}

} // namespace test
