// Conditions of the proving ground, each laid by a use resolved on the running floor, whose orders play on its stage:
// 0x24000032, the partner's condition, whose line names Mira's partner rather than Mira.

#include "app/sample/cellars_fixture.h"
#include "battle/act/action.h"
#include "battle/act/order.h"
#include "battle/logic/use_request.h"
#include "battle/resolve/resolve.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "data/tables/skill.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

namespace test {
namespace {

using namespace velmora;

/// Mira's call brings her the partner's condition.
constexpr gameid::SKILL_ID lantern_call = 0x10000307;
constexpr gameid::CONDITION_ID partnered = 0x24000032;

class ProvingConditions : public cellars_fixture_t {
protected:
    ProvingConditions() : cellars_fixture_t("conditions", ground_t::proving) {}

    void uses(battle::unit::unit_t& user, gameid::SKILL_ID skill) {
        battle::act::order_list_t orders;
        std::weak_ptr<battle::act::action_t> made;
        battle::logic::level_result_ctx_t request(info::skill_table.find(skill), 0, nullptr, 0);
        battle::logic::resolve_options_t options;
        ASSERT_EQ(battle::logic::resolve_skill(orders, made, user, request, options),
                  battle::logic::resolve_result::used);
        battle::act::run_orders(scene().facade(), orders);
        game->frames(120);
    }
};

// The partner's condition on Mira is told with her partner's name, Pip, not with hers.
TEST_F(ProvingConditions, ThePartnersConditionNamesMirasPartner) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    ASSERT_NO_FATAL_FAILURE(uses(*mira(), lantern_call));
    EXPECT_TRUE(mira()->has_condition(partnered));
    EXPECT_THAT(log_text(), testing::HasSubstr("[80ffff]Pip[] comes close."));
    EXPECT_THAT(log_text(), testing::Not(testing::HasSubstr("Mira[] comes close.")));
    shot("partnered");
}

} // namespace
} // namespace test
