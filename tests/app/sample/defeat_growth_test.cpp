// What Mira gains from a fall is told in the battle log by the way the foe fell: a foe felled by her blow names itself
// in her gain, one that falls outside a use (the debug words' clearing of the floor) names her. FOLGRIN_SHOTS keeps a
// picture of the log after both.

#include "app/sample/cellars_fixture.h"
#include "battle/system/debug_commands.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "interface/actor/actor.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace test {
namespace {

using namespace velmora;
using testing::HasSubstr;
using testing::Not;

class DefeatGrowth : public cellars_fixture_t {
protected:
    DefeatGrowth() : cellars_fixture_t("defeat_growth") {}

    static constexpr std::int32_t crab = 102;
    static constexpr std::int32_t stolen_gold = 40;
    /// The script value of the party's gold.
    static constexpr std::uint32_t gold_value = 3;

    [[nodiscard]] static std::vector<std::string> log_lines() {
        std::vector<std::string> lines;
        std::istringstream text(log_text());
        for (std::string line; std::getline(text, line);) {
            lines.push_back(line);
        }
        return lines;
    }
};

// A tide crab of level 1 is worth 6 experience. Felled by Mira's blow, half of it is hers: 3, in the line that names
// the crab; the wisp at her side takes its own half share, in the line that names the wisp. A key unit gives its whole
// worth to every share, so a key crab cleared away outside a use gives her and the wisp 6 each, in lines that name
// them. The sample has no text for the gold that the crab hands over, and no empty line stands in for it.
TEST_F(DefeatGrowth, ABlowNamesTheFoeInMirasGainAndAFallOutsideAUseNamesHer) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    const math::point_t below = south_of_mira();
    clear_cell(below);
    foe_fight_t fight(add_unit_at(crab, below));
    ASSERT_TRUE(fight.foe);
    fight.foe->set_hp(1.0, false);
    while (fight.goes_on()) {
        ASSERT_TRUE(fight.strike(*game));
    }
    ASSERT_FALSE(fight.stands()) << "the crab fell";
    game->frames(60);
    EXPECT_EQ(data::pc_level_record().experience, 3);
    EXPECT_THAT(log_text(), HasSubstr("Mira gained 3 experience from [ff8000]Tide Crab[].\n"));
    EXPECT_THAT(log_text(), HasSubstr("[80ffff]Wisp[] gained 3 experience.\n")) << "the companion's half";
    EXPECT_THAT(log_text(), Not(HasSubstr("[80ffff]Mira[] gained")));

    clear_cell(below);
    auto key_crab = add_unit_at(crab, below);
    ASSERT_TRUE(key_crab);
    key_crab->type |= battle::unit::type_bit::boss;
    // The gold that the crab would carry off by a theft, handed over when it falls.
    auto* thief = dynamic_cast<battle::unit::enemy_unit_t*>(key_crab.get());
    ASSERT_NE(thief, nullptr);
    ASSERT_EQ(thief->add_carried_amount(stolen_gold), stolen_gold);
    const std::int32_t purse = std::max(data::ivalue_at(gold_value), 0);
    game->frames(30);
    std::weak_ptr<const Interface::actor_t> body;
    if (const auto standing = actor_of(*key_crab)) {
        body = standing;
    }
    ASSERT_FALSE(body.expired()) << "the crab stands on the stage";
    ASSERT_TRUE(battle::debug_command_hooks().massacre(scene()));
    key_crab.reset();
    game->frames(120);
    EXPECT_TRUE(body.expired()) << "the cleared crab's actor has left the stage with its body and gauge";
    shot("log");
    EXPECT_EQ(data::pc_level_record().experience, 9);
    EXPECT_EQ(data::ivalue_at(gold_value), purse + stolen_gold);
    EXPECT_THAT(log_text(), HasSubstr("[80ffff]Mira[] gained 6 experience.\n"));
    EXPECT_THAT(log_text(), HasSubstr("[80ffff]Wisp[] gained 6 experience.\n"));
    const std::vector<std::string> lines = log_lines();
    EXPECT_EQ(std::ranges::count(lines, "Mira gained 3 experience from [ff8000]Tide Crab[]."), 1);
    for (const std::string& line : lines) {
        EXPECT_FALSE(line.empty()) << "an empty line in the log";
    }
}

} // namespace
} // namespace test
