// The damped draw of a foe's skill on the proving ground: a skill used at fifty-two percent is never held back four
// turns running.

#include "app/sample/cellars_fixture.h"
#include "battle/logic/controller.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace test {
namespace {

using namespace velmora;

/// The flicker moth dusts at a rate of 52 and bites otherwise.
constexpr std::int32_t flicker_moth = 588;
constexpr gameid::SKILL_ID flicker_dust = 0x10001620;
constexpr std::int32_t south = 4;

class ProvingNpcDampedDraw : public cellars_fixture_t {
protected:
    ProvingNpcDampedDraw() : cellars_fixture_t("npc_damped_draw", ground_t::proving) {}
};

// Each moth's chance draws its dust (share 0.52) or holding back (share 0.48). Once it has held back three times
// running, the draw is damped by the share test: holding back again, at a share between 0.45 and 0.55 with three in a
// row behind it, is drawn away, and the dust, a new choice of a share under 0.55 only one pick after holding back,
// does not yield to it. Either way the moth dusts. Three moths, each on its own seeds, beside Mira for ten turns: on
// this floor's seeds at least one of them holds back three times running.
TEST_F(ProvingNpcDampedDraw, AFoeNeverHoldsBackFourTurnsRunningASkillOfFiftyTwoPercent) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    clear_companions();
    clear_cell({mira()->rect.left, mira()->rect.top + 1});
    std::vector<std::shared_ptr<battle::unit::unit_t>> moths;
    for (const math::point_t way : {math::point_t{-1, 0}, {1, 0}, {0, -1}}) {
        const math::point_t cell{mira()->rect.left + way.x, mira()->rect.top + way.y};
        clear_cell(cell);
        if (auto moth = add_unit_at(flicker_moth, cell)) {
            battle::logic::ai_of(*moth).ids_enabled = true;
            moths.push_back(std::move(moth));
        }
    }
    ASSERT_FALSE(moths.empty());

    // For each moth, 'U' a turn it dusted, 's' one it held back and bit.
    std::vector<std::string> turns(moths.size());
    for (int n = 0; n < 10; ++n) {
        mira()->set_hp(mira()->max_hp(), true);
        for (const auto& moth : moths) {
            moth->set_hp(moth->max_hp(), false);
        }
        mira()->dir = south;
        command("Return");
        for (std::size_t m = 0; m < moths.size(); ++m) {
            auto& ai = battle::logic::ai_of(*moths[m]);
            turns[m] += ai.ids.contains(flicker_dust) ? 'U' : 's';
            ai.ids.clear();
        }
    }
    shot("dust_after_three_holds");
    std::size_t checked = 0;
    for (const std::string& moth : turns) {
        for (std::size_t i = 3; i < moth.size(); ++i) {
            if (moth.compare(i - 3, 3, "sss") == 0) {
                ++checked;
                EXPECT_EQ(moth[i], 'U') << "turn " << i << " of " << moth << "\n" << log_text();
            }
        }
    }
    EXPECT_GT(checked, 0u) << "no moth held back three times running before its last turn: "
                           << testing::PrintToString(turns);
}

} // namespace
} // namespace test
