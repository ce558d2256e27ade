/*
 * Checks the table of floor effect kinds: which numbers it holds, what object each number makes,
 * and which numbers have a usefulness test for units that act on their own. The first three tests
 * call connect_floor_kinds before they read the table or make an action, while the last asks
 * floor_kind_usefulness directly. Objects are made by make_action from a use_t, which bundles the
 * order, user, request and definition that the kinds work on. Capabilities are then read off the
 * finished object with dynamic_cast, so what counts is the class really made and not what its row
 * says.
 */
#include "battle/kinds/floor_kinds.h"
#include "battle/kinds/item_loss_kinds.h"
#include "battle/kinds/kind_floor_fixture.h"
#include "battle/kinds/valet_formation.h"

#include <gtest/gtest.h>

namespace velmora::battle::logic {
namespace {

TEST(FloorKinds, EveryKindBuiltHereIsConnectedByItsNumberToItsClass) {
    connect_floor_kinds();
    // Keep this list in ascending order: the built ids are sorted before the two are compared. A
    // kind added to the table must be added here too, and an id entered twice in the table fails
    // as well, because it makes the built list longer.
    const std::vector<std::int32_t> ids{19, 20, 21, 22, 25, 27, 29, 30, 31, 32, 34, 35, 38, 42, 49, 51, 52,
                                        55, 56, 59, 63, 65, 66, 68, 69, 70, 72, 76, 81, 82, 87, 88, 89, 90};
    std::vector<std::int32_t> built;
    for (const auto& kind : floor_effect_kinds()) {
        built.push_back(kind.id);
        EXPECT_TRUE(effect_kind_built(kind.id)) << kind.id;
    }
    std::ranges::sort(built);
    EXPECT_EQ(built, ids);
}

class KindsMade : public test::kinds_test_t {
protected:
    KindsMade() : kinds_test_t({"####", "#11#", "####"}) {}
};

TEST_F(KindsMade, TheTableMakesEachKindWithItsCapabilities) {
    connect_floor_kinds();
    const auto hero = player({1, 1}, 0);
    for (const auto& kind : floor_effect_kinds()) {
        SCOPED_TRACE(kind.id);
        const auto row = effect_kind_row(kind.id);
        // Stops here when a number has no row, since the lambda below reads through it.
        ASSERT_TRUE(row);
        use_t use(hero, info::skillinf_t{.kind = kind.id});
        const auto made = make_action(*use.order, use.user, use.footer_ids, use.request, use.definition, nullptr);
        ASSERT_NE(made, nullptr);
        // Each comparison below works in both directions: a hook that the class has but the row
        // leaves out fails just like a hook that the row lists but the class lacks.
        const auto has = [&row](mixin_t mixin) { return std::ranges::find(row->mixins, mixin) != row->mixins.end(); };
        EXPECT_EQ(dynamic_cast<has_is_hit_t*>(made.get()) != nullptr, has(mixin_t::is_hit));
        EXPECT_EQ(dynamic_cast<has_global_before_compute_t*>(made.get()) != nullptr, has(mixin_t::before));
        EXPECT_EQ(dynamic_cast<has_global_after_compute_t*>(made.get()) != nullptr, has(mixin_t::after));
    }
}

// The gathering of companions plans in its before-hook and restarts the companions in its after-hook; the knock-off
// of equipment acts in its before-hook behind the shared hit test, and applying it to a target does nothing. Both
// hooks count as a use, and each object starts with its own empty plan and hit memory.
TEST_F(KindsMade, TheGatheringAndTheKnockOffActThroughTheirHooks) {
    connect_floor_kinds();
    const auto hero = player({1, 1}, 0);
    use_t gathering(hero, info::skillinf_t{.kind = 55});
    const auto valet = make_action(*gathering.order, gathering.user, gathering.footer_ids, gathering.request,
                                   gathering.definition, nullptr);
    const auto* formation = dynamic_cast<repos_valet_t*>(valet.get());
    ASSERT_NE(formation, nullptr);
    EXPECT_TRUE(formation->plan.empty());
    EXPECT_TRUE(static_cast<const has_global_before_compute_t*>(formation)->counts_as_use());
    EXPECT_EQ(dynamic_cast<const has_is_hit_t*>(formation), nullptr);

    use_t knock(hero, info::skillinf_t{.kind = 68});
    const auto made = make_action(*knock.order, knock.user, knock.footer_ids, knock.request, knock.definition, nullptr);
    auto* knock_off = dynamic_cast<drop_equip_t*>(made.get());
    ASSERT_NE(knock_off, nullptr);
    // The knock-off must also be reachable as the type it shares with unequipping.
    EXPECT_NE(dynamic_cast<drop_or_unequip_t*>(made.get()), nullptr);
    EXPECT_EQ(dynamic_cast<has_global_after_compute_t*>(made.get()), nullptr);
    EXPECT_TRUE(knock_off->counts_as_use());
    EXPECT_TRUE(knock_off->hit_memo.empty());
    EXPECT_FALSE(made->apply(knock.subject(*hero), knock.target(hero)));
}

TEST_F(KindsMade, TheNpcsAskTheirTestsByKindNumber) {
    const auto hero = player({1, 1}, 0);
    const auto slime = enemy({2, 1});
    for (const std::int32_t kind : {21, 22, 29, 31, 32, 49, 52, 56, 59, 65, 81, 82}) {
        EXPECT_NE(floor_kind_usefulness(kind), nullptr) << kind;
    }
    // A kind can be in the table and still have no usefulness test: 20 is built, yet the answer is
    // null, so a caller has to check before calling through it.
    EXPECT_EQ(floor_kind_usefulness(20), nullptr);
    EXPECT_EQ(floor_kind_usefulness(49)(*slime, *hero, info::skillinf_t{}, 0), usefulness_t::useful);
}

} // namespace
} // namespace velmora::battle::logic
