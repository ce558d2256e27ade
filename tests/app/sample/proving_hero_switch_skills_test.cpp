// Skills that hand the floor to the other hero on the proving ground, where Pip is the party's second player
// character: a hero tells which one it is by the kind of its race (or of the weapon it wears), and a skill that
// switches to the second hero, used by Mira, gives Pip the floor at once, without an action of its own; the one that
// switches to the first hero, used by Pip, gives it back to Mira. The HUD's panel at the top shows the portrait of the
// hero who has the floor.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "data/tables/skill.h"
#include "interface/hud/cockpit.h"
#include "interface/hud/hp_gauges.h"
#include "interface/stage_facade.h"
#include "platform/graphics/color.h"
#include "platform/graphics/image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t mira_race = 10, pip_race = 20;
constexpr gameid::SKILL_ID to_second_hero = 0x10001D41, to_first_hero = 0x10001D42;
/// The heroes' presentation rows, whose pictures are their portraits.
constexpr std::int32_t mira_look = 1, pip_look = 2;

/// The pixels of the player panel's portrait, in the top-left corner, that have the orange of Pip's fur: neither
/// Mira's darker hair nor her paler skin.
int fox_orange_pixels(const gfx::image_t& screen) {
    int count = 0;
    for (int y = 0; y < std::min(screen.height(), 60); ++y) {
        for (int x = 0; x < std::min(screen.width(), 50); ++x) {
            const gfx::color_t pixel = screen.at(x, y);
            const int g = gfx::green_of(pixel);
            const int b = gfx::blue_of(pixel);
            count += gfx::red_of(pixel) > 225 && g > 135 && g < 175 && b > 60 && b < 110 ? 1 : 0;
        }
    }
    return count;
}

class ProvingHeroSwitchSkills : public cellars_fixture_t {
protected:
    ProvingHeroSwitchSkills() : cellars_fixture_t("hero_switch_skills", ground_t::proving) {}

    /// The player on the floor hands the skill over to its turn, as the floor's menus hand one over; whether the
    /// floor's player is then of the race.
    bool switched_to(gameid::SKILL_ID skill, std::int32_t race) {
        const info::skillinf_t* record = info::skillinf_lookup(skill);
        if (record == nullptr || record->id != skill) {
            ADD_FAILURE() << "no skill " << std::hex << skill;
            return false;
        }
        scene().push_handover({.skill = record, .key = 0});
        return wait_until(
            [&] {
                const auto player = scene().player();
                return player && player->record() && player->record()->id == race && turn_ready();
            },
            600);
    }
};

TEST_F(ProvingHeroSwitchSkills, ASwitchingSkillHandsTheFloorToTheOtherHero) {
    draw_frames();
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    game->lua("assert(BTL_EnterPlayer(" + std::to_string(pip_race) + "))");
    ASSERT_EQ(scene().player()->record()->id, mira_race);
    EXPECT_EQ(scene().player()->kind(), mira_race) << "Mira is of the first hero's kind";

    const Interface::pc_drawer_t* panel = stage().cockpit().pc_drawer();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->actor_id(), mira_look);
    EXPECT_EQ(fox_orange_pixels(game->screen()), 0) << "Mira's portrait";

    EXPECT_TRUE(switched_to(to_second_hero, pip_race)) << log_text();
    game->frames(10);
    EXPECT_EQ(panel->actor_id(), pip_look);
    EXPECT_GT(fox_orange_pixels(game->screen()), 100) << "Pip's portrait";
    EXPECT_EQ(scene().player()->kind(), pip_race) << "Pip is of the second hero's kind";
    shot("pip_has_the_floor");
    EXPECT_TRUE(switched_to(to_first_hero, mira_race)) << log_text();
    game->frames(10);
    EXPECT_EQ(panel->actor_id(), mira_look);
    EXPECT_EQ(fox_orange_pixels(game->screen()), 0);
    shot("mira_has_it_back");
}

} // namespace
} // namespace test
