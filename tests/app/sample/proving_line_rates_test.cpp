// A blow's own rates on the proving ground's first floor: three of Mira's blows carry, in their lines, a heavy-hit, a
// miss or a critical rate of a hundred. Each strikes the cellar rat ahead of her as the rate says, and the log tells a
// heavy blow or a critical hit; her plain attack, whose line has no rates, does neither.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace test {
namespace {

using namespace velmora;
using testing::HasSubstr;
using testing::Not;

constexpr gameid::SKILL_ID plain_attack = 0x10000001;
/// Mira's blows whose lines have a critical, a heavy-hit and a miss rate of a hundred.
constexpr gameid::SKILL_ID sure_critical = 0x10001444, sure_heavy = 0x10001445, sure_miss = 0x10001446;

class ProvingLineRates : public cellars_fixture_t {
protected:
    ProvingLineRates() : cellars_fixture_t("proving_line_rates", ground_t::proving) {}
};

TEST_F(ProvingLineRates, ABlowsOwnRatesMakeItHeavyMissOrCritical) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    enum class result_t { hurt, missed, felled };
    const struct {
        gameid::SKILL_ID skill;
        result_t result;
        bool heavy_line;
        bool critical_line;
        const char* what;
    } cases[] = {
        {plain_attack, result_t::hurt, false, false, "a plain attack"},
        {sure_heavy, result_t::hurt, true, false, "a sure heavy blow"},
        {sure_miss, result_t::missed, false, false, "a sure miss"},
        {sure_critical, result_t::felled, false, true, "a sure critical hit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clear_enemies();
        const auto rat = rat_ahead(1);
        ASSERT_TRUE(rat);
        static_cast<void>(mira()->set_hp(mira()->max_hp(), true));
        const double full = rat->max_hp();
        ASSERT_EQ(rat->hp(), full);
        const std::size_t said = log_text().size();

        ASSERT_NO_FATAL_FAILURE(hand_over_use(c.skill));
        game->frames(30);
        const std::string log = log_text().substr(said);
        switch (c.result) {
        case result_t::hurt:
            ASSERT_TRUE(scene().units().contains(rat->id())) << log;
            EXPECT_LT(rat->hp(), full) << log;
            EXPECT_THAT(log, HasSubstr("Cellar Rat[] takes"));
            break;
        case result_t::missed:
            ASSERT_TRUE(scene().units().contains(rat->id())) << log;
            EXPECT_EQ(rat->hp(), full) << log;
            EXPECT_THAT(log, Not(HasSubstr("Cellar Rat[] takes")));
            break;
        case result_t::felled:
            EXPECT_FALSE(scene().units().contains(rat->id())) << "one blow fells the rat\n" << log;
            break;
        }
        EXPECT_EQ(log.find("A heavy blow!") != std::string::npos, c.heavy_line) << log;
        EXPECT_EQ(log.find("A critical hit!") != std::string::npos, c.critical_line) << log;
    }
}

} // namespace
} // namespace test
