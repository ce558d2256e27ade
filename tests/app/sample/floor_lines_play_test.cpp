// The battle log's lines about what lies on a cellar floor, about units knocked back and about foes that are cleared
// away: a floor object is told in every variant of its message, a knockback in the sample's words, and each foe that
// the clearing of the floor takes is named as defeated, once. FOLGRIN_SHOTS keeps pictures of the log.

#include "app/sample/cellars_fixture.h"
#include "battle/system/debug_commands.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "platform/os/code_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t loose_slab = 0x01000002;
constexpr std::int32_t tide_crab = 102;
/// The proving ground's strike that knocks its target two cells back.
constexpr std::int32_t shove = 0x10000500;

std::vector<std::string> log_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

class FloorLines : public cellars_fixture_t {
protected:
    explicit FloorLines(ground_t ground = ground_t::sample) : cellars_fixture_t("floor_lines", ground) {}

    /// Lays a loose slab on the cell below Mira and steps onto it.
    void step_onto_slab() {
        mira()->dir = 4;
        const math::point_t below = south_of_mira();
        clear_cell(below);
        game->lua("assert(_BTL_AddAnyUnit(" + std::to_string(loose_slab) + ", " + std::to_string(below.x - 2) + ", " +
                  std::to_string(below.y - 2) + ", 0, 0, 0, 0, 0) ~= 0)");
        wait_for_turn();
        step_south();
        wait_for_turn();
        ASSERT_EQ(mira()->position(), below) << "Mira stepped onto the slab";
    }
};

class ProvingFloorLines : public FloorLines {
protected:
    ProvingFloorLines() : FloorLines(ground_t::proving) {}
};

// The proving ground gives the lines about a trap two variants; its general table has one text under the same
// number. Both variants are told, in their order, and the first names the slab in the colour of traps.
TEST_F(ProvingFloorLines, AFloorObjectIsToldInEveryVariantOfItsMessage) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    ASSERT_NO_FATAL_FAILURE(step_onto_slab());
    shot("slab_variants");
    const std::vector<std::string> lines = log_lines(log_text());
    const auto first = std::ranges::find(lines, "[40ff40]Loose Slab[] is set in the floor here.");
    ASSERT_NE(first, lines.end()) << log_text();
    ASSERT_NE(std::next(first), lines.end()) << log_text();
    EXPECT_EQ(*std::next(first), "The flagstones round it lie loose.") << log_text();
}

// The proving ground's shove pushes the rat ahead of Mira two cells back, into the rat behind it, which is shoved
// along: the log tells the push, the crash and the shove in the sample's words.
TEST_F(ProvingFloorLines, AKnockbackIsToldInTheLog) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    mira()->dir = 4;
    for (int ahead = 1; ahead <= 4; ++ahead) {
        clear_cell({mira()->rect.left, mira()->rect.top + ahead});
    }
    ASSERT_TRUE(rat_ahead(1));
    ASSERT_TRUE(rat_ahead(2));
    static_cast<void>(resolve_use(*mira(), shove));
    game->frames(180);
    shot("shove");
    const std::vector<std::string> lines = log_lines(log_text());
    for (const std::string line : {"[ff8000]Cellar Rat[] is knocked flying!", "It crashes into [ff8000]Cellar Rat[]!",
                                   "[ff8000]Cellar Rat[] is shoved along!"}) {
        EXPECT_EQ(std::ranges::count(lines, line), 1) << line << "\n" << log_text();
    }
}

// A tide crab cleared away with every other foe by the debug words' clearing of the floor falls like a crab that
// dies at its turn: the log names it as defeated, once, and so every foe that goes with it.
TEST_F(FloorLines, AFoeClearedFromTheFloorIsNamedAsDefeated) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    const math::point_t below = south_of_mira();
    clear_cell(below);
    ASSERT_TRUE(add_unit_at(tide_crab, below));
    std::map<std::string, std::ptrdiff_t> foes;
    for (const auto& [id, object] : scene().units()) {
        if (const auto* foe = dynamic_cast<const battle::unit::enemy_unit_t*>(object.get())) {
            std::u16string name;
            foe->display_name(name);
            ++foes[os::to_utf8(name)];
        }
    }
    ASSERT_TRUE(foes.contains("Tide Crab"));
    ASSERT_TRUE(battle::debug_command_hooks().massacre(scene()));
    game->frames(120);
    shot("cleared");
    EXPECT_FALSE(find_race(tide_crab));
    const std::vector<std::string> lines = log_lines(log_text());
    for (const auto& [name, count] : foes) {
        EXPECT_EQ(std::ranges::count(lines, "[ff8000]" + name + "[] was defeated."), count) << name << "\n"
                                                                                            << log_text();
    }
}

} // namespace
} // namespace test
