#pragma once

#include "klib/kdl_value.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace velmora::kdl_detail {

/// The contents of an array or an object. Only the reader fills one.
class container_t {
public:
    explicit container_t(kdl_type_t type) : type_(type) {}

    [[nodiscard]] kdl_type_t type() const { return type_; }
    [[nodiscard]] std::span<const kdl_value_t> elements() const { return elements_; }
    [[nodiscard]] std::span<const kdl_member_t> members() const { return members_; }
    [[nodiscard]] const kdl_value_t* find(std::string_view key) const;

    /// Adds a value and returns it. An array ignores the key; an object that has it already returns its first member.
    const kdl_value_t& add(std::string key, kdl_value_t value);

private:
    struct key_hash_t : std::hash<std::string_view> {
        using is_transparent = void;
    };

    /// Most objects are small, and searching those is cheaper than indexing them.
    static constexpr std::size_t largest_unindexed = 16;

    kdl_type_t type_;
    std::vector<kdl_value_t> elements_;
    std::vector<kdl_member_t> members_;
    std::unordered_map<std::string, std::size_t, key_hash_t, std::equal_to<>> index_;
};

} // namespace velmora::kdl_detail
