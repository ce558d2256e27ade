// Mira's lantern blessing on the proving ground, which raises the party's lasting maximum hit points and TP cap. Its
// line asks who it reaches: over the cells round her it reaches Mira and passes over the rat beside her.

#include "app/sample/cellars_fixture.h"
#include "battle/act/action.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "store/records/dungeon_record.h"
#include "store/state/tables.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <regex>
#include <string>

namespace test {
namespace {

using namespace velmora;

constexpr gameid::SKILL_ID lantern_blessing = 0x10001680;
/// What the blessing's line gives: to the lasting maximum hit points, and to the TP cap.
constexpr double hp_gain = 10;
constexpr std::int32_t tp_cap_gain = 5;

class ProvingVitalBlessing : public cellars_fixture_t {
protected:
    ProvingVitalBlessing() : cellars_fixture_t("proving_vital_blessing", ground_t::proving) {}
};

TEST_F(ProvingVitalBlessing, TheBlessingReachesMiraAndPassesOverTheFoeBesideHer) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    clear_companions();
    const math::point_t below = south_of_mira();
    clear_cell(below);
    const auto foe = add_unit_at(rat, below);
    ASSERT_TRUE(foe);
    const double hp_bonus = data::dungeon_data().max_hp_bonus;
    const std::int32_t tp_bonus = data::dungeon_data().tp_bonus;
    const double max_hp = mira()->max_hp();

    const auto action = resolve_use(*mira(), lantern_blessing);
    ASSERT_TRUE(action);
    game->frames(90);
    EXPECT_DOUBLE_EQ(data::dungeon_data().max_hp_bonus, hp_bonus + hp_gain);
    EXPECT_EQ(data::dungeon_data().tp_bonus, tp_bonus + tp_cap_gain);
    EXPECT_DOUBLE_EQ(mira()->max_hp(), max_hp + hp_gain);
    bool mira_reached = false, foe_reached = false, foe_asked = false;
    for (const auto& subject : action->subjects) {
        if (subject.id == mira()->id()) {
            mira_reached = subject.hit_grade >= 2;
        } else if (subject.id == foe->id()) {
            foe_asked = true;
            foe_reached = subject.hit_grade >= 2;
        }
    }
    const std::string log = log_text();
    EXPECT_TRUE(std::regex_search(log, std::regex(R"(Mira\[\]'s lasting hit points rise by (\[[0-9a-f]+\])?10\b)")))
        << log;
    EXPECT_TRUE(std::regex_search(log, std::regex(R"(Mira\[\]'s TP cap rises by (\[[0-9a-f]+\])?5\b)"))) << log;
    EXPECT_TRUE(mira_reached);
    EXPECT_TRUE(foe_asked) << "the rat stands within the blessing's cells";
    EXPECT_FALSE(foe_reached);
    shot("blessed");
}

} // namespace
} // namespace test
