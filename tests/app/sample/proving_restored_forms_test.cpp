// A foe that may turn into another race, taken up again from the floor's save: hurt to half its health or less, it
// gives way to its low-health form, whose body the stage shows, as for a foe first met on the floor.

#include "app/sample/cellars_fixture.h"
#include "battle/system/battle_setup.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "data/tables/unit.h"
#include "interface/actor/actor.h"
#include "interface/implement.h"
#include "interface/stage_facade.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace test {
namespace {

using namespace velmora;

/// A foe that turns into the next race at half its health or less.
constexpr std::int32_t changing_foe = 530, its_low_health_form = 531;
constexpr gameid::SKILL_ID plain_attack = 0x10000001;

class ProvingRestoredForms : public cellars_fixture_t {
protected:
    ProvingRestoredForms() : cellars_fixture_t("restored_forms", ground_t::proving) {}
};

TEST_F(ProvingRestoredForms, ARestoredFoeChangesIntoItsLowHealthFormOnTheStage) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    const std::optional<math::point_t> beside = free_cell_beside(mira()->position());
    ASSERT_TRUE(beside);
    ASSERT_TRUE(add_unit_at(changing_foe, *beside));
    // A turn of Mira's away from the foe, so that the floor is saved with it.
    mira()->dir = (facing_toward(*beside) + 4) % 8;
    command("Return");

    ASSERT_NO_FATAL_FAILURE(come_back_to_saved_floor());
    const auto foe = find_race(changing_foe);
    ASSERT_TRUE(foe) << "the foe is taken up with the floor";
    const std::int32_t form_body = battle::actor_record_of(*info::find_unitinf(its_low_health_form));
    EXPECT_NE(stage().stage().find_actor(foe->id())->record_id(), form_body);

    // At full health, Mira's blow takes it to half or less.
    foe->set_hp(foe->max_hp(), false);
    const std::optional<math::point_t> next_to = free_cell_beside(foe->position());
    ASSERT_TRUE(next_to);
    carry_mira_to(*game, *next_to, 0);
    mira()->dir = facing_toward(foe->position());
    ASSERT_GE(mira()->dir, 0);
    ASSERT_TRUE(resolve_use(*mira(), plain_attack));
    game->frames(180);

    EXPECT_FALSE(scene().units().contains(foe->id())) << "the foe gave way to its form\n" << log_text();
    const auto changed = find_race(its_low_health_form);
    ASSERT_TRUE(changed) << log_text();
    const auto actor = stage().stage().find_actor(changed->id());
    ASSERT_TRUE(actor);
    EXPECT_EQ(actor->record_id(), form_body) << "the stage shows the form's body";
    shot("restored_foe_changed");
}

} // namespace
} // namespace test
