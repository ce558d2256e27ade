// Mira's Long March on the proving ground: a walk that finds its own way, three cells the way she faces. The use
// leaves its plan to the floor, which walks her there a step a turn, with the tallow newt in her way stepping back to
// the cell behind her, and a trap on her way passed over. FOLGRIN_SHOTS keeps pictures.

#include "app/sample/cellars_fixture.h"
#include "battle/system/main.h"
#include "battle/system/npc_drivers.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "core/driver/container.h"
#include "interface/implement.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t first_floor = 1001;
constexpr std::int32_t tallow_newt = 561;
constexpr gameid::SKILL_ID long_march = 0x10001900;
constexpr std::int32_t march = 3;
constexpr std::int32_t loose_slab = 0x01000002;

class ProvingLongMarch : public cellars_fixture_t {
protected:
    ProvingLongMarch() : cellars_fixture_t("long_march", ground_t::proving) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(enter_floor(first_floor, "    BTL_AddValet(561)\n    BTL_SetValetActive(561, true)\n"));
        ASSERT_TRUE(stand_above_open_column(march + 2)) << "no open column";
    }
};

// With nobody in the way Mira ends three cells south, and each step was a turn of the floor's.
TEST_F(ProvingLongMarch, MiraWalksThePlannedCellsAStepATurn) {
    clear_companions();
    const math::point_t start = mira()->position();
    const std::int32_t turn = battle::phase_host(scene()).state().turn_count;

    ASSERT_NO_FATAL_FAILURE(hand_over_use(long_march));
    EXPECT_EQ(mira()->position(), (math::point_t{start.x, start.y + march})) << log_text();
    EXPECT_EQ(battle::phase_host(scene()).state().turn_count, turn + march);
    ASSERT_TRUE(actor_of(*mira()));
    EXPECT_TRUE(stands_on(*actor_of(*mira()), mira()->position()));
    EXPECT_FALSE(battle::current_run_auto_moving());
    shot("marched");
}

// The newt stands on the first cell of the way: Mira passes it, and it ends on the cell she set out from.
TEST_F(ProvingLongMarch, TheCompanionInTheWayEndsBehindMira) {
    const auto newt = find_race(tallow_newt);
    ASSERT_TRUE(newt) << log_text();
    const math::point_t start = mira()->position();
    const math::point_t ahead{start.x, start.y + 1};
    newt->rect = {ahead.x, ahead.y, ahead.x + newt->size, ahead.y + newt->size};
    Interface::interface_t& facade = scene().facade();
    facade.driver()->push(facade.move2(newt->id(), ahead, 0, 0.1, false, 0));
    game->frames(20);

    ASSERT_NO_FATAL_FAILURE(hand_over_use(long_march));
    EXPECT_EQ(mira()->position(), (math::point_t{start.x, start.y + march})) << log_text();
    EXPECT_NE(newt->position(), mira()->position());
    EXPECT_LT(newt->position().y, mira()->position().y) << "the newt is behind her";
    ASSERT_TRUE(actor_of(*newt));
    EXPECT_TRUE(stands_on(*actor_of(*newt), newt->position()));
    shot("marched_past_the_newt");
}

// A loose slab on the first cell of the way is passed over: the log says so, and it is not set off as a trodden one.
TEST_F(ProvingLongMarch, ATrapOnTheWayIsPassedOver) {
    clear_companions();
    const math::point_t start = mira()->position();
    (void)add_unit_at(loose_slab, {start.x, start.y + 1});
    bool laid = false;
    for (const auto& entry : scene().floor_objects()) {
        laid = laid || (entry.object && entry.object->record() && entry.object->record()->id == loose_slab &&
                        entry.object->area().origin() == math::point_t{start.x, start.y + 1});
    }
    ASSERT_TRUE(laid) << log_text();

    ASSERT_NO_FATAL_FAILURE(hand_over_use(long_march));
    EXPECT_EQ(mira()->position(), (math::point_t{start.x, start.y + march})) << log_text();
    EXPECT_NE(log_text().find("[80ffff]Mira[] stepped over [40ff40]Loose Slab[]."), std::string::npos) << log_text();
    EXPECT_EQ(log_text().find("is set in the floor here"), std::string::npos) << log_text();
    shot("passed_over");
}

} // namespace
} // namespace test
