#pragma once

#include "battle/unit/object.h"
#include "data/game_id.h"

#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <utility>

namespace velmora::battle::unit {

/// The objects of a battle by id, in the order of ids, with a stamp that says whether the set of objects may have
/// changed. The npc phase walks the map several times for every act, to find the units that joined or left since;
/// while the stamp stays, it knows that none did and walks its own notes instead.
///
/// Every access that could change the map takes a new stamp: an insertion, an erasure, and any writable access to
/// the entries (a writable iterator, `operator[]`), since a caller may replace an entry's object through it. Reading
/// through a `const` map never does. A stamp is never given twice, by this map or by any other, so a copy or a new
/// map at the same address never passes for an old one. The objects themselves (their cells, their hit points) are
/// not the map's: the stamp does not follow them.
class unit_map_t {
public:
    using map_t = std::map<gameid::UNIT_ID, std::shared_ptr<object_t>>;
    using key_type = map_t::key_type;
    using mapped_type = map_t::mapped_type;
    using value_type = map_t::value_type;
    using size_type = map_t::size_type;
    using iterator = map_t::iterator;
    using const_iterator = map_t::const_iterator;

    unit_map_t() = default;
    unit_map_t(std::initializer_list<value_type> entries) : map_(entries) {}
    unit_map_t(const unit_map_t& other) : map_(other.map_) {}
    unit_map_t(unit_map_t&& other) noexcept : map_(std::move(other.map_)) { other.touch(); }
    unit_map_t& operator=(const unit_map_t& other) {
        map_ = other.map_;
        touch();
        return *this;
    }
    unit_map_t& operator=(unit_map_t&& other) noexcept {
        map_ = std::move(other.map_);
        touch();
        other.touch();
        return *this;
    }
    ~unit_map_t() = default;

    /// Changes whenever the set of objects may have changed.
    [[nodiscard]] std::uint64_t stamp() const { return stamp_; }

    [[nodiscard]] const_iterator begin() const { return map_.begin(); }
    [[nodiscard]] const_iterator end() const { return map_.end(); }
    [[nodiscard]] const_iterator find(key_type id) const { return map_.find(id); }
    [[nodiscard]] size_type count(key_type id) const { return map_.count(id); }
    [[nodiscard]] bool contains(key_type id) const { return map_.contains(id); }
    [[nodiscard]] size_type size() const { return map_.size(); }
    [[nodiscard]] bool empty() const { return map_.empty(); }
    [[nodiscard]] const mapped_type& at(key_type id) const { return map_.at(id); }
    /// The entries, read-only, for the rules that take a plain map of objects.
    [[nodiscard]] const map_t& entries() const { return map_; }

    [[nodiscard]] iterator begin() {
        touch();
        return map_.begin();
    }
    [[nodiscard]] iterator end() {
        touch();
        return map_.end();
    }
    [[nodiscard]] iterator find(key_type id) {
        touch();
        return map_.find(id);
    }
    [[nodiscard]] mapped_type& operator[](key_type id) {
        touch();
        return map_[id];
    }
    template <class... Args>
    std::pair<iterator, bool> emplace(Args&&... args) {
        touch();
        return map_.emplace(std::forward<Args>(args)...);
    }
    std::pair<iterator, bool> insert(const value_type& entry) {
        touch();
        return map_.insert(entry);
    }
    size_type erase(key_type id) {
        touch();
        return map_.erase(id);
    }
    iterator erase(const_iterator at) {
        touch();
        return map_.erase(at);
    }
    void clear() {
        touch();
        map_.clear();
    }

private:
    [[nodiscard]] static std::uint64_t next_stamp() {
        static std::atomic<std::uint64_t> last{0};
        return last.fetch_add(1, std::memory_order_relaxed) + 1;
    }
    void touch() { stamp_ = next_stamp(); }

    map_t map_;
    std::uint64_t stamp_ = next_stamp();
};

} // namespace velmora::battle::unit
