/*
 * Loads small models into a test device of 128 by 128 pixels, draws them, and checks single
 * pixels, whole screenshots or the depths at which materials were drawn. Most tests get their
 * models from place, whose setup fits a draw hook to the materials; depths_drawn empties the list,
 * runs a draw and returns what the hooks recorded. Models of the same still file share one object,
 * so what is set on its materials reaches the others too. The culling switch lies outside the
 * models, so a test that turns it off turns it on again.
 */
#include "device/d3d/app.h"
#include "device/d3d/reset.h"
#include "device/d3d/texture.h"
#include "device/model/geometry.h"
#include "device/model/model.h"
#include "device/support/device_fixture.h"
#include "device/support/x_models.h"
#include "platform/support/near.h"

namespace {

using math::matrix_t;
using test::IsAt;
using test::x_material;
using test::x_square;
using testing::ElementsAre;
using testing::IsEmpty;

/// The camera stands at z = -10 and sees from -4 to 4 at z = 0, at 16 pixels to the unit.
struct Model : test::device_fixture_t {
    Model() : device_fixture_t({128, 128}) { set_scene(); }

    // Called again after a device reset, which drops the viewport, transforms and render states.
    // The tangent of the half angle is 0.4, so 10 units from the eye the view reaches 4 units each
    // way; planes 1 and 100 units away lie at z = -9 and z = 90.
    static void set_scene() {
        D3D_SetViewport({0, 0, 128, 128});
        D3D_SetPerspective(2 * std::atan(0.4f), 1, 1, 100);
        D3D_SetLookAt({0, 0, -10}, {}, {0, 1, 0});
        D3D_UpdateViewData();
        clear(background);
    }

    static gfx::color_t color_at(float x, float y) {
        return pixel(math::to_int(64 + 16 * x), math::to_int(64 - 16 * y));
    }

    /// Its materials are on layer 1 with mask 1, and note their names and places as they are drawn.
    std::shared_ptr<CModel> place(std::u16string_view path, math::vec3_t position = {}, int order = 0) {
        // For a second model of the same still file this does not run again, so that call's order
        // has no effect: two orders need two files.
        const auto setup = [this, order](const ModelSubset& subset) {
            ++setups;
            subset.record.mask = 1;
            subset.record.order = order;
            subset.record.draw_hook = [this](const ModelSubset&, const ModelPass&) {
                // Row 3 of the world matrix is its translation, so z tells which model is being
                // drawn. Returning false lets the draw go ahead.
                drawn.push_back(device().transform(D3DTS_WORLD).row(3).z);
                return false;
            };
            return S_OK;
        };
        auto model = CModel::Create();
        EXPECT_EQ(model->Load(path, {setup}), S_OK);
        model->SetMatrix(matrix_t::translation(position));
        return model;
    }

    std::vector<float> depths_drawn(const std::function<void()>& draw) {
        drawn.clear();
        draw();
        return drawn;
    }

    static constexpr gfx::color_t background = 0xff000040;
    const std::u16string square = test::write_model("square.x", x_square());
    const std::u16string puppet = test::write_model("puppet.x", test::x_puppet());
    int setups = 0;
    std::vector<float> drawn;
};

TEST_F(Model, LitAnimatedModelShowsTheSameAfterADeviceReset) {
    const auto model = place(puppet);
    model->object()->SetAnimation("Slide");
    // The slide runs at 30 units a second, so the top edge moves 2 units while the bottom edge
    // stays. At y = 0.75 the shift is 7/8 of that and the square covers x from 0.75 to 2.75; at y
    // = -0.75 it covers -0.75 to 1.25.
    CModel_UpdateAll(2.0 / 30);

    const auto draw = [] {
        // The light meets the square at 60 degrees, which halves it.
        device().set_light(
            0, {.type = D3DLIGHT_DIRECTIONAL, .diffuse = {1.6f, 0.8f, 0, 1}, .direction = {0, -std::sqrt(3.0f), 1}});
        device().enable_light(0, true);
        CModel_DrawModels({.layer = 1});
        return screenshot();
    };
    // The light is set inside draw because a reset drops it too. Halved, 1.6 red and 0.8 green
    // give 0.8 and 0.4, or 0xcc and 0x66.
    const gfx::image_t before = draw();
    keep_screenshot("model");
    // The top edge has slid two units to the right.
    EXPECT_EQ(color_at(2.5, 0.75), 0xffcc6600);
    EXPECT_EQ(color_at(0.5, 0.75), background);
    EXPECT_EQ(color_at(-0.5, -0.75), 0xffcc6600);
    EXPECT_EQ(color_at(1.5, -0.75), background);

    // Nothing is loaded or updated between the reset and the second picture, so the model has to
    // get its vertices back to the device by itself.
    ASSERT_EQ(D3DApplication::Reset(), S_OK);
    set_scene();
    EXPECT_TRUE(draw() == before);

    // The top edge is now 3 units over, and at y = 0.75 the square ends at 3.625 instead of 2.75,
    // so x = 3.4 is newly covered.
    CModel_UpdateAll(1.0 / 30);
    draw();
    EXPECT_EQ(color_at(3.4, 0.75), 0xffcc6600) << "the next pose reaches the device";
}

TEST_F(Model, ObjectRendersWithItsTextureAndAlpha) {
    // The material below finds this picture although it names a folder and #stone: both are
    // dropped from the path, while the @ stays and sets at_sign.
    write_picture("mesh/@wall.png", gfx::image_t({2, 1}, {0xffff0000, 0xff00ff00}));
    const std::string material = x_material("", "1;1;1", R"(C:\\art\\@wall#stone.png)");
    std::shared_ptr<D3DObject> wall;
    ASSERT_EQ(D3DObject::Create(test::write_model("wall.x", x_square(material)), wall), S_OK);
    EXPECT_TRUE(wall->root()->containers[0]->materials()[0].at_sign);

    device().set_render_state(D3DRS_LIGHTING, false);
    device().set_render_state(D3DRS_ALPHABLENDENABLE, true);
    device().set_render_state(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device().set_texture_stage_state(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    // 0x66 is 0.4 of 0xff, so with source alpha as the blend factor full red and green come out as
    // 0x66. MODULATE is what lets the mesh's alpha count beside the texture's.
    wall->ForEachMesh(D3DMesh_AlphaVisitor(0x66));
    wall->SetPosition({0, 2, 0});
    wall->Update(0);
    EXPECT_EQ(wall->Render(), S_OK);
    EXPECT_EQ(color_at(-0.5, 2), 0xff660000);
    EXPECT_EQ(color_at(0.5, 2), 0xff006600);
    EXPECT_EQ(color_at(0.5, 0), background);
}

TEST_F(Model, SharesStillObjectsAndCopiesAnimatedOnes) {
    const auto first = place(square);
    EXPECT_EQ(place(square)->object(), first->object());
    EXPECT_EQ(setups, 1);

    const auto copy = CModel::Create();
    // The initial matrix comes before the one from SetMatrix: (1, 0, 0) is doubled to (2, 0, 0),
    // then moved to (3, 0, 0). The bounds stay in the model's own units, so the radius is that of
    // the unscaled square.
    copy->Load(square, {.initial_matrix = matrix_t::scaling({2, 2, 2}), .duplicate = true});
    copy->SetMatrix(matrix_t::translation({1, 0, 0}));
    EXPECT_NE(copy->object(), first->object());
    EXPECT_THAT(transform_coord(math::vec3_t{1, 0, 0}, copy->object()->world_matrix()), IsAt(3, 0, 0));
    EXPECT_FLOAT_EQ(copy->object()->model_bounds->radius, std::sqrt(2.0f));

    // An animated file gives each model an object of its own without the duplicate flag, and a
    // hook set on the first is not passed on.
    const auto dancer = place(puppet);
    dancer->object()->event_hook = [](auto&&...) {};
    const auto partner = place(puppet);
    EXPECT_NE(partner->object(), dancer->object());
    EXPECT_FALSE(partner->object()->event_hook);
}

TEST_F(Model, OneThatFailedToLoadIsPassedOver) {
    const auto other = place(square);
    const auto model = CModel::Create();
    EXPECT_EQ(model->Load(u"nowhere.x"), E_FAIL);
    // The setup's failure code comes back from Load as it is, and the model counts as not loaded,
    // just as with a missing file.
    EXPECT_EQ(model->Load(puppet, {[](const ModelSubset&) { return E_ABORT; }}), E_ABORT);
    EXPECT_FALSE(model->is_loaded());
    CModel_UpdateAll(1);
    EXPECT_THAT(depths_drawn([] { CModel_DrawSorted(true, {.layer = 1}); }), ElementsAre(0));
}

TEST_F(Model, LayersDrawOrderByOrderAndFollowTheLiveModels) {
    // It has a file of its own so that order 3 does not spread to the squares below, which share
    // one object.
    auto late = place(test::write_model("late.x", x_square()), {0, 0, 1}, 3);
    const auto early = place(square, {0, 0, 2});
    const auto hidden = place(square, {0, 0, 3});
    hidden->drawn = false;
    EXPECT_EQ(CModel_GetLayerMax(1), 3);
    EXPECT_EQ(CModel_GetLayerMax(2), -1);
    EXPECT_EQ(CModel_GetLayerMax(32), -1);

    EXPECT_THAT(depths_drawn([] { CModel_DrawModels({.layer = 1}); }), ElementsAre(2, 1));
    EXPECT_THAT(depths_drawn([] { CModel_DrawModels({.layer = 1, .order = 3}); }), ElementsAre(1));
    EXPECT_THAT(depths_drawn([] { CModel_DrawModels({.layer = 1, .mask = 2}); }), IsEmpty());
    EXPECT_THAT(depths_drawn([&] { late->DrawLayer({.layer = 1}); }), ElementsAre(1));

    {
        // While the hold lives the layer table keeps its entries, so the highest order is still 3
        // after late has gone. When it ends the table follows the live models again, and early's
        // order 0 is left.
        const layer_table_hold_t hold;
        late.reset();
        EXPECT_EQ(CModel_GetLayerMax(1), 3);
    }
    EXPECT_EQ(CModel_GetLayerMax(1), 0);
}

TEST_F(Model, SortedPassDrawsEachSharerOfAnObjectInItsOwnPlace) {
    const std::array models{place(square, {0, 0, 5}), place(square, {0, 0, 9}), place(square, {0, 0, 2})};
    // The three share one set of frames, which has to be placed anew for each draw. True sorts
    // from far to near, false from near to far.
    EXPECT_THAT(depths_drawn([] { CModel_DrawSorted(true, {.layer = 1}); }), ElementsAre(9, 5, 2));
    EXPECT_THAT(depths_drawn([] { CModel_DrawSorted(false, {.layer = 1}); }), ElementsAre(2, 5, 9));

    // A render hook that returns true takes over the model's drawing, so 5 is missing. This also
    // shows that the pass arrived with sort set and a mask of 1, which the call does not name.
    models[0]->render_hook = [](CModel&, bool, const ModelPass& pass) { return pass.sort && pass.mask == 1; };
    EXPECT_THAT(depths_drawn([] { CModel_DrawSorted(true, {.layer = 1}); }), ElementsAre(9, 2));
}

TEST_F(Model, MirroredModelKeepsItsFrontFaces) {
    device().set_render_state(D3DRS_LIGHTING, false);
    const auto model = place(square);
    // A negative scale reverses the winding of the triangles, so the usual culling drops the front
    // of the square. The mirrored flag makes up for that during the model's draw, and the cull
    // mode is back to CCW afterwards.
    model->SetMatrix(matrix_t::scaling({-1, 1, 1}));
    model->DrawLayer({.layer = 1});
    EXPECT_EQ(color_at(0, 0), background);

    model->mirrored = true;
    model->DrawLayer({.layer = 1});
    EXPECT_EQ(color_at(0, 0), 0xffffffff);
    EXPECT_EQ(device().render_state(D3DRS_CULLMODE), D3DCULL_CCW);
}

TEST_F(Model, IsVisibleWithinDepthRangeFogAndAMarginAroundTheScreen) {
    // The radius is 1.414. At z = 0 the margin is 64 + 1.414 * 160 / 8.586 = 90.4 pixels: 5.65 units past the edge.
    const std::pair<math::vec3_t, bool> cases[] = {
        {{0, 0, -10}, true}, {{0, 0, -11}, false}, {{0, 0, 91}, true},  {{0, 0, 92}, false},
        {{9.5, 0, 0}, true}, {{9.8, 0, 0}, false}, {{0, 9.5, 0}, true}, {{0, -9.8, 0}, false},
    };
    // Along z the sphere is held against the planes at -9 and 90: at -10 it reaches to -8.586 and
    // counts, at -11 only to -9.586. At 91 it begins at 89.586, at 92 at 90.586.
    for (const auto& [position, visible] : cases) {
        EXPECT_EQ(place(square, position)->IsVisible(), visible) << testing::PrintToString(position);
    }
    device().set_render_state(D3DRS_FOGENABLE, true);
    // Fog that ends before the far plane becomes the limit: 21 units less the radius is 19.586,
    // within 20, but 22 less the radius is 20.586.
    device().set_render_state_float(D3DRS_FOGEND, 20);
    EXPECT_TRUE(place(square, {0, 0, 11})->IsVisible());
    EXPECT_FALSE(place(square, {0, 0, 12})->IsVisible());
}

TEST_F(Model, PassesLeaveOutWhatLiesWhollyOutsideTheView) {
    // The view reaches 4 units to each side at z = 0, and a square reaches 1 unit round its place. Past a side, two
    // pixels (0.125 units) are still drawn; nearer than the near plane (z = -9) or behind the eye nothing is.
    const std::pair<math::vec3_t, bool> cases[] = {
        {{0, 0, 0}, true},      {{4.9f, 0, 0}, true},   {{5.1f, 0, 0}, true},   {{5.2f, 0, 0}, false},
        {{-5.2f, 0, 0}, false}, {{0, 5.2f, 0}, false},  {{0, -5.2f, 0}, false}, {{9, 0, 0}, false},
        {{0, 0, -8.5f}, true},  {{0, 0, -9.5f}, false}, {{-5.2f, 0, 40}, true},
    };
    // The square at 5.1 begins at 4.1, within the 4.125 still drawn; the one at 5.2 begins at 4.2.
    // At z = 40 the view reaches 20 units to each side, so -5.2 is well inside.
    for (const auto& [position, shown] : cases) {
        const auto model = place(square, position);
        ASSERT_TRUE(model->IsVisible()) << "the margin of the visibility test is wider";
        const std::size_t draws = shown ? 1 : 0;
        EXPECT_EQ(depths_drawn([] { CModel_DrawModels({.layer = 1}); }).size(), draws)
            << testing::PrintToString(position);
        EXPECT_EQ(depths_drawn([] { CModel_DrawSorted(true, {.layer = 1}); }).size(), draws)
            << testing::PrintToString(position);
        // One switch serves all models, so it goes back on before the next case. With it off the
        // draw returns, which shows that culling had left it out.
        CModel_SetCulling(false);
        EXPECT_EQ(depths_drawn([] { CModel_DrawModels({.layer = 1}); }).size(), 1) << testing::PrintToString(position);
        CModel_SetCulling(true);
    }
}

TEST_F(Model, APassWithAViewOfItsOwnLeavesOutByThatView) {
    const auto beside = place(square, {5.5f, 0, 0});
    const auto near = place(square, {2, 0, -9.5f});
    EXPECT_THAT(depths_drawn([] { CModel_DrawModels({.layer = 1}); }), IsEmpty());
    // Two units to the right, where both stand in front of the eye; the second nearer than the near plane.
    const matrix_t view = matrix_t::look_at({2, 0, -10}, {2, 0, 0}, {0, 1, 0});
    for (const bool near_clips : {true, false}) {
        // Until the scope ends, passes cull by this matrix and size instead of the device's. Seen
        // from x = 2, the first square covers 2.5 to 4.5 and reaches into the view; the second is
        // half a unit away and counts only when the near plane does not clip.
        const model_view_scope_t scope({view * device().transform(D3DTS_PROJECTION), {128, 128}, near_clips});
        const std::vector<float> expected = near_clips ? std::vector<float>{0} : std::vector<float>{0, -9.5f};
        EXPECT_EQ(depths_drawn([] { CModel_DrawModels({.layer = 1}); }), expected) << near_clips;
    }
    EXPECT_THAT(depths_drawn([] { CModel_DrawModels({.layer = 1}); }), IsEmpty());
}

// Squares round and across the sides of the view, its near and far planes and the eye's own plane, each in a colour
// of its own, drawn with and without leaving out what lies outside the view: the same pixels from fewer draws, under
// any lens, viewport or placement that the device allows.
TEST_F(Model, LeavingOutWhatLiesOutsideChangesNoPixelUnderAnyLensViewportOrPlacement) {
    const matrix_t lens = device().transform(D3DTS_PROJECTION);
    matrix_t endless = lens; // no far plane
    // Depth becomes (z - 1) / z, which is 0 at the near plane and approaches 1 without reaching
    // it, so nothing is too far.
    endless.m[2][2] = 1;
    endless.m[3][2] = -1;
    matrix_t aside = lens;
    // These entries are multiplied by z and then divided by it, so the picture shifts evenly at
    // any depth: 0.3 * 64 = 19.2 pixels right and 0.2 * 64 = 12.8 down.
    aside.m[2][0] = 0.3f;
    aside.m[2][1] = -0.2f;
    const math::viewport_t whole_target{0, 0, 128, 128};
    struct setup_t {
        const char* name;
        matrix_t projection;
        math::viewport_t viewport;
        matrix_t placement;
    };
    const setup_t setups[] = {
        {"lens", lens, whole_target, {}},
        {"orthographic", matrix_t::ortho_off_center(-4, 4, -4, 4, 1, 60), whole_target, {}},
        {"far plane at infinity", endless, whole_target, {}},
        {"off centre", aside, whole_target, {}},
        {"small viewport", lens, {20, 12, 72, 90}, {}},
        {"mirrored and stretched", lens, whole_target, matrix_t::scaling({-1.5f, 0.6f, 1})},
        // Lying along the line of sight, those about the eye reach behind it, where w is negative.
        {"along the line of sight", lens, whole_target,
         matrix_t::scaling({1, 6, 1}) * matrix_t::rotation_x(math::pi / 2)},
    };
    std::vector<std::pair<std::shared_ptr<CModel>, math::vec3_t>> squares;
    for (const float z : {-9.5f, -3.0f, 0.0f, 45.0f, 90.0f}) {
        for (float y = -7.5f; y <= 7.5f; y += 1.5f) {
            for (float x = -7.5f; x <= 7.5f; x += 1.5f) {
                squares.emplace_back(place(square, {}), math::vec3_t{x, y, z});
            }
        }
    }
    // A strip that runs from behind the eye, left of it, to just past the near plane, right of the view's side: every
    // corner lies beyond that side once divided by its w, yet the strip crosses the view's lower left.
    const auto slant = place(square);
    // Its middle line runs from (-4, -0.5, -11), a unit behind the eye, to (1.2, -0.5, -8), two
    // units in front. Divided by their depths of -1 and 2, the x values are 4 and 0.6, both past
    // the side at 0.4.
    const matrix_t slanting = matrix_t::scaling({0.2f, 3, 1}) * matrix_t::rotation_x(math::pi / 2) *
                              matrix_t::rotation_y(1.047f) * matrix_t::translation({-1.4f, -0.5f, -9.5f});
    // The squares and the strip share this object, so one hook replaces the one from place for
    // them together. It still records a depth for each draw, which is how the draws are counted.
    squares.front().first->object()->ForEachMesh([this](D3DFrame&, D3DMesh& container) {
        for (ModelMaterial& record : container.records) {
            record.draw_hook = [this](const ModelSubset&, const ModelPass&) {
                const math::vec3_t at = device().transform(D3DTS_WORLD).row(3);
                const auto channel = [](float value, float scale) {
                    return static_cast<gfx::color_t>(math::to_int(value * scale + 128)) & 0xffu;
                };
                drawn.push_back(at.z);
                // The placement is multiplied in before the translation, so row 3 is the square's
                // own position and its colour is the same under each setup.
                device().set_render_state(D3DRS_TEXTUREFACTOR, 0xff000000u | channel(at.x, 13) << 16 |
                                                                   channel(at.y, 11) << 8 | channel(at.z, 1));
                return false;
            };
        }
        return true;
    });
    // Faces are not culled because one placement mirrors them. Without a depth test a later draw
    // covers an earlier one, and the order is the same in both pictures.
    device().set_render_state(D3DRS_LIGHTING, false);
    device().set_render_state(D3DRS_CULLMODE, D3DCULL_NONE);
    device().set_render_state(D3DRS_ZENABLE, false);
    device().set_texture_stage_state(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device().set_texture_stage_state(0, D3DTSS_COLORARG1, D3DTA_TFACTOR);

    for (const setup_t& setup : setups) {
        // A clear reaches no further than the viewport, so the whole target is cleared first;
        // otherwise the last setup's pixels would stay round the small viewport.
        D3D_SetViewport(whole_target);
        clear(background);
        D3D_SetViewport(setup.viewport);
        D3D_SetTransform(D3DTS_PROJECTION, setup.projection);
        D3D_UpdateViewData();
        for (const auto& [model, position] : squares) {
            model->SetMatrix(setup.placement * matrix_t::translation(position));
        }
        slant->SetMatrix(slanting);
        const auto draw = [&](bool culling) {
            CModel_SetCulling(culling);
            D3D_SetViewport(setup.viewport);
            clear(background);
            const std::size_t draws = depths_drawn([] { CModel_DrawModels({.layer = 1}); }).size();
            return std::pair{draws, screenshot()};
        };
        // The culled draw comes second, which leaves culling on for later tests.
        const auto [all_draws, all] = draw(false);
        const auto [culled_draws, culled] = draw(true);
        if (&setup == &setups[0]) {
            keep_screenshot("model_outside_the_view");
        }
        EXPECT_EQ(culled, all) << setup.name;
        // Equal pictures would prove little if nothing had been left out or nothing had been in
        // view, so the count must be smaller but not zero.
        EXPECT_LT(culled_draws, all_draws) << setup.name;
        EXPECT_GT(culled_draws, 0) << setup.name;
    }
}

TEST_F(Model, ASkinnedMeshIsDrawnWhereverItsBonesTakeIt) {
    // The bones place its vertices in the world, while its bounds stay those of its square round the origin, which
    // this view, 10 units to the right, leaves outside. Half way through the slide its top edge has gone 15 units
    // right, and the stretched square crosses the view at x = 11.5.
    D3D_SetLookAt({10, 0, -10}, {10, 0, 0}, {0, 1, 0});
    D3D_UpdateViewData();
    const auto model = place(puppet, {4, 0, 0});
    ASSERT_TRUE(model->IsVisible());
    model->object()->SetAnimation("Slide");
    // The top edge now spans x from 18 to 20 and the bottom edge 3 to 5, so at y = 0 the square
    // covers 10.5 to 12.5. The point at 11.5 is 1.5 right of the camera's centre.
    CModel_UpdateAll(0.5);
    device().set_render_state(D3DRS_LIGHTING, false);
    device().set_render_state(D3DRS_CULLMODE, D3DCULL_NONE);
    model->DrawLayer({.layer = 1});
    EXPECT_EQ(color_at(1.5f, 0), 0xffffffff);
}

TEST_F(Model, SpeedScalesItsHooksButNotItsSkeleton) {
    const auto model = place(puppet);
    D3DObject& object = *model->object();
    std::vector<double> steps;
    // The hook sees the step times the speed, 0.25 * 2 = 0.5, as does the model's time, while the
    // child frame moves 0.25 * 30 = 7.5 units, unscaled.
    object.root()->containers[0]->records[0].update_hook = [&](auto&, void*, double step) { steps.push_back(step); };
    object.SetAnimation("Slide");
    model->speed = 2;
    set_model_clock(0);
    CModel_UpdateAll(0.25);
    EXPECT_EQ(model->time(), 0.5);
    EXPECT_THAT(object.root()->children[0].combined.row(3), IsAt(7.5, 0, 0));

    model->follows_clock = true;
    CModel_UpdateAll(0.125);
    CModel_UpdateAll(0.125);
    // With this off the hook is not called at all: four updates leave three steps.
    model->animated = false;
    CModel_UpdateAll(1);
    EXPECT_THAT(steps, ElementsAre(0.5, 0, 0.25)) << "a clock behind the model's time gives no step";
}

TEST_F(Model, VisitorSkipsALevelOrStops) {
    const auto model = place(test::write_model("two.x", "Frame A { " + x_square() + "Frame B { " + x_square() + "} }"));
    const auto trail = [&](std::string_view at, model_visit_t answer) {
        std::string steps;
        const bool finished = model->Visit([&](D3DFrame& frame, D3DMesh* container, ModelMaterial* record) {
            steps += record ? "r" : container ? "c" : frame.name;
            return steps == at ? answer : model_visit_t::descend;
        });
        return steps + (finished ? "." : "");
    };
    // An undisturbed walk would read AcrBcr and a full stop. Skipping a frame leaves out its
    // meshes but not its child frames; skipping a mesh leaves out its records. A stop makes Visit
    // return false, so the full stop is missing.
    EXPECT_EQ(trail("A", model_visit_t::skip), "ABcr.");
    EXPECT_EQ(trail("Ac", model_visit_t::skip), "AcBcr.");
    EXPECT_EQ(trail("Acr", model_visit_t::stop), "Acr");
}

TEST_F(Model, BoundsAndPickRayAreInWorldSpace) {
    const auto model = place(square, {1, 2, 3});
    model->PlaceFrames();
    math::box_t box;
    ComputeBoundingBoxMesh(*model->object()->root(), box);
    EXPECT_EQ(box, (math::box_t{{0, 1, 3}, {2, 3, 3}}));

    D3D_SetTransform(D3DTS_WORLD, {});
    // Pixel 96 is half way from the middle to the right edge, so x is 0.5 * 0.4 = 0.2 for each
    // unit of depth. With a rectangle the point counts from its corner: 0 is the left edge and 32
    // the middle of its 64 rows.
    EXPECT_THAT(ScreenRay({96, 0}).origin, IsAt(0, 0, -10));
    EXPECT_THAT(ScreenRay({96, 0}).direction, IsAt(0.2, 0.4, 1));
    EXPECT_THAT(ScreenRay({0, 32}, math::rect_t{10, 10, 74, 74}).direction, IsAt(-0.4, 0, 1));
}

} // namespace
