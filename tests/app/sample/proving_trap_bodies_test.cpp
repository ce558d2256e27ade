// The proving ground's warding ring and sleeping snare have bodies of their own: laid on the floor beside Mira, each
// shows its model on its cell, the ring a chalk ring and the snare an iron snare with open jaws.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "interface/actor/actor.h"
#include "interface/stage_facade.h"
#include "puppet/implement.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace test {
namespace {

using namespace velmora;

class ProvingTrapBodies : public cellars_fixture_t {
protected:
    ProvingTrapBodies() : cellars_fixture_t("proving_trap_bodies", ground_t::proving) {}

    /// The floor object of the record that lies on the cell, or null.
    static std::shared_ptr<battle::unit::lower_t> lying_on(math::point_t cell, std::int32_t record) {
        for (const auto& entry : scene().floor_objects()) {
            if (entry.object && entry.object->record() && entry.object->record()->id == record &&
                entry.object->position() == cell) {
                return entry.object;
            }
        }
        return nullptr;
    }
};

TEST_F(ProvingTrapBodies, TheWardingRingAndTheSleepingSnareShowTheirModelsOnTheirCells) {
    const struct {
        std::int32_t trap;
        std::u16string body;
        std::string shot;
    } traps[] = {
        {0x01000031, u"OBJ\\CHALK_RING", "warding_ring"},
        {0x010000D2, u"OBJ\\SNARE", "sleeping_snare"},
    };
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    clear_cell(south_of_mira());
    for (const auto& [trap, body, name] : traps) {
        SCOPED_TRACE(name);
        const std::optional<math::point_t> free = free_cell_beside(mira()->position());
        ASSERT_TRUE(free);
        const math::point_t cell = *free;
        (void)add_unit_at(trap, cell);
        game->frames(30);
        const std::shared_ptr<battle::unit::lower_t> object = lying_on(cell, trap);
        ASSERT_TRUE(object) << "the trap lies beside Mira";
        const std::shared_ptr<Interface::actor_t> actor = stage().stage().find_actor(object->id());
        ASSERT_TRUE(actor && actor->body()) << "the trap has a body";
        EXPECT_EQ(actor->body_implementation().name(), body);
        EXPECT_TRUE(stands_on(*actor, cell));
        shot(name);
    }
}

} // namespace
} // namespace test
