#include "battle/ai/skill_use_hooks.h"
#include "battle/kinds/capture_kinds.h"
#include "battle/kinds/floor_kinds.h"
#include "battle/kinds/state_fixture.h"

#include <set>

namespace velmora::battle::kinds {
namespace {

class StateKinds : public test::state_kinds_t {};

// The resolver finds a kind's hooks by their types: each kind connected here has exactly those of its row.
TEST_F(StateKinds, EveryKindIsConnectedWithTheCapabilitiesOfItsRow) {
    using logic::mixin_t;
    std::set<std::int32_t> seen;
    for (const auto& entry : state_effect_kinds()) {
        SCOPED_TRACE(entry.id);
        EXPECT_TRUE(seen.insert(entry.id).second);
        const auto row = logic::effect_kind_row(entry.id);
        ASSERT_TRUE(row);
        EXPECT_TRUE(logic::effect_kind_built(entry.id));
        auto made = use(enemy(), line(entry.id));
        ASSERT_TRUE(made.action);
        const auto wants = [&](mixin_t mixin) { return row->mixins[0] == mixin || row->mixins[1] == mixin; };
        EXPECT_EQ(dynamic_cast<logic::has_is_hit_t*>(made.action.get()) != nullptr, wants(mixin_t::is_hit));
        EXPECT_EQ(dynamic_cast<logic::has_global_before_compute_t*>(made.action.get()) != nullptr,
                  wants(mixin_t::before));
        EXPECT_EQ(dynamic_cast<logic::has_global_after_compute_t*>(made.action.get()) != nullptr,
                  wants(mixin_t::after));
    }
    // The kinds of these parts, by number.
    EXPECT_EQ(seen, (std::set<std::int32_t>{3,  7,  8,  9,  11, 12, 13, 14, 15, 16, 17, 18, 23, 26, 36, 37,
                                            41, 45, 58, 62, 67, 71, 73, 75, 77, 78, 79, 80, 83, 84, 86}));
}

// Every kind that the npcs judge and that has a test of its own is asked through it; the trap kind 63 has none, so
// its lines are not judged.
TEST_F(StateKinds, TheNpcsJudgeEachKindByItsOwnTest) {
    connect_state_usefulness();
    logic::connect_floor_usefulness();
    const auto& tests = ai::kind_usefulness_tests();
    for (const std::int32_t kind :
         {2, 3, 4, 5, 7, 9, 16, 21, 22, 23, 29, 31, 32, 37, 41, 45, 49, 52, 56, 59, 61, 62, 65, 73, 77, 81, 82}) {
        EXPECT_TRUE(tests.contains(kind)) << kind;
    }
    EXPECT_FALSE(tests.contains(63));
    // The curse test answers for the target alone: a companion of the player is never cursed by an npc.
    const auto cursing = line(9);
    const auto user = enemy();
    const auto fellow = companion();
    EXPECT_EQ(tests.at(9)(*user, *fellow, cursing, 0), logic::usefulness_t::useless);
    EXPECT_EQ(tests.at(9)(*user, *user, cursing, 0), logic::usefulness_t::useful);
}

TEST_F(StateKinds, ResolutionMakesItsOwnCaptureOfTheDefeated) {
    const info::skillinf_t definition{.id = 0x7fff0074, .kind = 74};
    const auto builder = logic::resolution_kind_builder(definition);
    ASSERT_NE(builder, nullptr);
    const auto user = player();
    auto made = use(user, definition);
    // A line of kind 74 makes nothing from the table; resolution's own builder makes the capture.
    EXPECT_FALSE(made.action);
    auto capture = builder(*made.order, *made.user, made.footer_ids, *made.request, *made.definition, nullptr);
    EXPECT_NE(dynamic_cast<auto_capture_t*>(capture.get()), nullptr);
}

} // namespace
} // namespace velmora::battle::kinds
