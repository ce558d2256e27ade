// A foe stirred on the proving ground: Mira's stirring word gives the rat ahead the condition that goes with a level
// to come, and the log says so in the rat's colour; a foe that already carries it is not told again.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace test {
namespace {

using namespace velmora;
using ::testing::HasSubstr;

constexpr gameid::SKILL_ID stirring_word = 0x10002041;
constexpr gameid::CONDITION_ID stirred = 0x24000037;
constexpr const char* stirred_line = "[ff8000]Cellar Rat[] stirs with a strength to come.";

class ProvingStirringWord : public cellars_fixture_t {
protected:
    ProvingStirringWord() : cellars_fixture_t("stirring_word", ground_t::proving) {}
};

/// How often the text comes up in the log.
int count_of(const std::string& log, const std::string& text) {
    int count = 0;
    for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size())) {
        ++count;
    }
    return count;
}

TEST_F(ProvingStirringWord, AStirredFoeIsToldOfItInTheLogOnce) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    clear_companions();
    mira()->dir = 4;
    const math::point_t below = south_of_mira();
    clear_cell(below);
    const auto foe = add_unit_at(rat, below);
    ASSERT_TRUE(foe);

    ASSERT_TRUE(resolve_use(*mira(), stirring_word));
    game->frames(120);
    shot("stirred");
    ASSERT_TRUE(foe->has_condition(stirred)) << log_text();
    EXPECT_EQ(count_of(log_text(), stirred_line), 1) << log_text();

    ASSERT_TRUE(resolve_use(*mira(), stirring_word));
    game->frames(120);
    EXPECT_TRUE(foe->has_condition(stirred));
    EXPECT_EQ(count_of(log_text(), stirred_line), 1) << "a condition it had already is no news\n" << log_text();
}

} // namespace
} // namespace test
