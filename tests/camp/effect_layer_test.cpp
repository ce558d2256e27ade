/*
 * Checks the effects that a camp scene starts and the layer they share, which times itself out.
 * The fixture replaces the spawning hook with a recorder and starts a camp process on a storage
 * facility, so the tests can read what would be spawned and drive the layer by hand through
 * advance.
 */
#include "camp/facility/facilities.h"
#include "camp/scene/camp_process.h"
#include "camp/show/effect_layer.h"
#include "camp/support/camp_fixture.h"
#include "data/support/data_folder.h"
#include "device/d3d/app.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace velmora;
using testing::ElementsAre;

inputter::state_t running(double seconds) {
    inputter::state_t state;
    state.seconds = seconds;
    state.runs = true;
    return state;
}

struct CampEffects : test::camp_fixture_t {
    CampEffects() {
        // Keeps only scale and colour, in the order of the calls; the position is dropped.
        camp::camp_hooks().spawn_rising_effect = [this](math::vec3_t, float scale, std::uint32_t colour) {
            spawned.emplace_back(scale, colour);
        };
        camp::start_camp_process(io(), std::make_shared<camp::storage_t>());
        scene = camp::current_camp().get();
    }

    camp::system_t* scene = nullptr;
    std::vector<std::pair<float, std::uint32_t>> spawned;
};

TEST_F(CampEffects, TwoRisingEffectsShareOneLayerThatOutlivesTheLast) {
    camp::camp_effect(*scene, false);
    EXPECT_THAT(spawned, ElementsAre(std::pair{2.0F, 0xC8C83232U}, std::pair{2.0F, 0xC8C85032U}));
    EXPECT_TRUE(scene->effects_used());
    const auto layer = camp::ensure_effect_layer(*scene, 0);
    layer->advance(running(4));
    camp::camp_effect(*scene, false);
    EXPECT_EQ(camp::ensure_effect_layer(*scene, 0), layer);
    // Four seconds have run, yet the second effect puts the time back to 10. After 9.9 more
    // seconds 0.1 is left, so the layer is still adopted, and the next 0.2 ends it.
    EXPECT_EQ(layer->remaining(), 10);
    layer->advance(running(9.9));
    EXPECT_TRUE(layer->adopted());
    // With no effect alive the layer leaves the scene once its time is up, and the next start makes another.
    layer->advance(running(0.2));
    EXPECT_FALSE(layer->adopted());
    EXPECT_NE(camp::ensure_effect_layer(*scene, 1), layer);
}

// The effects' size is that of btConfig as it reads now: a table laid anew, read again, sizes the next effects.
TEST_F(CampEffects, TheEffectsTakeTheSizeOfTheTableReadNow) {
    test::data_folder_t data;
    for (const auto& [cell, scale] : {std::pair{10.0F, 4.0F}, std::pair{2.5F, 1.0F}}) {
        data.put_config({{72, cell}});
        // Each effect adds two records, so the last round's must go first. The scale is 0.4 of the
        // cell: 10 gives 4 and 2.5 gives 1.
        spawned.clear();
        camp::camp_effect(*scene, false);
        EXPECT_THAT(spawned, ElementsAre(std::pair{scale, 0xC8C83232U}, std::pair{scale, 0xC8C85032U})) << cell;
    }
}

TEST_F(CampEffects, NarrowScreensMoveTheEyeBack) {
    // Below 16:9 the distance grows by the ratio of the two aspects: 30 * (16/9) / (4/3) = 40.
    // Wider screens keep 30, and the sign is dropped.
    EXPECT_DOUBLE_EQ(camp::effect_camera_distance(-30, 4.0 / 3), 40);
    EXPECT_DOUBLE_EQ(camp::effect_camera_distance(-30, 16.0 / 9), 30);
    EXPECT_DOUBLE_EQ(camp::effect_camera_distance(-30, 21.0 / 9), 30);
}

TEST_F(CampEffects, TheLayerDrawsWithoutDisturbingTheScene) {
    const auto layer = camp::ensure_effect_layer(*scene, 10);
    // This is a copy, not a reference, so it still holds the old viewport after draw.
    const view_state_t before = D3D_App().kept;
    layer->draw({});
    EXPECT_EQ(D3D_App().kept.viewport, before.viewport);
}

} // namespace
