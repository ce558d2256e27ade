// The manual of the floor's controls, opened with F2 on the cellars' first floor: it stands over the floor as the
// table of the controls, the floor takes no step while it is up, and F2 or Escape close it and give the turn back.
// FOLGRIN_SHOTS keeps a picture of the floor with the manual up.

#include "app/sample/cellars_fixture.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "platform/graphics/image.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace test {
namespace {

using namespace velmora;

class ManualPages : public cellars_fixture_t {
protected:
    ManualPages() : cellars_fixture_t("manual") { draw_frames(); }

    /// How many of a few points down the manual's label column show its blue: the column stands left of the centred
    /// table, whose geometry follows the screen's scale.
    [[nodiscard]] int blue_label_points() const {
        const gfx::image_t picture = game->screen();
        const double scale = std::min(picture.width() / 1280.0, picture.height() / 720.0);
        const double table_width = scale * (3 * 312 + 200);
        const double table_height = scale * 15 * 40;
        const int x = static_cast<int>((picture.width() - table_width) / 2 + scale * 12);
        const double top = (picture.height() - table_height) * 0.55;
        int blue = 0;
        for (int row = 1; row < 15; ++row) {
            const int y = static_cast<int>(top + scale * 40 * (row + 0.5));
            const gfx::color_t colour = picture.row(y)[static_cast<std::size_t>(x)];
            const int red = static_cast<int>((colour >> 16) & 0xFF);
            const int blue_part = static_cast<int>(colour & 0xFF);
            blue += blue_part - red > 40 ? 1 : 0;
        }
        return blue;
    }

    /// Holds the step key a while; whether Mira left her cell.
    bool mira_steps() {
        const math::point_t before = mira()->position();
        game->hold("Down");
        game->frames(40);
        game->release("Down");
        game->frames(120);
        return mira()->position() != before;
    }
};

TEST_F(ManualPages, F2ShowsTheControlsOverTheFloorAndF2OrEscapeCloseIt) {
    go_straight_down();
    ASSERT_TRUE(turn_ready());
    EXPECT_LT(blue_label_points(), 7) << "no manual before F2";

    game->key("F2");
    game->frames(20);
    shot("manual_up");
    EXPECT_GE(blue_label_points(), 12) << "the label column of the table stands over the floor";
    EXPECT_FALSE(turn_ready()) << "the manual holds the floor's commands";
    EXPECT_FALSE(mira_steps()) << "no step while the manual is up";

    // F2 closes it like the confirm key, and the floor takes commands again.
    game->key("F2");
    game->frames(20);
    wait_for_turn();
    EXPECT_LT(blue_label_points(), 7);

    // Opened again, Escape closes it too; the next step goes through.
    game->key("F2");
    game->frames(20);
    EXPECT_GE(blue_label_points(), 12);
    game->key("Escape");
    game->frames(20);
    wait_for_turn();
    EXPECT_LT(blue_label_points(), 7);
    EXPECT_TRUE(mira_steps()) << log.take();
}

} // namespace
} // namespace test
