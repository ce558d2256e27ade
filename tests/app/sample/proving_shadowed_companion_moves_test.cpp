// Mira's walk and dash with a companion in the way, on the proving ground: the smoke wisp keeps out of the party's
// lists (calls, areas of the living companions), yet it is one of her companions, so her walk trades places with it
// and her dash moves it off the cell she lands on, as they do with any companion. FOLGRIN_SHOTS keeps pictures.

#include "app/sample/cellars_fixture.h"
#include "battle/logic/move_record.h"
#include "battle/resolve/resolve.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "core/driver/container.h"
#include "interface/implement.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t first_floor = 1001;
/// The tallow newt is a plain companion; the smoke wisp holds the passive that keeps it out of the party's lists.
constexpr std::int32_t tallow_newt = 561, smoke_wisp = 560;
/// A walk of one cell, and a dash of up to three.
constexpr gameid::SKILL_ID step_ahead = 0x1000031D, rush = 0x100006C0;

class ProvingShadowedCompanionMoves : public cellars_fixture_t, public testing::WithParamInterface<std::int32_t> {
protected:
    ProvingShadowedCompanionMoves() : cellars_fixture_t("shadowed_companion_moves", ground_t::proving) {}

    /// Enters the floor with the companion of the race, and stands Mira facing south above an open column.
    std::shared_ptr<battle::unit::unit_t> enter_with(std::int32_t race) {
        const std::string id = std::to_string(race);
        enter_floor(first_floor, "    BTL_AddValet(" + id + ")\n    BTL_SetValetActive(" + id + ", true)\n");
        if (!stand_above_open_column(5)) {
            return nullptr;
        }
        return find_race(race);
    }

    /// Carries the companion to the cell `ahead` cells below Mira.
    void carry_below_mira(battle::unit::unit_t& companion, std::int32_t ahead) {
        const math::point_t cell{mira()->position().x, mira()->position().y + ahead};
        companion.rect = {cell.x, cell.y, cell.x + companion.size, cell.y + companion.size};
        Interface::interface_t& facade = scene().facade();
        facade.driver()->push(facade.move2(companion.id(), cell, 0, 0.1, false, 0));
        game->frames(20);
    }
};

// Mira's walk of one cell plans her onto the companion's cell, and the companion onto hers: the plan records the
// companion as displaced to her cell.
TEST_P(ProvingShadowedCompanionMoves, MirasWalkTradesPlacesWithTheCompanionAhead) {
    const auto companion = enter_with(GetParam());
    ASSERT_TRUE(companion) << "no open column or no companion\n" << log_text();
    ASSERT_EQ(companion->has_passive(131), GetParam() == smoke_wisp);
    const math::point_t start = mira()->position();
    carry_below_mira(*companion, 1);

    std::unique_ptr<battle::logic::move_record_t> walked;
    battle::logic::resolve_options_t options;
    options.move_record = &walked;
    resolve_use(*mira(), step_ahead, false, &options);
    ASSERT_TRUE(walked) << log_text();
    EXPECT_EQ(walked->distance, 1);
    EXPECT_EQ(walked->displaced, (std::map<gameid::UNIT_ID, math::point_t>{{companion->id(), start}}));
    EXPECT_EQ(mira()->position(), start) << "the walk itself is the mover's";
}

// Mira's rush lands on the companion's cell three below her, and the companion steps back off it, towards her.
TEST_P(ProvingShadowedCompanionMoves, MirasDashMovesTheCompanionOffHerLandingCell) {
    const auto companion = enter_with(GetParam());
    ASSERT_TRUE(companion) << "no open column or no companion\n" << log_text();
    const math::point_t start = mira()->position();
    carry_below_mira(*companion, 3);

    ASSERT_NO_FATAL_FAILURE(hand_over_use(rush));
    EXPECT_EQ(mira()->position(), (math::point_t{start.x, start.y + 3})) << log_text();
    EXPECT_EQ(companion->position(), (math::point_t{start.x, start.y + 2})) << log_text();
    shot("dash_" + std::to_string(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Companions, ProvingShadowedCompanionMoves, testing::Values(tallow_newt, smoke_wisp),
                         [](const testing::TestParamInfo<std::int32_t>& info) {
                             return info.param == smoke_wisp ? std::string("SmokeWisp") : std::string("TallowNewt");
                         });

} // namespace
} // namespace test
