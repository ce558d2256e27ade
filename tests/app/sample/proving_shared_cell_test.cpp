// Two of Mira's companions on one cell beside her: while she stands, the one behind in the acting order steps off the
// cell, and the one ahead keeps it.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "core/driver/container.h"
#include "interface/interface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t wisp = 40, tib = 41;
constexpr std::int32_t first_floor = 1001;

class ProvingSharedCell : public cellars_fixture_t {
protected:
    ProvingSharedCell() : cellars_fixture_t("proving_shared_cell", ground_t::proving) {}

    /// The companion, and its body, carried to the cell.
    void carry_to(battle::unit::unit_t& unit, math::point_t cell) {
        unit.rect = {cell.x, cell.y, cell.x + unit.size, cell.y + unit.size};
        Interface::interface_t& facade = scene().facade();
        facade.driver()->push(facade.move2(unit.id(), cell, unit.dir, 0.1, false, 0));
        game->frames(20);
    }
};

TEST_F(ProvingSharedCell, TheCompanionBehindInTheOrderStepsOffACellThatTwoShare) {
    ASSERT_NO_FATAL_FAILURE(
        enter_floor(first_floor, "    BTL_AddValet(" + std::to_string(wisp) + ")\n    BTL_SetValetActive(" +
                                     std::to_string(wisp) + ", true)\n    BTL_AddValet(" + std::to_string(tib) +
                                     ")\n    BTL_SetValetActive(" + std::to_string(tib) + ", true)\n"));
    clear_enemies();
    const std::vector<std::shared_ptr<battle::unit::valet_unit_t>> order = scene().units_in_order(true);
    ASSERT_EQ(order.size(), 2u) << log_text();
    const auto& ahead = order[0];
    const auto& behind = order[1];

    // A free cell beside Mira, a straight one if there is one, that neither companion stands on.
    const std::optional<math::point_t> shared = free_cell_beside(mira()->position());
    ASSERT_TRUE(shared);
    carry_to(*ahead, *shared);
    carry_to(*behind, *shared);
    ASSERT_EQ(ahead->position(), *shared);
    ASSERT_EQ(behind->position(), *shared);

    command("Return");
    EXPECT_EQ(ahead->position(), *shared) << "the companion ahead left the cell";
    EXPECT_NE(behind->position(), *shared) << "the companion behind stayed on the shared cell";
    const math::point_t at = mira()->position();
    EXPECT_EQ(std::max(std::abs(behind->position().x - at.x), std::abs(behind->position().y - at.y)), 1)
        << "the companion behind left Mira's side";
    shot("off_the_shared_cell");
}

} // namespace
} // namespace test
