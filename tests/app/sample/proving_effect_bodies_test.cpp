// A unit whose body is a held effect of the effect engine carries it: the proving ground's snare wisp is nothing but a
// snare's glowing mark, which pulses its rings where the wisp stands, goes with it when it moves and leaves with it
// when it falls.
// FOLGRIN_SHOTS keeps a picture of the mark where the wisp has gone.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "core/driver/container.h"
#include "effect/billboard.h"
#include "effect/classes/traps.h"
#include "effect/effect.h"
#include "effect/vertex_mgr.h"
#include "interface/actor/actor.h"
#include "interface/implement.h"
#include "interface/stage_facade.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace test {
namespace {

using namespace velmora;

/// The snare wisp, whose body is the trap mark 473.
constexpr std::int32_t snare_wisp = 276;

/// The trap marks in the effect table.
std::vector<efEffect::CTrap*> trap_marks() {
    std::vector<efEffect::CTrap*> marks;
    for (std::size_t slot = 0; slot < CEffect::TableSize(); ++slot) {
        if (auto* mark = dynamic_cast<efEffect::CTrap*>(CEffect::TableEntry(slot))) {
            marks.push_back(mark);
        }
    }
    return marks;
}

float across(const math::vec3_t& a, const math::vec3_t& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

/// The rings and motes of the marks within the distance of the point: a glowing mark such as the wisp's lays them with
/// the glows, a plain one on the ground.
std::size_t rings_near(const math::vec3_t& point, float distance) {
    std::size_t count = 0;
    for (const std::int32_t group : {2, 5}) {
        if (const CVertexMgr* batcher = CVertexMgr::Find(group)) {
            count += static_cast<std::size_t>(std::ranges::count_if(batcher->Billboards(), [&](const CBillboard* ring) {
                return ring != nullptr && across(ring->current.pos, point) < distance;
            }));
        }
    }
    return count;
}

class ProvingEffectBodies : public cellars_fixture_t {
protected:
    ProvingEffectBodies() : cellars_fixture_t("effect_bodies", ground_t::proving) {}
};

TEST_F(ProvingEffectBodies, ASnareWispCarriesItsMarkAcrossTheFloor) {
    constexpr float near = 1.5f;
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    ASSERT_TRUE(trap_marks().empty());
    ASSERT_TRUE(stand_above_open_column(4));
    const math::point_t at = mira()->position();
    const std::shared_ptr<battle::unit::unit_t> wisp = add_unit_at(snare_wisp, {at.x, at.y + 2});
    ASSERT_TRUE(wisp);
    game->frames(30);
    std::shared_ptr<Interface::actor_t> actor = stage().stage().find_actor(wisp->id());
    ASSERT_TRUE(actor && actor->body());
    ASSERT_EQ(trap_marks().size(), 1u) << "the wisp's body is one mark";
    const math::vec3_t first = actor->body_implementation().position;
    EXPECT_LT(across(trap_marks().front()->position(), first), 0.01f);
    EXPECT_GT(rings_near(first, near), 0u) << "the mark pulses where the wisp stands";

    // The wisp is carried two cells further down the column, as a move of the stage carries it.
    const math::point_t further{at.x, at.y + 4};
    wisp->rect = {further.x, further.y, further.x + wisp->size, further.y + wisp->size};
    Interface::interface_t& facade = scene().facade();
    facade.driver()->push(facade.move2(wisp->id(), further, wisp->dir, 0.1, false, 0));
    game->frames(90);
    const math::vec3_t second = actor->body_implementation().position;
    ASSERT_GT(across(first, second), 1.5f) << "the wisp has moved";
    ASSERT_EQ(trap_marks().size(), 1u);
    EXPECT_LT(across(trap_marks().front()->position(), second), 0.01f) << "the mark went with it";
    EXPECT_GT(rings_near(second, near), 0u) << "and pulses there";
    EXPECT_EQ(rings_near(first, near), 0u) << "the rings where it stood have faded";
    shot("snare_wisp_moved");
    const std::weak_ptr<Interface::actor_t> seen = actor;
    actor.reset();

    // Mira goes after it and strikes it down.
    foe_fight_t fight(wisp);
    while (fight.goes_on() && fight.strike(*game)) {
    }
    ASSERT_FALSE(fight.stands()) << log_text();
    game->frames(60);
    EXPECT_TRUE(seen.expired()) << "the wisp's actor has left the stage";
    EXPECT_TRUE(trap_marks().empty()) << "the mark leaves with the wisp";
}

} // namespace
} // namespace test
