#pragma once

#include "data/tables/master.h"
#include "device/text/font.h"
#include "device/text/text_layout.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velmora::camp {

/// A small table of text in a balloon beside a companion menu: rows of cells in measured columns, in one font with
/// the battle's icons.
class balloon_table_t {
public:
    enum align_t : std::int32_t { centre = 0, right = 1, left = -1 };

    struct cell_t {
        std::u16string text;
        std::int32_t width = 0;
        std::int32_t align = left;
        bool gap = false;
    };

    struct row_t {
        std::vector<cell_t> cells;
        gfx::color_t colour = 0xFF000000;
        std::int32_t height = 0;
        /// Its cells widen the columns.
        bool measure = true;
    };

    /// Sized by the current display scale. Without a font the table stays empty.
    balloon_table_t();

    void add_title(std::u16string text, std::int32_t height);
    void add_pair(std::int32_t height, gfx::color_t colour, cell_t first, std::u16string text);
    void add_triple(std::int32_t height, gfx::color_t colour, std::u16string a, std::int32_t n, std::u16string c);

    /// Measures the cells and sums the heights.
    void layout();
    /// The content's top left corner.
    void draw(math::point_t origin);

    [[nodiscard]] bool has_font() const { return font_ != nullptr; }
    [[nodiscard]] const font_ptr& font() const { return font_; }
    [[nodiscard]] std::int32_t font_size() const { return font_size_; }
    [[nodiscard]] std::int32_t row_height() const { return row_height_; }
    [[nodiscard]] std::int32_t width() const { return width_; }
    [[nodiscard]] std::int32_t height() const { return height_; }
    [[nodiscard]] std::int32_t pad() const { return pad_; }
    [[nodiscard]] std::vector<row_t>& rows() { return rows_; }
    [[nodiscard]] const std::vector<std::int32_t>& column_widths() const { return column_widths_; }

private:
    double scale_;
    std::int32_t font_size_;
    std::int32_t row_height_;
    std::int32_t width_;
    std::int32_t height_ = 0;
    std::int32_t pad_;
    font_ptr font_;
    std::vector<std::int32_t> column_widths_;
    std::vector<row_t> rows_;
};

using balloon_ptr = std::shared_ptr<text_layout>;

/// Puts a finished table in a balloon at (x, y), which then owns it. Empty when the table has no height.
[[nodiscard]] balloon_ptr balloon_table_show(std::unique_ptr<balloon_table_t> table, std::int32_t x, std::int32_t y);

/// The powers that a companion's slots 1 to 9 hold, as the power lists give them.
struct power_request_t {
    std::int32_t id = 0;
    /// Youriki ranks that a change would add; 0 for none.
    std::int32_t preview = 0;
};
[[nodiscard]] balloon_ptr show_power_table(const power_request_t& request);

/// The trait levels of one parameter (kind 1 to 3) or of all three (any other kind). `deltas`, by parameter, are a
/// change to show; `direction` marks the level that a change of one step reaches (above 0) or loses (below 0).
[[nodiscard]] balloon_ptr show_trait_table(std::int32_t id, std::int32_t kind,
                                           const std::array<std::int32_t, 4>* deltas, std::int32_t direction);

/// The rows of those two tables, laid out. False for a companion that has not joined.
bool fill_power_table(balloon_table_t& table, const power_request_t& request);
void fill_trait_table(balloon_table_t& table, std::int32_t id, std::int32_t kind,
                      const std::array<std::int32_t, 4>* deltas, std::int32_t direction);

/// Where the tables stand, from the current screen.
[[nodiscard]] math::point_t power_table_position();
[[nodiscard]] math::point_t trait_table_position();

} // namespace velmora::camp
