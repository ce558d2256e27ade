// The npcs' turns on the running floor when something holds them back: a blind foe that swung at nobody gathers
// itself before it strikes again, and one that nods off on every other turn takes a turn longer.

#include "app/sample/cellars_fixture.h"
#include "battle/logic/controller.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace test {
namespace {

using namespace velmora;
using testing::ElementsAre;

/// The blind moth, and the dozing moth: as blind, and with passive 28, which lets it move only every other turn.
constexpr std::int32_t blind_moth = 216, dozing_moth = 266;
constexpr std::int32_t plain_attack = 0x10000001;
constexpr std::int32_t north = 0, east = 2, south = 4;

using uses_t = std::vector<std::vector<std::int32_t>>;

class ProvingNpcPauses : public cellars_fixture_t {
protected:
    ProvingNpcPauses() : cellars_fixture_t("npc_pauses", ground_t::proving) {}

    /// A foe of the race `offset` from Mira on a cell cleared first, facing the way given, whose controller remembers
    /// the skills it uses from now on.
    std::shared_ptr<battle::unit::unit_t> foe_beside(std::int32_t race, math::point_t offset, std::int32_t facing) {
        const math::point_t cell{mira()->rect.left + offset.x, mira()->rect.top + offset.y};
        clear_cell(cell);
        auto unit = add_unit_at(race, cell);
        if (unit) {
            unit->dir = facing;
            battle::logic::ai_of(*unit).ids_enabled = true;
        }
        return unit;
    }
};

// Beside Mira and facing away from her, a blind moth and a dozing moth both swing at nobody. A swing that finds none
// but its own kind keeps a blind foe from striking at the next turn; the dozing moth, which passive 28 holds back,
// also lets the turn after that go by, and strikes at the one after it.
TEST_F(ProvingNpcPauses, ABlindFoeThatNodsOffWaitsATurnLongerAfterASwingAtNobody) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    clear_companions();
    clear_cell({mira()->rect.left, mira()->rect.top + 1});
    clear_cell({mira()->rect.left, mira()->rect.top - 2});
    clear_cell({mira()->rect.left + 2, mira()->rect.top});
    const auto blind = foe_beside(blind_moth, {0, -1}, north);
    const auto dozing = foe_beside(dozing_moth, {1, 0}, east);
    ASSERT_TRUE(blind && dozing);

    uses_t blind_uses, dozing_uses;
    for (int n = 0; n < 4; ++n) {
        const uses_t uses = npc_turn({blind, dozing});
        blind_uses.push_back(uses[0]);
        dozing_uses.push_back(uses[1]);
        if (n == 2) {
            shot("dozing_moth_waits");
        }
    }
    EXPECT_THAT(blind_uses,
                ElementsAre(ElementsAre(plain_attack), ElementsAre(), ElementsAre(plain_attack), ElementsAre()))
        << log_text();
    EXPECT_THAT(dozing_uses,
                ElementsAre(ElementsAre(plain_attack), ElementsAre(), ElementsAre(), ElementsAre(plain_attack)))
        << log_text();
}

} // namespace
} // namespace test
