// Two supports that both win their roll for one event: the proving ground's twin charm catches Mira's Second Wind and
// the party's Shared Hearth, each for certain, as a step brings a foe within her reach. Only one of them answers each
// time, and which one is drawn afresh, so that over a run of steps each of them comes.

#include "app/sample/cellars_fixture.h"
#include "battle/logic/use_request.h"
#include "battle/resolve/reaction.h"
#include "battle/turn/npc_phase.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "data/tables/skill.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace test {
namespace {

using namespace velmora;

/// A floor of one plain room.
constexpr std::int32_t plain_floor = 9030;
constexpr std::int32_t twin_charm = 0x05000FC0;
constexpr std::int32_t second_wind = 0x13000001;
constexpr std::int32_t shared_hearth = 0x13000044;
/// The party shares Shared Hearth from this level on, once two of them are in it.
constexpr std::int32_t hearth_level = 60;

class ProvingSupportShuffle : public cellars_fixture_t {
protected:
    ProvingSupportShuffle() : cellars_fixture_t("support_shuffle", ground_t::proving) {}

    void SetUp() override {
        // The charm is on before the floor starts, where the floor learns which reach events Mira answers.
        ASSERT_NO_FATAL_FAILURE(enter_floor(plain_floor, "    assert(BTL_EnterPlayer(20))\n    BTL_SetPlayerLevel(" +
                                                             std::to_string(hearth_level) + ")\n    _DAT_MakeItem(" +
                                                             std::to_string(twin_charm) +
                                                             ", 1, 0, 16)\n    assert(DAT_AddItem())\n    "
                                                             "assert(DAT_Equip(10))\n"));
        // The game's start connects the phase's services, so the recording goes in after it.
        auto& services = battle::turn::npc_phase_services();
        begin_ = services.npc_act_begin;
        services.npc_act_begin = [this](battle::act::order_list_t& orders, battle::unit::unit_t& unit,
                                        battle::logic::level_result_ctx_t& request, bool facing_changed) {
            if (request.caller_value == battle::logic::reaction_kind::support && request.skill) {
                supports.push_back(request.skill->id);
            }
            begin_(orders, unit, request, facing_changed);
        };
    }
    void TearDown() override {
        if (begin_) {
            battle::turn::npc_phase_services().npc_act_begin = begin_;
        }
    }

    /// The supports that Mira's acts began with, in turn.
    std::vector<std::int32_t> supports;

private:
    std::function<void(battle::act::order_list_t&, battle::unit::unit_t&, battle::logic::level_result_ctx_t&, bool)>
        begin_;
};

TEST_F(ProvingSupportShuffle, EachOfTwoCertainSupportsAnswersSomeOfTheSteps) {
    ASSERT_TRUE(mira()->has_passive(152));

    constexpr int steps = 8;
    for (int n = 0; n < steps; ++n) {
        ASSERT_TRUE(stand_above_open_column(4)) << "no open column on the floor";
        clear_companions();
        const math::point_t start = mira()->position();
        ASSERT_TRUE(add_unit_at(rat, {start.x, start.y + 2}));
        mira()->set_hp(mira()->max_hp() - 15, true);
        const std::size_t before = supports.size();
        step_south();
        wait_for_turn();
        ASSERT_EQ(supports.size(), before + 1) << "one answer for the step\n" << log_text();
    }
    EXPECT_THAT(supports, testing::Contains(second_wind)) << testing::PrintToString(supports);
    EXPECT_THAT(supports, testing::Contains(shared_hearth)) << testing::PrintToString(supports);
    shot("twin_supports");
}

} // namespace
} // namespace test
