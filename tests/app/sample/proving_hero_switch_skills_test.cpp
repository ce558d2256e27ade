// Skills that hand the floor to the other hero on the proving ground, where Pip is the party's second player
// character: a hero tells which one it is by the kind of its race (or of the weapon it wears), and a skill that
// switches to the second hero, used by Mira, gives Pip the floor at once, without an action of its own; the one that
// switches to the first hero, used by Pip, gives it back to Mira.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "data/tables/skill.h"

#include <gtest/gtest.h>

#include <string>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t mira_race = 10, pip_race = 20;
constexpr gameid::SKILL_ID to_second_hero = 0x10001D41, to_first_hero = 0x10001D42;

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
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    game->lua("assert(BTL_EnterPlayer(" + std::to_string(pip_race) + "))");
    ASSERT_EQ(scene().player()->record()->id, mira_race);
    EXPECT_EQ(scene().player()->kind(), mira_race) << "Mira is of the first hero's kind";

    EXPECT_TRUE(switched_to(to_second_hero, pip_race)) << log_text();
    EXPECT_EQ(scene().player()->kind(), pip_race) << "Pip is of the second hero's kind";
    shot("pip_has_the_floor");
    EXPECT_TRUE(switched_to(to_first_hero, mira_race)) << log_text();
    shot("mira_has_it_back");
}

} // namespace
} // namespace test
