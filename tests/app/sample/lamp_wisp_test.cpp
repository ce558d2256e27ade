// The lamp wisp that meets Mira at the top of the cellar steps is a layered-2D character: it drifts in cold and pale
// by her shoulder, and glows golden once she has offered it her lantern's warmth. FOLGRIN_SHOTS keeps a picture of
// both.

#include "app/support/game_fixture.h"
#include "app/support/sample_game.h"
#include "data/locale/localize_info.h"
#include "platform/os/code_page.h"
#include "platform/support/graphics_fixture.h"
#include "process/process.h"
#include "scenario/choice/selection.h"
#include "scenario/entries/entry_list.h"
#include "scenario/entries/model.h"
#include "scenario/message/back_log.h"
#include "scenario/message/typing.h"
#include "scenario/state/waits.h"
#include "script/host.h"

#include <gmock/gmock.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace test {
namespace {

using testing::ContainsRegex;
using testing::Not;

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

class LampWisp : public game_fixture_t, public testing::WithParamInterface<words_t> {
protected:
    LampWisp() { install_sample_game(); }

    void TearDown() override {
        game.reset();
        EXPECT_THAT(log.take(), Not(ContainsRegex("[Ee]rror|ERROR|[Ww]arning|not found|[Cc]ould not|[Mm]issing")));
    }

    void long_frames(int count) {
        for (; count > 0; --count) {
            game->clock().advance(1.0 / 15 - drive_t::frame_seconds);
            game->frames();
        }
    }

    void press(std::string_view key) {
        game->key(key);
        long_frames(3);
    }

    void read_until(const std::function<bool()>& goal) {
        for (int step = 0; !goal(); ++step) {
            if (step == 1500) {
                throw std::runtime_error("stuck in " + scene() + " at \"" + page() + "\"\n" + log.take());
            }
            if (scenario::page_wait().pending()) {
                game->key("Return");
            }
            long_frames(1);
        }
        long_frames(4);
    }

    void read_to(std::string_view text) {
        read_until([&] { return page().find(text) != std::string::npos && !scenario::text_is_typing(); });
    }

    void shot(std::string_view name) const {
        save_shot(game->screen(),
                  std::string("lamp_wisp_") + (GetParam().japanese ? "ja_" : "en_") + std::string(name));
    }

    [[nodiscard]] static std::string scene() { return TopProcess() ? TopProcess()->name() : ""; }

    [[nodiscard]] static std::string page() {
        const auto& pages = scenario::msgwin_state().entries();
        return pages.empty() || pages.back().lines.empty() ? "" : os::to_utf8(pages.back().lines.front());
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
    read_until([] { return scene() == "Title"; });
    press("Return");
    read_until(scenario::selection_open);
    press("Return");
    // The workshop at the top of the cellar steps; its last row goes down them.
    read_until([] { return scene() == "Camp"; });
    press("Up");
    press("Return");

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
