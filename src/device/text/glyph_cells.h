#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

/// Which grapheme each cell of a glyph cache holds, and which cell goes next when a new one needs room.
class glyph_cells_t {
public:
    explicit glyph_cells_t(std::size_t count = 0) : cells_(count) {}

    [[nodiscard]] bool empty() const { return cells_.empty(); }

    /// Finding a grapheme counts as using it.
    [[nodiscard]] std::optional<std::size_t> find(std::u16string_view grapheme);
    /// Ages every cell, and tells the first free one or else the one that has gone unused longest. There must be one.
    [[nodiscard]] std::size_t choose();
    void assign(std::size_t cell, std::u16string_view grapheme, float advance);

    [[nodiscard]] float advance(std::size_t cell) const { return cells_[cell].advance; }

private:
    static constexpr std::int32_t fresh_age = 32766;

    struct cell_t {
        /// Counts down; 0 is free.
        std::int32_t age = 0;
        float advance = 0;
        std::u16string grapheme;
    };

    struct hash_t {
        using is_transparent = void;
        std::size_t operator()(std::u16string_view grapheme) const;
    };

    std::vector<cell_t> cells_;
    std::unordered_map<std::u16string, std::size_t, hash_t, std::equal_to<>> places_;
};
