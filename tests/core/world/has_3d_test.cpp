/*
 * Runs a scene with a 3D world through whole frames and checks the order of its passes, its
 * lights, shakes, camera, shadows and effects. World starts the scene and keeps it alive; the
 * tests then set hooks in core::effect_passes(), which outlives a single test, or change
 * world().scene() directly, and call frame() or draw(). Some compare recorded calls, others read
 * pixels back, and for those a draw has to come before the pixel is read.
 */
#include "core/world/has_3d.h"

#include "core/support/function_nodes.h"
#include "core/support/scene_fixture.h"
#include "data/random/draws.h"
#include "device/support/x_models.h"
#include "effect/billboard.h"
#include "effect/effect.h"
#include "effect/vertex_mgr.h"
#include "effect/view.h"
#include "field/directives/material_extend.h"
#include "field/map/field_map.h"
#include "platform/support/graphics_fixture.h"
#include "platform/support/near.h"

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace velmora;
using core::has_3d_t;
using testing::AllOf;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

// Bases are built in the order listed, so has_3d_t is complete when core_t's constructor receives
// the pointer.
struct world_scene_t : has_3d_t, core::core_t {
    world_scene_t() : core::core_t(this) {}
};

/// Notes each pass that it is drawn in.
struct pass_node_t : render::node_t {
    explicit pass_node_t(std::vector<std::string>& calls) : calls(calls) {}
    void prepare(const render::render_param_t&) override { calls.push_back("prepare"); }
    void render(const render::render_param_t& param) override { calls.push_back(std::to_string(param.pass)); }
    std::vector<std::string>& calls;
};

class World : public test::scene_fixture_t {
protected:
    explicit World(math::extent_t screen = {1280, 720}) : scene_fixture_t(screen) {
        // start_scene() would make a plain core_t without a world, so similar steps are done here
        // for a world_scene_t. The held entry keeps a draw from ending the scene.
        scenes.start([] { return pre_shared::make<world_scene_t>(); });
        core::core_t& core = *scenes.scene();
        core.hold(core.keep_alive().insert(std::make_shared<int>()));
        core.resume();
        update();
    }
    // The hooks capture locals of the test by reference, so none may stay behind for the next test
    // to call.
    ~World() override { core::effect_passes() = {}; }

    has_3d_t& world() { return dynamic_cast<world_scene_t&>(*scenes.scene()); }

    /// Records the passes and the two layers of 2D nodes.
    void watch_passes() {
        node_ = world().renders().insert(std::make_shared<pass_node_t>(calls));
        behind_ = scenes.scene()->enter(test::on_draw([this](const auto&) { calls.push_back("behind"); }, -1));
        in_front_ = scenes.scene()->enter(test::on_draw([this](const auto&) { calls.push_back("front"); }, 0));
    }

    bool load_floor() {
        // The same file is loaded twice, as the field and as its one object. If either fails, the
        // loader returns false.
        return world().load_field([](const has_3d_t::loading_t& loading) {
            const std::u16string path = test::write_model("floor.x", "Frame Floor {" + test::x_square() + "}");
            loading.objects.push_back(CFieldMap::Create());
            return loading.field.Load(path, CXFileExtend::for_model(path)) &&
                   loading.objects.back()->Load(path, CXFileExtend::for_model(path), {}, true);
        });
    }

    std::vector<std::string> calls;

private:
    // Declared after `calls`, these handles are destroyed before it, because their nodes write
    // into it by reference.
    std::shared_ptr<render::node_t> node_;
    std::shared_ptr<void> behind_;
    std::shared_ptr<void> in_front_;
};

TEST_F(World, DrawsItsPassesAndTheTwoLayersInTheirOrder) {
    std::vector<int> groups;
    core::effect_passes().draw_group = [&](int group) { groups.push_back(group); };
    watch_passes();
    draw();
    EXPECT_THAT(calls, ElementsAre("prepare", "0", "1", "behind", "2", "3", "4", "5", "6", "7", "front"));
    EXPECT_THAT(groups, ElementsAre(0, 6, 2, 5, 8));

    // A field without multiplying materials still gives the multiplying pass its place.
    ASSERT_TRUE(load_floor());
    EXPECT_EQ(world().scene().active.perspective.fov_y, SFieldExtend{}.perspective.fov_y) << "16:9 is wide enough";
    calls.clear();
    groups.clear();
    draw();
    // The node is no longer called for pass 0 once a field is loaded; the rest of the order and
    // the groups stay as they were.
    EXPECT_THAT(calls, ElementsAre("prepare", "1", "behind", "2", "3", "4", "5", "6", "7", "front"));
    EXPECT_THAT(groups, ElementsAre(0, 6, 2, 5, 8));
    EXPECT_EQ(log.take(), "");
}

TEST_F(World, MarksTheEffectsOfItsPassesAsItsOwnWhileTheyDraw) {
    std::vector<bool> marks;
    bool mark = false;
    // The hook returns the former mark, which lets the world put it back after its groups: first
    // true, then false again.
    core::effect_passes().set_filtered = [&](bool on) {
        marks.push_back(on);
        return std::exchange(mark, on);
    };
    core::effect_passes().draw_group = [&](int) { EXPECT_TRUE(mark); };
    EXPECT_TRUE(world().render_mode(9, false));
    EXPECT_THAT(marks, ElementsAre(true, false));
    EXPECT_FALSE(mark);

    // A flagged call does nothing at all.
    marks.clear();
    EXPECT_TRUE(world().render_mode(9, true));
    EXPECT_TRUE(marks.empty());
}

TEST_F(World, RunsQueuedFunctionsOnceAfterTheDrawNewestFirst) {
    std::string ran;
    world().queue_rendered([&] { ran += "first "; });
    world().queue_rendered([&] { ran += "second "; });
    const auto during = scenes.scene()->enter(test::on_draw([&](const auto&) {
        // Queues just in the first draw, so the unchanged string after the second draw shows that
        // the queue was emptied.
        if (ran.empty()) {
            world().queue_rendered([&] { ran += "during "; });
        }
    }));
    draw();
    EXPECT_EQ(ran, "during second first ");
    draw();
    EXPECT_EQ(ran, "during second first ");
}

TEST_F(World, KeepsEightLightSlots) {
    EXPECT_EQ(world().free_light(), 0);
    // With every slot taken the answer is -1, not an index. Slots run from 0 to 7, so set_light()
    // refuses 8.
    world().scene().light_in_use.fill(1);
    EXPECT_EQ(world().free_light(), -1);
    world().scene().light_in_use[5] = 0;
    EXPECT_EQ(world().free_light(), 5);
    EXPECT_TRUE(world().set_light(7, {.type = D3DLIGHT_POINT}));
    EXPECT_FALSE(world().set_light(8, {.type = D3DLIGHT_SPOT}));
    EXPECT_EQ(world().scene().lights[7].type, D3DLIGHT_POINT);
}

TEST_F(World, ShakesWithDrawsOfItsOwn) {
    const auto untouched = global_xorshift128();
    // The expected state is one draw ahead of the copy, so the check after xorshift128_next()
    // shows that the shake took nothing from the shared sequence.
    Xorshift::xorshift_t<128> expected = untouched;
    static_cast<void>(expected.next());

    world().shake(2, 1);
    frame();
    EXPECT_GT(world().scene().shake_strength, 0);
    EXPECT_EQ(global_xorshift128(), untouched) << "the game's sequence goes on as if there were no shake";
    static_cast<void>(xorshift128_next());
    EXPECT_EQ(global_xorshift128(), expected);

    world().scene().shakes.front().elapsed = 5;
    frame();
    EXPECT_TRUE(world().scene().shakes.empty());
    EXPECT_EQ(world().scene().shake_strength, 0);
}

TEST_F(World, FollowsItsTargetAndAnswersItsCameraText) {
    math::vec3_t followed{10, 0, 0};
    world().set_camera({}, 0, 0, 10);
    world().scene().follow = core::scene3d_t::follow_t{[&] { return followed; }, {1, 1, 1}};
    frame();
    // The eye stays at (0, 0, -10); the camera turns to the target that jumped.
    EXPECT_THAT(world().scene().active.camera.position, test::IsAt(10, 0, 0));
    // From (0, 0, -10) to (10, 0, 0) is 10 along x and 10 along z: sqrt(100 + 100) is about 14.14,
    // at an angle of pi / 4.
    EXPECT_NEAR(world().scene().active.camera.distance, std::sqrt(200.0f), 1e-4);
    EXPECT_NEAR(world().scene().active.camera.azimuth, math::pi / 4, 1e-5);

    world().set_camera({1, 2, 3}, 0, math::pi / 6, 4);
    world().scene().follow.reset();
    world().detach_perspective();
    *world().scene().perspective_preset = {math::pi / 2, 1.5f, 1, 500};
    frame();
    const auto line = [this](std::uint32_t index) {
        const std::u16string text = world().camera_text(index).value();
        return std::string(text.begin(), text.end());
    };
    // The last position follows from the target (1, 2, 3), the distance 4 and the angle pi / 6: y
    // is 2 + 4 * 0.5 = 4 and z is 3 - 4 * 0.866 = -0.464.
    EXPECT_THAT(line(0), AllOf(StartsWith("At(1.000000,2.000000,3.000000)  Axis:0.000000 Angle:"),
                               HasSubstr(" Dis:4.000000  Orth(1.000000,4.000000,-0.464")));
    EXPECT_THAT(line(1), AllOf(StartsWith("Fov:"), EndsWith(" Aspect:1.500000 Near:1.000000 Far:500.000000")));
    EXPECT_FALSE(world().camera_text(2));
}

TEST_F(World, RunsTheEffectsFilteredUnderAScript) {
    std::vector<std::optional<std::int32_t>> filters;
    core::effect_passes().update = [&](double, std::optional<std::int32_t> filter) { filters.push_back(filter); };
    frame();
    StartProcess<test::plain_process_t>("Script");
    // The scene is no longer the top process, so frame() would update the script instead.
    scenes.body()->update(frame_seconds);
    std::shared_ptr<int> owner = std::make_shared<int>();
    world().set_override(owner);
    scenes.body()->update(frame_seconds);
    // There is no filter without a script, INT_MAX under one, and 2 once an override is set as
    // well.
    EXPECT_THAT(filters, ElementsAre(std::nullopt, INT_MAX, 2));
}

TEST_F(World, LaysRoundShadowsOnTheFieldOncePerFrame) {
    ASSERT_TRUE(load_floor());
    world().set_camera({}, 0, 0, 10);
    frame();
    draw();
    const gfx::color_t lit = pixel(640, 360);
    ASSERT_NE(lit, 0xff000000u);

    const auto shadow = std::make_shared<core::ROUND_SHADOW::shadow_t>(nullptr);
    world().add_shadow(shadow);
    constexpr gfx::color_t half_black = 0x80000000;
    ASSERT_TRUE(shadow->add_quad({{{{-1, 1, -0.5f}, half_black},
                                   {{1, 1, -0.5f}, half_black},
                                   {{-1, -1, -0.5f}, half_black},
                                   {{1, -1, -0.5f}, half_black}}}));
    draw();
    keep_screenshot("world_with_round_shadow");
    // All channels are halved in one shift, and the mask drops the bit that comes down from the
    // channel above: 0xffc08040 gives 0xff604020.
    const gfx::color_t halved = 0xff000000 | ((lit >> 1) & 0x7f7f7f);
    EXPECT_THAT(pixel(640, 360), test::IsColor(halved, 2));
    EXPECT_EQ(shadow->vertex_count(), 0u) << "a batch is laid anew each frame";
    draw();
    EXPECT_EQ(pixel(640, 360), lit);
}

TEST_F(World, DrawsEffectQuadsFromEitherSide) {
    core::effect_passes().update = [](double seconds, std::optional<std::int32_t>) { CEffect::UpdateAll(seconds); };
    core::effect_passes().draw_group = [](int group) { CEffect::DrawGroup(group, 0xffffffff); };
    core::effect_passes().capture_view = CEffectView::Capture;
    world().set_camera({}, 0, 0, 10);
    // A frame has to be drawn first, so that the capture hook has stored the view before `look` is
    // read.
    frame();
    draw();
    // A ring that faces away from the camera, as a thrust's ring does when it points away, and one that faces it.
    const math::vec3_t look = CEffectView::Get().look;
    for (const auto& [normal, name] :
         {std::pair{look, "effect_ring_away"}, std::pair{look * -1.0f, "effect_ring_facing"}}) {
        CVertexMgr::Register(new CPrimitive(ParticleParam::Init({}, {2, 2}, 0xffffffff), 2, 10, true, &normal));
        frame();
        draw();
        keep_screenshot(name);
        EXPECT_EQ(pixel(640, 360), 0xffffffffu) << normal.x << " " << normal.y << " " << normal.z;
        // Without this the first ring would still be there to colour the pixel that is meant to
        // prove the second.
        CEffect::ClearAll();
    }
}

class NarrowWorld : public World {
protected:
    NarrowWorld() : World({640, 480}) {}
};

TEST_F(NarrowWorld, WidensTheFieldOfViewAndNamesTheObjects) {
    world().scene().loaded.perspective.fov_y = 0.6f;
    ASSERT_TRUE(load_floor());
    // 640 by 480 is 4:3, so the 0.6 set before loading is widened by (16 / 9) / (4 / 3) = 4 / 3,
    // which gives 0.8.
    EXPECT_FLOAT_EQ(world().scene().active.perspective.fov_y, 0.8f);
    EXPECT_EQ(*world().scene().camera_preset, world().scene().active.camera);
    const auto named = world().objects_by_name();
    ASSERT_EQ(named->size(), 1u);
    EXPECT_EQ(named->begin()->first, u"floor.x");
}

} // namespace
