// A foe that acts twice in a turn: the hasty moth of the proving ground, whose passive gives it a second act, uses its
// wing cut in that act as in the first, so beside Mira it cuts her twice in each of her turns.

#include "app/sample/cellars_fixture.h"
#include "battle/logic/controller.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace test {
namespace {

using namespace velmora;
using testing::ElementsAre;

constexpr std::int32_t hasty_moth = 724;
constexpr std::int32_t wing_cut = 0x10000741;

class ProvingFoeSecondActs : public cellars_fixture_t {
protected:
    ProvingFoeSecondActs() : cellars_fixture_t("foe_second_acts", ground_t::proving) {}

    /// How often the log has told of a blow that Mira took.
    static std::size_t blows_taken() {
        const std::string text = log_text();
        std::size_t count = 0;
        for (std::size_t at = text.find("Mira[] takes"); at != std::string::npos;
             at = text.find("Mira[] takes", at + 1)) {
            ++count;
        }
        return count;
    }
};

TEST_F(ProvingFoeSecondActs, AFoeWithASecondActUsesItsSkillInBothActs) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    clear_companions();
    const math::point_t cell{mira()->rect.left, mira()->rect.top - 1};
    clear_cell(cell);
    const auto moth = add_unit_at(hasty_moth, cell);
    ASSERT_TRUE(moth);
    battle::logic::ai_of(*moth).ids_enabled = true;
    for (int turn = 0; turn < 3; ++turn) {
        moth->set_hp(moth->max_hp(), false);
        const std::size_t before = blows_taken();
        const auto uses = npc_turn({moth});
        EXPECT_THAT(uses[0], ElementsAre(wing_cut)) << "turn " << turn << "\n" << log_text();
        EXPECT_EQ(blows_taken(), before + 2) << "turn " << turn << "\n" << log_text();
    }
    shot("cut_twice");
}

} // namespace
} // namespace test
