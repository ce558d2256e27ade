// The stage's facade on a real stage: each group of commands does what it is for when its container runs it, and
// commands end. Frames are 1/16 s; on the 12 by 10 floor cell (x, y) lies at world ((x - 6) 5, 0, (4 - y) 5).

#include "core/driver/container.h"
#include "core/driver/node.h"
#include "core/node/advancer.h"
#include "core/world/has_3d.h"
#include "data/support/data_folder.h"
#include "data/tables/presentation.h"
#include "effect/billboard.h"
#include "effect/classes/popup.h"
#include "effect/effect.h"
#include "effect/vertex_mgr.h"
#include "foundation/util/grid.h"
#include "interface/actor/body.h"
#include "interface/actor/conditions.h"
#include "interface/actor/holders.h"
#include "interface/actor/hugs.h"
#include "interface/actor/warp_executor.h"
#include "interface/hud/caption.h"
#include "interface/hud/hp_gauges.h"
#include "interface/hud/logs.h"
#include "interface/hud/overlays.h"
#include "interface/hud/popups.h"
#include "interface/hud/status_drawers.h"
#include "interface/stage_facade.h"
#include "interface/support/stage_records.h"
#include "puppet/implement.h"
#include "puppet/load_accelerator.h"
#include "puppet/puppet.h"
#include "puppet/support/stage_fixture.h"
#include "script/variables.h"
#include "store/state/tables.h"
#include "store/support/store_fixture.h"
#include "stratum/layout.h"
#include "stratum/stratum.h"
#include "ui/widget/font_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

using namespace velmora;
using namespace velmora::Interface;

constexpr float pi = std::numbers::pi_v<float>;

using test::sprite_record;

class StageFacade : public test::puppet_stage_t {
protected:
    StageFacade() {
        set_floor_grid_size(12, 10);
        actorinf_t large = sprite_record(3);
        large.scale = 2;
        large.figure_scale = 1.5F;
        actorinf_t puff = sprite_record(4);
        puff.kind = body_kind_t::effect;
        data.put_table(actor_table,
                       {sprite_record(1), sprite_record(2, {actor_flag_t::takes_stage_effects}), large, puff});
        marker_defer() = false;
    }
    ~StageFacade() override {
        actor_hooks() = {};
        warp_hooks() = {};
    }

    /// Runs the command in the back container and answers it.
    node_ptr run_now(node_ptr command) { return facade.driver()->push(std::move(command)); }

    std::shared_ptr<actor_t> add(gameid::UNIT_ID unit, math::point_t cell, std::int32_t record = 1,
                                 std::int32_t direction = 0, std::int32_t kind = 0) {
        auto init = std::make_shared<unit_actor_init_t>();
        init->kind = kind;
        init->unit = unit;
        init->record_id = record;
        init->cell_x = cell.x;
        init->cell_y = cell.y;
        init->direction = direction;
        run_now(facade.add_actor(init));
        return facade.stage().find_actor(unit);
    }

    void sixteenths(int n) {
        for (int i = 0; i < n; ++i) {
            frame(1.0 / 16);
        }
    }

    static void expect_at(const actor_t& actor, math::vec3_t at) {
        EXPECT_NEAR(actor.position()->x, at.x, 1e-4f);
        EXPECT_NEAR(actor.position()->y, at.y, 1e-4f);
        EXPECT_NEAR(actor.position()->z, at.z, 1e-4f);
    }

    test::data_folder_t data;
    stage_facade_t facade{layer().core, layer().world};
};

TEST_F(StageFacade, BodiesShareOneModelLoaderWhileAStageLives) {
    const std::shared_ptr<puppet::load_accelerator_storage_t> shared = puppet::load_accelerator().lock();
    ASSERT_TRUE(shared) << "the stage keeps the loader";
    {
        const stage_facade_t second(layer().core, layer().world);
        EXPECT_EQ(puppet::load_accelerator().lock(), shared) << "a second stage keeps the same one";
    }
    EXPECT_EQ(puppet::load_accelerator().lock(), shared);
}

TEST_F(StageFacade, BuildingChangesNothingUntilTheContainerRunsTheCommand) {
    const node_ptr made = facade.add_actor(std::make_shared<unit_actor_init_t>([] {
        unit_actor_init_t init;
        init.unit = 4;
        init.record_id = 1;
        return init;
    }()));
    EXPECT_EQ(facade.stage().find_actor(4), nullptr);
    run_now(made);
    EXPECT_NE(facade.stage().find_actor(4), nullptr);
    // A command about a unit without an actor does nothing and still finishes.
    const node_ptr lost = run_now(facade.turn_actor(9, 2, false, true));
    EXPECT_TRUE(lost->finished());
}

TEST_F(StageFacade, AMotionKeepsOnlyTheNewestEndObject) {
    const auto actor = add(1, {4, 5});
    auto first = std::make_shared<int>(1);
    auto second = std::make_shared<int>(2);
    const std::weak_ptr<int> first_seen = first;
    const std::weak_ptr<int> second_seen = second;
    run_now(facade.motion(1, "STAND", false, std::move(first), 0, 0));
    run_now(facade.motion(1, "STAND", false, std::move(second), 0, 0));
    EXPECT_TRUE(first_seen.expired());
    EXPECT_FALSE(second_seen.expired());
    // An empty end object only empties the list.
    run_now(facade.motion(1, "STAND", false, nullptr, 0, 0));
    EXPECT_TRUE(second_seen.expired());
    EXPECT_TRUE(actor->motion_end_callbacks.empty());
}

TEST_F(StageFacade, TurningTakesEighthsOfATurnAndLeavesAnUndefinedFacing) {
    const auto actor = add(1, {4, 5});
    run_now(facade.turn_actor(1, 2, false, true));
    EXPECT_FLOAT_EQ(actor->start_yaw(), pi / 2);
    EXPECT_FLOAT_EQ(actor->body_implementation().yaw, actor->base_yaw() + pi / 2);
    for (const std::int32_t direction : {8, -1, 12}) {
        run_now(facade.turn_actor(1, direction, false, true));
        EXPECT_FLOAT_EQ(actor->start_yaw(), pi / 2) << direction;
    }
    run_now(facade.face_angle(1, false, true, 0.25f));
    EXPECT_FLOAT_EQ(actor->start_yaw(), 0.25f);
    EXPECT_FLOAT_EQ(actor->body_implementation().yaw, actor->base_yaw() + 0.25f);
    run_now(facade.face_angle(1, false, true, NAN));
    EXPECT_FLOAT_EQ(actor->start_yaw(), 0.25f);
    EXPECT_FLOAT_EQ(actor->body_implementation().yaw, actor->base_yaw() + 0.25f);
}

TEST_F(StageFacade, PlacingOnACellKeepsTheHeightAndSkipsUndefinedCells) {
    const auto actor = add(1, {4, 5});
    run_now(facade.set_height(1, 3.0f));
    run_now(facade.set_cell(1, {2, 3}));
    expect_at(*actor, {-20, 3, 5});
    EXPECT_EQ(actor->marker().cell, (math::point_t{2, 3}));
    run_now(facade.set_cell(1, {INT_MIN, 3}));
    expect_at(*actor, {-20, 3, 5});
    // A point between cells is kept in the bookkeeping rounded half to even.
    run_now(facade.set_cell_height(1, {2.5f, 3.5f}, NAN));
    expect_at(*actor, {-17.5f, 0, 2.5f});
    EXPECT_EQ(actor->marker().cell, (math::point_t{2, 4}));
}

TEST_F(StageFacade, PlacingTheBodyMovesOnlyWhatIsDrawn) {
    const auto actor = add(1, {4, 5});
    run_now(facade.place_actor(1, false, {2.5f, 3.5f}));
    const math::vec3_t drawn = actor->body_implementation().position;
    EXPECT_NEAR(drawn.x, -17.5f, 1e-4f);
    EXPECT_NEAR(drawn.z, 2.5f, 1e-4f);
    expect_at(*actor, {-10, 0, -5});
    // Beside the nearest cell, (4, 5) at (-10, -5): 3.75 units off it on the floor.
    run_now(facade.place_actor(1, true, {4.4f, 5.4f}));
    const math::vec3_t beside = actor->body_implementation().position;
    EXPECT_NEAR(std::hypot(beside.x + 10, beside.z + 5), 3.75f, 1e-3f);
    EXPECT_EQ(beside.y, 0);
    expect_at(*actor, {-10, 0, -5});
}

TEST_F(StageFacade, ADisplacedBodyCountsOnTheNearestCellAndComesBackToIt) {
    const auto actor = add(1, {4, 5});
    const auto body_at = [](const actor_t& of, float x, float z) {
        EXPECT_NEAR(of.body_implementation().position.x, x, 1e-4f);
        EXPECT_NEAR(of.body_implementation().position.z, z, 1e-4f);
    };
    // (2.5, 3.5) is drawn at (-17.5, 2.5) and counts on (2, 4), halves going to even; the unit stays where it was.
    run_now(facade.displace_actor(1, true, {2.5f, 3.5f}));
    body_at(*actor, -17.5f, 2.5f);
    EXPECT_EQ(actor->marker().cell, (math::point_t{2, 4}));
    expect_at(*actor, {-10, 0, -5});
    run_now(facade.displace_actor(1, false, {9, 9}));
    body_at(*actor, -20, 0);

    // Twice: of the units with actors in ascending order, the first goes to the point, the second back onto its own
    // cell; any further one is left alone.
    const auto second = add(2, {8, 2});
    const auto third = add(3, {1, 1});
    run_now(facade.place_actor(2, false, {0, 0}));
    run_now(facade.place_actor(3, false, {0, 0}));
    run_now(facade.displace_twice({3, 9, 2, 1}, {7, 7}));
    body_at(*actor, 5, -15);
    EXPECT_EQ(actor->marker().cell, (math::point_t{7, 7}));
    body_at(*second, 10, 10);
    body_at(*third, -30, 20);
}

TEST_F(StageFacade, TheFirstActorLinkedCarriesTheOthers) {
    const auto one = add(1, {4, 5});
    const auto two = add(2, {6, 5});
    const auto three = add(3, {8, 5});
    // One unit, or a first unit without an actor, links nothing.
    run_now(facade.link_actors({2}));
    run_now(facade.link_actors({9, 1, 2}));
    EXPECT_EQ(one->bogey(), nullptr);
    EXPECT_EQ(two->bogey(), nullptr);
    // The first unit named leads, whatever the units' order; a unit without an actor is passed over.
    run_now(facade.link_actors({3, 9, 1, 2}));
    EXPECT_EQ(three->bogey(), nullptr);
    for (const auto& carried : {one, two}) {
        ASSERT_NE(carried->bogey(), nullptr);
        EXPECT_EQ(carried->bogey()->carrier.lock(), three);
        EXPECT_EQ(carried->bogey()->carried.lock(), carried);
    }
}

TEST_F(StageFacade, MarksReplaceTheConditionIconsAndLeaveTheAuras) {
    const auto actor = add(1, {4, 5});
    actor->set_conditions({5}, {{1, 1, 1}});
    const bool had_aura = actor->aura_slot(1);
    run_now(facade.actor_marks(1, {3, 7}));
    ASSERT_NE(actor->conditions(), nullptr);
    EXPECT_EQ(actor->conditions()->ids(), (std::vector<std::int32_t>{3, 7}));
    EXPECT_EQ(actor->aura_slot(1), had_aura);
    run_now(facade.actor_marks(1, {}));
    EXPECT_EQ(actor->conditions(), nullptr);
    EXPECT_EQ(actor->aura_slot(1), had_aura);
}

TEST_F(StageFacade, AnActorChainKeepsItsNodeUntilTheActorsObjectHasGone) {
    add(1, {4, 5});
    std::shared_ptr<int> owner;
    int made = 0;
    auto record = std::make_shared<actor_chain_record_t>();
    record->unit = 1;
    record->make = [&](actor_t& /*actor*/) {
        ++made;
        owner = std::make_shared<int>(0);
        return std::shared_ptr<const void>(owner);
    };
    auto node = std::make_shared<driver::dummy_t>();
    const std::weak_ptr<driver::node_t> kept = node;
    run_now(facade.actor_chain(1, std::move(node), record));
    // A second chain while the object lives waits on the same one.
    auto other = std::make_shared<driver::dummy_t>();
    const std::weak_ptr<driver::node_t> kept_too = other;
    run_now(facade.actor_chain(1, std::move(other), record));
    EXPECT_EQ(made, 1);
    sixteenths(2);
    EXPECT_FALSE(kept.expired());
    EXPECT_FALSE(kept_too.expired());
    owner.reset();
    sixteenths(2);
    EXPECT_TRUE(kept.expired());
    EXPECT_TRUE(kept_too.expired());

    // A record made for another unit, or a unit without an actor, keeps nothing.
    add(2, {6, 5});
    auto lone = std::make_shared<driver::dummy_t>();
    const std::weak_ptr<driver::node_t> dropped = lone;
    run_now(facade.actor_chain(2, std::move(lone), record));
    run_now(facade.actor_chain(9, std::make_shared<driver::dummy_t>(), record));
    sixteenths(1);
    EXPECT_TRUE(dropped.expired());
    EXPECT_EQ(made, 1);
    // Without a node the answer is an empty node.
    const node_ptr empty = facade.actor_chain(1, nullptr, record);
    EXPECT_NE(dynamic_cast<driver::dummy_t*>(empty.get()), nullptr);
}

TEST_F(StageFacade, DustRisesInEightPuffsBehindTheActorAsStageEffects) {
    add(1, {4, 5});
    CEffect::StageFlag = false;
    const node_ptr nobody = run_now(facade.raise_dust(9, 0));
    EXPECT_TRUE(nobody->finished());
    EXPECT_EQ(CVertexMgr::Find(2), nullptr) << "a unit without an actor raises no dust";
    // Size 0 draws no spread: four puffs 3.3 behind the actor's place at (-10, 0, -5), four 6.65 behind it.
    run_now(facade.raise_dust(1, 0));
    const CVertexMgr* puffs = CVertexMgr::Find(2);
    ASSERT_NE(puffs, nullptr);
    std::vector<float> depths;
    for (const CBillboard* puff : puffs->Billboards()) {
        if (puff != nullptr) {
            EXPECT_FLOAT_EQ(puff->initial.pos.x, -10.0f);
            EXPECT_FLOAT_EQ(puff->initial.pos.y, 0.0f);
            EXPECT_EQ(puff->updateMask, 2u) << "made as a stage effect";
            depths.push_back(puff->initial.pos.z);
        }
    }
    // Each dust puff is a pair of smoke billboards.
    ASSERT_EQ(depths.size(), 16u);
    EXPECT_EQ(std::ranges::count(depths, -5.0f - 3.3f), 8);
    EXPECT_EQ(std::ranges::count(depths, -5.0f - 6.65f), 8);
    EXPECT_FALSE(CEffect::StageFlag);
    CEffect::ClearAll();
}

TEST_F(StageFacade, ADeathFadesOutOverHalfASecondThenTakesTheActorOff) {
    std::weak_ptr<actor_t> fading = add(1, {4, 5});
    std::weak_ptr<actor_t> quick = add(2, {6, 5});
    const node_ptr slow_death = run_now(facade.dead(1, false));
    const node_ptr quick_death = run_now(facade.dead(2, true));
    sixteenths(1);
    EXPECT_EQ(facade.stage().find_actor(2), nullptr);
    EXPECT_TRUE(quick_death->finished());
    // 1 - 2 x 7/16 is still above 0; the eighth frame reaches it.
    sixteenths(6);
    ASSERT_NE(facade.stage().find_actor(1), nullptr);
    EXPECT_NEAR(fading.lock()->body_implementation().opacity(), 0.125, 1e-9);
    sixteenths(1);
    EXPECT_EQ(facade.stage().find_actor(1), nullptr);
    EXPECT_TRUE(slow_death->finished());
    // What it leaves answers for it.
    ASSERT_NE(facade.informer(1), nullptr);
    EXPECT_FLOAT_EQ(facade.informer(1)->position()->x, -10);
    // Without an actor it finishes as it starts.
    EXPECT_TRUE(run_now(facade.dead(7, false))->finished());
}

TEST_F(StageFacade, ABlockSwapTradesTwoUnitsPlacesAroundOppositeSidesOfTheirMidpoint) {
    const auto first = add(2, {6, 5});
    const auto second = add(1, {4, 5});
    const auto body_at = [](const actor_t& actor, math::vec3_t at) {
        const math::vec3_t p = actor.body_implementation().position;
        EXPECT_NEAR(p.x, at.x, 1e-3f);
        EXPECT_NEAR(p.z, at.z, 1e-3f);
    };
    // Without both actors nothing moves.
    run_now(facade.swap_block(1, 9, {6, 5}, {}, 0.25));
    sixteenths(4);
    body_at(*second, {-10, 0, -5});
    // The first unit given circles from (6, 5) to the destination (4, 5) through (5, 4); the second from (4, 5) to
    // where the first stood through (5, 6). Halfway is 0.125 s.
    run_now(facade.swap_block(2, 1, {4, 5}, {}, 0.25));
    sixteenths(2);
    body_at(*first, {-5, 0, 0});
    body_at(*second, {-5, 0, -10});
    sixteenths(2);
    body_at(*first, {-10, 0, -5});
    body_at(*second, {0, 0, -5});
}

TEST_F(StageFacade, TheFirstResiduumOfAUnitStays) {
    add(7, {4, 5});
    run_now(facade.erase_actor(7));
    add(7, {8, 2});
    run_now(facade.erase_actor(7));
    ASSERT_NE(facade.informer(7), nullptr);
    EXPECT_FLOAT_EQ(facade.informer(7)->position()->x, -10);
    EXPECT_FLOAT_EQ(facade.informer(7)->position()->z, -5);
}

TEST_F(StageFacade, TheFaderFollowsTheLowestPriorityWhileItsAnchorLives) {
    const auto actor = add(1, {4, 5});
    auto fade = std::make_shared<int>(0);
    // Priority 0 fades at the default pace: a full change in 0.15 s.
    run_now(facade.fade_actor(1, fade, {}, {}, 0, 0.25));
    EXPECT_TRUE(facade.is_actor_fading(1));
    sixteenths(1);
    EXPECT_NEAR(actor->body_implementation().opacity(), 1 - (1.0 / 16) / 0.15, 1e-9);
    sixteenths(2);
    EXPECT_NEAR(actor->body_implementation().opacity(), 0.25, 1e-9);
    // A show of lower priority comes first, at once when asked so.
    auto show = std::make_shared<int>(0);
    run_now(facade.show_actor(1, show, {-1, 0, 0, 0}, {}, -2));
    EXPECT_FALSE(facade.is_actor_fading(1));
    EXPECT_DOUBLE_EQ(actor->body_implementation().opacity(), 1.0);
    show.reset();
    sixteenths(1);
    EXPECT_TRUE(facade.is_actor_fading(1));
    // Once nobody asks, the fader goes as the actor is fully seen again.
    fade.reset();
    sixteenths(8);
    EXPECT_EQ(actor->fader(), nullptr);
    EXPECT_DOUBLE_EQ(actor->body_implementation().opacity(), 1.0);
}

class StageHugs : public StageFacade {
protected:
    StageHugs() { connect_hugs(); }

    /// Draws a frame, which places the clinging bodies.
    void drawn_frame() {
        frame(1.0 / 16);
        draw();
    }
};

TEST_F(StageHugs, AnImmediateHugRidesOnTheHostAndLeapsBackWhenItEnds) {
    const auto host = add(1, {4, 5});
    const auto clinger = add(2, {5, 5});
    run_now(facade.begin_hug(2, 1, true));
    ASSERT_TRUE(clinger->is_clinging());
    drawn_frame();
    // The clinger is east of the host: theta = 0, a = wrap(pi/2 + pi) - pi = pi/2; r = 2, and |a| < 100 degrees.
    const math::vec3_t on = clinger->body_implementation().position;
    EXPECT_NEAR(on.x, -10 + 2, 1e-4f);
    EXPECT_NEAR(on.y, 0.05f + 1.95f * 0.5f, 1e-4f);
    EXPECT_NEAR(on.z, -5 + 0.75f, 1e-4f);
    EXPECT_NEAR(clinger->body_implementation().yaw, pi / 2 + pi, 1e-5f);
    // The clinger keeps its own place; a second hug of the same host changes nothing.
    EXPECT_FLOAT_EQ(clinger->position()->x, -5);
    const std::shared_ptr<hug_t> first = hug_of(*clinger);
    run_now(facade.begin_hug(2, 1, false));
    EXPECT_EQ(hug_of(*clinger), first);
    // The host moves and the clinger rides along: now it is north-east of the host, a = pi/4.
    run_now(facade.set_cell(1, {4, 6}));
    drawn_frame();
    const float side = 2 * std::sin(pi / 4);
    EXPECT_NEAR(clinger->body_implementation().position.x, -10 + side, 1e-4f);
    EXPECT_NEAR(clinger->body_implementation().position.z, -10 + side + 0.75f, 1e-4f);
    // Ending it gently leaps back over 0.3 s, 3 high at the middle, to the clinger's own place.
    run_now(facade.end_hug(2));
    EXPECT_TRUE(clinger->is_clinging());
    for (int i = 0; i < 6; ++i) {
        drawn_frame();
    }
    EXPECT_FALSE(clinger->is_clinging());
    EXPECT_EQ(clinger->body_implementation().position, *clinger->draw_position());
}

TEST_F(StageHugs, AHugGoesWithItsClinger) {
    add(1, {4, 5});
    std::weak_ptr<actor_t> clinger = add(2, {5, 5});
    run_now(facade.begin_hug(2, 1, false));
    std::weak_ptr<hug_t> made = hug_of(*clinger.lock());
    ASSERT_FALSE(made.expired());
    run_now(facade.erase_actor(2));
    EXPECT_TRUE(clinger.expired());
    // The hug lets go on the next frame.
    frame(1.0 / 16);
    EXPECT_TRUE(made.expired());
}

class StageWarps : public StageFacade {
protected:
    StageWarps() {
        warp_hooks().read = [this](const warp_t& warp) -> std::optional<warp_reading_t> {
            return warp_reading_t{static_cast<gameid::UNIT_ID>(warp.source), cells};
        };
    }

    std::shared_ptr<warp_t> make_warp(gameid::UNIT_ID unit) {
        auto warp = std::make_shared<warp_t>();
        warp->source = static_cast<std::int32_t>(unit);
        return warp;
    }

    warp_cells_t cells{{4, 5}, 0, {8, 2}, 4, true};
};

TEST_F(StageWarps, AWarpBlinksToItsCellGrowsBackAndReturnsOnceItsHoldEnds) {
    const auto actor = add(1, {4, 5});
    const float full = actor->body_implementation().scale_x();
    auto hold = std::make_shared<int>(0);
    const auto warp = make_warp(1);
    run_now(facade.warp(1, warp, hold));
    // At the destination at once, grown from nothing, raised by 0.5 for direction 4 and facing it.
    expect_at(*actor, {10, 0, 10});
    EXPECT_FLOAT_EQ(actor->body_implementation().scale_x(), 0.0f);
    EXPECT_FLOAT_EQ(actor->body_implementation().elevation(), 0.5f);
    EXPECT_FLOAT_EQ(actor->start_yaw(), pi);
    sixteenths(2);
    EXPECT_FLOAT_EQ(actor->body_implementation().scale_x(), full * 0.625f);
    sixteenths(2);
    EXPECT_FLOAT_EQ(actor->body_implementation().scale_x(), full);
    // A second command for the same move shares the executor and does not blink again.
    run_now(facade.set_cell(1, {6, 6}));
    run_now(facade.warp(1, warp, hold));
    expect_at(*actor, {0, 0, -10});
    // Once the hold ends and the queued call has run, it blinks back to the origin.
    hold.reset();
    sixteenths(2);
    expect_at(*actor, {-10, 0, -5});
    EXPECT_FLOAT_EQ(actor->body_implementation().elevation(), 0.0f);
}

TEST_F(StageWarps, ASeeThroughUnitLeavesSeeThroughCopiesGoingAndComingBack) {
    auto init = std::make_shared<unit_actor_init_t>();
    init->unit = 1;
    init->record_id = 1;
    init->cell_x = 4;
    init->cell_y = 5;
    init->alpha = 0.5F;
    run_now(facade.add_actor(init));
    // The opacity of every copy a blink left behind, frame by frame, until the copies have shrunk away.
    const auto record_copies = [this](int frames) {
        std::vector<double> seen;
        for (int i = 0; i < frames; ++i) {
            layer().core.advancers().for_each([&seen](advancer::node_t& node) {
                if (const auto* left = dynamic_cast<const blink_copy_t*>(&node); left != nullptr && left->copy()) {
                    seen.push_back(left->copy()->implementation().opacity());
                }
            });
            sixteenths(1);
        }
        return seen;
    };
    auto hold = std::make_shared<int>(0);
    run_now(facade.warp(1, make_warp(1), hold));
    // The copy lives 0.2 s: in the frames at 0, 1/16, 2/16 and 3/16 s.
    EXPECT_EQ(record_copies(6), std::vector<double>(4, 0.5));
    hold.reset();
    // The return blink's copy is as see-through, though its executor is gone. Left inside a frame, it shrinks in that
    // frame too, so three frames see it.
    EXPECT_EQ(record_copies(8), std::vector<double>(3, 0.5));
}

TEST_F(StageWarps, ABlinkTowardNoDirectionKeepsTheFacingAndLiftsByTwo) {
    const auto actor = add(1, {4, 5}, 1, 2);
    ASSERT_FLOAT_EQ(actor->start_yaw(), pi / 2);
    cells = {{4, 5}, 0, {8, 2}, 8, false};
    run_now(facade.warp(1, make_warp(1), nullptr));
    expect_at(*actor, {10, 0, 10});
    EXPECT_FLOAT_EQ(actor->start_yaw(), pi / 2);
    EXPECT_FLOAT_EQ(actor->body_implementation().yaw, actor->base_yaw() + pi / 2);
    EXPECT_FLOAT_EQ(actor->body_implementation().elevation(), 2.0f);
    // A move that does not return stays where it went.
    sixteenths(4);
    expect_at(*actor, {10, 0, 10});
}

TEST_F(StageWarps, AWarpForAnotherUnitOrWithoutARecordDoesNothing) {
    const auto actor = add(1, {4, 5});
    // An empty record gives a node that finishes at its first drive.
    const node_ptr empty = run_now(facade.warp(1, nullptr, nullptr));
    sixteenths(1);
    EXPECT_TRUE(empty->finished());
    run_now(facade.warp(1, make_warp(2), nullptr));
    expect_at(*actor, {-10, 0, -5});
}

TEST_F(StageFacade, AnOrbitOverrideGivesTheFieldsValueBackWhenAskedForNone) {
    core::scene3d_t& scene = world().scene();
    scene.loaded.camera.azimuth = 0.5f;
    scene.loaded.camera_speed.azimuth = 8;
    run_now(facade.camera_orbit(NAN, NAN, NAN, 1));
    EXPECT_FLOAT_EQ(scene.camera_preset->azimuth, scene.active.camera.azimuth) << "no override, no change";
    // Half a second is a lag of 30 steps of 1/60 s.
    run_now(facade.camera_orbit(1.25f, NAN, NAN, 0.5f));
    EXPECT_FLOAT_EQ(scene.camera_preset->azimuth, 1.25f);
    EXPECT_FLOAT_EQ(scene.active.camera_speed.azimuth, 30);
    // Undoing it goes back at the time given, or at the field's own pace without one.
    run_now(facade.camera_orbit(NAN, NAN, NAN, 0.25f));
    EXPECT_FLOAT_EQ(scene.camera_preset->azimuth, 0.5f);
    EXPECT_FLOAT_EQ(scene.active.camera_speed.azimuth, 15);
    run_now(facade.camera_orbit(1.25f, NAN, NAN, 0.5f));
    run_now(facade.camera_orbit(NAN, NAN, NAN, NAN));
    EXPECT_FLOAT_EQ(scene.camera_preset->azimuth, 0.5f);
    EXPECT_FLOAT_EQ(scene.active.camera_speed.azimuth, 8);
}

TEST_F(StageFacade, TheFloorMapFollowsTheRevealBitOnlyWhenItChanges) {
    stratum::stratum_holder_t holder;
    ASSERT_TRUE(holder.CreateRogueMap({5, 6, 7, 8}, nullptr, nullptr, stratum::layout_mode::row_size, 1000));
    stratum::stratum_t& floor = *holder.floor();
    stage_facade_sources_t sources;
    sources.floor = [&floor] { return &floor; };
    stage_facade_t on_floor(layer().core, layer().world, std::move(sources));
    const auto count_with = [&](std::uint32_t flag) {
        return std::ranges::count_if(floor.map().cells, [flag](const auto& cell) { return (cell.flags & flag) != 0; });
    };
    const auto cells = static_cast<std::ptrdiff_t>(floor.map().cells.size());
    // Forcing while the bit is as it was changes nothing.
    on_floor.driver()->push(on_floor.reveal_floor(true));
    EXPECT_EQ(count_with(stratum::knowledge::revealed), 0);
    on_floor.driver()->push(on_floor.set_marker_mode(1))->push(on_floor.reveal_floor(false));
    sixteenths(1);
    EXPECT_EQ(count_with(stratum::knowledge::revealed), cells);
    static_cast<void>(floor.save_map());
    on_floor.driver()->push(on_floor.set_marker_mode(0))->push(on_floor.reveal_floor(false));
    sixteenths(1);
    EXPECT_EQ(count_with(stratum::knowledge::revealed), 0);
    // The next save writes the floor as it is now, not as it was revealed.
    EXPECT_TRUE(floor.map_changed());
    // Touched cells are visited; the index of every cell stands for none among others.
    const std::uint32_t index = static_cast<std::uint32_t>(floor.width() + 1);
    on_floor.driver()->push(on_floor.touch_radar({index, 0xFFFFFFFF}));
    EXPECT_EQ(count_with(stratum::knowledge::visited), 1);
    EXPECT_NE(floor.map().cells[index].flags & stratum::knowledge::visited, 0u);
}

TEST_F(StageFacade, TheHudSeesTheActorsOnTheStageAndTheirMarkers) {
    cockpit_host_t& host = facade.hud_host();
    const std::uint32_t empty = host.actor_change_count();
    add(1, {4, 5}, 1, 0, 7);
    add(2, {6, 5}, 1, 0, 7);
    EXPECT_NE(host.actor_change_count(), empty);
    const auto subjects = host.radar_subjects();
    ASSERT_EQ(subjects.size(), 2u);
    const auto first = subjects[0].lock();
    EXPECT_EQ(first->radar_kind(), 7);
    run_now(facade.marker(make_unit_set({1})));
    EXPECT_TRUE(first->on_radar());
    EXPECT_FALSE(subjects[1].lock()->on_radar());
    // Blind markers show nowhere; a hidden marker shows again once what hides it is gone.
    run_now(facade.blind_markers(true));
    EXPECT_FALSE(first->on_radar());
    run_now(facade.blind_markers(false));
    auto hiding = std::make_shared<int>(0);
    run_now(facade.hide_marker(hiding));
    EXPECT_FALSE(first->on_radar());
    hiding.reset();
    run_now(facade.marker(make_unit_set({1})));
    EXPECT_TRUE(first->on_radar());
    const std::uint32_t two = host.actor_change_count();
    run_now(facade.erase_actor(2));
    EXPECT_NE(host.actor_change_count(), two);
    EXPECT_EQ(host.radar_subjects().size(), 1u);
}

// The sight scope follows a camera on its way to the anchor actor: the HUD is told how far the anchor stands from the
// camera's point on the screen, and that the camera rests only while it has an anchor and nothing holds it or the
// turn.
TEST_F(StageFacade, TheHudSeesHowFarTheCameraIsFromItsAnchor) {
    cockpit_host_t& host = facade.hud_host();
    EXPECT_FALSE(host.stage_shift().settled) << "no anchor yet";
    const std::shared_ptr<actor_t> actor = add(2, {6, 5});
    run_now(facade.stage().follow(2));
    core::scene3d_t& scene = world().scene();
    scene.active.camera.position = *actor->draw_position();
    cockpit_host_t::stage_shift_t shift = host.stage_shift();
    EXPECT_EQ(shift.dx, 0);
    EXPECT_EQ(shift.dy, 0);
    EXPECT_TRUE(shift.settled);

    scene.active.camera.position = *actor->draw_position() + math::vec3_t{10, 0, 0};
    shift = host.stage_shift();
    EXPECT_NE(shift.dx, 0) << "the anchor stands off the camera's point";
    auto hold = std::make_shared<int>(0);
    facade.stage().hold_camera(hold);
    EXPECT_FALSE(host.stage_shift().settled);
    hold.reset();
    EXPECT_TRUE(host.stage_shift().settled);
    // A turn's presentation that holds the turn unsettles it too, for as long as it holds.
    auto turn = std::make_shared<int>(0);
    run_now(facade.progress_hold(turn));
    EXPECT_FALSE(host.stage_shift().settled);
    turn.reset();
    EXPECT_TRUE(host.stage_shift().settled);
}

TEST_F(StageFacade, TheViewTurnsToAPlaceAtTheFieldsPaceUnlessGivenATime) {
    core::scene3d_t& scene = world().scene();
    scene.loaded.camera_speed.position = {4, 5, 6};
    // The area (2, 3) to (4, 5) has its centre at cell (2.5, 3.5): world (-17.5, 0, 2.5), raised by 1.5.
    run_now(facade.view_cell(1, {2, 3, 4, 5}, 1.5f));
    EXPECT_EQ(scene.camera_preset->position, (math::vec3_t{-17.5f, 1.5f, 2.5f}));
    EXPECT_EQ(scene.active.camera_speed.position, (math::vec3_t{4, 5, 6}));
    run_now(facade.camera_at({1, 2, 3}, 0.25f));
    EXPECT_EQ(scene.camera_preset->position, (math::vec3_t{1, 2, 3}));
    EXPECT_EQ(scene.active.camera_speed.position, (math::vec3_t{15, 15, 15}));
    // A point with a NaN goes nowhere.
    run_now(facade.camera_at({NAN, 2, 3}, 0.25f));
    EXPECT_EQ(scene.camera_preset->position, (math::vec3_t{1, 2, 3}));
}

TEST_F(StageFacade, TheCameraTakesATimePerValueAndFloorPositions) {
    core::scene3d_t& scene = world().scene();
    scene.loaded.camera_speed.position = {4, 5, 6};
    // A NaN time keeps that axis at the field's pace; half a second is 30 steps, a quarter 15.
    run_now(facade.camera_at_each({1, 2, 3}, {0.5f, NAN, 0.25f}));
    EXPECT_EQ(scene.camera_preset->position, (math::vec3_t{1, 2, 3}));
    EXPECT_EQ(scene.active.camera_speed.position, (math::vec3_t{30, 5, 15}));
    run_now(facade.camera_at_each({NAN, 0, 0}, {1, 1, 1}));
    EXPECT_EQ(scene.camera_preset->position, (math::vec3_t{1, 2, 3})) << "a point with a NaN goes nowhere";
    // Cell (4, 5) of the 12 by 10 floor lies at world (-10, 0, -5); a NaN height is the floor.
    run_now(facade.camera_at_cell(cell_t{4, 5}, NAN, 0.5f));
    EXPECT_EQ(scene.camera_preset->position, (math::vec3_t{-10, 0, -5}));
    EXPECT_EQ(scene.active.camera_speed.position, (math::vec3_t{30, 30, 30}));
    run_now(facade.camera_at_cell(cell_point_t{4.5f, 2}, 1.5f, NAN));
    EXPECT_EQ(scene.camera_preset->position, (math::vec3_t{-7.5f, 1.5f, 10}));
    EXPECT_EQ(scene.active.camera_speed.position, (math::vec3_t{4, 5, 6}));

    scene.loaded.camera_speed.azimuth = 8;
    scene.loaded.camera_speed.elevation = 9;
    const float distance = scene.camera_preset->distance;
    run_now(facade.camera_orbit_each(1.25f, 0.5f, NAN, {0.5f, NAN, 1}));
    EXPECT_FLOAT_EQ(scene.camera_preset->azimuth, 1.25f);
    EXPECT_FLOAT_EQ(scene.active.camera_speed.azimuth, 30);
    EXPECT_FLOAT_EQ(scene.camera_preset->elevation, 0.5f);
    EXPECT_FLOAT_EQ(scene.active.camera_speed.elevation, 9);
    EXPECT_FLOAT_EQ(scene.camera_preset->distance, distance);

    // An orbit move: all three values in one time, the field's pace without one; a NaN value moves nothing.
    run_now(facade.camera_eye(2, 0.25f, NAN, 0.5f));
    EXPECT_FLOAT_EQ(scene.camera_preset->azimuth, 1.25f) << "nothing with a NaN";
    run_now(facade.camera_eye(2, 0.25f, 40, NAN));
    EXPECT_FLOAT_EQ(scene.camera_preset->azimuth, 2);
    EXPECT_FLOAT_EQ(scene.camera_preset->elevation, 0.25f);
    EXPECT_FLOAT_EQ(scene.camera_preset->distance, 40);
    EXPECT_FLOAT_EQ(scene.active.camera_speed.azimuth, 8);
    EXPECT_FLOAT_EQ(scene.active.camera_speed.elevation, 9);
    run_now(facade.camera_eye(2, 0.25f, 40, 1));
    EXPECT_FLOAT_EQ(scene.active.camera_speed.distance, 60);
    // With a time each: a NaN time is the field's pace for that value alone.
    run_now(facade.camera_eye_each(3, 0.5f, 50, {0.5f, NAN, 0.25f}));
    EXPECT_FLOAT_EQ(scene.camera_preset->azimuth, 3);
    EXPECT_FLOAT_EQ(scene.camera_preset->elevation, 0.5f);
    EXPECT_FLOAT_EQ(scene.camera_preset->distance, 50);
    EXPECT_FLOAT_EQ(scene.active.camera_speed.azimuth, 30);
    EXPECT_FLOAT_EQ(scene.active.camera_speed.elevation, 9);
    EXPECT_FLOAT_EQ(scene.active.camera_speed.distance, 15);
    run_now(facade.camera_eye_each(4, NAN, 50, {1, 1, 1}));
    EXPECT_FLOAT_EQ(scene.camera_preset->azimuth, 3) << "nothing with a NaN value";

    const float aspect = scene.perspective_preset->aspect;
    run_now(facade.camera_lens_first(0.9f, 0.25f));
    EXPECT_FLOAT_EQ(scene.perspective_preset->fov_y, 0.9f);
    EXPECT_FLOAT_EQ(scene.active.perspective_lags.fov_y, 15);
    EXPECT_FLOAT_EQ(scene.perspective_preset->aspect, aspect);
}

TEST_F(StageFacade, AGuardedLogLineReadsItsFlagWhenItRuns) {
    auto skip = std::make_shared<bool>(false);
    auto holder = std::make_shared<int>(0);
    const node_ptr guarded = facade.push_guarded_log(1, u"dropped", holder, skip);
    *skip = true;
    run_now(guarded);
    run_now(facade.push_log(2, u"kept"));
    const auto& history = facade.cockpit().sorted_history();
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].key, 2u);
}

TEST_F(StageFacade, TheHudCommandsChangeOnlyPanelsThatAreThere) {
    // Without the party's panels the gauges' commands do nothing.
    EXPECT_TRUE(run_now(facade.update_mp(3, 5))->finished());
    facade.cockpit().make_drawers(1, 1, {10, 0, 0}, {10, 0, 0}, 1);
    const struct {
        std::int32_t current, maximum, shown, pips;
    } mp_cases[] = {{5, -3, 0, 0}, {9, 4, 4, 4}, {2, 6, 2, 6}};
    for (const auto& c : mp_cases) {
        run_now(facade.update_mp(c.current, c.maximum));
        EXPECT_EQ(facade.cockpit().mp_drawer()->current(), c.shown) << c.current << "/" << c.maximum;
        EXPECT_EQ(facade.cockpit().mp_drawer()->pips().size(), static_cast<std::size_t>(c.pips));
    }
    const struct { std::int32_t tp, maximum, gauge; } tp_cases[] = {{150, 100, 100}, {-5, 100, 0}, {40, 100, 40}};
    for (const auto& c : tp_cases) {
        run_now(facade.update_tp(1, c.tp, c.maximum, false));
        EXPECT_EQ(facade.cockpit().tp_drawer()->tp().target(), c.gauge) << c.tp;
    }
}

TEST_F(StageFacade, TheHudsOtherCommandsReachTheirPanels) {
    facade.cockpit().make_drawers(1, 1, {10, 2, 0}, {10, 4, 0}, 1);
    const mp_drawer_t& mp = *facade.cockpit().mp_drawer();
    const std::size_t entries = mp.entry_count();
    run_now(facade.mp_flash(1));
    EXPECT_EQ(mp.entry_count(), entries + 1) << "a swelling copy of the pip";

    // A companion's panel reached by its actor id rather than by its unit.
    run_now(facade.add_valet(5, 201, 3, 20, 40, 0, true));
    run_now(facade.update_valet_lv_by_actor(201, 6));
    run_now(facade.update_valet_hp_by_actor(201, 30, 50));
    const vl_drawer_t* valet = facade.cockpit().find_valet_by_actor(201);
    ASSERT_NE(valet, nullptr);
    EXPECT_EQ(valet->level(), 6);
    EXPECT_EQ(valet->max_hp(), 50);
    EXPECT_EQ(valet->hp().target(), 30);

    const auto holder = std::make_shared<int>();
    run_now(facade.show_captions(u"Fire", u"x2", holder));
    ASSERT_NE(facade.cockpit().caption(1)->line(1), nullptr);
    EXPECT_EQ(facade.cockpit().caption(1)->line(0)->text().view(), u"Fire");
    EXPECT_EQ(facade.cockpit().caption(1)->line(1)->text().view(), u"x2");

    EXPECT_EQ(facade.cockpit().live_miasma(), nullptr);
    run_now(facade.show_miasma(0, true));
    EXPECT_NE(facade.cockpit().live_miasma(), nullptr);
}

TEST_F(StageFacade, AFigurePopsUpForAModelOrSpriteRecordOnly) {
    // The record's scales 2 and 1.5, and 0.5 without btConfig 82.
    const auto figure = make_shape_ex(layer().core, layer().world, *find_actorinf(3));
    EXPECT_NE(figure->wrapped(), nullptr);
    EXPECT_FLOAT_EQ(figure->factor(), 2 * 1.5F * 0.5F * current_display().scale);
    EXPECT_EQ(make_shape_ex(layer().core, layer().world, *find_actorinf(4))->wrapped(), nullptr);

    const std::size_t before = layer().core.suiciders().size();
    run_now(facade.pop_actor(4, {3, 4}));
    run_now(facade.pop_actor(99, {3, 4}));
    EXPECT_EQ(layer().core.suiciders().size(), before) << "an effect record and no record pop nothing";
    run_now(facade.pop_actor(3, {3, 4}));
    EXPECT_EQ(layer().core.suiciders().size(), before + 1);
    sixteenths(39);
    EXPECT_EQ(layer().core.suiciders().size(), before + 1) << "a figure rises for 2.5 s";
    sixteenths(2);
    EXPECT_EQ(layer().core.suiciders().size(), before);
}

TEST_F(StageFacade, AUnitsSinglyEntryStandsOnItsActorRaisedByItsOffset) {
    singlyinf_t mark;
    mark.id = 11;
    mark.effect_number = 702;
    mark.height_offset = 3;
    singlyinf_t flash;
    flash.id = 25;
    flash.effect_number = screen_flash_effect;
    data.put_table(singly_table, {mark, flash});
    add(1, {4, 5});
    const auto marks = [] {
        std::vector<math::vec3_t> found;
        if (CVertexMgr* batcher = CVertexMgr::Find(efEffect::CPopup::overlay_group)) {
            for (const CBillboard* made : batcher->Billboards()) {
                if (made != nullptr) {
                    found.push_back(made->initial.pos);
                }
            }
        }
        return found;
    };

    // Cell (4, 5) lies at world (-10, 0, -5).
    run_now(facade.singly_at_actor(11, 1));
    ASSERT_EQ(marks().size(), 1u);
    EXPECT_FLOAT_EQ(marks()[0].x, -10);
    EXPECT_FLOAT_EQ(marks()[0].y, 3);
    EXPECT_FLOAT_EQ(marks()[0].z, -5);
    run_now(facade.singly_at_actor(11, 9));
    run_now(facade.singly_at_actor(12, 1));
    EXPECT_EQ(marks().size(), 1u) << "no actor, or no entry: nothing";

    const std::size_t before = layer().core.suiciders().size();
    run_now(facade.singly_at_actor(25, 1));
    EXPECT_EQ(layer().core.suiciders().size(), before + 1) << "the white screen flash";
    CEffect::ClearAll();
}

TEST_F(StageFacade, ACompanionsPanelLeavesWithItsActor) {
    add(5, {4, 5});
    run_now(facade.add_valet(5, 201, 3, 20, 40, 0, true));
    ASSERT_NE(facade.cockpit().find_valet_by_unit(5), nullptr);
    run_now(facade.update_valet_lv(5, 4));
    EXPECT_EQ(facade.cockpit().find_valet_by_unit(5)->level(), 4);
    run_now(facade.erase_actor(5));
    EXPECT_EQ(facade.cockpit().find_valet_by_unit(5), nullptr);
}

TEST_F(StageFacade, ATpUpdateMarksTheUnitLowFromItsOwnTp) {
    const auto actor = add(1, {4, 5});
    std::vector<std::int32_t> asked;
    actor_hooks().motion_of = [&asked](std::int32_t state) -> std::optional<motion_entry_t> {
        asked.push_back(state);
        return motion_entry_t{"STAND", 3, false};
    };
    // Without btConfig 27 a unit is low at 0 TP or less, even when the gauge shows 0 for it.
    run_now(facade.update_tp(1, 10, 100, false));
    EXPECT_TRUE(asked.empty());
    run_now(facade.update_tp(1, -5, 100, false));
    EXPECT_EQ(asked, std::vector<std::int32_t>{3});
}

TEST_F(StageFacade, ModelsDrawWithoutTheDarknessLightWhileItIsLit) {
    ASSERT_TRUE(stage_lights().light_override);
    EXPECT_EQ(stage_lights().light_override(), std::nullopt);
    run_now(facade.show_dark(0.5f, 1));
    sixteenths(2);
    const dark_light_t dark = facade.cockpit().dark_light();
    ASSERT_TRUE(dark.lit);
    const std::optional<light_override_t> wanted = stage_lights().light_override();
    ASSERT_TRUE(wanted);
    EXPECT_EQ(wanted->light, dark.slot);
    EXPECT_EQ(wanted->ambient, dark.base_ambient);
    // The darkness fades out over 1.5 s and ends while the stage is there.
    run_now(facade.show_dark(0, 1));
    sixteenths(26);
    EXPECT_EQ(facade.cockpit().live_dark(), nullptr);
    EXPECT_EQ(stage_lights().light_override(), std::nullopt);
}

TEST_F(StageFacade, AnActionsEffectRidesOnItsUsersBodyOnlyWhenTheUserHasAnActor) {
    const auto user = add(1, {4, 5});
    std::vector<std::shared_ptr<const puppet::locater_t>> points;
    table_effect_hooks().action_effect = [&](interface_t&, std::int32_t, const effect_source_t&, std::int32_t,
                                             const std::vector<cell_point_t>&, const std::vector<cell_point_t>&, held_t,
                                             std::shared_ptr<const puppet::locater_t> point) {
        points.push_back(std::move(point));
        return node_ptr{};
    };
    for (const gameid::UNIT_ID attached : {1, 0, 9}) {
        EXPECT_NE(facade.action_effect(5, {}, 2, {}, {}, nullptr, attached), nullptr) << "a command either way";
    }
    table_effect_hooks() = {};
    ASSERT_EQ(points.size(), 3u);
    ASSERT_NE(points[0], nullptr);
    EXPECT_EQ(points[0]->index(), 0u) << "the body's first point";
    const math::vec3_t at = points[0]->position();
    const math::vec3_t body = user->body_implementation().locator_position(0);
    EXPECT_EQ(at.x, body.x);
    EXPECT_EQ(at.z, body.z);
    EXPECT_EQ(points[1], nullptr) << "an effect that rides on nobody";
    EXPECT_EQ(points[2], nullptr) << "a user without an actor";
}

TEST_F(StageFacade, PausingTheMusicRemembersOnlyAPieceThatPlays) {
    test::fresh_store_t store;
    data::edit_dungeon_data().music_number = 7;
    set_named_int("MusicNo", 0);
    run_now(facade.music(0));
    EXPECT_EQ(data::dungeon_data().music_number, 7);
    set_named_int("MusicNo", 12);
    run_now(facade.music(0));
    EXPECT_EQ(data::dungeon_data().music_number, 12);
    // Modes other than 0 to 2 do nothing.
    set_named_int("MusicNo", 3);
    run_now(facade.music(5));
    EXPECT_EQ(data::dungeon_data().music_number, 12);
}

TEST_F(StageFacade, StoppedTimeInvertsTheActorsThatTakeStageEffectsWhileItsHolderLives) {
    const auto plain = add(1, {4, 5}, 1);
    const auto taking = add(2, {6, 5}, 2);
    std::shared_ptr<const void> held;
    run_now(facade.the_world([&held](std::shared_ptr<const void>&& holder) { held = std::move(holder); }));
    ASSERT_NE(held, nullptr);
    EXPECT_FALSE(plain->is_inverted());
    EXPECT_TRUE(taking->is_inverted());
    // An actor that comes while it lasts takes it too.
    const auto late = add(3, {8, 5}, 2);
    EXPECT_TRUE(late->is_inverted());
    held.reset();
    EXPECT_FALSE(taking->is_inverted());
    EXPECT_FALSE(late->is_inverted());
}

TEST_F(StageFacade, AScriptedSequenceEndsAndLetsGoOfEverything) {
    const auto actor = add(1, {4, 5});
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> watched = token;
    std::weak_ptr<driver::node_t> first;
    std::weak_ptr<driver::node_t> last;
    {
        node_ptr run = facade.run(1, {6, 5}, 0.25);
        first = run;
        node_ptr tail =
            facade.front_driver()->push(run)->push(facade.wait_time(0.25))->push(facade.release(std::move(token)));
        last = tail->push(facade.turn_actor(1, 4, false, true));
    }
    // Two cells at 0.25 s a cell, then a quarter second's wait.
    sixteenths(8);
    expect_at(*actor, {0, 0, -5});
    EXPECT_FALSE(watched.expired());
    sixteenths(4);
    EXPECT_TRUE(watched.expired());
    EXPECT_FLOAT_EQ(actor->start_yaw(), pi);
    sixteenths(1);
    EXPECT_TRUE(facade.front_driver()->empty());
    EXPECT_TRUE(first.expired());
    EXPECT_TRUE(last.expired());
}

} // namespace
