// The floor run's display mode and log view, answered by the HUD of a scene's stage.

#include "battle/logic/controller.h"
#include "battle/support/stage_scene_fixture.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/system.h"
#include "battle/system/wiring_presentation.h"
#include "battle/unit/kinds.h"
#include "battle/unit/saved.h"
#include "data/tables/unit.h"
#include "interface/hud/radar.h"
#include "interface/stage_facade.h"

#include <gtest/gtest.h>

namespace velmora::battle {
namespace {

enum : std::int32_t { slime = 0x100 };

class PresentationLinks : public test::stage_scene_test_t {
protected:
    PresentationLinks() : stage_scene_test_t(&connect_presentation) {}

    // The cast is to a reference, so a scene whose facade is not a stage facade throws
    // std::bad_cast here instead of yielding null.
    [[nodiscard]] Interface::cockpit_t& hud() const {
        return dynamic_cast<Interface::stage_facade_t&>(system->facade()).cockpit();
    }
};

TEST_F(PresentationLinks, TheDisplayModeIsTheFloorMapsMode) {
    const auto& hooks = scene_hooks();
    EXPECT_EQ(hooks.display_mode(*system), 1) << "no map yet reads as hidden";
    // Starts with 3 because 1 is also the reading without a map, and ends on 2, the value that the
    // rejected modes below must leave in place.
    for (const std::int32_t mode : {3, 1, 2}) {
        hooks.set_display_mode(*system, mode);
        EXPECT_EQ(hooks.display_mode(*system), mode);
    }
    // Only the three modes are modes; the map stays as it was.
    hooks.set_display_mode(*system, 0);
    hooks.set_display_mode(*system, 4);
    EXPECT_EQ(hooks.display_mode(*system), 2);
    ASSERT_TRUE(hud().radar());
}

TEST_F(PresentationLinks, TheLogViewOpensOnceTheLogHasALine) {
    const auto& view = scene_hooks().log_view;
    bool closed = false;
    EXPECT_FALSE(view(*system, -1, [&] { closed = true; })) << "an empty log opens nothing";
    hud().push_log(1, u"Mira lights the lantern.", {});
    // This call differs from the first only in that the log now has a line. The returned handle is
    // kept in a local, so the view is still held when the callback's flag is checked.
    const std::shared_ptr<void> open = view(*system, -1, [&] { closed = true; });
    ASSERT_TRUE(open);
    EXPECT_FALSE(closed);
}

TEST_F(PresentationLinks, ThePassive119EffectFollowsTheControllersPassive79State) {
    // The enemy is built from this row, so the table must hold it before find_unitinf looks it up.
    store.data.put_table(info::unit_table, {{.id = slime, .kind = info::unit_kind_t::unit, .size = 1}});
    const auto enemy =
        unit::make_enemy_unit(unit::unit_params_t::make(system.get(), system->unit_serial(), info::find_unitinf(slime),
                                                        {4, 4}, 0, 0x100, {5, 6, 7, 8}, nullptr),
                              true, 1);
    system->add_unit(enemy);
    logic::log_t& controller = logic::controller_of(*enemy);
    EXPECT_FALSE(shows_passive_119_effect(*enemy)) << "without passive 79 nothing is asked";
    // Only the state changes between the three checks: its starting value shows nothing, 1 shows
    // the effect and -1 hides it again, so a plain test for non-zero would not do.
    controller.passive79_state = 1;
    EXPECT_TRUE(shows_passive_119_effect(*enemy));
    controller.passive79_state = -1;
    EXPECT_FALSE(shows_passive_119_effect(*enemy)) << "a unit that left its place shows it no more";
}

} // namespace
} // namespace velmora::battle
