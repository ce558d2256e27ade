// A charm that gives Mira a sense of the floor's creatures, on the proving ground: worn as she comes onto a floor, her
// sense joins the floor's combined word, and the map shows the creatures' markers from her first turn.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "interface/implement.h"
#include "interface/stage_facade.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t plain_floor = 9030;
constexpr std::int32_t sensing_charm = 0x05000EA0;
/// The markers of the creatures (units of kind 1).
constexpr std::uint32_t creatures_sense = 0x04;

class ProvingSensingCharm : public cellars_fixture_t {
protected:
    ProvingSensingCharm() : cellars_fixture_t("sensing_charm", ground_t::proving) {}
};

TEST_F(ProvingSensingCharm, MirasSenseJoinsTheFloorsWordAsSheComesOn) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(plain_floor, "_DAT_MakeItem(" + std::to_string(sensing_charm) +
                                                         ", 1, 0, 16)\n    assert(DAT_AddItem())\n    "
                                                         "assert(DAT_Equip(10))"));
    ASSERT_EQ(static_cast<std::uint32_t>(mira()->status_flags()), creatures_sense) << "the charm is worn";
    game->frames(30);
    EXPECT_NE(scene().global_state().flag_words[0] & creatures_sense, 0u);
    EXPECT_NE(stage().stage().reveal_mask & creatures_sense, 0u) << "the map shows the creatures";
    shot("sensed");
}

} // namespace
} // namespace test
