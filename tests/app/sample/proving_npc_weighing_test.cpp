// How the npcs weigh a skill by what lies on the floor before they use it: a foe lays its snares only while every
// snare of the floor sleeps.

#include "app/sample/cellars_fixture.h"
#include "battle/logic/controller.h"
#include "battle/system/scene_views.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "data/tables/unit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <set>

namespace test {
namespace {

using namespace velmora;
using testing::Contains;
using testing::Not;

/// The snare moth and its ring of snares, which it lays only while every snare of the floor that can wake sleeps.
constexpr std::int32_t snare_moth = 267;
constexpr gameid::SKILL_ID snare_ring = 0x10000BC1;
/// A rat's scattering of sleeping snares over the room, and the snare that the ring lays.
constexpr gameid::SKILL_ID scatter_sleepers = 0x10000840;
constexpr std::int32_t slab = 0x01000002;
constexpr std::int32_t south = 4;

class ProvingNpcWeighing : public cellars_fixture_t {
protected:
    ProvingNpcWeighing() : cellars_fixture_t("npc_weighing", ground_t::proving) {}

    [[nodiscard]] static std::size_t slabs() {
        std::size_t count = 0;
        for (const auto& entry : scene().floor_objects()) {
            count += entry.object && entry.object->record() && entry.object->record()->id == slab ? 1 : 0;
        }
        return count;
    }

    /// One turn of Mira's, who swings at the empty cell below her at full health; gives the skills that the foe used
    /// in the npc phase after it.
    std::set<std::int32_t> turn(battle::unit::unit_t& foe) {
        mira()->set_hp(mira()->max_hp(), true);
        mira()->dir = south;
        command("Return");
        std::set<std::int32_t> used;
        used.swap(battle::logic::ai_of(foe).ids);
        return used;
    }
};

// Beside Mira the snare moth finds no snare on the floor that could wake, and keeps its ring. Once a rat has scattered
// sleeping snares over the room, every such snare sleeps, and the moth lays its ring: a snare comes beside it.
TEST_F(ProvingNpcWeighing, AFoeLaysItsSnaresOnlyWhileEverySnareOfTheFloorSleeps) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    const math::point_t cell{mira()->rect.left, mira()->rect.top - 1};
    clear_cell(cell);
    clear_cell({mira()->rect.left, mira()->rect.top + 1});
    const auto moth = add_unit_at(snare_moth, cell);
    ASSERT_TRUE(moth);
    battle::logic::ai_of(*moth).ids_enabled = true;
    const std::size_t before = slabs();

    for (int n = 0; n < 2; ++n) {
        EXPECT_THAT(turn(*moth), Not(Contains(snare_ring))) << "turn " << n << "\n" << log_text();
    }
    EXPECT_EQ(slabs(), before);

    ASSERT_EQ(moth->position(), cell) << "the moth stays beside Mira";
    const auto scatterer = rat_ahead(1);
    ASSERT_TRUE(scatterer);
    scatterer->dir = 0;
    ASSERT_TRUE(resolve_use(*scatterer, scatter_sleepers));
    game->frames(60);
    scene().remove_unit(scatterer->id());
    ASSERT_FALSE(battle::scene_views(scene()).dormant_traps.empty()) << "the room's sleeping snares";
    EXPECT_THAT(turn(*moth), Contains(snare_ring)) << log_text();
    EXPECT_GT(slabs(), before) << "the ring's snare lies beside the moth";
    shot("snare_laid");
}

} // namespace
} // namespace test
