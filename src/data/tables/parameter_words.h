#pragma once

#include "klib/fld_fields.h"

#include <array>
#include <cstdint>

namespace velmora::info {

/// The integer parameters of a skill or a passive. Each kind of effect gives them its own meaning, and some kinds
/// pack smaller numbers into one word.
template <std::size_t Count>
struct parameter_words_t {
    std::array<std::int32_t, Count> words{};

    [[nodiscard]] constexpr std::int32_t operator[](std::size_t word) const { return words[word]; }
    [[nodiscard]] constexpr std::int32_t& operator[](std::size_t word) { return words[word]; }
    [[nodiscard]] constexpr std::int16_t low_half(std::size_t word) const {
        return static_cast<std::int16_t>(words[word]);
    }
    [[nodiscard]] constexpr std::int16_t high_half(std::size_t word) const {
        return static_cast<std::int16_t>(words[word] >> 16);
    }
    /// Byte 0 is the lowest.
    [[nodiscard]] constexpr std::int8_t byte(std::size_t word, std::size_t index) const {
        return static_cast<std::int8_t>(words[word] >> (8 * index));
    }

    static constexpr std::size_t fld_size = 4 * Count;
    static void fld_fields(auto& self, auto&& field) { field(0, self.words); }
};

} // namespace velmora::info
