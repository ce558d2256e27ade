// The floor objects that hurt whoever stands on them, on the proving ground laid over with tables of a game that has
// them: its kind of object 1015 lies on a cell and strikes with its own line whoever stands on it at its turn, and a
// slow unit again as the slow ones are taken after the others. The wisp, slowed for the test, falls to it.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "interface/hud/cockpit.h"
#include "interface/hud/hp_gauges.h"
#include "interface/stage_facade.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t wisp = 40;
constexpr std::int32_t plain_floor = 9030;

class ProvingFloorObjectHurts : public cellars_fixture_t {
protected:
    ProvingFloorObjectHurts() : cellars_fixture_t("proving_floor_object_hurts", ground_t::proving) {}

    static void lay_tables() {
        lay_striking_object();
        // The wisp is slow; Tib acts twice a turn, which gives the companions their second pass, where the slow
        // ones are taken.
        lay_proving_table("btPassive", [](std::string& text) {
            add_table_row(text, R"({"id": 40, "kind": 27, "params": [1, 0, 0, 0], "values": [0, 0]})");
            add_table_row(text, R"({"id": 41, "kind": 27, "params": [0, 0, 0, 0], "values": [0, 0]})");
        });
    }
};

/// The strikes on the wisp that the log tells from `from` on, by the hit points each took.
std::vector<int> strikes_on_the_wisp(const std::string& log, std::size_t from) {
    static const std::regex line(R"(The floor strikes \[[0-9a-f]+\]Wisp\[\] for (\d+)\.)");
    std::vector<int> strikes;
    const std::string told = log.substr(from);
    for (auto it = std::sregex_iterator(told.begin(), told.end(), line); it != std::sregex_iterator(); ++it) {
        strikes.push_back(std::stoi((*it)[1]));
    }
    return strikes;
}

/// The place of the first line that holds the text, or the count of lines.
std::size_t line_with(const std::vector<std::string>& lines, std::string_view text) {
    std::size_t at = 0;
    while (at < lines.size() && lines[at].find(text) == std::string::npos) {
        ++at;
    }
    return at;
}

// The slow wisp stands on the striking object through one of Mira's turns: it is struck at its own turn and again as
// the companions' second pass takes the slow ones. With one hit point more than a strike takes, it stands the first
// and falls to the second, and leaves the floor.
TEST_F(ProvingFloorObjectHurts, ASlowCompanionIsStruckTwiceATurnAndFallsToTheSecondStrike) {
    ASSERT_NO_FATAL_FAILURE(lay_tables());
    ASSERT_NO_FATAL_FAILURE(enter_floor(plain_floor, R"(
    BTL_AddValet(40)
    BTL_SetValetActive(40, true)
    BTL_AddValet(41)
    BTL_SetValetActive(41, true)
)"));
    clear_enemies();
    auto companion = find_race(wisp);
    ASSERT_TRUE(companion);
    const gameid::UNIT_ID id = companion->id();
    const math::point_t cell = companion->position();
    game->lua("assert(_BTL_AddAnyUnit(" + std::to_string(striking_object) + ", " + std::to_string(cell.x - 2) + ", " +
              std::to_string(cell.y - 2) + ", 0, 0, 0, 0, 0) ~= 0)");
    game->frames(30);
    mira()->dir = 4;
    clear_cell(south_of_mira());

    std::size_t from = log_text().size();
    const shown_turn_t shown = watch_turn("Return", id);
    const std::vector<int> first_turn = strikes_on_the_wisp(log_text(), from);
    ASSERT_EQ(first_turn.size(), 2U) << log_text().substr(from);
    EXPECT_EQ(first_turn[0], first_turn[1]);
    // The row follows each strike in turn and ends where the wisp stands.
    ASSERT_FALSE(shown.row_figures.empty());
    const std::int32_t full = shown.row_figures.front();
    EXPECT_EQ(shown.row_figures,
              (std::vector<std::int32_t>{full, full - first_turn[0], full - first_turn[0] - first_turn[1]}));
    EXPECT_EQ(stage().cockpit().find_valet_by_unit(static_cast<std::int32_t>(id))->hp().target(),
              static_cast<std::int32_t>(companion->hp()));
    // Mira's blow comes up before the floor's strikes that follow it.
    std::string told;
    for (const std::string& line : shown.lines) {
        told += line + '\n';
    }
    const std::size_t attack = line_with(shown.lines, "Mira[] attacks.");
    ASSERT_LT(attack, shown.lines.size()) << told;
    EXPECT_LT(attack, line_with(shown.lines, "The floor strikes")) << told;
    shot("struck_twice");

    (void)companion->set_hp(first_turn[0] + 1, true);
    companion.reset();
    from = log_text().size();
    command("Return");
    game->frames(60);
    EXPECT_EQ(strikes_on_the_wisp(log_text(), from).size(), 2U) << log_text().substr(from);
    EXPECT_FALSE(scene().units().contains(id)) << log_text().substr(from);
    shot("fallen_to_the_second_strike");
}

} // namespace
} // namespace test
