// A companion's shove while Mira keeps track of the units round her: the shove rat follows her here and holds the
// tracking passive itself. Of two rats beside it, the one it faces would be shoved two cells on, out of her reach; the
// other stands against a wall and beside her. The shove goes to the rat against the wall.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "core/driver/container.h"
#include "interface/implement.h"
#include "stratum/stratum.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t shove_rat = 506;
constexpr std::int32_t first_floor = 1001;
constexpr std::int32_t south = 4;

class ProvingCompanionShove : public cellars_fixture_t {
protected:
    ProvingCompanionShove() : cellars_fixture_t("companion_shove", ground_t::proving) {}

    static void carry(battle::unit::unit_t& unit, math::point_t cell, std::int32_t dir) {
        unit.rect = {cell.x, cell.y, cell.x + unit.size, cell.y + unit.size};
        unit.dir = dir;
        Interface::interface_t& facade = scene().facade();
        facade.driver()->push(facade.move2(unit.id(), cell, dir, 0.1, false, 0));
    }
};

TEST_F(ProvingCompanionShove, ACompanionShovesTheFoeThatStaysInMirasReach) {
    lay_proving_table("btPassive", [](std::string& text) {
        add_table_row(text, R"({"id": 506, "kind": 134, "params": [0, 0, 0, 0], "values": [0, 0]})");
    });
    const std::string id = std::to_string(shove_rat);
    ASSERT_NO_FATAL_FAILURE(
        enter_floor(first_floor, "    BTL_AddValet(" + id + ")\n    BTL_SetValetActive(" + id + ", true)\n"));
    const auto companion = find_race(shove_rat);
    ASSERT_TRUE(companion) << "the shove rat follows Mira\n" << log_text();
    ASSERT_TRUE(mira()->attack_entry().skill);

    // The companion stands south of Mira with open ground south of it, and a wall two cells east of it: the rat
    // south of it would be shoved two cells on, out of Mira's reach; the rat east of it stays beside the wall, and
    // beside Mira.
    const auto& floor = *scene().floor();
    const auto inside = [&](math::point_t cell) {
        return cell.x >= 0 && cell.y >= 0 && cell.x < floor.width() && cell.y < floor.height();
    };
    const auto open = [&](math::point_t cell) {
        return inside(cell) && floor.cell(cell).ground && !floor.cell(cell).is_wall();
    };
    std::optional<math::point_t> spot;
    for (std::int32_t y = 1; y < floor.height() && !spot; ++y) {
        for (std::int32_t x = 0; x < floor.width() && !spot; ++x) {
            const bool fits = open({x, y - 1}) && open({x, y}) && open({x + 1, y}) && inside({x + 2, y}) &&
                              floor.cell({x + 2, y}).is_wall() && open({x, y + 1}) && open({x, y + 2}) &&
                              open({x, y + 3});
            spot = fits ? std::optional<math::point_t>{{x, y}} : std::nullopt;
        }
    }
    ASSERT_TRUE(spot) << "no such spot on the floor";
    const math::point_t c = *spot;
    const math::point_t south_rat_at{c.x, c.y + 1}, east_rat_at{c.x + 1, c.y};
    const math::point_t mira_at{c.x, c.y - 1};

    bool shoved = false;
    std::shared_ptr<battle::unit::unit_t> south_rat, east_rat;
    for (int turn = 0; turn < 4 && !shoved; ++turn) {
        clear_enemies();
        for (const math::point_t cell :
             {mira_at, c, east_rat_at, south_rat_at, math::point_t{c.x, c.y + 2}, math::point_t{c.x, c.y + 3}}) {
            if (cell != companion->position() && cell != mira()->position()) {
                clear_cell(cell);
            }
        }
        carry_mira_to(*game, mira_at, 0);
        carry(*companion, c, south);
        game->frames(20);
        south_rat = add_unit_at(rat, south_rat_at);
        east_rat = add_unit_at(rat, east_rat_at);
        ASSERT_TRUE(south_rat && east_rat) << log_text();
        companion->dir = south;
        mira()->set_hp(mira()->max_hp(), true);
        // Mira swings north, at nobody.
        mira()->dir = 0;
        const std::size_t before = log_text().size();
        command("Return");
        shoved = log_text().find("is knocked flying", before) != std::string::npos ||
                 log_text().find("is thrown back", before) != std::string::npos;
    }
    ASSERT_TRUE(shoved) << "the shove rat never shoved\n" << log_text();
    shot("shoved");
    EXPECT_EQ(south_rat->position(), south_rat_at) << "the rat that would go out of Mira's reach stays\n" << log_text();
    EXPECT_EQ(east_rat->position(), east_rat_at) << "the rat beside the wall stays beside Mira";
}

} // namespace
} // namespace test
