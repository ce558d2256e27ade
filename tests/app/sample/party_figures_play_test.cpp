// What the status window beside the floor's menu tells of the party: the experience that Mira still needs for her
// next level, as a script sets her level, and a block for each of the two, Pip's with his own figures. FOLGRIN_SHOTS
// keeps pictures of the window.

#include "app/sample/cellars_fixture.h"
#include "camp/scene/system.h"
#include "camp/viewer/status_viewer.h"
#include "data/tables/level.h"
#include "data/tables/unit.h"
#include "platform/os/code_page.h"
#include "store/valets/growth.h"
#include "ui/widget/font_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t pip = 20;

class PartyFigures : public cellars_fixture_t {
protected:
    PartyFigures() : cellars_fixture_t("party_figures") {}

    /// The texts of the status window's head, or of a member's block (0 Mira's, 1 Pip's), one a line.
    static std::vector<std::string> lines(const camp::viewer_texts_t& texts) {
        std::vector<std::string> out;
        for (const auto& text : texts) {
            out.push_back(os::to_utf8(std::u16string_view(text->text())));
        }
        return out;
    }
    static const camp::status_viewer_t* window() {
        const auto scene = camp::current_camp();
        return scene ? scene->status_viewer().get() : nullptr;
    }
    /// The figure that a member's block writes after the label, "(none)" without it.
    static std::string figure(std::size_t block, std::string_view label) {
        const std::vector<std::string> texts = lines(window()->member_texts(block));
        // The labels end in a blank, which keeps them apart from the figures where a help text runs them on.
        const auto found = std::ranges::find_if(
            texts, [label](std::string_view text) { return text.substr(0, text.find_last_not_of(' ') + 1) == label; });
        return found == texts.end() || found + 1 == texts.end() ? "(none)" : *(found + 1);
    }

    /// Sets Mira's level by the script function and opens the floor's menu with the status window beside it.
    void open_menu_at_level(std::int32_t level) {
        game->lua("BTL_SetPlayerLevel(" + std::to_string(level) + ")");
        game->frames(10);
        press("Escape", 40);
        ASSERT_TRUE(window()) << "the floor's menu shows the status window\n" << log.take();
    }
};

// The sample's levels reach the player's cap of 100. At 60 the window tells how much of the step to 61 is left; at
// the cap there is no next level, and it reads 0.
TEST_F(PartyFigures, TheNextLevelsExperienceIsWhatItsStepCostsAndNoneAtTheCap) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    ASSERT_NO_FATAL_FAILURE(open_menu_at_level(60));
    const std::int32_t step = info::exp_for_level(61) - info::exp_for_level(60);
    ASSERT_GT(step, 1);
    EXPECT_THAT(lines(window()->head_texts()), testing::ElementsAre("Lv", "60", "Next " + std::to_string(step)))
        << testing::PrintToString(lines(window()->head_texts()));
    shot("level_60");
    press("Escape", 40);

    ASSERT_NO_FATAL_FAILURE(open_menu_at_level(100));
    EXPECT_THAT(lines(window()->head_texts()), testing::AllOf(testing::Contains("100"), testing::Contains("Next 0")))
        << testing::PrintToString(lines(window()->head_texts()));
    shot("level_100");
}

// Pip's block has Pip's own figures: his race's values grown to the party's level, which are not Mira's.
TEST_F(PartyFigures, PipsBlockShowsHisOwnFiguresAtThePartysLevel) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    ASSERT_NO_FATAL_FAILURE(open_menu_at_level(60));
    shot("both_blocks");
    const data::parameters_t grown = data::unit_growth_values(*info::find_unitinf(pip), 60);
    const char* const labels[] = {"HP", "Attack", "Defence", "Magic"};
    bool differs = false;
    for (std::size_t i = 0; i < std::size(labels); ++i) {
        EXPECT_EQ(figure(1, labels[i]), std::to_string(static_cast<std::int32_t>(grown[i]))) << labels[i];
        differs = differs || figure(0, labels[i]) != figure(1, labels[i]);
    }
    EXPECT_TRUE(differs) << testing::PrintToString(lines(window()->member_texts(0)))
                         << testing::PrintToString(lines(window()->member_texts(1)));
}

} // namespace
} // namespace test
