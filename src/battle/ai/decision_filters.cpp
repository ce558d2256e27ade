/*
 * Narrows lists of places, objects and entries for the npc decisions, either by pointing at the
 * first match or by erasing in place what fails. The searches share one helper, and the direction
 * filters share one rule for places without a direction. The area collectors differ from the rest:
 * they move matching objects out of the list and into a set of cells.
 */
#include "battle/ai/decision_filters.h"

#include "battle/ai/skill_targets.h"
#include "battle/resolve/cells.h"
#include "foundation/util/points.h"

namespace velmora::battle::ai {
namespace {

// The result points into the caller's own storage, so it is valid only as long as that storage
// stays alive and is not reallocated.
template <class T, class Pass>
const T* first_of(std::span<const T> items, const Pass& pass) {
    const auto found = std::ranges::find_if(items, pass);
    return found == items.end() ? nullptr : &*found;
}

} // namespace

const math::rect_t* first_overlapping_rect(std::span<const math::rect_t> rects, const unit::unit_t& unit) {
    return first_of(rects, [&](const math::rect_t& rect) { return logic::rect_overlaps(rect, unit.rect); });
}

void keep_points_inside(std::vector<math::point_t>& points, const math::rect_t& rect) {
    std::erase_if(points, [&](math::point_t point) { return !rect.contains(point); });
}

// Null entries are skipped here and in `first_same_id`, so a returned pointer leads to a non-null
// object.
const object_ptr_t* first_other_id(std::span<const object_ptr_t> objects, const unit::object_t& object) {
    return first_of(objects, [&](const object_ptr_t& o) { return o && o->id() != object.id(); });
}

const object_ptr_t* first_same_id(std::span<const object_ptr_t> objects, const unit::object_t& object) {
    return first_of(objects, [&](const object_ptr_t& o) { return o && o->id() == object.id(); });
}

// Unlike the searches this one changes the list, and null entries are erased along with the
// objects of other ids.
void keep_same_id(std::vector<object_ptr_t>& objects, const unit::object_t& object) {
    std::erase_if(objects, [&](const object_ptr_t& o) { return !o || o->id() != object.id(); });
}

const std::shared_ptr<unit::unit_t>* first_free_unit(std::span<const std::shared_ptr<unit::unit_t>> units) {
    return first_of(units,
                    [](const std::shared_ptr<unit::unit_t>& u) { return u && u->is_on_floor() && !u->holding(); });
}

void keep_type(std::vector<typed_entry_t>& entries, std::int32_t type) {
    std::erase_if(entries, [&](const typed_entry_t& entry) { return entry.type != type; });
}

// The pointer is to the matching element of the list, not to the argument, so it can also give the
// position.
const std::int32_t* first_value(std::span<const std::int32_t> values, std::int32_t value) {
    return first_of(values, [&](std::int32_t v) { return v == value; });
}

const std::int32_t* first_direction(std::span<const std::int32_t> directions, std::int32_t facing) {
    return first_value(directions, facing);
}

std::int32_t direction_from(math::vec2_t origin, math::point_t point) {
    return logic::direction_of(point_to_float(point) - origin);
}

void keep_points_in_direction(std::vector<math::point_t>& points, math::vec2_t origin, std::int32_t direction) {
    std::erase_if(points, [&](math::point_t point) {
        const std::int32_t d = direction_from(origin, point);
        // The sign test looks redundant but is needed when the wanted direction is itself -1: a
        // point on the origin would otherwise match it and be kept.
        return d < 0 || d != direction;
    });
}

void keep_objects_in_direction(std::vector<object_ptr_t>& objects, math::vec2_t origin, std::int32_t direction) {
    std::erase_if(objects, [&](const object_ptr_t& object) {
        if (!object) {
            return true;
        }
        // The object's direction is taken from the centre of its area, so a large object counts
        // for one direction even where its cells spread over several.
        const std::int32_t d = logic::direction_of(rect_center(object->area()) - origin);
        return d < 0 || d != direction;
    });
}

// The erase predicate does the collecting as a side effect: answering false keeps the object
// untouched, answering true removes it once its cells are in the set. Cells shared by neighbouring
// objects are stored once.
void collect_area_cells(std::vector<object_ptr_t>& objects, std::set<std::pair<std::int32_t, std::int32_t>>& cells,
                        const std::function<bool(const unit::object_t&)>& passes) {
    std::erase_if(objects, [&](const object_ptr_t& object) {
        if (!object || !passes(*object)) {
            return false;
        }
        // The area's right and bottom are taken too: the cells around the area belong to the set.
        const math::rect_t& area = object->area();
        // An area with left 2, right 4, top 1 and bottom 2 gives x 2 to 4 and y 1 to 2, six cells.
        // The 64-bit counters let the inclusive loops end even when an edge is the largest 32-bit
        // value.
        for (std::int64_t y = area.top; y <= area.bottom; ++y) {
            for (std::int64_t x = area.left; x <= area.right; ++x) {
                cells.emplace(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
            }
        }
        return true;
    });
}

void collect_area_cells_not_in(std::vector<object_ptr_t>& objects,
                               std::set<std::pair<std::int32_t, std::int32_t>>& cells,
                               const std::set<const unit::object_t*>& known) {
    // Objects are matched by address rather than by id, so another object with the same id still
    // counts as not known.
    collect_area_cells(objects, cells, [&](const unit::object_t& object) { return !known.contains(&object); });
}

} // namespace velmora::battle::ai
