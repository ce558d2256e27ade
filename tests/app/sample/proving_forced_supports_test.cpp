// Answers on the proving ground from a unit too dazed to do anything by choice. Mira's supports carry her partner's
// race, and an answer with a race is played past the answerer's own tests: dazed, she still catches her breath when a
// bite takes her into her pinch. Every other answer carries none: a dazed riposte wisp lets every bite go unanswered,
// and counters again once the daze is gone. FOLGRIN_SHOTS keeps pictures.

#include "app/sample/cellars_fixture.h"
#include "battle/logic/use_request.h"
#include "battle/resolve/reaction.h"
#include "battle/system/npc_drivers.h"
#include "battle/system/system.h"
#include "battle/turn/npc_phase.h"
#include "battle/unit/conditions.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "data/tables/condition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t first_floor = 1001;
/// A companion that counters every blow it takes.
constexpr std::int32_t riposte_wisp = 583;
/// Too dazed to move or to use any skill by choice, for nine turns.
constexpr gameid::CONDITION_ID daze = 0x24000D10;
/// btConfig 26: at or below this share of its maximum a unit is in its pinch.
constexpr double pinch_share = 0.2;

class ProvingForcedSupports : public cellars_fixture_t {
protected:
    ProvingForcedSupports() : cellars_fixture_t("forced_supports", ground_t::proving) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(enter_floor(first_floor, "    BTL_AddValet(583)\n    BTL_SetValetActive(583, true)\n"));
        clear_enemies();
        // The game's start connects the phase's services, so the recording goes in after it.
        auto& services = battle::turn::npc_phase_services();
        act_ = services.npc_act;
        services.npc_act = [this](battle::act::order_list_t& orders, battle::unit::unit_t& unit,
                                  battle::logic::level_result_ctx_t& request, bool facing_changed) {
            if (request.caller_value == battle::logic::reaction_kind::counterattack && request.named_line == 1) {
                counters.push_back(unit.id());
            }
            act_(orders, unit, request, facing_changed);
        };
    }
    void TearDown() override {
        if (act_) {
            battle::turn::npc_phase_services().npc_act = act_;
        }
    }

    static void daze_unit(battle::unit::unit_t& unit) {
        (void)battle::unit::apply_condition_rows(unit, *info::find_conditioninf(daze), 9);
    }

    /// A bare cell beside the unit that is not beside Mira, so that only the unit is bitten from there.
    [[nodiscard]] static std::optional<math::point_t> cell_beside_only(const battle::unit::unit_t& unit) {
        const math::point_t at = unit.position(), mira_at = mira()->position();
        for (const math::point_t way :
             {math::point_t{0, 1}, {1, 0}, {0, -1}, {-1, 0}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}}) {
            const math::point_t cell{at.x + way.x, at.y + way.y};
            if (std::max(std::abs(cell.x - mira_at.x), std::abs(cell.y - mira_at.y)) > 1 && bare_cell(cell)) {
                return cell;
            }
        }
        return std::nullopt;
    }

    /// Mira swings at a bare cell beside her at full health, the wisp and the rat are whole again, and the npcs take
    /// their turn. Whether the rat bit the wisp.
    bool turn_beside(battle::unit::unit_t& wisp, battle::unit::unit_t& rat) {
        wisp.set_hp(wisp.max_hp(), true);
        rat.set_hp(rat.max_hp(), false);
        mira()->set_hp(mira()->max_hp(), true);
        const auto bare = free_cell_beside(mira()->position());
        if (bare) {
            mira()->dir = facing_toward(*bare);
        }
        command("Return");
        return wisp.hp() < wisp.max_hp();
    }

    [[nodiscard]] bool countered_by(gameid::UNIT_ID id) const { return std::ranges::count(counters, id) > 0; }

    std::vector<gameid::UNIT_ID> counters;

private:
    std::function<void(battle::act::order_list_t&, battle::unit::unit_t&, battle::logic::level_result_ctx_t&, bool)>
        act_;
};

// Dazed Mira cannot take her turns, which pass by themselves while the rat bites her. The bite that takes her into
// her pinch is answered with her Second Wind all the same.
TEST_F(ProvingForcedSupports, DazedMiraStillCatchesHerBreath) {
    clear_companions();
    const auto beside = free_cell_beside(mira()->position());
    ASSERT_TRUE(beside);
    const auto foe = add_unit_at(rat, *beside);
    ASSERT_TRUE(foe);
    const auto player = mira();
    const auto caught_breath = [] { return log_text().find("Mira[] recovers 10 HP") != std::string::npos; };
    const auto just_above_pinch = [&] { player->set_hp(std::floor(pinch_share * player->max_hp()) + 2.5, true); };

    // The daze comes while her last free blow plays, so that the turns after it find her dazed.
    just_above_pinch();
    game->key("Return");
    game->frames(2);
    daze_unit(*player);
    ASSERT_TRUE(player->has_condition(daze));
    const auto& state = battle::phase_host(scene()).state();
    for (int n = 0; n < 6 && !caught_breath(); ++n) {
        const std::int32_t turn = state.turn_count;
        ASSERT_TRUE(wait_until([&] { return state.turn_count != turn; }, 900)) << "the turn never passed\n"
                                                                               << log_text();
        game->frames(30);
        ASSERT_GT(player->hp(), 0) << log_text();
        just_above_pinch();
        foe->set_hp(foe->max_hp(), false);
    }
    EXPECT_TRUE(caught_breath()) << log_text();
    EXPECT_TRUE(player->has_condition(daze));
    shot("dazed_mira");
}

// The rat bites the dazed wisp turn after turn and is never countered; once the daze is gone the wisp counters again.
TEST_F(ProvingForcedSupports, ADazedCompanionLetsEveryBiteGoUnanswered) {
    const auto wisp = find_race(riposte_wisp);
    ASSERT_TRUE(wisp) << log_text();
    const auto cell = cell_beside_only(*wisp);
    ASSERT_TRUE(cell) << "no room beside the wisp";
    const auto foe = add_unit_at(rat, *cell);
    ASSERT_TRUE(foe);

    daze_unit(*wisp);
    ASSERT_TRUE(wisp->has_condition(daze));
    int bitten = 0;
    for (int n = 0; n < 4; ++n) {
        bitten += turn_beside(*wisp, *foe) ? 1 : 0;
    }
    ASSERT_GT(bitten, 0) << "the rat never bit the wisp\n" << log_text();
    EXPECT_FALSE(countered_by(wisp->id())) << log_text();
    shot("dazed_wisp");

    (void)battle::unit::remove_conditions_from(*wisp, daze);
    ASSERT_FALSE(wisp->has_condition(daze));
    for (int n = 0; n < 4 && !countered_by(wisp->id()); ++n) {
        (void)turn_beside(*wisp, *foe);
    }
    EXPECT_TRUE(countered_by(wisp->id())) << log_text();
}

} // namespace
} // namespace test
