// Answers to a blow of Mira's that finds its own target. Such a use is carried out at once, outside the npcs' turn,
// and what it sets off still plays: the thorn rat that it strikes counters it, as it counters her plain blow.

#include "app/sample/cellars_fixture.h"
#include "battle/logic/use_request.h"
#include "battle/resolve/reaction.h"
#include "battle/system/system.h"
#include "battle/turn/npc_phase.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t first_floor = 1001;
/// The thorn rat counters every blow it takes.
constexpr std::int32_t thorn_rat = 582;
/// A plain blow at the cell ahead that finds its own target.
constexpr std::int32_t self_aimed_blow = 0x10001840;

/// A counter that the npc layer played: who answered at whom.
struct counter_t {
    gameid::UNIT_ID reactor = 0;
    gameid::UNIT_ID aim = 0;
    bool operator==(const counter_t&) const = default;
};

class ProvingSelfAimedAnswers : public cellars_fixture_t {
protected:
    ProvingSelfAimedAnswers() : cellars_fixture_t("self_aimed_answers", ground_t::proving) {}
    ~ProvingSelfAimedAnswers() override {
        if (act_) {
            battle::turn::npc_phase_services().npc_act = act_;
        }
    }

    /// Enters the first floor and from then on records the counters that the npcs play; the game's start connects
    /// the services, so the recording goes in after it.
    void enter() {
        ASSERT_NO_FATAL_FAILURE(enter_floor(first_floor));
        auto& services = battle::turn::npc_phase_services();
        act_ = services.npc_act;
        services.npc_act = [this](battle::act::order_list_t& orders, battle::unit::unit_t& unit,
                                  battle::logic::level_result_ctx_t& request, bool facing_changed) {
            if (request.caller_value == battle::logic::reaction_kind::counterattack && request.named_line == 1) {
                const auto aim = request.aimed_target.lock();
                counters.push_back({unit.id(), aim ? aim->id() : 0});
            }
            act_(orders, unit, request, facing_changed);
        };
    }

    /// A thorn rat beside Mira, whom she faces at full health.
    std::shared_ptr<battle::unit::unit_t> rat_beside_mira() {
        clear_enemies();
        const auto beside = free_cell_beside(mira()->position());
        if (!beside) {
            return nullptr;
        }
        auto foe = add_unit_at(thorn_rat, *beside);
        if (foe) {
            mira()->set_hp(mira()->max_hp(), true);
            mira()->dir = facing_toward(foe->position());
        }
        return foe;
    }

    std::vector<counter_t> counters;

private:
    std::function<void(battle::act::order_list_t&, battle::unit::unit_t&, battle::logic::level_result_ctx_t&, bool)>
        act_;
};

// Mira's plain blow and her self-aimed blow each draw the rat's counter at her, once per blow.
TEST_F(ProvingSelfAimedAnswers, TheStruckRatCountersABlowThatFindsItsOwnTarget) {
    ASSERT_NO_FATAL_FAILURE(enter());
    const auto rat = rat_beside_mira();
    ASSERT_TRUE(rat) << "no room beside Mira";
    command("Return");
    EXPECT_THAT(counters, testing::ElementsAre(counter_t{rat->id(), mira()->id()})) << log_text();

    counters.clear();
    rat->set_hp(rat->max_hp(), false);
    mira()->set_hp(mira()->max_hp(), true);
    mira()->dir = facing_toward(rat->position());
    ASSERT_NO_FATAL_FAILURE(hand_over_use(self_aimed_blow));
    EXPECT_LT(rat->hp(), rat->max_hp()) << "Mira struck the rat\n" << log_text();
    EXPECT_THAT(counters, testing::ElementsAre(counter_t{rat->id(), mira()->id()})) << log_text();
    shot("rat_counters_the_self_aimed_blow");
}

} // namespace
} // namespace test
