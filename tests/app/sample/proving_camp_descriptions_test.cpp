// What the camp's help balloon tells of a thing on the proving ground: the tally charm, whose passives each put a
// phrase under its stat line, and whose throw row underfoot tells what throwing an accessory does, without the marks
// that the game's texts strip.

#include "app/sample/cellars_fixture.h"
#include "app/sample/item_list_cursor.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "camp/menu/command_menu.h"
#include "camp/scene/balloon_viewer.h"
#include "camp/scene/system.h"
#include "camp/viewer/status_viewer.h"
#include "platform/os/code_page.h"
#include "ui/widget/font_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test {
namespace {

using namespace velmora;

/// A charm that can be thrown, with a heavy hit, a poisoning of its wearer, two like raises and a quicker hunger.
constexpr std::int32_t tally_charm = 0x05000960;
/// A charm that raises health by 3 and lowers attack by a tenth.
constexpr std::int32_t ledger_charm = 0x05000A60;
/// A charm that raises attack by 2 and wards off a fifth of fire, tide and soot alike.
constexpr std::int32_t tide_ward = 0x05000CA0;

/// The lines that the camp's help balloon shows now.
std::vector<std::string> balloon_lines() {
    std::vector<std::string> lines;
    const auto scene = camp::current_camp();
    if (!scene || !scene->balloon_viewer()) {
        return lines;
    }
    for (const auto& token : scene->balloon_viewer()->built()) {
        if (const auto* text = dynamic_cast<const widget::font_text_t*>(token.get())) {
            lines.push_back(os::to_utf8(std::u16string_view(text->text())));
        }
    }
    return lines;
}

class ProvingCampDescriptions : public cellars_fixture_t {
protected:
    ProvingCampDescriptions() : cellars_fixture_t("camp_descriptions", ground_t::proving) {}

    /// On the first floor: Mira is given one of the item, and the floor's belongings list points at it, with the
    /// help balloon over it, kept as a picture.
    void point_at_carried(std::int32_t item, const std::string& picture) {
        ASSERT_NO_FATAL_FAILURE(go_straight_down());
        game->lua("_DAT_MakeItem(" + std::to_string(item) + ", 1, 0, 16); assert(DAT_AddItem())");
        press("Escape", 40);
        ASSERT_NO_FATAL_FAILURE(choose(camp::command::belongings));
        ASSERT_TRUE(point_at_item(item)) << log.take();
        game->frames(30);
        shot(picture);
    }
};

// The charm's phrases come in their fixed order on one line: the heavy hit, the poisoning in red throughout, the raise
// as often as the charm has it, and the hunger.
TEST_F(ProvingCampDescriptions, AnEquipmentsPassivesReadAsPhrasesInTheirOrder) {
    ASSERT_NO_FATAL_FAILURE(point_at_carried(tally_charm, "tally_charm"));

    EXPECT_THAT(balloon_lines(), testing::Contains("Hits hard. Poisons [ff0000]you[]. Up 10%5. Up 10%5. Hungry."))
        << testing::PrintToString(balloon_lines());
}

/// Where a viewer's root stands on the logical screen.
math::vec2_t corner_of(const camp::base_viewer_t& viewer) {
    const math::matrix_t& bone = viewer.root().bone;
    return {bone.m[3][0], bone.m[3][1]};
}

// An accessory's parameters read after its name with their signs, a gain with "+" and a loss with its own "-", the
// rate as a percentage. The balloon stands centred under the menus, 896 wide and 16 clear of the bottom, and the
// status window 246 wide at the right, 64 from the edge.
TEST_F(ProvingCampDescriptions, AnAccessorysParametersReadWithTheirSignsInTheBalloonUnderTheMenus) {
    ASSERT_NO_FATAL_FAILURE(point_at_carried(ledger_charm, "ledger_charm"));

    EXPECT_THAT(balloon_lines(), testing::Contains("HP+3 Attack-10%  ")) << testing::PrintToString(balloon_lines());
    const auto scene = camp::current_camp();
    ASSERT_TRUE(scene && scene->balloon_viewer() && scene->status_viewer());
    EXPECT_EQ(corner_of(*scene->balloon_viewer()), (math::vec2_t{192, 560}));
    EXPECT_EQ(corner_of(*scene->status_viewer()), (math::vec2_t{970, 127}));
}

// The underfoot menu's throw row over the charm lying under Mira says what becomes of a thrown accessory; the part in
// braces is a mark, which the game's pattern of marks turns into a space.
TEST_F(ProvingCampDescriptions, TheThrowRowOfAnAccessoryUnderfootTellsWhatThrowingDoesWithoutItsMarks) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    const math::point_t here = mira()->position();
    game->lua("_DAT_MakeItem(" + std::to_string(tally_charm) + ", 1, 0, 16); _BTL_AddSelectItem(" +
              std::to_string(here.x - 2) + ", " + std::to_string(here.y - 2) + ")");
    game->frames(5);
    ASSERT_EQ(items_at(here).size(), 1U) << log.take();
    press("Escape", 40);
    ASSERT_NO_FATAL_FAILURE(choose(camp::command::underfoot));
    ASSERT_TRUE(point_at_command(camp::command::throw_first)) << log.take();
    game->frames(30);
    shot("charm_throw_row");
    EXPECT_THAT(balloon_lines(), testing::Contains("Thrown, it is gone.")) << testing::PrintToString(balloon_lines());
}

// A charm that wards off the three elements alike names them together after its parameters, with the one share of
// each: "FiTiSo", the ward's word and +20%.
TEST_F(ProvingCampDescriptions, AnEqualWardAgainstEveryElementReadsAsOnePhraseAfterTheParameters) {
    ASSERT_NO_FATAL_FAILURE(point_at_carried(tide_ward, "tide_ward"));

    EXPECT_THAT(balloon_lines(), testing::Contains("Attack+2 FiTiSo ward+20%  "))
        << testing::PrintToString(balloon_lines());
}

} // namespace
} // namespace test
