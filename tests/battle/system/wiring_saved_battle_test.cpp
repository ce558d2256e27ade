/*
 * Checks that a floor described by one scene can be laid out again in another. The saved-battle
 * hooks turn the first scene's floor source into a recipe and load that recipe into the second.
 * The layout builder is replaced by a counter that reports success, so the proof lies in the count
 * and in the source that the loader records. The hooks are shared state: the fixture clears them
 * before it connects anything and again after both scenes are released.
 */
#include "battle/support/act_facade.h"
#include "battle/system/floor_loading.h"
#include "battle/system/saved_battle.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/system.h"
#include "battle/system/wiring_saved_battle.h"
#include "battle/unit/unit_hooks.h"
#include "store/support/store_fixture.h"

#include <gtest/gtest.h>

namespace velmora::battle {
namespace {

/// Two scenes: the one that saves its floor source and the one that lays it out again. The layout builder only
/// counts, so that the loaders' bookkeeping shows what they were asked for.
class SavedBattleFloor : public testing::Test {
protected:
    SavedBattleFloor() {
        scene_hooks() = {};
        saved_battle_hooks() = {};
        scene_hooks().make_facade = [](system_t&) { return std::make_unique<test::act_facade_t>(); };
        // The lambda keeps a pointer to the fixture, so the destructor has to clear this hook.
        floor_load_hooks().build_layout = [this](system_t&, const stratum::layout_source_t&) {
            ++builds;
            return true;
        };
        saved = pre_shared::make<system_t>(false, true);
        restored = pre_shared::make<system_t>(false, true);
        connect_saved_battle_floor();
    }
    ~SavedBattleFloor() override {
        saved.reset();
        restored.reset();
        floor_load_hooks() = {};
        saved_battle_hooks() = {};
        scene_hooks() = {};
        unit::unit_hooks() = {};
    }

    test::fresh_store_t store;
    std::shared_ptr<system_t> saved;
    std::shared_ptr<system_t> restored;
    std::int32_t builds = 0;
};

TEST_F(SavedBattleFloor, ARestoreLaysOutTheFloorThatTheSaveDescribed) {
    EXPECT_FALSE(saved_battle_hooks().floor_source(*saved).has_value()) << "no floor was loaded yet";
    const floor_source_t sources[] = {
        {.kind = floor_source_t::fixed, .detail = 2, .layout_id = 1001, .field_name = "moor"},
        {.kind = floor_source_t::generated, .detail = 2, .size_x = 6, .size_z = 4, .field_name = "cave"},
    };
    for (const floor_source_t& source : sources) {
        saved->floor_source = source;
        const std::optional<stratum::floor_recipe_t> recipe = saved_battle_hooks().floor_source(*saved);
        ASSERT_TRUE(recipe.has_value());
        EXPECT_EQ(recipe->type, source.kind);
        EXPECT_EQ(recipe->name, source.field_name);
        // Each load is measured as a difference, because the count runs on: 0 to 1 for the fixed
        // floor, 1 to 2 for the generated one.
        const std::int32_t before = builds;
        ASSERT_TRUE(saved_battle_hooks().load_floor(*restored, *recipe, 0)) << source.field_name;
        EXPECT_EQ(builds, before + 1);
        EXPECT_EQ(restored->floor_source, source);
    }

    stratum::floor_recipe_t unknown{.type = 7, .name = "moor"};
    const std::optional<floor_source_t> standing = restored->floor_source;
    // The generated cave is still recorded from the loop's last pass, and a refused load must
    // leave it as it was.
    EXPECT_FALSE(saved_battle_hooks().load_floor(*restored, unknown, 0)) << "a kind no loader knows builds nothing";
    EXPECT_EQ(restored->floor_source, standing);
}

} // namespace
} // namespace velmora::battle
