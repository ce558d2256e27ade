// A way off the floor that acts as it is used: the proving ground's wayfarer's arch asks whether Mira uses it, and
// whichever she answers she leaves by it. Her way goes on into a detour, which the arch's pending effect asks for, and
// there she stands under the arch's spell, the condition of the floor-entry skill's line, given once.

#include "app/sample/cellars_fixture.h"
#include "battle/system/battle_launch.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "data/tables/unit.h"
#include "store/state/script_values.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace test {
namespace {

using namespace velmora;

/// A floor of one plain room.
constexpr std::int32_t plain_floor = 9030;
/// A stop whose record acts and then leads off the floor.
constexpr std::int32_t wayfarers_arch = 940;
/// The condition that the floor-entry skill's line gives, for 6 turns whatever the unit's rank.
constexpr gameid::CONDITION_ID arch_spell = 0x24000F40;
constexpr std::uint32_t state_word = 6;
constexpr std::int32_t detour_kind = 1;
constexpr std::int32_t spent = -1;

std::int32_t floor_kind() {
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(data::ivalue_at(state_word)) >> 16) & 0xFFu);
}

class ProvingActingExit : public cellars_fixture_t {
protected:
    ProvingActingExit() : cellars_fixture_t("acting_exit", ground_t::proving) {}

    /// The plain floor laid out from the start script, and once its battle has a result, the next floor as the
    /// stairs with a detour allowed give it.
    void enter_plain_floor_then_go_on() {
        write_script("start", "local labels = script('start')\n"
                              "local any = -2147483648\n"
                              "local function lay_out()\n"
                              "    assert(_BTL_Initialize(false))\n"
                              "    assert(_BTL_LoadStratum(false))\n"
                              "    _BTL_SetPlayer(any, any, -1)\n"
                              "    BTL_Initialized()\n"
                              "    BTL_SetVisible(true)\n"
                              "    _BTL_Run()\n"
                              "end\n"
                              "function labels.top()\n"
                              "    BTL_EnterPlayer(10)\n"
                              "    _BTL_SetActivePlayer(10)\n"
                              "    _BTL_InitFloor(" +
                                  std::to_string(plain_floor) +
                                  ", 0, 0, false)\n"
                                  "    lay_out()\n"
                                  "    repeat yield() until BTL_GetLatestResult() ~= 0\n"
                                  "    _BTL_Release()\n"
                                  "    assert(_BTL_NextFloor(false, true, false, false))\n"
                                  "    lay_out()\n"
                                  "    while true do yield() end\n"
                                  "end\n");
        start();
        for (int frame = 0; frame < 600 && !battle::current_battle(); ++frame) {
            game->frames();
        }
        ASSERT_TRUE(battle::current_battle()) << log.take();
        wait_for_turn(900);
        ASSERT_TRUE(turn_ready()) << log.take();
    }
};

TEST_F(ProvingActingExit, TheNextFloorOpensWithTheConditionOfTheFloorEntrySkill) {
    ASSERT_NO_FATAL_FAILURE(enter_plain_floor_then_go_on());
    ASSERT_TRUE(stand_above_open_column(2));
    ASSERT_FALSE(mira()->has_condition(arch_spell));
    const math::point_t below = south_of_mira();
    game->lua("assert(_BTL_AddAnyUnit(" + std::to_string(wayfarers_arch) + ", " + std::to_string(below.x - 2) + ", " +
              std::to_string(below.y - 2) + ", 0, 0, 0, 0, 0) ~= 0)");
    wait_for_turn();
    bool laid = false;
    for (const auto& entry : scene().floor_objects()) {
        laid = laid || (entry.object->record() != nullptr && entry.object->record()->id == wayfarers_arch &&
                        entry.object->position() == below);
    }
    ASSERT_TRUE(laid) << "the arch stands below Mira";

    const std::weak_ptr<battle::system_t> left = battle::current_battle();
    step_south();
    shot("asked");
    // No and yes alike lead off: the answer is only whether the log is read first, which the same key closes.
    for (int frame = 0; frame < 1200 && (!left.expired() || !battle::current_battle()); ++frame) {
        game->frames();
        if (frame % 60 == 0 && !left.expired()) {
            game->key("Escape");
        }
    }
    ASSERT_TRUE(left.expired()) << "Mira never left by the arch\n" << log.take();
    ASSERT_TRUE(battle::current_battle()) << log.take();
    wait_for_turn(900);
    ASSERT_TRUE(turn_ready()) << log.take();

    EXPECT_EQ(floor_kind(), detour_kind) << "the arch's pending effect takes the detour";
    EXPECT_TRUE(mira()->has_condition(arch_spell));
    EXPECT_EQ(data::ivalue_at(data::ivalue::floor_entry_effect), spent) << "the effect is used once";
    shot("under_the_spell");
}

} // namespace
} // namespace test
