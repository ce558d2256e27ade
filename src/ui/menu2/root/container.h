#pragma once

#include "ui/menu2/root/lock.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <vector>

namespace menu2 {

/// The order of a container that needs none.
struct no_operate_t {
    bool operator()(const void*, const void*) const { return false; }
};

/// Pointers to living objects, newest first among equals, sorted only when the order is next read. A visitor may add,
/// remove and reorder objects.
template <class Pointer, class Before>
class CBaseContainer {
public:
    CBaseContainer(const CBaseContainer&) = delete;
    CBaseContainer& operator=(const CBaseContainer&) = delete;

    [[nodiscard]] bool empty() const { return entries_.empty(); }
    [[nodiscard]] bool contains(const void* object) const { return find(object) != entries_.end(); }

protected:
    struct entry_t {
        Pointer object;
        /// Tells it from a later object at the same address.
        std::uint64_t ticket;
    };

    enum class direction_t { front_to_back, back_to_front };

    CBaseContainer() = default;
    virtual ~CBaseContainer() = default;

    /// Runs at the end of every sort.
    virtual void OnOrderChanged() {}

    /// False for null, and for an object that is there already.
    bool insert(Pointer object) {
        const menu2_guard_t guard(menu2_lock());
        if (!object || contains(object)) {
            return false;
        }
        mark_reordered();
        entries_.push_front({object, changes_});
        return true;
    }

    void remove(Pointer object) {
        const menu2_guard_t guard(menu2_lock());
        if (const auto entry = find(object); entry != entries_.end()) {
            entries_.erase(entry);
            ++changes_;
        }
    }

    /// The next sort then leaves it first among its equals.
    void move_to_front(Pointer object) {
        const menu2_guard_t guard(menu2_lock());
        if (const auto entry = find(object); entry != entries_.end()) {
            const entry_t moved = *entry;
            entries_.erase(entry);
            entries_.push_front(moved);
            mark_reordered();
        }
    }

    void mark_reordered() {
        needs_sort_ = true;
        ++changes_;
    }

    void Sort() {
        const menu2_guard_t guard(menu2_lock());
        if (!std::ranges::is_sorted(entries_, Before{}, &entry_t::object)) {
            std::ranges::stable_sort(entries_, Before{}, &entry_t::object);
            ++changes_;
        }
        needs_sort_ = false;
        OnOrderChanged();
    }

    void sort_when_needed() {
        while (needs_sort_) {
            Sort();
        }
    }

    /// Visits every object once, also those that a visit adds. Any change starts the walk again from its first entry.
    template <class Visitor>
    void for_each(direction_t direction, Visitor visit) {
        const menu2_guard_t guard(menu2_lock());
        std::vector<std::uint64_t> visited;
        while (!walk(direction, visit, visited)) {
            std::ranges::sort(visited);
        }
    }

    /// As they stand, sorted or not.
    [[nodiscard]] const std::deque<entry_t>& entries() const { return entries_; }
    [[nodiscard]] auto find(const void* object) const {
        return std::ranges::find_if(entries_, [object](const entry_t& entry) { return entry.object == object; });
    }
    /// Grows with every change of the contents or of their order.
    [[nodiscard]] std::uint64_t changes() const { return changes_; }

private:
    /// False when a change cut it short. `visited` comes in sorted.
    template <class Visitor>
    bool walk(direction_t direction, Visitor& visit, std::vector<std::uint64_t>& visited) {
        sort_when_needed();
        const std::uint64_t changes_at_start = changes_;
        const auto earlier = std::ssize(visited);
        const std::size_t count = entries_.size();
        for (std::size_t step = 0; step < count; ++step) {
            const entry_t entry = entries_[direction == direction_t::front_to_back ? step : count - 1 - step];
            if (std::binary_search(visited.begin(), visited.begin() + earlier, entry.ticket)) {
                continue;
            }
            visited.push_back(entry.ticket);
            visit(*entry.object);
            sort_when_needed();
            if (changes_ != changes_at_start) {
                return false;
            }
        }
        return true;
    }

    std::deque<entry_t> entries_;
    std::uint64_t changes_ = 0;
    bool needs_sort_ = false;
};

} // namespace menu2
