// What lies on the first cellar floor shows on the stage: the things the floor lays, a fallen rat's bread until Mira
// takes it, and the line that says who took it. FOLGRIN_SHOTS keeps a picture of each stop.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "data/tables/unit.h"
#include "foundation/util/grid.h"
#include "interface/actor/actor.h"
#include "interface/implement.h"
#include "interface/stage_facade.h"

#include <gmock/gmock.h>

#include <cmath>

namespace test {
namespace {

using namespace velmora;

// Two views of one floor are held against each other here: the objects that the battle scene keeps
// and the actors that the stage draws for them, matched by unit id. Each test goes down first,
// reads the scene, then asks the stage about the same ids.
constexpr std::int32_t stairs = 0x01000001;

class CellarFloorShow : public cellars_fixture_t {
protected:
    CellarFloorShow() : cellars_fixture_t("cellar_show") {}

    [[nodiscard]] static Interface::implement_t& floor_stage() { return stage().stage(); }

    /// Whether the object has an actor, standing on the middle of the cell.
    [[nodiscard]] static bool shown_on(gameid::UNIT_ID id, math::point_t cell) {
        const auto actor = floor_stage().find_actor(id);
        if (!actor) {
            return false;
        }
        const math::vec3_t at = *actor->position();
        const math::vec3_t want = grid_cell_world(cell);
        // Height is left out: only x and z must come within 0.01 of the cell's middle, so an actor
        // lifted off the floor still counts.
        return std::abs(at.x - want.x) < 0.01f && std::abs(at.z - want.z) < 0.01f;
    }
};

TEST_F(CellarFloorShow, TheFloorsItemsAndStairsStandOnTheirCells) {
    go_down();
    shot("floor");
    std::size_t items = 0;
    std::size_t exits = 0;
    for (const auto& entry : scene().floor_objects()) {
        ASSERT_TRUE(entry.object);
        const info::unitinf_t* record = entry.object->record();
        ASSERT_NE(record, nullptr);
        // A trap still hidden has an actor too, so its fade is checked instead of its place, and
        // it joins neither count.
        if (const auto* trap = dynamic_cast<const battle::unit::ltrap_t*>(entry.object.get());
            trap != nullptr && trap->ext && record->has(info::unit_flag_t::hidden_until_triggered)) {
            const auto actor = floor_stage().find_actor(trap->id());
            ASSERT_TRUE(actor);
            EXPECT_TRUE(actor->fade_factor()) << "a trap not yet found is faded from sight";
            continue;
        }
        if (info::is_item(record->kind)) {
            ++items;
        } else if (record->id == stairs) {
            ++exits;
        } else {
            continue;
        }
        EXPECT_TRUE(shown_on(entry.object->id(), entry.object->position())) << std::hex << record->id;
    }
    // Without these counts a floor that laid nothing would pass, since the loop would have checked
    // nothing.
    EXPECT_GT(items, 0U) << "the first floor lays its food and its weapon";
    EXPECT_EQ(exits, 1U);
}

TEST_F(CellarFloorShow, AFallenRatsBreadShowsUntilMiraTakesIt) {
    go_down();
    // Direction 4 points down the screen, at the cell where the rat is put, so that Return strikes
    // it.
    ASSERT_EQ(mira()->dir, 4);
    const math::point_t below = south_of_mira();
    const auto found = loaded_rat_below();
    ASSERT_TRUE(found);

    game->key("Return");
    game->frames(150);
    shot("dropped");
    const auto dropped = items_at(below);
    ASSERT_EQ(dropped.size(), 1U);
    // The id is kept now because the cell no longer lists the loaf once Mira has taken it.
    const gameid::UNIT_ID loaf = dropped.front()->id();
    EXPECT_TRUE(shown_on(loaf, below)) << "the loaf lies visible where the rat fell";

    step_south();
    shot("picked");
    ASSERT_EQ(mira()->position(), below);
    EXPECT_FALSE(floor_stage().find_actor(loaf)) << "the loaf's actor goes with it";
}

} // namespace
} // namespace test
