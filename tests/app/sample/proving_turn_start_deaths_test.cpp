// Deaths at a unit's turn start, on the proving ground laid over with the floor object that strikes whoever stands on
// it at its turn: what the turn start shows waits for what the last unit to act did, so its lines and figures come
// after that.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "interface/hud/cockpit.h"
#include "interface/hud/hp_gauges.h"
#include "interface/stage_facade.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t plain_floor = 9030;

class ProvingTurnStartDeaths : public cellars_fixture_t {
protected:
    ProvingTurnStartDeaths() : cellars_fixture_t("proving_turn_start_deaths", ground_t::proving) {}
};

/// The place of the first line that holds the text, or the count of lines.
std::size_t line_with(const std::vector<std::string>& lines, std::string_view text) {
    return static_cast<std::size_t>(
        std::ranges::find_if(lines, [text](const std::string& line) { return line.find(text) != std::string::npos; }) -
        lines.begin());
}

std::string told(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + '\n';
    }
    return text;
}

// A rat with one hit point stands on the striking object while Mira swings at the air: at its turn start the floor
// strikes it and it falls. The strike and then the defeat come up after Mira's swing, and the rat leaves the floor.
TEST_F(ProvingTurnStartDeaths, AFoeFellAtItsTurnStartIsToldAfterMirasSwing) {
    ASSERT_NO_FATAL_FAILURE(lay_striking_object());
    ASSERT_NO_FATAL_FAILURE(enter_floor(plain_floor));
    clear_enemies();
    mira()->dir = 4;
    clear_cell(south_of_mira());
    const std::optional<math::point_t> cell = cell_apart_from_mira();
    ASSERT_TRUE(cell) << "no bare cell two cells from Mira";
    auto foe = add_unit_at(rat, *cell);
    ASSERT_TRUE(foe);
    const gameid::UNIT_ID id = foe->id();
    strike_at(foe->position());
    (void)foe->set_hp(1, true);
    foe.reset();

    const std::vector<std::string> lines = watch_turn("Return").lines;
    const std::size_t swing = line_with(lines, "Mira[] attacks.");
    const std::size_t strike = line_with(lines, "The floor strikes");
    const std::size_t defeat = line_with(lines, "was defeated.");
    ASSERT_LT(swing, lines.size()) << told(lines);
    ASSERT_LT(strike, lines.size()) << told(lines);
    ASSERT_LT(defeat, lines.size()) << told(lines);
    EXPECT_LT(swing, strike) << told(lines);
    EXPECT_LT(strike, defeat) << told(lines);
    EXPECT_FALSE(scene().units().contains(id));
    shot("fallen_at_its_turn_start");
}

// The wisp stands on the striking object with a rat beside it, while Mira swings at the air: the floor strikes the
// wisp at its turn start and the rat bites it at its own. Its row goes down with each blow in turn and ends on the hit
// points that both left: the strike's figure, which waits for Mira's swing, never comes up after the bite's.
TEST_F(ProvingTurnStartDeaths, ACompanionsRowEndsOnWhatAStrikeAndABiteLeft) {
    ASSERT_NO_FATAL_FAILURE(lay_striking_object());
    ASSERT_NO_FATAL_FAILURE(enter_floor(plain_floor, R"(
    BTL_AddValet(40)
    BTL_SetValetActive(40, true)
)"));
    clear_enemies();
    auto companion = find_race(40);
    ASSERT_TRUE(companion);
    const gameid::UNIT_ID id = companion->id();
    const math::point_t own = companion->position();
    const math::point_t at = mira()->position();
    std::optional<math::point_t> beside;
    for (const math::point_t way :
         {math::point_t{0, 1}, {1, 0}, {0, -1}, {-1, 0}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}}) {
        const math::point_t cell{own.x + way.x, own.y + way.y};
        if (!beside && bare_cell(cell) && std::max(std::abs(cell.x - at.x), std::abs(cell.y - at.y)) >= 2) {
            beside = cell;
        }
    }
    ASSERT_TRUE(beside) << "no bare cell beside the wisp out of Mira's reach";
    ASSERT_TRUE(add_unit_at(rat, *beside));
    strike_at(companion->position());
    (void)companion->set_hp(companion->max_hp(), true);
    const std::optional<math::point_t> air = free_cell_beside(at);
    ASSERT_TRUE(air);
    mira()->dir = facing_toward(*air);

    const shown_turn_t shown = watch_turn("Return", id);
    const std::vector<std::string>& lines = shown.lines;
    const std::vector<std::int32_t>& figures = shown.row_figures;
    ASSERT_LT(line_with(lines, "The floor strikes"), lines.size()) << told(lines);
    ASSERT_LT(line_with(lines, "Wisp[] takes"), lines.size()) << told(lines);
    ASSERT_GE(figures.size(), 3U) << told(lines);
    EXPECT_TRUE(std::ranges::is_sorted(figures, std::greater<>())) << told(lines);
    const auto* row = stage().cockpit().find_valet_by_unit(static_cast<std::int32_t>(id));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->hp().target(), static_cast<std::int32_t>(companion->hp())) << told(lines);
    shot("struck_and_bitten");
}

// The wisp with one hit point stands on the striking object while Mira swings at the air: at its own turn start the
// floor strikes it and it falls, told after Mira's swing, and it leaves the floor and the HUD's rows.
TEST_F(ProvingTurnStartDeaths, ACompanionFellAtItsTurnStartLeavesTheFloor) {
    ASSERT_NO_FATAL_FAILURE(lay_striking_object());
    ASSERT_NO_FATAL_FAILURE(enter_floor(plain_floor, R"(
    BTL_AddValet(40)
    BTL_SetValetActive(40, true)
)"));
    clear_enemies();
    auto companion = find_race(40);
    ASSERT_TRUE(companion);
    const gameid::UNIT_ID id = companion->id();
    strike_at(companion->position());
    (void)companion->set_hp(1, true);
    companion.reset();
    const std::optional<math::point_t> air = free_cell_beside(mira()->position());
    ASSERT_TRUE(air);
    mira()->dir = facing_toward(*air);

    const std::vector<std::string> lines = watch_turn("Return").lines;
    const std::size_t swing = line_with(lines, "Mira[] attacks.");
    const std::size_t strike = line_with(lines, "The floor strikes");
    ASSERT_LT(swing, lines.size()) << told(lines);
    ASSERT_LT(strike, lines.size()) << told(lines);
    EXPECT_LT(swing, strike) << told(lines);
    EXPECT_FALSE(scene().units().contains(id)) << told(lines);
    EXPECT_FALSE(find_race(40)) << "the wisp has left the floor";
    EXPECT_FALSE(stage().cockpit().find_valet_by_unit(static_cast<std::int32_t>(id))) << "and its row the HUD";
    shot("companion_fallen_at_its_turn_start");
}

} // namespace
} // namespace test
