// The lamp wisp that meets Mira at the top of the cellar steps is a layered-2D character: it drifts in cold and pale
// by her shoulder, and glows golden once she has offered it her lantern's warmth. FOLGRIN_SHOTS keeps a picture of
// both.

#include "app/sample/play_fixture.h"
#include "data/locale/localize_info.h"
#include "platform/support/graphics_fixture.h"
#include "scenario/choice/selection.h"
#include "scenario/entries/entry_list.h"
#include "scenario/entries/model.h"
#include "script/host.h"

#include <gmock/gmock.h>

#include <string>

namespace test {
namespace {

// The wisp stands at the fourth stage position, a quarter of the way across and a little above the middle, at four
// fifths of its size: the heart of its flame, 100 pixels right of its picture's middle and 90 above, lies here.
constexpr int heart_x = 320 + 100 * 4 / 5;
constexpr int heart_y = 324 - 90 * 4 / 5;
// The heart's colour in each of its two pictures.
constexpr gfx::color_t cold_heart = 0xffe4e9ff;
constexpr gfx::color_t warm_heart = 0xfffff3d9;

struct words_t {
    bool japanese;
    std::string_view wisp_comes;
    std::string_view wisp_glows;
};

constexpr words_t english{false, "A little lamp wisp drifted", "as golden as a candle flame"};
constexpr words_t japanese{true, "ランプの精がただよい出て", "ろうそくの火のような金色"};

class LampWisp : public play_fixture_t, public testing::WithParamInterface<words_t> {
protected:
    LampWisp() { draw_frames(); }

    void shot(std::string_view name) const {
        save_shot(*game, std::string("lamp_wisp_") + (GetParam().japanese ? "ja_" : "en_") + std::string(name));
    }

    [[nodiscard]] static std::string memo(std::string_view motion) {
        const auto answer = CallScriptFunction("_l2d_motion_memo", {std::string(motion), std::string("s_wisp")}, 1);
        return answer ? std::string(answer->front().text()) : "";
    }
};

TEST_P(LampWisp, DriftsInColdAndGlowsAtMirasLantern) {
    if (GetParam().japanese) {
        INTERNATIONAL::store_language(0x411);
    }
    start();
    read_until([] { return top_scene() == "Title"; });
    press({"Return"});
    read_until(scenario::selection_open);
    press({"Return"});
    // The workshop at the top of the cellar steps; its last row goes down them.
    read_until([] { return top_scene() == "Camp"; });
    press({"Up", "Return"});

    read_to(GetParam().wisp_comes);
    // A short line is typed out before the wisp has quite faded in.
    long_frames(10);
    shot("cold");
    const scenario::CL2DModel* wisp = scenario::FindSceneModel(u"s_wisp");
    ASSERT_NE(wisp, nullptr) << "the wisp is a model on the stage";
    EXPECT_EQ(wisp->playing_group(), "drift");
    EXPECT_EQ(memo("drift"), "settles by Mira's shoulder");
    EXPECT_THAT(game->screen().at(heart_x, heart_y), IsColor(cold_heart));

    read_to(GetParam().wisp_glows);
    shot("warm");
    wisp = scenario::FindSceneModel(u"s_wisp");
    ASSERT_NE(wisp, nullptr);
    EXPECT_EQ(wisp->playing_group(), "flare");
    EXPECT_THAT(game->screen().at(heart_x, heart_y), IsColor(warm_heart)) << "the warm expression shows";
}

INSTANTIATE_TEST_SUITE_P(Languages, LampWisp, testing::Values(english, japanese),
                         [](const testing::TestParamInfo<words_t>& info) { return info.param.japanese ? "ja" : "en"; });

} // namespace
} // namespace test
