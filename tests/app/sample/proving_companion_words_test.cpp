#include "app/sample/cellars_fixture.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace test {
namespace {

using namespace velmora;
using testing::HasSubstr;

class ProvingCompanionWords : public cellars_fixture_t {
protected:
    ProvingCompanionWords() : cellars_fixture_t("proving_companion_words", ground_t::proving) {}

    static constexpr std::int32_t first_floor = 1001;
    static constexpr std::int32_t wisp_race = 40;

    /// The battle opened with the typed words on, and the wisp following Mira.
    void enter_with_the_wisp() {
        enter_floor(first_floor, "    BTL_AddValet(40)\n    BTL_SetValetActive(40, true)", R"(
local plain_initialize = _BTL_Initialize
function _BTL_Initialize(debug)
    return plain_initialize(true)
end
)");
    }

    /// The word typed with the Application key held, and the frames for it to act; the log written meanwhile.
    std::string say(std::string_view word) {
        game->hold("Application");
        game->type(word);
        game->frames(3);
        game->release("Application");
        game->frames(30);
        return log.take();
    }
};

// The cure word heals the wisp that follows Mira as well as her, its footer and its entry showing it full, and the
// full word raises the wisp to the highest level that it may reach, as it does Mira.
TEST_F(ProvingCompanionWords, TheCureAndFullWordsReachTheCompanionOnTheFloor) {
    ASSERT_NO_FATAL_FAILURE(enter_with_the_wisp());
    const auto wisp = find_race(wisp_race);
    ASSERT_TRUE(wisp) << "the wisp follows Mira";
    static_cast<void>(log.take());

    ASSERT_THAT(say("barely"), HasSubstr("@BARELY"));
    ASSERT_DOUBLE_EQ(wisp->hp(), 1.0);
    shot("barely");
    say("cure");
    EXPECT_DOUBLE_EQ(wisp->effective_hp(), wisp->max_hp());
    shot("cured");

    const std::int32_t level = wisp->level();
    say("full");
    EXPECT_GT(wisp->level(), level);
    EXPECT_DOUBLE_EQ(wisp->effective_hp(), wisp->max_hp()) << "and healed at its new level";
}

} // namespace
} // namespace test
