// A blow whose mark is the screen's own flash, on the proving ground: Mira's flash blow names a presentation row whose
// effect is the white flash of the whole screen, so the screen goes white as the blow lands and fades back after.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "platform/graphics/image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace test {
namespace {

using namespace velmora;

constexpr gameid::SKILL_ID flash_blow = 0x10002040;

/// The mean brightness of the screen, 0 to 255.
double brightness(const gfx::image_t& image) {
    double sum = 0;
    for (const gfx::color_t pixel : image.pixels()) {
        sum += static_cast<double>((pixel & 0xffu) + (pixel >> 8 & 0xffu) + (pixel >> 16 & 0xffu)) / 3.0;
    }
    return image.empty() ? 0 : sum / static_cast<double>(image.pixels().size());
}

class ProvingFlashMark : public cellars_fixture_t {
protected:
    ProvingFlashMark() : cellars_fixture_t("flash_mark", ground_t::proving) {}
};

TEST_F(ProvingFlashMark, ABlowWhoseMarkIsTheScreenFlashTurnsTheScreenWhite) {
    draw_frames();
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    clear_companions();
    mira()->dir = 4;
    const math::point_t below = south_of_mira();
    clear_cell(below);
    ASSERT_TRUE(add_unit_at(rat, below));
    game->frames(30);
    const double light = brightness(game->screen());

    ASSERT_TRUE(resolve_use(*mira(), flash_blow));
    double brightest = light;
    for (int frame = 0; frame < 120; frame += 2) {
        game->frames(2);
        const double now = brightness(game->screen());
        if (now > brightest) {
            brightest = now;
            if (now > 200) {
                shot("white_flash");
            }
        }
    }
    EXPECT_GT(brightest, 200) << "the screen went white (from " << light << ")";
    wait_for_turn();
    game->frames(60);
    EXPECT_NEAR(brightness(game->screen()), light, light * 0.1 + 2) << "and came back";
}

} // namespace
} // namespace test
