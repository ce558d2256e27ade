// A foe that its wound fells at its own turn, on the proving ground's first floor: the whining rat, down to its last
// hit point, loses it to the wound as its turn starts. It leaves the floor there and then, the log tells of its fall,
// and its body plays its death, fades out and leaves the stage with its gauge. FOLGRIN_SHOTS keeps a picture after each
// fall.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/conditions.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "data/tables/condition.h"
#include "interface/actor/actor.h"
#include "interface/actor/footer.h"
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

// The rat's body plays its death and fades, and its actor leaves the stage with its body and footer, whether it was a
// plain or a key foe; nothing of it is drawn on its cell once the unit is gone.
TEST_F(ProvingWoundFall, AFoeThatItsWoundFellsAtItsTurnLeavesTheFloorAndTheStage) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    clear_companions();
    const info::conditioninf_t* wound_row = info::find_conditioninf(wound);
    ASSERT_TRUE(wound_row);
    const math::point_t above{mira()->rect.left, mira()->rect.top - 1};
    const struct {
        std::int32_t flags;
        const char* what;
    } cases[] = {{0, "a plain foe"}, {key_enemy, "a key foe"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clear_cell(above);
        auto foe = add_unit_at(whining_rat, above, c.flags);
        ASSERT_TRUE(foe);
        ASSERT_TRUE(battle::unit::apply_condition_rows(*foe, *wound_row, 5).changed);
        (void)foe->set_hp(1.0, false);
        (void)mira()->set_hp(mira()->max_hp(), true);
        game->frames(30);
        std::weak_ptr<const Interface::actor_t> actor;
        std::weak_ptr<const puppet::implement_t> body;
        std::weak_ptr<const Interface::footer_t> footer;
        if (const auto standing = actor_of(*foe)) {
            ASSERT_TRUE(standing->footer()) << "the rat's gauge is drawn under it";
            actor = standing;
            body = standing->body()->shared_implementation();
            footer = standing->footer();
        }
        ASSERT_FALSE(actor.expired()) << "the rat stands on the stage";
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
        // Nothing of the game holds a fallen unit: neither does the test from here on.
        foe.reset();
        game->frames(120);
        shot(c.flags == 0 ? "plain" : "key");
        EXPECT_TRUE(actor.expired()) << "the fallen rat's actor has left the stage";
        EXPECT_TRUE(body.expired()) << "the fallen rat's body is no longer drawn";
        EXPECT_TRUE(footer.expired()) << "the fallen rat's gauge is no longer drawn";
    }
}

} // namespace
} // namespace test
