// Mira's Ember Call while the Lamp Hulk, two cells wide, holds her tallow newt: the newt is sent back, and Cinder
// comes to the place where the hold puts the newt as the hulk would stand there, the nearest one with room for the
// hulk's two-by-two square. FOLGRIN_SHOTS keeps pictures.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "core/driver/container.h"
#include "interface/implement.h"
#include "stratum/stratum.h"

#include <gtest/gtest.h>

#include <optional>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t first_floor = 1001;
constexpr std::int32_t tallow_newt = 561;
constexpr std::int32_t cinder = 42;
constexpr std::int32_t lamp_hulk = 512;
constexpr gameid::SKILL_ID ember_call = 0x1000002D;
/// The line with which a unit leaps onto the foe that it faces and clings to it, which then holds it.
constexpr gameid::SKILL_ID clinging_leap = 0x10001980;
constexpr std::int32_t east = 2, south = 4;

class ProvingHeldSummon : public cellars_fixture_t {
protected:
    ProvingHeldSummon() : cellars_fixture_t("held_summon", ground_t::proving) {}

    /// A cell whose block from one column left to two right and from two rows up to one down is bare ground.
    static std::optional<math::point_t> open_block() {
        const auto& floor = *scene().floor();
        for (std::int32_t y = 2; y + 1 < floor.height(); ++y) {
            for (std::int32_t x = 1; x + 2 < floor.width(); ++x) {
                bool bare = true;
                for (std::int32_t dy = -2; bare && dy <= 1; ++dy) {
                    for (std::int32_t dx = -1; bare && dx <= 2; ++dx) {
                        bare = bare_cell({x + dx, y + dy});
                    }
                }
                if (bare) {
                    return math::point_t{x, y};
                }
            }
        }
        return std::nullopt;
    }
};

TEST_F(ProvingHeldSummon, CinderComesWhereTheHulksSquareHasRoom) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(first_floor, "    BTL_AddValet(561)\n    BTL_SetValetActive(561, true)\n"));
    clear_enemies();
    const auto newt = find_race(tallow_newt);
    ASSERT_TRUE(newt) << log_text();
    for (const auto& [id, unit] : scene().units()) {
        const auto* member = dynamic_cast<const battle::unit::unit_t*>(unit.get());
        ASSERT_TRUE(member == newt.get() || member == nullptr ||
                    (member->type & battle::unit::type_bit::field_companion) == 0)
            << "the newt is Mira's one companion on the floor";
    }
    const std::optional<math::point_t> found = open_block();
    ASSERT_TRUE(found) << "the floor has a block of bare ground";
    const math::point_t at = *found;

    carry_mira_to(*game, {at.x - 1, at.y - 2}, south);
    newt->rect = {at.x, at.y, at.x + newt->size, at.y + newt->size};
    newt->dir = east;
    Interface::interface_t& facade = scene().facade();
    facade.driver()->push(facade.move2(newt->id(), at, east, 0.1, false, 0));
    game->frames(20);
    const auto hulk = add_unit_at(lamp_hulk, {at.x + 1, at.y});
    ASSERT_TRUE(hulk) << log_text();
    ASSERT_TRUE(resolve_use(*newt, clinging_leap));
    game->frames(120);
    const auto hold = newt->held_by();
    ASSERT_TRUE(hold && hold->holder.lock() == hulk) << "the hulk holds the newt\n" << log_text();

    // The call as the battle's resolution makes it on the running floor, and its show; the npcs' answers that a turn
    // would bring after it are left out, so that Cinder still stands where the call put her.
    ASSERT_TRUE(resolve_use(*mira(), ember_call));
    game->frames(120);
    EXPECT_FALSE(scene().units().contains(newt->id())) << "the newt was sent back";
    const auto called = find_race(cinder);
    ASSERT_TRUE(called) << log_text();
    // The newt's own cell leaves the hulk's square no room beside the hulk, nor does the one above it; the first of
    // the cells round the newt that does is the one to its left.
    EXPECT_EQ(called->position(), (math::point_t{at.x - 1, at.y})) << log_text();
    ASSERT_TRUE(actor_of(*called));
    EXPECT_TRUE(stands_on(*actor_of(*called), called->position()));
    shot("called_beside_the_hulk");
}

} // namespace
} // namespace test
