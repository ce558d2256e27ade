// The floor's skill list on the proving ground, with Pip in the party and Mira at level 50: the party's twin lamp, a
// skill of the second group, stands apart under its own heading after her own skills, and the glow that Pip lends comes
// last under a heading that names him. Below level 50 neither shows. FOLGRIN_SHOTS keeps a picture of the list.

#include "app/sample/cellars_fixture.h"
#include "camp/menu/item_list.h"
#include "camp/menu/item_list_rows.h"
#include "camp/menu/node.h"
#include "camp/menu/skill_lists.h"
#include "platform/os/code_page.h"
#include "ui/widget/menu/menu.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace test {
namespace {

using namespace velmora;

constexpr std::uint32_t twin_lamp = 0x14000001;
constexpr std::uint32_t borrowed_glow = 0x10000F00;

/// One line of a list: its name and its count, and the skill of a skill row (0 for others).
struct line_t {
    std::string text;
    std::string count;
    std::uint32_t skill = 0;
    bool heading = false;

    friend bool operator==(const line_t&, const line_t&) = default;
    friend void PrintTo(const line_t& line, std::ostream* out) {
        *out << (line.heading ? "heading " : "") << '"' << line.text << "\" \"" << line.count << "\" " << std::hex
             << line.skill;
    }
};

class ProvingCampSkills : public cellars_fixture_t {
protected:
    ProvingCampSkills() : cellars_fixture_t("proving_camp_skills", ground_t::proving) {}

    /// The floor's menu, then its skill list: belongings, underfoot, then the skills.
    void open_skill_list() {
        press("Escape", 40);
        for (int row = 0; row < 2; ++row) {
            press("Down", 5);
        }
        press("Return", 30);
    }

    [[nodiscard]] static std::vector<line_t> lines() {
        std::vector<line_t> found;
        const auto list = std::dynamic_pointer_cast<camp::itemlike_menu_t>(camp::focused_node());
        if (!list || !list->widget()) {
            return found;
        }
        for (std::int32_t line = 0; line < list->widget()->line_count(); ++line) {
            const auto* payload = camp::payload_as<camp::row_payload_t>(list->widget()->entry_at(line));
            if (!payload || !payload->first) {
                continue;
            }
            const camp::itemlike_data_t& row = *payload->first;
            const auto* skill = dynamic_cast<const camp::skill_menu_t::data_t*>(&row);
            found.push_back(
                {os::to_utf8(row.text()), os::to_utf8(row.right_text()), skill ? skill->skill_id() : 0, row.heading()});
        }
        return found;
    }
};

TEST_F(ProvingCampSkills, TheSecondGroupAndTheLentSkillsFollowMirasOwnUnderTheirHeadings) {
    go_straight_down();
    // The party's skills come with a second player: Pip joins.
    game->lua("assert(BTL_EnterPlayer(20))");
    wait_for_turn();
    open_skill_list();
    const std::vector<line_t> low = lines();
    ASSERT_FALSE(low.empty()) << log.take();
    for (const line_t& line : low) {
        EXPECT_FALSE(line.heading) << "below level 50 the list holds Mira's own skills alone";
        EXPECT_NE(line.skill, twin_lamp);
        EXPECT_NE(line.skill, borrowed_glow);
    }
    for (int back = 0; back < 4 && camp::current_camp(); ++back) {
        press("Escape", 30);
    }
    ASSERT_FALSE(camp::current_camp());

    game->lua("BTL_SetPlayerLevel(50)");
    wait_for_turn();
    open_skill_list();
    shot("skill_list_groups");
    // Ten lines in nine rows, for the second group's heading has no row of its own: the list opens with the cursor's
    // line in view.
    const auto list = std::dynamic_pointer_cast<camp::itemlike_menu_t>(camp::focused_node());
    ASSERT_TRUE(list && list->widget());
    EXPECT_EQ(list->widget()->setup().visible_lines, 9);
    EXPECT_GE(list->widget()->cursor_screen_row(), 0);
    EXPECT_LT(list->widget()->cursor_screen_row(), 9);
    std::vector<line_t> expected = low;
    expected.push_back({"Lamp skills", "", 0, true});
    expected.push_back({"Twin Lamp", "   0", twin_lamp, false});
    expected.push_back({"Lent by Pip", "", 0, true});
    expected.push_back({"Borrowed Glow", "   3", borrowed_glow, false});
    EXPECT_EQ(lines(), expected);
}

} // namespace
} // namespace test
