// What the stage's actors show of the proving ground's rarer moves: a thing that Mira throws while she wears the
// trail charm leaves a trail of fading afterimages along its flight, and her steady swing holds Pip still beside her
// for the second that its motion names.

#include "app/sample/cellars_fixture.h"
#include "battle/kinds/kind_floor.h"
#include "battle/system/main.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/scene_views.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "core/node/inputter.h"
#include "data/tables/unit.h"
#include "interface/actor/actor.h"
#include "interface/actor/steps.h"
#include "puppet/implement.h"
#include "puppet/puppet.h"
#include "stratum/stratum.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace test {
namespace {

using namespace velmora;

/// A floor of one row of rooms whose record spreads nothing over its cells.
constexpr std::int32_t plain_floor = 9030;
/// A tin charm, made to be thrown: it flies flat, a little under two seconds over three cells.
constexpr std::int32_t tin_charm = 0x05000981;
/// Worn, the trail charm holds passive 128: what Mira throws flies with a trail.
constexpr std::int32_t trail_charm = 0x05000980;
constexpr std::int32_t pip_race = 20;
/// A skill of the party's second kind that leaves Pip at Mira's side.
constexpr std::int32_t shared_skill = 0x14000001;
/// Mira's steady swing: its motion holds what follows her still for 1 s.
constexpr std::int32_t steady_swing = 0x10000C80;
/// The world's size of a cell.
constexpr float cell_size = 5;
/// An afterimage fades out in 0.3 s: eighteen frames.
constexpr int afterimage_frames = 18;

class ProvingActorOperations : public cellars_fixture_t {
protected:
    ProvingActorOperations() : cellars_fixture_t("proving_actor_operations", ground_t::proving) {}

    /// The afterimages now on the stage.
    [[nodiscard]] static std::vector<const Interface::blur_t::fadeout_t*> afterimages() {
        std::vector<const Interface::blur_t::fadeout_t*> shown;
        scene().advancers().for_each([&shown](advancer::node_t& node) {
            if (const auto* image = dynamic_cast<const Interface::blur_t::fadeout_t*>(&node)) {
                shown.push_back(image);
            }
        });
        return shown;
    }

    /// Carries Mira, facing south, to a cell with `run` open cells below it, and clears the floor of foes. False
    /// when the floor has no such column.
    [[nodiscard]] bool stand_above_open_column(std::int32_t run) {
        clear_enemies();
        const auto& floor = *scene().floor();
        const auto open = [](math::point_t cell) {
            return battle::kind_view(scene()).can_place_at(*info::find_unitinf(rat), 1, 1, {cell.x, cell.y});
        };
        for (std::int32_t y = 0; y + run < floor.height(); ++y) {
            for (std::int32_t x = 0; x < floor.width(); ++x) {
                bool fits = open({x, y});
                for (std::int32_t below = 1; fits && below <= run; ++below) {
                    fits = open({x, y + below});
                }
                if (fits) {
                    carry_mira_to(*game, {x, y}, 4);
                    return true;
                }
            }
        }
        return false;
    }

    /// Mira uses the skill as a skill key uses it.
    void use(std::int32_t skill) {
        const std::shared_ptr<battle::main_t> run = scene().run();
        ASSERT_TRUE(run);
        inputter::state_t state;
        ASSERT_NE(battle::scene_hooks().use_skill(*run, state, skill), -1) << log.take();
    }

    /// The link by which Pip follows Mira, or null.
    [[nodiscard]] static const Interface::connect_bogey_t* pip_link() {
        const Interface::connect_bogey_t* found = nullptr;
        scene().advancers().for_each([&found](advancer::node_t& node) {
            found = found ? found : dynamic_cast<const Interface::connect_bogey_t*>(&node);
        });
        return found;
    }
};

// Thrown down an empty line, the tin charm drops afterimages of itself as it flies, a new one every frame or two, each
// where the charm then was: farther and farther from Mira, out to the cells where it comes down. Each fades out in
// 0.3 s, so none is left once the charm lies on the floor.
TEST_F(ProvingActorOperations, AThingThrownWithTheTrailCharmOnLeavesFadingAfterimagesAlongItsFlight) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(plain_floor, "_DAT_MakeItem(" + std::to_string(trail_charm) +
                                                         ", 1, 0, 16)\n    assert(DAT_AddItem())\n    "
                                                         "assert(DAT_Equip(10))"));
    ASSERT_TRUE(mira()->has_passive(128)) << "the charm is worn";
    ASSERT_TRUE(stand_above_open_column(5));
    wait_for_turn();
    game->lua("_DAT_MakeItem(" + std::to_string(tin_charm) + ", 1, 0, 0); DAT_AddItem()");
    ASSERT_TRUE(afterimages().empty());

    ASSERT_NO_FATAL_FAILURE(throw_from_the_bag(tin_charm));
    // Each afterimage's body by the order it came up in, with where it stands and for how many frames it was seen.
    // The weak handle keeps a faded body's address from going to a later one.
    struct seen_t {
        int order;
        math::vec3_t at;
        int frames;
        std::weak_ptr<puppet::implement_t> body;
    };
    std::map<const puppet::implement_t*, seen_t> seen;
    bool shot_taken = false;
    for (int frame = 0; frame < 240; ++frame) {
        game->frames(1);
        const auto now = afterimages();
        for (const auto* image : now) {
            const std::shared_ptr<puppet::implement_t>& body = image->copy()->shared_implementation();
            auto [entry, fresh] =
                seen.try_emplace(body.get(), seen_t{static_cast<int>(seen.size()), body->position, 0, body});
            ++entry->second.frames;
        }
        if (!shot_taken && now.size() >= 4) {
            shot("charm_trail");
            shot_taken = true;
        }
    }
    wait_for_turn();
    EXPECT_THAT(log_text(), testing::ContainsRegex("Mira.* throws .*Tin Charm"));
    EXPECT_TRUE(afterimages().empty()) << "every afterimage has faded";

    std::vector<seen_t> trail(seen.size());
    for (const auto& [body, entry] : seen) {
        trail[entry.order] = entry;
    }
    ASSERT_GE(trail.size(), 4u) << "the charm leaves a trail, not a single copy";
    float last = -1;
    for (const seen_t& image : trail) {
        EXPECT_LE(image.frames, afterimage_frames + 1) << "an afterimage fades out in 0.3 s";
        const float from_start = std::hypot(image.at.x - trail.front().at.x, image.at.z - trail.front().at.z);
        EXPECT_GE(from_start, last) << "each afterimage lies farther along the flight than the one before";
        last = from_start;
    }
    std::optional<math::point_t> lies;
    for (const auto& entry : scene().floor_objects()) {
        const auto* item = dynamic_cast<const battle::unit::litem_t*>(entry.object.get());
        lies = item && item->item.id == tin_charm ? item->position() : lies;
    }
    ASSERT_TRUE(lies) << "the charm lies on the floor";
    const math::point_t flown = *lies - mira()->position();
    ASSERT_GE(std::max(std::abs(flown.x), std::abs(flown.y)), 1) << "it flew off Mira's cell";
    EXPECT_NEAR(last, std::hypot(static_cast<float>(flown.x), static_cast<float>(flown.y)) * cell_size,
                0.25f * cell_size)
        << "the trail runs from Mira's hand to the cell where the charm comes down";
}

// With Pip at her side, Mira's steady swing holds Pip's following of her pose and place for the second that its motion
// names, and Pip follows her again after it.
TEST_F(ProvingActorOperations, TheSteadySwingHoldsPipStillForItsSecond) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    game->lua("assert(BTL_EnterPlayer(" + std::to_string(pip_race) + "))");
    ASSERT_NO_FATAL_FAILURE(use(shared_skill));
    wait_for_turn();
    game->frames(60);
    ASSERT_TRUE(scene().bogey()) << "Pip is at Mira's side";
    const Interface::connect_bogey_t* link = pip_link();
    ASSERT_TRUE(link);
    ASSERT_TRUE(link->first_pauses.empty());
    ASSERT_TRUE(link->second_pauses.empty());

    ASSERT_NO_FATAL_FAILURE(use(steady_swing));
    int held = 0;
    bool shot_taken = false;
    for (int frame = 0; frame < 300; ++frame) {
        game->frames(1);
        link = pip_link();
        ASSERT_TRUE(link) << "Pip still follows Mira";
        EXPECT_TRUE(link->second_pauses.empty()) << "only the first list is held";
        if (!link->first_pauses.empty()) {
            ++held;
            if (!shot_taken && held == 30) {
                shot("pip_held_still");
                shot_taken = true;
            }
        }
    }
    wait_for_turn();
    EXPECT_NEAR(held, 60, 2) << "Pip is held for one second";
    EXPECT_TRUE(pip_link()->first_pauses.empty()) << "and follows Mira again";
}

} // namespace
} // namespace test
