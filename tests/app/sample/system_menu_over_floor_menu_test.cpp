// F6 over the floor's menu opens the system menu over the floor as it stands, menu and all: the floor stays drawn
// beneath both. FOLGRIN_SHOTS keeps the picture.

#include "app/sample/cellars_fixture.h"
#include "platform/graphics/image.h"
#include "process/process.h"
#include "process/system_menus.h"

#include <gtest/gtest.h>

namespace test {
namespace {

class SystemMenuOverFloorMenu : public cellars_fixture_t {
protected:
    SystemMenuOverFloorMenu() : cellars_fixture_t("system_menu_over_floor_menu") { draw_frames(); }

    /// Of the points of the screen's bottom left corner, where only the floor shows, how many are not black.
    [[nodiscard]] int lit_points_of_the_floor() const {
        const gfx::image_t picture = game->screen();
        int lit = 0;
        for (int y = picture.height() * 5 / 6; y < picture.height(); y += 4) {
            for (int x = 0; x < picture.width() / 4; x += 4) {
                lit += (picture.row(y)[static_cast<std::size_t>(x)] & 0xffffff) != 0 ? 1 : 0;
            }
        }
        return lit;
    }
};

TEST_F(SystemMenuOverFloorMenu, LeavesTheFloorDrawnBeneathBoth) {
    go_straight_down();
    const int on_the_floor = lit_points_of_the_floor();
    ASSERT_GT(on_the_floor, 0);
    press("Escape", 40);
    ASSERT_TRUE(FindProcess("Camp"));
    press("F6", 40);
    ASSERT_TRUE(IsTopProcess(system_menus_process_name));
    shot("system_menu");
    EXPECT_GT(lit_points_of_the_floor(), on_the_floor / 2);
}

} // namespace
} // namespace test
