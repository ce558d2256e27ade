// A use that moves Mira puts every foe of the floor on the alarm. On the proving ground's first floor she rushes up to
// a rat: another rat across her room comes to its next decision on the alarm, and the decision takes it up.

#include "app/sample/cellars_fixture.h"
#include "battle/kinds/kind_floor.h"
#include "battle/logic/controller.h"
#include "battle/system/battle_launch.h"
#include "battle/system/scene_views.h"
#include "battle/system/system.h"
#include "battle/turn/npc_phase.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "data/tables/unit.h"
#include "stratum/stratum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

namespace test {
namespace {

using namespace velmora;

/// Mira's rush: a dash of up to three cells.
constexpr gameid::SKILL_ID rush = 0x100006C0;

std::int32_t room_of(math::point_t cell) {
    const stratum::stratum_t& floor = *battle::current_battle()->floor();
    return floor.room_of(cell.x + cell.y * floor.width());
}

class ProvingMoveAlarm : public cellars_fixture_t {
protected:
    ProvingMoveAlarm() : cellars_fixture_t("move_alarm", ground_t::proving) {}

    /// An open cell of Mira's room, three cells or more from her and off the line she faces.
    static std::optional<math::point_t> across_the_room() {
        const math::point_t at = mira()->position();
        const std::int32_t room = room_of(at);
        const stratum::stratum_t& floor = *scene().floor();
        for (std::int32_t y = 0; y < floor.height(); ++y) {
            for (std::int32_t x = 0; x < floor.width(); ++x) {
                const math::point_t cell{x, y};
                if (room != -1 && room_of(cell) == room && x != at.x &&
                    std::max(std::abs(x - at.x), std::abs(y - at.y)) >= 3 &&
                    battle::kind_view(scene()).can_place_at(*info::find_unitinf(rat), 1, 1, {x, y})) {
                    return cell;
                }
            }
        }
        return std::nullopt;
    }
};

TEST_F(ProvingMoveAlarm, ARushPutsAFoeAcrossTheRoomOnTheAlarm) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_companions();
    clear_enemies();
    ASSERT_EQ(mira()->dir, 4);
    const math::point_t start = mira()->position();
    clear_cell({start.x, start.y + 1});
    ASSERT_TRUE(rat_ahead(2));
    const std::optional<math::point_t> far = across_the_room();
    ASSERT_TRUE(far) << "no cell across Mira's room";
    const auto watcher = add_unit_at(rat, *far);
    ASSERT_TRUE(watcher);
    // Whether the watcher is on the alarm as each of its decisions starts.
    std::vector<bool> alarmed_at_decision;
    auto& services = battle::turn::npc_phase_services();
    const auto think = services.think_npc;
    const std::shared_ptr<void> restore(nullptr, [&](void*) { services.think_npc = think; });
    services.think_npc = [&](battle::act::order_list_t& orders, const std::shared_ptr<battle::unit::unit_t>& unit,
                             std::int32_t action_number, battle::unit::unit_t* phase_unit, std::int32_t pass,
                             std::int32_t mode, std::int32_t flag, bool reacted) {
        if (unit == watcher) {
            alarmed_at_decision.push_back(battle::logic::ai_of(*unit).alarmed);
        }
        return think(orders, unit, action_number, phase_unit, pass, mode, flag, reacted);
    };

    ASSERT_NO_FATAL_FAILURE(hand_over_use(rush));
    ASSERT_EQ(mira()->position().y, start.y + 1) << "Mira rushed up to the rat\n" << log_text();
    ASSERT_FALSE(alarmed_at_decision.empty()) << "the watcher decided nothing";
    EXPECT_TRUE(alarmed_at_decision.front()) << "the rush put the watcher on the alarm";
    EXPECT_FALSE(battle::logic::ai_of(*watcher).alarmed) << "its decision took the alarm up";
    shot("alarmed");
}

} // namespace
} // namespace test
