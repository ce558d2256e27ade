// The help balloon over the rows of the floor's skill list on the proving ground, with Pip in the party and Mira at
// level 60: the warding lamp that Pip lends reads its health and defence lines in green, and a shared passive names
// whoever gives it beside its name. FOLGRIN_SHOTS keeps a picture of each balloon.

#include "app/sample/cellars_fixture.h"
#include "app/sample/item_list_cursor.h"
#include "camp/menu/command_menu.h"
#include "camp/menu/skill_lists.h"
#include "camp/scene/balloon_viewer.h"
#include "camp/scene/system.h"
#include "platform/os/code_page.h"
#include "ui/widget/font_text.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace test {
namespace {

using namespace velmora;
using testing::Contains;
using testing::HasSubstr;
using testing::Not;

/// Lent by Pip: it calls the lamp balm, whose line is a raise of health, then raises defence by its own line.
constexpr std::uint32_t warding_lamp = 0x10001B40;
/// A passive that Pip gives to the one beside him.
constexpr std::uint32_t foxs_nerve = 0x13000043;
/// A passive that the whole party gives, naming no one.
constexpr std::uint32_t shared_hearth = 0x13000044;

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

class ProvingSkillDescriptions : public cellars_fixture_t {
protected:
    ProvingSkillDescriptions() : cellars_fixture_t("skill_descriptions", ground_t::proving) {}

    /// Pip joins, Mira reaches the level at which his gifts show, and the floor's skill list opens.
    void open_skill_list(std::int32_t level) {
        ASSERT_NO_FATAL_FAILURE(go_straight_down());
        game->lua("assert(BTL_EnterPlayer(20))");
        game->lua("BTL_SetPlayerLevel(" + std::to_string(level) + ")");
        wait_for_turn();
        press("Escape", 40);
        ASSERT_NO_FATAL_FAILURE(choose(camp::command::skills));
    }

    /// Puts the cursor on the skill's row and answers the balloon's lines; false when the list has no such row.
    static bool point_at_skill(std::uint32_t id) {
        return point_at_row<camp::skill_menu_t::data_t>(
            [id](const camp::skill_menu_t::data_t& row) { return row.skill_id() == id; });
    }
};

// Each line of a skill is taken once: the called balm's health line, then the lamp's own defence line, both green.
TEST_F(ProvingSkillDescriptions, ALentSkillReadsItsHealthAndDefenceLinesInGreen) {
    ASSERT_NO_FATAL_FAILURE(open_skill_list(60));
    ASSERT_TRUE(point_at_skill(warding_lamp)) << log.take();
    game->frames(30);
    shot("warding_lamp");

    const std::vector<std::string> lines = balloon_lines();
    EXPECT_THAT(lines, Contains("Warding Lamp")) << testing::PrintToString(lines);
    EXPECT_THAT(lines, Contains("[3f7f3f]HP[]+5")) << testing::PrintToString(lines);
    EXPECT_THAT(lines, Contains("[3f7f3f]Defence[]x120%")) << testing::PrintToString(lines);
}

struct giver_case_t {
    std::uint32_t passive;
    const char* name;
    const char* note;
    const char* picture;

    friend void PrintTo(const giver_case_t& wanted, std::ostream* out) { *out << wanted.name; }
};

class ProvingPassiveGivers : public ProvingSkillDescriptions, public testing::WithParamInterface<giver_case_t> {};

// The note names Pip's race for his own gift, and the party's word for a gift that names no race.
TEST_P(ProvingPassiveGivers, ASharedPassiveNamesItsGiverBesideItsName) {
    const giver_case_t& wanted = GetParam();
    ASSERT_NO_FATAL_FAILURE(open_skill_list(60));
    ASSERT_TRUE(point_at_skill(wanted.passive)) << log.take();
    game->frames(30);
    shot(wanted.picture);

    const std::vector<std::string> lines = balloon_lines();
    EXPECT_THAT(lines, Contains(wanted.name)) << testing::PrintToString(lines);
    EXPECT_THAT(lines, Contains(wanted.note)) << testing::PrintToString(lines);
}

INSTANTIATE_TEST_SUITE_P(Givers, ProvingPassiveGivers,
                         testing::Values(giver_case_t{foxs_nerve, "Fox's Nerve", "Given by Pip", "foxs_nerve"},
                                         giver_case_t{shared_hearth, "Shared Hearth", "Given by both",
                                                      "shared_hearth"}),
                         [](const auto& info) { return std::string(info.param.picture); });

// Mira's own passive has no giver among the party's records: its balloon holds its name and no note.
TEST_F(ProvingSkillDescriptions, AnOwnPassiveNamesNoGiver) {
    ASSERT_NO_FATAL_FAILURE(open_skill_list(60));
    ASSERT_TRUE(point_at_skill(0x13000001)) << log.take();
    game->frames(30);

    const std::vector<std::string> lines = balloon_lines();
    EXPECT_THAT(lines, Contains("Second Wind")) << testing::PrintToString(lines);
    EXPECT_THAT(lines, Not(Contains(HasSubstr("Given by")))) << testing::PrintToString(lines);
}

} // namespace
} // namespace test
