/*
 * Holds the children of one array or object and finds members by key. Objects of up to 16 members
 * are scanned in order; adding the seventeenth builds the index, and find then relies on that
 * alone.
 */
#include "klib/kdl_container.h"

#include <algorithm>
#include <utility>

namespace velmora::kdl_detail {

const kdl_value_t* container_t::find(std::string_view key) const {
    if (index_.empty()) {
        const auto member = std::ranges::find(members_, key, &kdl_member_t::key);
        return member == members_.end() ? nullptr : &member->value;
    }
    const auto entry = index_.find(key);
    return entry == index_.end() ? nullptr : &members_[entry->second].value;
}

const kdl_value_t& container_t::add(std::string key, kdl_value_t value) {
    if (type_ == kdl_type_t::array) {
        return elements_.emplace_back(std::move(value));
    }
    if (const kdl_value_t* first = find(key)) {
        return *first;
    }
    members_.push_back({std::move(key), std::move(value)});
    if (members_.size() > largest_unindexed) {
        // Starting at the index's own size makes the seventeenth member index places 0 to 16, and
        // a later one just its own place.
        for (std::size_t i = index_.size(); i < members_.size(); ++i) {
            index_.emplace(members_[i].key, i);
        }
    }
    return members_.back().value;
}

} // namespace velmora::kdl_detail
