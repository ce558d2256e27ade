// The companions' acting order on the proving ground where it runs against their ids: a smoke wisp that comes in
// the spark's name goes after every other companion, though a tallow newt called later has a higher id, and the
// turn's hunger folds the newt's lantern passive before the wisp's, and a line gathering plans the newt's place first.
// FOLGRIN_SHOTS keeps a picture.

#include "app/sample/cellars_fixture.h"
#include "battle/system/scene_views.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "stratum/stratum.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t spark = 1, smoke_wisp = 560, tallow_newt = 561;
/// The spark's call gives it a few turns, and the smoke wisp takes its place when it goes; the newt's call brings
/// the newt and sends nobody away, since the smoke wisp keeps out of every call.
constexpr gameid::SKILL_ID spark_call = 0x10001580, newt_call = 0x10001581;
/// A gathering that lines the companions up behind Mira, one behind the other.
constexpr gameid::SKILL_ID line_gathering = 0x10000682;

class ProvingActingOrder : public cellars_fixture_t {
protected:
    ProvingActingOrder() : cellars_fixture_t("proving_acting_order", ground_t::proving) {}

    [[nodiscard]] static std::int32_t hunger() { return battle::scene_views(scene()).tp_counter; }

    /// Mira swings at the air twice: the second turn start is the first that ticks the counter with TP that did not
    /// rise. Answers the counter's gain over the third.
    std::int32_t gain_of_a_turn() {
        battle::unit::player_set_tp(battle::unit::player_tp_cap());
        command("Return");
        command("Return");
        const std::int32_t before = hunger();
        command("Return");
        return hunger() - before;
    }

    [[nodiscard]] static std::vector<gameid::UNIT_ID> registry_order() {
        std::vector<gameid::UNIT_ID> ids;
        scene().registry.for_each_unit([&ids](battle::unit::unit_t& unit) { ids.push_back(unit.id()); });
        return ids;
    }

    [[nodiscard]] static battle::unit::order_key_t key_of(std::int32_t race) {
        const auto unit = std::dynamic_pointer_cast<battle::unit::valet_unit_t>(find_race(race));
        return unit ? unit->order_key : battle::unit::order_key_t{};
    }

    /// From the first floor with nobody but Mira: the spark comes and goes, the smoke wisp comes in its name, and the
    /// newt is called after it, and acts before it.
    void call_wisp_then_newt() {
        ASSERT_NO_FATAL_FAILURE(go_straight_down());
        clear_companions();
        clear_enemies();
        ASSERT_NO_FATAL_FAILURE(hand_over_use(spark_call));
        ASSERT_TRUE(find_race(spark)) << "the spark hops out\n" << log_text();
        for (int turn = 0; turn < 12 && find_race(spark); ++turn) {
            command("Return");
        }
        ASSERT_FALSE(find_race(spark)) << "the spark never went\n" << log_text();
        const auto wisp = find_race(smoke_wisp);
        ASSERT_TRUE(wisp) << "nobody came in the spark's place\n" << log_text();
        EXPECT_TRUE(key_of(smoke_wisp).tie) << "the wisp came in the spark's name";

        ASSERT_NO_FATAL_FAILURE(hand_over_use(newt_call));
        const auto newt = find_race(tallow_newt);
        ASSERT_TRUE(newt) << "the newt comes\n" << log_text();
        ASSERT_TRUE(find_race(smoke_wisp)) << "the wisp stays";
        ASSERT_LT(wisp->id(), newt->id());
        EXPECT_FALSE(key_of(tallow_newt).tie);
        EXPECT_GT(key_of(tallow_newt).position, key_of(smoke_wisp).position);
        ASSERT_THAT(registry_order(), testing::ElementsAre(newt->id(), wisp->id()));
    }
};

// The smoke wisp takes the spark's place in its name, so it goes after the others; the newt comes later, and goes
// before it. The hunger of a turn: 20, the newt's passive (at least 25), then the wisp's (15 less), then 10 for the
// company: 20. Walked by ids, the wisp's would come first (20 - 15 = 5, then at least 25) and give 35.
TEST_F(ProvingActingOrder, ACompanionCalledInTheSparksNameActsAfterOneCalledLater) {
    ASSERT_NO_FATAL_FAILURE(call_wisp_then_newt());
    shot("newt_before_wisp");

    clear_enemies();
    EXPECT_EQ(gain_of_a_turn(), 20);
}

// A line gathering plans the companions' places behind Mira in their acting order, not in the order of their ids: the
// newt gets the cell straight behind her. The wisp is not among the gathering's targets and keeps its cell; planned
// first, by its lower id, it would take that cell and put the newt one further.
TEST_F(ProvingActingOrder, ALineGatheringPutsTheCompanionsBehindMiraInTheirActingOrder) {
    ASSERT_NO_FATAL_FAILURE(call_wisp_then_newt());
    clear_enemies();
    const stratum::stratum_t& floor = *scene().floor();
    const auto bare = [&floor](math::point_t cell) {
        for (const auto& [id, object] : scene().units()) {
            const std::int32_t race = object->record() != nullptr ? object->record()->id : 0;
            if (object->area().contains(cell) && object.get() != mira().get() && race != smoke_wisp &&
                race != tallow_newt) {
                return false;
            }
        }
        return cell.x >= 0 && cell.y >= 0 && cell.x < floor.width() && cell.y < floor.height() &&
               floor.cell(cell).ground && !floor.cell(cell).is_wall();
    };
    std::optional<math::point_t> open;
    for (std::int32_t y = 1; y + 3 < floor.height() && !open; ++y) {
        for (std::int32_t x = 1; x + 1 < floor.width() && !open; ++x) {
            bool all = true;
            for (std::int32_t dy = -1; dy <= 3 && all; ++dy) {
                for (std::int32_t dx = -1; dx <= 1 && all; ++dx) {
                    all = bare({x + dx, y + dy});
                }
            }
            open = all ? std::optional<math::point_t>{{x, y}} : std::nullopt;
        }
    }
    ASSERT_TRUE(open) << "no open ground four cells deep";
    carry_mira_to(*game, *open, 0);
    const math::point_t wisp_was = find_race(smoke_wisp)->position();
    ASSERT_TRUE(resolve_use(*mira(), line_gathering));
    game->frames(120);
    shot("lined_up");
    EXPECT_EQ(find_race(tallow_newt)->position(), (math::point_t{open->x, open->y + 1})) << log_text();
    EXPECT_EQ(find_race(smoke_wisp)->position(), wisp_was) << "the gathering does not reach the wisp";
}

} // namespace
} // namespace test
