// A floor's script adds stationary units from a list of its own on the proving ground: each unit id as many times as
// its whole weight, on cells that no unit takes yet; a list that does not start with a positive number adds nothing,
// and an entry that names no unit is logged and passed over.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "data/tables/unit.h"

#include <gmock/gmock.h>

#include <cstdint>
#include <set>
#include <utility>

namespace test {
namespace {

using namespace velmora;
using testing::HasSubstr;

/// The cellars' first floor.
constexpr std::int32_t cellar_floor = 1001;
constexpr std::int32_t cellar_rat = 101;
constexpr std::int32_t tide_crab = 102;

class ProvingSystemSetup : public cellars_fixture_t {
protected:
    ProvingSystemSetup() : cellars_fixture_t("system_setup", ground_t::proving) {}

    /// The cells of the units of the race on the floor.
    [[nodiscard]] static std::multiset<std::pair<std::int32_t, std::int32_t>> cells_of(std::int32_t race) {
        std::multiset<std::pair<std::int32_t, std::int32_t>> cells;
        for (const auto& [id, object] : scene().units()) {
            const auto* unit = dynamic_cast<const battle::unit::unit_t*>(object.get());
            if (unit != nullptr && unit->record() != nullptr && unit->record()->id == race) {
                cells.insert({unit->position().x, unit->position().y});
            }
        }
        return cells;
    }

    void script(const std::string& lua) {
        game->lua(lua);
        game->frames(30);
    }
};

TEST_F(ProvingSystemSetup, AStopListPlacesEachUnitAsOftenAsItsWholeWeightOnFreeCells) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(cellar_floor));
    const std::size_t rats = cells_of(cellar_rat).size();
    const std::size_t crabs = cells_of(tide_crab).size();

    // Without a positive number first the list is not read.
    script("BTL_AddInitialStopSp({0, 101, 101})");
    EXPECT_EQ(cells_of(cellar_rat).size(), rats);

    // A plain id weighs 1 and a pair its weight: 3 rats. Half a crab is none.
    static_cast<void>(log.take());
    script("BTL_AddInitialStopSp({1, 101, {101, 2}, {102, 0.5}, {}})");
    EXPECT_THAT(log.take(), HasSubstr("BTL_AddInitialStopSp: empty x[5]"));
    const auto placed = cells_of(cellar_rat);
    EXPECT_EQ(placed.size(), rats + 3);
    EXPECT_EQ(cells_of(tide_crab).size(), crabs);
    // No two units share a cell, and none stands on Mira's.
    const math::point_t mira_cell = mira()->position();
    EXPECT_EQ(placed.count({mira_cell.x, mira_cell.y}), 0u);
    EXPECT_EQ(std::set(placed.begin(), placed.end()).size(), placed.size());
}

} // namespace
} // namespace test
