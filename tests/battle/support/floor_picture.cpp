/*
 * Turns a drawing made of strings into a plain floor, one cell per character. The first row sets
 * the width and the number of rows sets the height, so an empty list gives a floor of 0 by 0.
 */
#include "battle/support/floor_picture.h"

#include <stdexcept>

namespace test {

using velmora::battle::logic::floor_cell_view_t;

velmora::battle::logic::plain_floor_t floor_picture(std::initializer_list<std::string_view> rows) {
    const auto width = static_cast<std::int32_t>(rows.size() == 0 ? 0 : rows.begin()->size());
    velmora::battle::logic::plain_floor_t floor(width, static_cast<std::int32_t>(rows.size()));
    std::int32_t y = 0;
    for (const std::string_view row : rows) {
        for (std::int32_t x = 0; x < width; ++x) {
            // A row shorter than the first makes at() throw std::out_of_range; characters beyond
            // the first row's width are not read.
            const char c = row.at(static_cast<std::size_t>(x));
            floor_cell_view_t cell;
            if (c == '.') {
                cell = {2, -1, 1};
            } else if (c == ',') {
                cell = {2, -1, 0};
            } else if (c == ';') {
                cell = {3, 1, 0};
            } else if (c >= '1' && c <= '9') {
                // The digit becomes the room number: '3' gives {3, 3, 1}.
                cell = {3, c - '0', 1};
            } else if (c != '#') {
                throw std::invalid_argument("no such cell in a floor picture");
            }
            floor.set({x, y}, cell);
        }
        ++y;
    }
    return floor;
}

} // namespace test
