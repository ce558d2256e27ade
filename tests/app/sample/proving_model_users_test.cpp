// A foe whose presentation row asks its body to answer to its model: the proving ground's bound rat registers its body
// with its model as it comes onto the floor, where a plain rat's body stays unregistered, and it falls to Mira's blows
// as any rat does, its body going with it.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "interface/actor/actor.h"
#include "puppet/holder.h"
#include "puppet/implement.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t bound_rat = 750;

class ProvingModelUsers : public cellars_fixture_t {
protected:
    ProvingModelUsers() : cellars_fixture_t("proving_model_users", ground_t::proving) {}

    /// How many bodies the model of the unit's body counts as its users; none for a body without a model.
    [[nodiscard]] static std::optional<std::size_t> model_users(const battle::unit::unit_t& unit) {
        const std::shared_ptr<Interface::actor_t> actor = actor_of(unit);
        if (!actor || !actor->body()) {
            return std::nullopt;
        }
        const auto* model = dynamic_cast<const puppet::model_holder_t*>(actor->body_implementation().holder());
        return model ? std::optional(model->user_count()) : std::nullopt;
    }
};

TEST_F(ProvingModelUsers, ABoundRatsBodyAnswersToItsModelUntilItFalls) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    const auto rat = rat_ahead(1);
    ASSERT_TRUE(rat);
    const std::optional<math::point_t> beside = free_cell_beside(mira()->position());
    ASSERT_TRUE(beside);
    const auto bound = add_unit_at(bound_rat, *beside);
    ASSERT_TRUE(bound) << log.take();
    game->frames(10);

    EXPECT_EQ(model_users(*bound), std::optional<std::size_t>(1)) << "the bound rat's body is its model's one user";
    EXPECT_EQ(model_users(*rat), std::optional<std::size_t>(0)) << "a plain rat's body is nobody's";
    shot("bound_rat");

    clear_cell(rat->position());
    foe_fight_t fight(bound);
    while (fight.goes_on()) {
        ASSERT_TRUE(fight.strike(*game));
    }
    EXPECT_FALSE(fight.stands()) << "the bound rat falls\n" << log_text();
    game->frames(60);
    EXPECT_EQ(actor_of(*bound), nullptr) << "its body has gone with it";
}

} // namespace
} // namespace test
