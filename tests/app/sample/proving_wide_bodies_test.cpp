// Units wider than one cell on the stage: the Lamp Hulk covers two cells by two, the Wide Rat three by three, and
// Mira two by two in a game folder whose row of hers says so. Each body stands over the middle of the square that its
// unit covers, and Mira's keeps there as she steps.
// FOLGRIN_SHOTS keeps pictures.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "foundation/util/grid.h"
#include "interface/actor/actor.h"
#include "interface/implement.h"
#include "interface/stage_facade.h"
#include "stratum/stratum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t plain_floor = 9030;
constexpr std::int32_t lamp_hulk = 512;
constexpr std::int32_t wide_rat = 831;

class ProvingWideBodies : public cellars_fixture_t {
protected:
    ProvingWideBodies() : cellars_fixture_t("wide_bodies", ground_t::proving) {}

    /// Floor that no unit stands on (a lying thing may be there).
    static bool open_ground(math::point_t cell) {
        const stratum::stratum_t& floor = *scene().floor();
        if (cell.x < 0 || cell.y < 0 || cell.x >= floor.width() || cell.y >= floor.height() ||
            !floor.cell(cell).ground || floor.cell(cell).is_wall()) {
            return false;
        }
        return std::ranges::none_of(scene().units(),
                                    [cell](const auto& entry) { return entry.second->area().contains(cell); });
    }

    /// The top-left cell nearest Mira whose square of `size` cells is open ground.
    static std::optional<math::point_t> open_square(std::int32_t size) {
        const auto& floor = *scene().floor();
        const math::point_t mira_at = mira()->position();
        std::optional<math::point_t> best;
        std::int32_t best_distance = INT32_MAX;
        for (std::int32_t y = 0; y + size <= floor.height(); ++y) {
            for (std::int32_t x = 0; x + size <= floor.width(); ++x) {
                bool bare = true;
                for (std::int32_t cy = y; bare && cy < y + size; ++cy) {
                    for (std::int32_t cx = x; bare && cx < x + size; ++cx) {
                        bare = open_ground({cx, cy});
                    }
                }
                const std::int32_t distance = std::abs(x - mira_at.x) + std::abs(y - mira_at.y);
                if (bare && distance < best_distance) {
                    best = math::point_t{x, y};
                    best_distance = distance;
                }
            }
        }
        return best;
    }

    /// How far the unit's body stands, across the floor, from the middle of the square that the unit covers.
    static float off_its_square(const battle::unit::unit_t& unit) {
        const std::shared_ptr<Interface::actor_t> actor = stage().stage().find_actor(unit.id());
        if (!actor || actor->body_position() == nullptr) {
            return INFINITY;
        }
        const math::vec3_t body = *actor->body_position();
        const math::vec3_t middle = grid_cell_world(unit.rect);
        return std::hypot(body.x - middle.x, body.z - middle.z);
    }
};

TEST_F(ProvingWideBodies, AWideUnitsBodyStandsOverTheMiddleOfItsSquare) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(plain_floor));
    clear_enemies();
    clear_companions();
    const std::optional<math::point_t> hulk_at = open_square(2);
    ASSERT_TRUE(hulk_at) << "room for the hulk";
    const auto hulk = add_unit_at(lamp_hulk, *hulk_at);
    ASSERT_TRUE(hulk) << log_text();
    ASSERT_EQ(hulk->size, 2);
    const std::optional<math::point_t> rat_at = open_square(3);
    ASSERT_TRUE(rat_at) << "room for the rat";
    const auto rat = add_unit_at(wide_rat, *rat_at);
    ASSERT_TRUE(rat) << log_text();
    ASSERT_EQ(rat->size, 3);
    game->frames(20);

    struct case_t {
        const char* name;
        std::shared_ptr<battle::unit::unit_t> unit;
    };
    const case_t cases[] = {{"the hulk", hulk}, {"the rat", rat}};
    for (const case_t& c : cases) {
        EXPECT_LT(off_its_square(*c.unit), 0.01f) << c.name << " where it came";
    }
    shot("come");
}

TEST_F(ProvingWideBodies, ATwoCellMirasBodyKeepsToTheMiddleOfHerSquareAsSheSteps) {
    ASSERT_NO_FATAL_FAILURE(lay_proving_table("btUnit", [](std::string& text) {
        const std::string row = R"({"id": 10, "race_kind": 10, "kind": 1, "appearance": 1, "size": 1,)";
        const std::size_t at = text.find(row);
        ASSERT_NE(at, std::string::npos) << "the proving ground's row of Mira";
        text.replace(at, row.size(), R"({"id": 10, "race_kind": 10, "kind": 1, "appearance": 1, "size": 2,)");
    }));
    ASSERT_NO_FATAL_FAILURE(enter_floor(plain_floor));
    ASSERT_EQ(mira()->size, 2);
    clear_enemies();
    clear_companions();
    game->frames(20);
    EXPECT_LT(off_its_square(*mira()), 0.01f) << "where she came";
    const math::rect_t before = mira()->rect;
    ASSERT_NO_FATAL_FAILURE(step_south());
    wait_for_turn();
    ASSERT_NE(mira()->rect, before) << "she stepped";
    EXPECT_LT(off_its_square(*mira()), 0.01f) << "after her step";
    shot("mira_stepped");
}

} // namespace
} // namespace test
