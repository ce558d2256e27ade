// A hasty foe called in the middle of a turn: the proving ground's moth herald, a key enemy beside Mira, calls a moth
// that acts twice a turn. A call beside a leader keeps the called unit's turn, so the moth strikes Mira twice in the
// very phase it comes, each blow timed by the body that the call brought onto the stage. A call round the party takes
// the called unit's turn: a moth called beside Mira sits that phase out, shows on the stage, and strikes in the next.

#include "app/sample/cellars_fixture.h"
#include "battle/logic/controller.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "interface/implement.h"
#include "interface/stage_facade.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t herald = 985;
constexpr std::int32_t moth_caller = 987;
constexpr std::int32_t called_moth = 986;
constexpr std::int32_t heralds_call = 0x100022C0;
constexpr std::int32_t reaching_cut = 0x100022C1;
constexpr std::int32_t callers_cry = 0x100022C2;
/// The steps by which the herald stirs its seeds at its making. With these its call puts the moth two cells east of
/// Mira, in line with her, where the moth's reaching cut meets her from where it lands; a moth that lands out of line
/// spends its first action on a step and strikes once.
constexpr std::uint32_t herald_stir = 7;

class ProvingCalledHastyFoe : public cellars_fixture_t {
protected:
    ProvingCalledHastyFoe() : cellars_fixture_t("proving_called_hasty_foe", ground_t::proving) {}

    static std::size_t count_of(const std::string& text, const std::string& part) {
        std::size_t count = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
            ++count;
        }
        return count;
    }
};

TEST_F(ProvingCalledHastyFoe, ACalledHastyFoeStrikesInThePhaseItComesAndShows) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    clear_companions();
    const math::point_t below = south_of_mira();
    clear_cell(below);
    stir_next_by(herald_stir);
    const auto caller = add_unit_at(herald, below, key_enemy);
    ASSERT_TRUE(caller);
    ASSERT_NE(caller->type & battle::unit::type_bit::boss, 0u);
    caller->dir = 0;
    ASSERT_FALSE(find_race(called_moth));

    // Mira swings north, away from the herald, which calls in its turn.
    const std::size_t blows_before = count_of(log_text(), "Mira[] takes");
    const auto uses = npc_turn({caller}, 0);
    ASSERT_THAT(uses[0], testing::Contains(heralds_call)) << log_text();
    const auto moth = find_race(called_moth);
    ASSERT_TRUE(moth) << log_text();
    EXPECT_THAT(battle::logic::ai_of(*moth).ids, testing::ElementsAre(reaching_cut))
        << "the moth used its cut in the phase it came\n"
        << log_text();
    EXPECT_EQ(count_of(log_text(), "Mira[] takes"), blows_before + 2) << log_text();

    game->frames(60);
    const auto actor = stage().stage().find_actor(moth->id());
    ASSERT_TRUE(actor) << "the called moth stands on the stage";
    shot("called_moth_struck");
}

TEST_F(ProvingCalledHastyFoe, AFoeCalledRoundThePartySitsOutThePhaseItComesAndShows) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    clear_companions();
    const math::point_t below = south_of_mira();
    clear_cell(below);
    const auto caller = add_unit_at(moth_caller, below);
    ASSERT_TRUE(caller);
    caller->dir = 0;

    const std::size_t blows_before = count_of(log_text(), "Mira[] takes");
    const auto uses = npc_turn({caller}, 0);
    ASSERT_THAT(uses[0], testing::Contains(callers_cry)) << log_text();
    const auto moth = find_race(called_moth);
    ASSERT_TRUE(moth) << log_text();
    EXPECT_LE(std::max(std::abs(moth->position().x - mira()->position().x),
                       std::abs(moth->position().y - mira()->position().y)),
              1)
        << "the moth comes beside Mira";
    EXPECT_THAT(battle::logic::ai_of(*moth).ids, testing::IsEmpty()) << log_text();
    EXPECT_EQ(count_of(log_text(), "Mira[] takes"), blows_before) << log_text();
    game->frames(60);
    ASSERT_TRUE(stage().stage().find_actor(moth->id())) << "the called moth stands on the stage";
    shot("called_moth_waits");

    const auto next = npc_turn({moth}, 0);
    EXPECT_THAT(next[0], testing::ElementsAre(reaching_cut)) << log_text();
    EXPECT_EQ(count_of(log_text(), "Mira[] takes"), blows_before + 2) << log_text();
}

} // namespace
} // namespace test
