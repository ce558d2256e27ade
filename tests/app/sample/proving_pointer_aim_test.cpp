// The mouse pointer on the proving ground's first floor: resting on a foe within Mira's reach, it lays the textured
// frame round the foe's cell and turns her to face it; moved to a cell where nobody stands, the frame goes.

#include "app/sample/cellars_fixture.h"
#include "battle/kinds/kind_floor.h"
#include "battle/system/main.h"
#include "battle/system/scene_views.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "data/tables/unit.h"
#include "foundation/util/grid.h"
#include "interface/actor/actor.h"
#include "interface/stage_facade.h"
#include "puppet/implement.h"
#include "stratum/overlays.h"
#include "stratum/stratum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

namespace test {
namespace {

using namespace velmora;

class ProvingPointerAim : public cellars_fixture_t {
protected:
    ProvingPointerAim() : cellars_fixture_t("pointer_aim", ground_t::proving) {}

    /// Where the unit's body shows on the screen, if it does.
    [[nodiscard]] static std::optional<math::point_t> on_screen(const battle::unit::unit_t& unit) {
        const auto actor = actor_of(unit);
        math::vec2_t at;
        if (!actor || !stage().project(actor->body_implementation().position, at)) {
            return std::nullopt;
        }
        return math::point_t{static_cast<std::int32_t>(std::lround(at.x)),
                             static_cast<std::int32_t>(std::lround(at.y))};
    }

    /// Moves the pointer there in a few steps, as a hand does, and lets the floor see it.
    void point_at(math::point_t to) {
        for (int step = 1; step <= 4; ++step) {
            game->point({to.x + (4 - step) * 6, to.y + (4 - step) * 6});
            game->frames(2);
        }
        game->frames(10);
    }

    /// Clears the floor of foes and carries Mira, facing south, to a cell whose cell to the east a rat could take;
    /// false when the floor has none.
    [[nodiscard]] bool stand_with_room_east() {
        clear_enemies();
        const auto& floor = *scene().floor();
        const auto open = [](math::point_t cell) {
            return battle::kind_view(scene()).can_place_at(*info::find_unitinf(rat), 1, 1, {cell.x, cell.y});
        };
        for (std::int32_t y = 1; y + 1 < floor.height(); ++y) {
            for (std::int32_t x = 1; x + 1 < floor.width(); ++x) {
                if (open({x, y}) && open({x + 1, y})) {
                    carry_mira_to(*game, {x, y}, 4);
                    return true;
                }
            }
        }
        return false;
    }

    [[nodiscard]] static std::shared_ptr<void> hovered_frame() {
        const std::shared_ptr<battle::main_t> run = scene().run();
        return run ? run->hover.path : nullptr;
    }
};

TEST_F(ProvingPointerAim, APointerOnAFoeInReachFramesItAndTurnsMiraToIt) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    ASSERT_TRUE(stand_with_room_east());
    const math::point_t home = mira()->position();
    const math::point_t east{home.x + 1, home.y};
    const auto foe = add_unit_at(rat, east);
    ASSERT_TRUE(foe) << "a rat on the cell east of Mira";
    wait_for_turn();
    ASSERT_EQ(mira()->dir, 4) << "Mira faces south to begin with";
    ASSERT_FALSE(hovered_frame());

    const std::optional<math::point_t> rat_at = on_screen(*foe);
    ASSERT_TRUE(rat_at);
    point_at(*rat_at);
    const auto frame = std::static_pointer_cast<stratum::frame_overlay_t>(hovered_frame());
    ASSERT_TRUE(frame) << "the pointer rests on the rat";
    EXPECT_EQ(frame, scene().floor()->overlays().frame(foe->rect)) << "the frame lies round the rat's cell";
    EXPECT_EQ(mira()->dir, 2) << "Mira turns east to face it";
    shot("rat_framed");

    // Two cells down and two to the west stands nobody.
    math::vec2_t empty;
    ASSERT_TRUE(stage().project(grid_cell_world(math::point_t{home.x - 2, home.y + 2}), empty));
    point_at({static_cast<std::int32_t>(std::lround(empty.x)), static_cast<std::int32_t>(std::lround(empty.y))});
    EXPECT_FALSE(hovered_frame()) << "off the rat, the frame goes";
}

} // namespace
} // namespace test
