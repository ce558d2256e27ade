// The stage's own operations played by its back container and the real scene core, in frames of 1/16 s. On the
// 12 by 10 floor cell (x, y) lies at world ((x - 6) 5, 0, (4 - y) 5).

#include "core/driver/container.h"
#include "core/world/has_3d.h"
#include "data/tables/presentation.h"
#include "effect/billboard.h"
#include "effect/effect.h"
#include "effect/engine/factory.h"
#include "effect/vertex_mgr.h"
#include "interface/aura_bursts.h"
#include "interface/stage_lights.h"
#include "interface/support/motion_stage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

using namespace velmora;
using namespace velmora::Interface;

constexpr float nan = std::numeric_limits<float>::quiet_NaN();

std::size_t live_effects() {
    return CEffect::TableSize() - CEffect::FreeSlotCount();
}

gfx::light_t white_point_light() {
    gfx::light_t light;
    light.type = D3DLIGHT_POINT;
    light.diffuse = {1, 0.5f, 0.25f, 1};
    light.position = {nan, 3, nan};
    light.range = 40;
    light.attenuation0 = 1;
    return light;
}

class StageOperations : public test::motion_stage_t {
protected:
    StageOperations() {
        singlyinf_t fixed;
        fixed.id = 1;
        fixed.effect_number = 10;
        fixed.height_offset = 3;
        fixed.fixed_scale = 2;
        singlyinf_t sized;
        sized.id = 2;
        sized.effect_number = 10;
        sized.scale_factor = 0.5f;
        singlyinf_t aimed;
        aimed.id = 3;
        aimed.effect_number = screen_flash_effect;
        singlyinf_t relative;
        relative.id = 4;
        relative.effect_number = 10;
        relative.height_factor = 0.5f;
        relative.flags = decltype(relative.flags)({singly_flag_t::quiet});
        data.put_table(singly_table, {fixed, sized, aimed, relative});
    }
    ~StageOperations() override {
        singly_hooks() = {};
        CEffect::ClearAll();
    }

    core::scene3d_t& scene() { return layer().world.scene(); }
};

TEST_F(StageOperations, ALightFadesInStaysWhileItsOwnerLivesThenFadesOutAndFreesItsSlot) {
    auto owner = std::make_shared<int>(0);
    gfx::light_t given = white_point_light();
    given.specular = {};
    start(stage.light(owner, given, 0.5, 0.25));
    sixteenths(1);
    // The command ran in the first frame and took slot 0; the light, stepped after the drivers, is 1/16 s in.
    ASSERT_EQ(scene().light_in_use[0], 1u);
    EXPECT_FLOAT_EQ(scene().lights[0].diffuse.r, 0.125f);
    // An unset coordinate of a point light stands at 0.
    EXPECT_EQ(scene().lights[0].position, (math::vec3_t{0, 3, 0}));
    sixteenths(3);
    // 4/16 s of a 0.5 s fade-in: half of each colour, and the black specular stays black.
    EXPECT_FLOAT_EQ(scene().lights[0].diffuse.r, 0.5f);
    EXPECT_FLOAT_EQ(scene().lights[0].diffuse.g, 0.25f);
    EXPECT_EQ(scene().lights[0].specular.r, 0);
    sixteenths(6);
    EXPECT_EQ(scene().lights[0].diffuse, given.diffuse);
    owner.reset();
    // 2/16 s of a 0.25 s fade-out: half.
    sixteenths(2);
    EXPECT_FLOAT_EQ(scene().lights[0].diffuse.r, 0.5f);
    EXPECT_EQ(scene().light_in_use[0], 1u);
    sixteenths(2);
    EXPECT_EQ(scene().light_in_use[0], 0u);
}

TEST_F(StageOperations, ANinthLightAndALightWithoutOwnerTakeNoSlot) {
    std::vector<std::shared_ptr<int>> owners;
    for (int i = 0; i < 8; ++i) {
        owners.push_back(std::make_shared<int>(i));
        start(stage.light(owners.back(), white_point_light(), 0, 0));
    }
    sixteenths(1);
    const auto before = scene().lights;
    auto ninth = std::make_shared<int>(9);
    gfx::light_t other = white_point_light();
    other.diffuse = {0, 1, 0, 1};
    start(stage.light(ninth, other, 0, 0));
    sixteenths(2);
    EXPECT_EQ(scene().lights, before);
    EXPECT_EQ(ninth.use_count(), 1) << "a light that found no slot is not kept";
    owners.clear();
    // Without fade-out the lights go in the first frame after their owners.
    sixteenths(1);
    EXPECT_EQ(scene().light_in_use, (std::array<std::uint32_t, gfx::light_count>{}));
    start(stage.light(nullptr, white_point_light(), 0, 0));
    sixteenths(1);
    EXPECT_EQ(scene().light_in_use[0], 0u);
}

TEST_F(StageOperations, CommandsActWhenTheyStartNotWhenTheyAreBuilt) {
    auto held = std::make_shared<int>(1);
    std::weak_ptr<int> watched = held;
    int calls = 0;
    node_ptr released = stage.release(std::move(held));
    node_ptr called = stage.call([&] { ++calls; });
    node_ptr shaken = stage.shake(2.5f, 0.75);
    EXPECT_FALSE(watched.expired());
    stage.driver()->push(stage.wait_time(0.25))->push(released)->push(called)->push(stage.call({}))->push(shaken);
    // The wait ends in its fourth frame, and what is chained after it runs in that frame.
    sixteenths(3);
    EXPECT_FALSE(watched.expired());
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(scene().shakes.empty());
    sixteenths(1);
    EXPECT_TRUE(watched.expired());
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(scene().shakes.size(), 1u);
    EXPECT_EQ(scene().shakes[0].amplitude, 2.5f);
    EXPECT_EQ(scene().shakes[0].duration, 0.75);
}

TEST_F(StageOperations, FocusFollowsOnlyUnitsWithActors) {
    add(1, {6, 4});
    start(stage.focus(7));
    sixteenths(1);
    EXPECT_FALSE(stage.is_tracking());
    start(stage.focus(1));
    sixteenths(1);
    EXPECT_TRUE(stage.is_tracking());
    start(stage.unfocus());
    sixteenths(1);
    EXPECT_FALSE(stage.is_tracking());
}

TEST_F(StageOperations, SinglyRowsPlaceTheirEffectByHeightAndScaleModes) {
    const std::vector<singly_target_t> targets{{{6, 4, 0, 0}, 1}, {{7, 4, 0, 0}, 2}};
    const singly_size_query_t figure = [](std::int32_t key) -> std::optional<std::pair<float, float>> {
        if (key == 1) {
            return std::pair{4.0f, 10.0f};
        }
        return std::nullopt;
    };
    // Fixed: 3 above each cell, scale 2 whatever the figure.
    const auto fixed = place_singly(1, {6, 6, 0, 0}, targets, figure);
    ASSERT_TRUE(fixed);
    EXPECT_EQ(fixed->entries, (std::vector<singly_entry_t>{{0, 3, 0, 2}, {5, 3, 0, 2}}));
    EXPECT_EQ(fixed->kind, 3);
    // A scale factor of the figure's size: 0.5 x 4, and 0.5 x 2.5 for a figure the query cannot tell.
    const auto sized = place_singly(2, {6, 6, 0, 0}, targets, figure);
    ASSERT_TRUE(sized);
    EXPECT_EQ(sized->entries[0].scale, 2.0f);
    EXPECT_EQ(sized->entries[1].scale, 1.25f);
    // Half the figure's height, 7.5 by default; the quiet flag picks the second way.
    const auto relative = place_singly(4, {6, 6, 0, 0}, targets, figure);
    ASSERT_TRUE(relative);
    EXPECT_EQ(relative->entries[0].y, 5.0f);
    EXPECT_EQ(relative->entries[1].y, 3.75f);
    EXPECT_FALSE(relative->with_scale);
    EXPECT_EQ(relative->kind, 2);
    // No targets, or no row: nothing placed.
    EXPECT_FALSE(place_singly(1, {}, {}, figure));
    EXPECT_FALSE(place_singly(99, {}, targets, figure));
}

TEST_F(StageOperations, AnAimedSinglyOnItsSourceCellLies175AwayAndOneToSixUp) {
    const std::vector<singly_target_t> on_source(50, {{6, 4, 0, 0}, 0});
    const auto aimed = place_singly(3, {6, 4, 0, 0}, on_source, {});
    ASSERT_TRUE(aimed);
    for (const singly_entry_t& entry : aimed->entries) {
        EXPECT_NEAR(std::hypot(entry.x, entry.z), 1.75f, 1e-5f);
        EXPECT_GE(entry.y, 1.0f);
        EXPECT_LE(entry.y, 6.0f);
        // Pi from the source, turned by at most 95 degrees either way: never more than 85 degrees past the side.
        EXPECT_LE(entry.z, 1.75f * std::cos(1.6580628f - std::numbers::pi_v<float>) + 1e-5f);
    }
}

TEST_F(StageOperations, TheScreenFlashNumberFlashesOnceAnEntryAndStartsNoEffect) {
    int flashes = 0;
    singly_hooks().screen_flash = [&](double speed, double seconds) {
        EXPECT_EQ(speed, 1.0);
        EXPECT_EQ(seconds, 0.3);
        ++flashes;
    };
    const std::size_t before = live_effects();
    start(stage.singly(3, {6, 4, 0, 0}, {{{6, 4, 0, 0}, 0}, {{7, 4, 0, 0}, 0}, {{8, 4, 0, 0}, 0}}, {}));
    sixteenths(1);
    EXPECT_EQ(flashes, 3);
    EXPECT_EQ(live_effects(), before);
    // A command for a row that does not exist runs and does nothing.
    node_ptr nothing = stage.singly(99, {}, {{{6, 4, 0, 0}, 0}}, {});
    start(nothing);
    sixteenths(1);
    EXPECT_TRUE(stage.driver()->empty());
}

std::int32_t first_ready(bool held) {
    for (std::int32_t n = first_effect_number; n <= last_effect_number; ++n) {
        if (is_held_effect(n) == held && effect_recipe_ready(n)) {
            return n;
        }
    }
    return 0;
}

TEST_F(StageOperations, HeldNumbersStartedBySinglyRunInTheTableAndAreFreedWhenTheyEnd) {
    const std::int32_t number = first_ready(true);
    ASSERT_NE(number, 0);
    stage_effects_t kept;
    spawn_singly(number, {{0, 0, 0, 1}, {5, 0, 0, 1}}, true, kept);
    EXPECT_EQ(kept.size(), 2u);
    EXPECT_GE(live_effects(), 2u);
    // The stage flag is put back.
    EXPECT_FALSE(CEffect::StageFlag);
    CEffect::ClearAll();
    kept.prune();
    EXPECT_EQ(kept.size(), 0u);
}

TEST_F(StageOperations, AResidentAuraHoldsOnlyANumberWhoseObjectComesBack) {
    const std::int32_t loose = first_ready(false);
    ASSERT_NE(loose, 0);
    const std::size_t before = live_effects();
    EXPECT_EQ(start_aura_effect(loose, {0, 0, 0}, 1, true), nullptr);
    EXPECT_EQ(live_effects(), before);

    const std::int32_t held = first_ready(true);
    std::unique_ptr<running_effect_i> effect = start_aura_effect(held, {0, 0, 0}, 1, true);
    ASSERT_NE(effect, nullptr);
    EXPECT_FALSE(effect->ended());
    // When the engine ends it, the handle knows, and ending it again touches nothing.
    CEffect::ClearAll();
    EXPECT_TRUE(effect->ended());
    effect->end();
    effect.reset();
}

TEST_F(StageOperations, AResidentAurasEffectPausesWithTheStageUnlessTheAuraIsFree) {
    const std::int32_t held = first_ready(true);
    ASSERT_NE(held, 0);
    const auto stage_bound = [] {
        std::size_t count = 0;
        for (std::size_t slot = 0; slot < CEffect::TableSize(); ++slot) {
            if (const CEffect* effect = CEffect::TableEntry(slot); effect && effect->updateMask == 2) {
                ++count;
            }
        }
        return count;
    };
    CEffect::StageFlag = false;
    const std::size_t before = stage_bound();
    const std::unique_ptr<running_effect_i> bound = start_aura_effect(held, {0, 0, 0}, 1, true);
    ASSERT_NE(bound, nullptr);
    EXPECT_GT(stage_bound(), before);
    EXPECT_FALSE(CEffect::StageFlag);
    const std::size_t with_bound = stage_bound();
    const std::unique_ptr<running_effect_i> free = start_aura_effect(held, {0, 0, 0}, 1, false);
    ASSERT_NE(free, nullptr);
    EXPECT_EQ(stage_bound(), with_bound) << "a free aura's effect runs on while the stage stands still";
    CEffect::ClearAll();
}

TEST_F(StageOperations, PulseBurstsLeaveTheStageFlagAsTheyFoundIt) {
    for (const bool before : {false, true}) {
        for (const bool spawn_flag : {false, true}) {
            CEffect::StageFlag = before;
            burst_aura({aura_spawner_t::smoke2, {0, 0, 0}, 3, 7, 0, spawn_flag});
            burst_aura({aura_spawner_t::pulse, {0, 0, 0}, 3, 7, 4, spawn_flag});
            EXPECT_EQ(CEffect::StageFlag, before);
        }
    }
    CEffect::StageFlag = false;
}

TEST_F(StageOperations, AnEvasionAuraBurstsIntoARingOfPuffsAtItsStrength) {
    burst_aura({aura_spawner_t::evasion, {0, 0, 0}, 3, 2, 0, true});
    const CVertexMgr* puffs = CVertexMgr::Find(5);
    ASSERT_NE(puffs, nullptr);
    EXPECT_EQ(puffs->BillboardCount(), 10u);
    for (const CBillboard* puff : puffs->Billboards()) {
        if (puff != nullptr) {
            EXPECT_FLOAT_EQ(puff->initial.pos.y, 2.0f) << "the strength is the ring's height";
            EXPECT_EQ(puff->updateMask, 2u) << "made under the burst's spawn flag";
        }
    }
    EXPECT_FALSE(CEffect::StageFlag);
    CEffect::ClearAll();
}

TEST_F(StageOperations, AScriptedSequenceRunsEachCommandInTurnAndLeavesNothingBehind) {
    std::weak_ptr<actor_t> walker = add(1, {6, 4});
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> watched = token;
    int flashes = 0;
    singly_hooks().screen_flash = [&](double, double) { ++flashes; };
    std::vector<std::weak_ptr<driver::node_t>> commands;
    const auto kept = [&](node_ptr node) {
        commands.push_back(node);
        return node;
    };
    // The camera follows the walker over two cells east at 0.2 s a cell; where it arrives a light comes up and the
    // screen flashes; a quarter of a second later the light's owner is let go, and the light fades out over 0.25 s.
    stage.driver()
        ->push(kept(stage.focus(1)))
        ->push(kept(stage.run(1, {8, 4}, 0.2)))
        ->push(kept(stage.light(token, white_point_light(), 0, 0.25)))
        ->push(kept(stage.singly(3, {6, 4, 0, 0}, {{{8, 4, 0, 0}, 1}}, {})))
        ->push(kept(stage.wait_time(0.25)))
        ->push(kept(stage.release(std::move(token))));
    sixteenths(2);
    EXPECT_TRUE(stage.is_tracking());
    EXPECT_NEAR(walker.lock()->position()->x, 10 * 0.125f / 0.4f, 1e-4);
    sixteenths(4);
    EXPECT_EQ(scene().light_in_use[0], 0u);
    EXPECT_EQ(flashes, 0);
    // The run ends at 0.4 s, inside frame 7; the light and the flash follow in that frame.
    sixteenths(1);
    EXPECT_EQ(*walker.lock()->position(), (math::vec3_t{10, 0, 0}));
    EXPECT_EQ(scene().light_in_use[0], 1u);
    EXPECT_EQ(flashes, 1);
    EXPECT_FALSE(watched.expired());
    // The wait, started by the run's end, steps in frames 8 to 11 and lets the release run in frame 11, after the
    // light's own step of that frame. The light fades out from frame 12 by 1/16 s a frame and gives its slot back
    // once 0.25 s have passed, in frame 15.
    sixteenths(3);
    EXPECT_FALSE(watched.expired());
    sixteenths(1);
    EXPECT_TRUE(watched.expired());
    EXPECT_EQ(scene().lights[0].diffuse.r, 1.0f);
    sixteenths(1);
    EXPECT_FLOAT_EQ(scene().lights[0].diffuse.r, 0.75f);
    sixteenths(2);
    EXPECT_FLOAT_EQ(scene().lights[0].diffuse.r, 0.25f);
    EXPECT_EQ(scene().light_in_use[0], 1u);
    sixteenths(1);
    EXPECT_EQ(scene().light_in_use[0], 0u);

    EXPECT_TRUE(stage.driver()->empty());
    for (const auto& command : commands) {
        EXPECT_TRUE(command.expired());
    }
    stage.erase_actor(1);
    EXPECT_TRUE(walker.expired());
}

} // namespace
