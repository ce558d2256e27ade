#pragma once

#include "settings/settings.h"
#include "ui/menu2/grid/menu.h"
#include "ui/menu2/root/widgets.h"
#include "ui/support/ui_fixture.h"

#include <gmock/gmock.h>

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace menu2 {

inline void PrintTo(GridT cell, std::ostream* out) {
    *out << "(" << cell.row << ", " << cell.column << ")";
}

} // namespace menu2

namespace test {

using menu_ptr = std::shared_ptr<menu2::CMenu2>;

inline std::u16string numbered(std::u16string_view word, int number) {
    const std::string digits = std::to_string(number);
    return std::u16string(word) + u" " + std::u16string(digits.begin(), digits.end());
}

class grid_fixture_t : public ui_fixture_t {
protected:
    /// The pointer does not glide, so a test need not wait for it.
    explicit grid_fixture_t(math::extent_t screen = {1280, 720}) : ui_fixture_t(screen) {
        settings::input().cursor_auto_move = false;
    }

    /// At (100, 100) and 200 x 240, which is ten lines of 24. What it reports goes to `reports`.
    menu_ptr make_list(int items, int rows = 1, math::vec2_t position = {100, 100}) {
        auto menu = std::make_shared<menu2::CMenu2>(
            position, math::vec2_t{200, 240}, [this](auto&, bool decided, const menu2::GridT* cell, bool by_mouse) {
                reports.push_back((decided ? "decide" : "cancel") + (cell ? " " + std::to_string(cell->column) : "") +
                                  (by_mouse ? " by mouse" : ""));
            });
        menu->SetRowCount(rows);
        for (int row = rows - 1; row >= 0; --row) {
            menu->SetEditRow(row);
            for (int item = 0; item < items; ++item) {
                menu->AppendItem({0, numbered(u"Item", item)});
            }
        }
        return menu;
    }

    /// The same, on the screen and ready for input.
    menu_ptr show_list(int items, int rows = 1) {
        menu_ptr menu = make_list(items, rows);
        frames(2);
        return menu;
    }

    /// On the nth line in view of such a list.
    static math::point_t line(int n) { return {150, 100 + 24 * n + 12}; }
    /// The cursor's item and the first item in view.
    static std::pair<int, int> where(menu2::CMenu2& menu) {
        const int item = menu.GetCursor().column;
        return {item, menu.layout().first_visible().column};
    }

    void point_at(math::point_t at) {
        window::inject_pointer(at);
        frames();
    }

    void left_button(bool down) {
        window::inject_button(VK_LBUTTON, down);
        frames();
    }

    std::vector<std::string> take_reports() { return std::exchange(reports, {}); }

    std::vector<std::string> reports;
};

} // namespace test
