#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace velmora::input_info {

/// Key bindings that scenes put in force while they run. The newest one holds.
template <class Binding>
class key_override_list_t {
public:
    /// The binding is asked for at each use, so that a change of the key configuration shows at once. The result,
    /// never 0, is what `remove` takes.
    std::uint32_t add(std::function<Binding()> binding) {
        const std::uint32_t key = entries_.empty() ? 1 : entries_.back().key + 1;
        entries_.push_back({key, std::move(binding)});
        return key;
    }

    bool remove(std::uint32_t key) {
        return std::erase_if(entries_, [key](const entry_t& entry) { return entry.key == key; }) != 0;
    }

    [[nodiscard]] std::optional<Binding> in_force() const {
        return entries_.empty() ? std::nullopt : std::optional(entries_.back().binding());
    }

private:
    struct entry_t {
        std::uint32_t key;
        std::function<Binding()> binding;
    };

    std::vector<entry_t> entries_;
};

template <class Binding>
bool remove_key_override(key_override_list_t<Binding>& list, std::uint32_t key) {
    return list.remove(key);
}

using four_keys_t = std::array<std::uint32_t, 4>;

/// Left, up, right, down; in place of the arrow keys.
[[nodiscard]] key_override_list_t<four_keys_t>& four_way_overrides();
/// Up-left, up-right, down-right, down-left; in place of the keypad's corners.
[[nodiscard]] key_override_list_t<four_keys_t>& diagonal_overrides();

} // namespace velmora::input_info
