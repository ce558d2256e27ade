// The typed words that change Mira's companions, as the proving ground's start script opens its battle with the
// words on: "barely" leaves the wisp one hit point, and its footer over its body shows it as well as its panel entry.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "interface/actor/actor.h"
#include "interface/actor/footer.h"
#include "interface/stage_facade.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t cellar_floor = 1001;
constexpr std::int32_t wisp = 40;

/// The start script's own opening of the battle, with the typed words on.
constexpr std::string_view words_on = R"(
local plain_initialize = _BTL_Initialize
function _BTL_Initialize(debug)
    return plain_initialize(true)
end
)";

class ProvingCompanionWords : public cellars_fixture_t {
protected:
    ProvingCompanionWords() : cellars_fixture_t("companion_words", ground_t::proving) {}

    /// The word typed with the Application key held, and a few frames for it to act; the log written meanwhile.
    std::string command(std::string_view word) {
        game->hold("Application");
        game->type(word);
        game->frames(3);
        game->release("Application");
        game->frames(30);
        return log.take();
    }

    /// The share of its most hit points, in percent, that the unit's footer on the stage shows; -1 without one.
    [[nodiscard]] static std::int32_t footer_percent(const battle::unit::unit_t& unit) {
        const auto actor = stage().stage().find_actor(unit.id());
        if (!actor || !actor->footer() || !actor->footer()->hp_drawer()) {
            return -1;
        }
        return actor->footer()->hp_drawer()->tracker.target();
    }
};

TEST_F(ProvingCompanionWords, BarelyShowsTheCompanionsOneHitPointOnItsFooter) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(cellar_floor,
                                        "    BTL_AddValet(" + std::to_string(wisp) + ")\n    BTL_SetValetActive(" +
                                            std::to_string(wisp) + ", true)",
                                        words_on));
    const auto companion = find_race(wisp);
    ASSERT_TRUE(companion) << "the wisp follows Mira";
    ASSERT_GT(companion->hp(), 1.0);
    ASSERT_EQ(footer_percent(*companion), 100) << "a whole wisp shows all its hit points";

    EXPECT_THAT(command("barely"), testing::HasSubstr("@BARELY"));
    ASSERT_DOUBLE_EQ(companion->hp(), 1.0);
    EXPECT_EQ(footer_percent(*companion), static_cast<std::int32_t>(100 / companion->max_hp()))
        << "the footer still shows the wisp whole";
    shot("barely");
}

} // namespace
} // namespace test
