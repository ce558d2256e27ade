#include "app/sample/cellars_fixture.h"
#include "battle/system/scene_views.h"
#include "battle/unit/kinds.h"

#include <gtest/gtest.h>

#include <utility>

namespace test {
namespace {

using namespace velmora;

class ProvingHungerCharms : public cellars_fixture_t {
protected:
    ProvingHungerCharms() : cellars_fixture_t("proving_hunger_charms", ground_t::proving) {}

    static constexpr std::int32_t first_floor = 1001;
    /// Worn, each changes how fast Mira grows hungry: the first by 30 a turn, the second by -100 but never below 5.
    static constexpr std::int32_t hearty_charm = 0x05000CE0;
    static constexpr std::int32_t sated_charm = 0x05000CE1;

    [[nodiscard]] static std::int32_t hunger() { return battle::scene_views(scene()).tp_counter; }

    /// The hunger counter's gain over a turn of Mira's, her TP full so that the counter does not start again.
    std::int32_t gain_of_a_turn() {
        battle::unit::player_set_tp(battle::unit::player_tp_cap());
        command("Return");
        command("Return");
        battle::scene_views(scene()).tp_counter = 0;
        command("Return");
        return hunger();
    }

    /// Mira's hunger of a turn, plain and then with the charm worn.
    std::pair<std::int32_t, std::int32_t> gains_with(std::int32_t charm) {
        enter_floor(first_floor);
        clear_enemies();
        const std::int32_t plain = gain_of_a_turn();
        put_on(charm);
        return {plain, gain_of_a_turn()};
    }
};

// A charm that Mira wears adds its step to the hunger of each turn.
TEST_F(ProvingHungerCharms, AHeartyCharmMakesMiraHungrierEachTurn) {
    const auto [plain, worn] = gains_with(hearty_charm);
    EXPECT_EQ(worn, plain + 30);
}

// A charm whose step would take the hunger of a turn below its floor leaves it at the floor.
TEST_F(ProvingHungerCharms, ASatedCharmLeavesMiraTheLeastHungerOfItsFloor) {
    const auto [plain, worn] = gains_with(sated_charm);
    ASSERT_GT(plain, 5);
    EXPECT_EQ(worn, 5);
}

} // namespace
} // namespace test
