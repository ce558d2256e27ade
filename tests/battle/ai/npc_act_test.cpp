/*
 * Checks that the single order a unit has just added gets a new motion when it is one half of a
 * repeated pair. A helper builds the orders, and the rows try each half with different flags; the
 * refusals after them must return false.
 */
#include "battle/act/action.h"
#include "battle/ai/npc_act.h"
#include "data/tables/skill.h"

#include <gtest/gtest.h>

namespace velmora::battle::ai {
namespace {

// The constructor gets neutral values, and the fields that mark_repeat_action_of is tested on are
// then set by hand.
std::shared_ptr<act::action_t> action_of(gameid::UNIT_ID user, std::int32_t motion, std::uint8_t mark, bool flag) {
    auto order = std::make_shared<act::action_t>(act::user_t(), 0, false, nullptr, mark, info::skillinf_t{}, 0);
    order->user.id = user;
    order->motion = motion;
    order->mark = mark;
    order->flag = flag;
    return order;
}

TEST(RepeatAction, RenamesTheOneActionOfThePairByItsFlags) {
    constexpr gameid::UNIT_ID unit_id = 0x20000005;
    constexpr std::int32_t plain = 0x23000001;
    struct case_t {
        const char* what;
        std::uint8_t mark;
        bool flag;
        bool first;
        std::int32_t renamed;
    };
    // The new motion is 0x23020000, plus 2 unless both flags are set, plus 1 for the second of the
    // pair: second and plain gives 0x23020003.
    for (const auto& [what, mark, flag, first, renamed] : {
             case_t{"first, plain", 0, false, true, 0x23020002},
             case_t{"second, plain", 0, false, false, 0x23020003},
             case_t{"first, both flags", 1, true, true, 0x23020000},
             case_t{"second, both flags", 1, true, false, 0x23020001},
             case_t{"one flag only counts as plain", 1, false, true, 0x23020002},
         }) {
        act::order_list_t orders;
        orders.push_back(action_of(unit_id, plain, mark, flag));
        EXPECT_TRUE(mark_repeat_action_of(orders, unit_id, 0, first)) << what;
        // The list holds pointers to a base type; the unchecked cast is right because action_of
        // made each order.
        EXPECT_EQ(std::static_pointer_cast<act::action_t>(orders.back())->motion, renamed) << what;
    }

    // Two orders since the count, none, another unit's or another motion: nothing changes.
    act::order_list_t two{action_of(unit_id, plain, 0, false), action_of(unit_id, plain, 0, false)};
    EXPECT_FALSE(mark_repeat_action_of(two, unit_id, 0, true));
    act::order_list_t none;
    EXPECT_FALSE(mark_repeat_action_of(none, unit_id, 0, true));
    // Only the user differs from the accepted case, so the unit id alone causes the refusal.
    act::order_list_t other{action_of(unit_id + 1, plain, 0, false)};
    EXPECT_FALSE(mark_repeat_action_of(other, unit_id, 0, true));
    act::order_list_t special{action_of(unit_id, 0x23000002, 0, false)};
    EXPECT_FALSE(mark_repeat_action_of(special, unit_id, 0, true));
    EXPECT_EQ(std::static_pointer_cast<act::action_t>(special.back())->motion, 0x23000002);
}

} // namespace
} // namespace velmora::battle::ai
