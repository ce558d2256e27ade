// A foe that its wound fells at its own turn, on the proving ground's first floor: the whining rat, down to its last
// hit point, loses it to the wound as its turn starts. It leaves the floor there and then, the log tells of its fall,
// and its body plays its death and fades out. FOLGRIN_SHOTS keeps a picture after each fall.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/conditions.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "data/tables/condition.h"
#include "interface/actor/actor.h"
#include "puppet/implement.h"

#include <gtest/gtest.h>

#include <memory>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t whining_rat = 601;
constexpr gameid::CONDITION_ID wound = 0x24000007;

class ProvingWoundFall : public cellars_fixture_t {
protected:
    ProvingWoundFall() : cellars_fixture_t("proving_wound_fall", ground_t::proving) {}
};

// A plain foe's body fades to nothing where it fell; a key foe's body is taken off the stage once it has faded, as a
// key foe felled by a blow is.
TEST_F(ProvingWoundFall, AFoeThatItsWoundFellsAtItsTurnLeavesTheFloorAndTheStage) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    clear_companions();
    const info::conditioninf_t* wound_row = info::find_conditioninf(wound);
    ASSERT_TRUE(wound_row);
    const math::point_t above{mira()->rect.left, mira()->rect.top - 1};
    const struct {
        std::int32_t flags;
        bool body_kept;
        const char* what;
    } cases[] = {{0, true, "a plain foe"}, {key_enemy, false, "a key foe"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clear_cell(above);
        const auto foe = add_unit_at(whining_rat, above, c.flags);
        ASSERT_TRUE(foe);
        ASSERT_TRUE(battle::unit::apply_condition_rows(*foe, *wound_row, 5).changed);
        (void)foe->set_hp(1.0, false);
        (void)mira()->set_hp(mira()->max_hp(), true);
        game->frames(30);
        ASSERT_TRUE(actor_of(*foe)) << "the rat stands on the stage";
        const std::string before = log_text();

        // Mira swings at the empty cell below her, away from the rat; the rat's turn comes after hers.
        mira()->dir = 4;
        clear_cell(south_of_mira());
        command("Return");
        EXPECT_LT(foe->hp(), 1.0) << log_text();
        EXPECT_FALSE(scene().units().contains(foe->id())) << "the fallen rat has left the floor";
        const std::string told = log_text().substr(before.size());
        EXPECT_NE(told.find("Whining Rat[] was defeated."), std::string::npos) << "the log tells of the fall:\n"
                                                                               << told;
        game->frames(120);
        shot(c.flags == 0 ? "plain" : "key");
        const auto body = actor_of(*foe);
        EXPECT_EQ(body != nullptr, c.body_kept);
        if (body) {
            EXPECT_EQ(body->body_implementation().opacity(), 0.0) << "the fallen rat's body is unseen";
        }
    }
}

} // namespace
} // namespace test
