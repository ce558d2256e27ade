// The large attacks that end by covering the whole screen, played by Mira on the proving ground's first floor: her
// dawn blow raises a pale light where she stands that ends in a white flash, and her last curse gathers the dark
// around her, bursts and then blacks the screen out for a moment. Each cover fades in, holds and fades away, and the
// floor is seen as before. FOLGRIN_SHOTS keeps a picture of each at its deepest.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "data/tables/skill.h"
#include "effect/effect.h"
#include "effect/screen_fade.h"
#include "platform/support/graphics_fixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace test {
namespace {

using namespace velmora;

struct cover_t {
    std::string_view name;
    /// Mira's use, whose motion plays the effect row.
    gameid::SKILL_ID skill;
    /// The colour that covers the screen at its fullest, its alpha the cover's opacity.
    std::uint32_t colour;
    /// The seconds from the use's effect to the cover, and the cover's own length.
    double after;
    double length;
};

// The dawn blow's light lives 1.5 s and its flash, white at 200 of 255, half a second; the last curse blacks the
// screen out 5.5 s in, for a second and a half.
constexpr cover_t covers[] = {
    {"dawn_blow", 0x10000C40, 0xC8FFFFFF, 1.5, 0.5},
    {"last_curse", 0x10000C41, 0xFF000000, 5.5, 1.5},
};

/// The mean brightness of the screen, 0 to 255.
double brightness(const gfx::image_t& image) {
    double sum = 0;
    for (const gfx::color_t pixel : image.pixels()) {
        sum += (gfx::red_of(pixel) + gfx::green_of(pixel) + gfx::blue_of(pixel)) / 3.0;
    }
    return image.empty() ? 0 : sum / static_cast<double>(image.pixels().size());
}

[[nodiscard]] bool fade_in_table() {
    for (std::size_t slot = 0; slot < CEffect::TableSize(); ++slot) {
        if (dynamic_cast<const efEffect::CScreenFade*>(CEffect::TableEntry(slot)) != nullptr) {
            return true;
        }
    }
    return false;
}

class ProvingScreenFades : public cellars_fixture_t, public testing::WithParamInterface<cover_t> {
protected:
    ProvingScreenFades() : cellars_fixture_t("screen_fades", ground_t::proving) { draw_frames(); }
};

TEST_P(ProvingScreenFades, TheAttackCoversTheScreenAndTheFloorComesBack) {
    const cover_t& cover = GetParam();
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    ASSERT_TRUE(rat_ahead(1));
    game->frames(30);
    const double floor_light = brightness(game->screen());

    const info::skillinf_t* record = info::skillinf_lookup(cover.skill);
    ASSERT_TRUE(record != nullptr && record->id == cover.skill) << std::hex << cover.skill;
    scene().push_handover({.skill = record, .key = 0});
    // Well past the cover's end, sampled every third frame.
    const int frames = static_cast<int>((cover.after + cover.length + 2) * 60);
    int first_cover = -1;
    int last_cover = -1;
    double deepest = floor_light;
    for (int frame = 0; frame < frames; ++frame) {
        game->frames();
        if (fade_in_table()) {
            first_cover = first_cover < 0 ? frame : first_cover;
            last_cover = frame;
        }
        if (frame % 3 != 0) {
            continue;
        }
        const gfx::image_t screen = game->screen();
        const double now = brightness(screen);
        if (std::abs(now - floor_light) > std::abs(deepest - floor_light)) {
            deepest = now;
            save_shot(screen, "screen_fades_" + std::string(cover.name));
        }
    }
    ASSERT_GE(first_cover, 0) << "the cover came\n" << log_text();
    EXPECT_NEAR((last_cover - first_cover + 1) / 60.0, cover.length, 0.05) << "it lasts its length";

    // At its fullest the cover lays its colour over the floor at its opacity.
    const double opacity = (cover.colour >> 24) / 255.0;
    const double covered = floor_light * (1 - opacity) + (cover.colour & 0xff) * opacity;
    EXPECT_NEAR(deepest, covered, 12) << "the floor was " << floor_light;
    wait_for_turn();
    EXPECT_FALSE(fade_in_table());
    EXPECT_NEAR(brightness(game->screen()), floor_light, floor_light * 0.15) << "the floor is seen again";
}

INSTANTIATE_TEST_SUITE_P(Covers, ProvingScreenFades, testing::ValuesIn(covers),
                         [](const testing::TestParamInfo<cover_t>& info) { return std::string(info.param.name); });

} // namespace
} // namespace test
