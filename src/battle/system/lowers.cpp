/*
 * Keeps the floor's objects in one vector sorted by cell key and answers lookups by binary search.
 * Changes only bump a generation; the sort waits for the next lookup, as every query goes through
 * equal_range, which rebuilds first. The rectangle queries turn cells into keys one by one. The
 * safe variants and the filter gather shared pointers before they call back, so the index may
 * change meanwhile.
 */
#include "battle/system/lowers.h"

#include <algorithm>

namespace velmora::battle {

namespace {

std::uint32_t grid_width_now = 0;
std::uint32_t grid_height_now = 0;

// A negative coordinate wraps to a huge unsigned value, so one comparison per axis catches both
// sides. With width 10 and height 8, cell (3, 2) gives 23, while (-1, 2) gives 0xffffffff.
std::uint32_t key_of(math::point_t cell) {
    const auto x = static_cast<std::uint32_t>(cell.x);
    const auto y = static_cast<std::uint32_t>(cell.y);
    if (x >= grid_width_now || y >= grid_height_now) {
        return 0xffffffffu;
    }
    return x + grid_width_now * y;
}

bool less_by_id(const main_t::lowers_t::object_ptr& a, const main_t::lowers_t::object_ptr& b) {
    return a->id() < b->id();
}

// Repeats are found by pointer, and sorting by id first brings them side by side. The whole vector
// is sorted, including what the caller already had in it.
void sort_unique(std::vector<main_t::lowers_t::object_ptr>& objects) {
    std::stable_sort(objects.begin(), objects.end(), less_by_id);
    objects.erase(std::unique(objects.begin(), objects.end()), objects.end());
}

// Goes row by row, with right and bottom excluded, until the visit answers true. Cells off the
// floor all give the same key, so objects filed there come up once per such cell.
template <class Visit>
void for_cells(const unit::cell_rect_t& rect, Visit&& visit) {
    for (std::int64_t y = rect.top; y < rect.bottom; ++y) {
        for (std::int64_t x = rect.left; x < rect.right; ++x) {
            if (visit(key_of({static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)}))) {
                return;
            }
        }
    }
}

} // namespace

// Leaves the generations alone: an index already sorted keeps its old keys until an add, a removal
// or a touch.
void set_lowers_grid_size(std::uint32_t width, std::uint32_t height) {
    grid_width_now = width;
    grid_height_now = height;
}

void main_t::lowers_t::add(object_ptr object) {
    // Null is dropped here, so the other methods dereference entries without a check.
    if (object) {
        entries_.push_back({key_of(object->position()), std::move(object)});
        ++generation_;
    }
}

std::int32_t main_t::lowers_t::remove(gameid::UNIT_ID id) {
    const auto before = entries_.size();
    std::erase_if(entries_, [&](const entry_t& entry) { return entry.object->id() == id; });
    const auto removed = static_cast<std::int32_t>(before - entries_.size());
    if (removed > 0) {
        ++generation_;
    }
    return removed;
}

void main_t::lowers_t::rebuild() {
    if (built_ == generation_) {
        return;
    }
    built_ = generation_;
    for (entry_t& entry : entries_) {
        // Keys are read afresh from the positions, so an object that moved is found in its new
        // cell only after touch() or another change.
        entry.key = key_of(entry.object->position());
    }
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const entry_t& a, const entry_t& b) { return a.key < b.key; });
}

std::pair<const main_t::lowers_t::entry_t*, const main_t::lowers_t::entry_t*>
main_t::lowers_t::equal_range(std::uint32_t key) {
    rebuild();
    const auto [first, last] = std::equal_range(entries_.begin(), entries_.end(), entry_t{key, nullptr},
                                                [](const entry_t& a, const entry_t& b) { return a.key < b.key; });
    // The pointers reach into the vector itself and hold only until the index next changes or is
    // sorted again; both are equal when the cell is empty.
    return {entries_.data() + (first - entries_.begin()), entries_.data() + (last - entries_.begin())};
}

bool main_t::lowers_t::for_each_at(std::uint32_t key, const visit_t& visit) {
    const auto [first, last] = equal_range(key);
    // Copy the pointers: a visit may not change the index, but may drop the last reference elsewhere.
    const std::vector<entry_t> cell(first, last);
    return std::any_of(cell.begin(), cell.end(), [&](const entry_t& entry) { return visit(*entry.object); });
}

bool main_t::lowers_t::visit_rect(const unit::cell_rect_t& rect, const visit_t& visit) {
    bool done = false;
    // Each cell is looked up anew, and the assignment both stops the walk and keeps the answer.
    for_cells(rect, [&](std::uint32_t key) { return done = for_each_at(key, visit); });
    return done;
}

void main_t::lowers_t::collect_in_rect(const unit::cell_rect_t& rect, std::vector<object_ptr>& out) {
    for_cells(rect, [&](std::uint32_t key) {
        const auto [first, last] = equal_range(key);
        for (const entry_t* entry = first; entry != last; ++entry) {
            out.push_back(entry->object);
        }
        return false;
    });
}

void main_t::lowers_t::collect_at(const std::vector<std::uint32_t>& keys, std::vector<object_ptr>& out) {
    for (const std::uint32_t key : keys) {
        const auto [first, last] = equal_range(key);
        for (const entry_t* entry = first; entry != last; ++entry) {
            out.push_back(entry->object);
        }
    }
}

void main_t::lowers_t::collect_unique(const std::vector<std::uint32_t>& keys, std::vector<object_ptr>& out) {
    collect_at(keys, out);
    sort_unique(out);
}

void main_t::lowers_t::collect_unique_in_rect(const unit::cell_rect_t& rect, std::vector<object_ptr>& out) {
    collect_in_rect(rect, out);
    sort_unique(out);
}

bool main_t::lowers_t::safe_visit_rect(const unit::cell_rect_t& rect, const visit_t& visit) {
    // A single cell needs no merging, as for_each_at already copies its entries; the order is then
    // the index's, not that of the ids.
    if (rect.width() == 1 && rect.height() == 1) {
        return for_each_at(key_of({rect.left, rect.top}), visit);
    }
    std::vector<object_ptr> copies;
    collect_unique_in_rect(rect, copies);
    return std::any_of(copies.begin(), copies.end(), [&](const object_ptr& object) { return visit(*object); });
}

bool main_t::lowers_t::safe_visit_at(const std::vector<std::uint32_t>& keys, const visit_t& visit) {
    if (keys.size() == 1) {
        return for_each_at(keys.front(), visit);
    }
    std::vector<object_ptr> copies;
    collect_unique(keys, copies);
    return std::any_of(copies.begin(), copies.end(), [&](const object_ptr& object) { return visit(*object); });
}

void main_t::lowers_t::filter(std::vector<object_ptr>& out, const unit::cell_rect_t& rect,
                              const std::function<bool(const unit::lower_t&)>& keep) {
    // Collected apart from the output, so that sorting leaves the caller's earlier objects in
    // place and the matches are appended.
    std::vector<object_ptr> found;
    if (rect.width() == 1 && rect.height() == 1) {
        collect_in_rect(rect, found);
    } else {
        collect_unique_in_rect(rect, found);
    }
    for (object_ptr& object : found) {
        if (keep(*object)) {
            out.push_back(std::move(object));
        }
    }
}

} // namespace velmora::battle
