/*
 * Times a story page and the glare effect, each through the game's code and again as plain OpenGL
 * quads. Every benchmark opens its window and makes its pictures before the timed loop, which then
 * only redraws. The game's side checks its scene or targets before timing, while the plain side
 * asks its target afterwards whether a call was refused. Story frames end in a present on both
 * sides, and glare passes end in a finish on both.
 */
#include "device/d3d/app.h"
#include "device/d3d/quality.h"
#include "device/d3d/texture.h"
#include "field/directives/field_extend.h"
#include "field/drawing/glare.h"
#include "foundation/system/log.h"
#include "frames.h"
#include "mounted_archive.h"
#include "platform/graphics/effect.h"
#include "scenario/entries/commands.h"
#include "scenario/entries/entry_list.h"
#include "scenario/entries/stage.h"
#include "scenario/flow/pace.h"
#include "scenario/flow/reset.h"
#include "scenario/message/message_window.h"
#include "scenario/message/slots.h"
#include "scenario/message/typing.h"
#include "settings/message_window.h"
#include "story_page.h"
#include "ui/frame_menu/menu.h"

#include <epoxy/gl.h>

#include <string>
#include <vector>

// Frames as a player gets them: drawn, and presented into the window.
namespace {

using namespace bench;
using namespace scenario;

constexpr double frame_time = 1.0 / 60;
constexpr math::extent_t message_window_size{1280, 200};
constexpr int glyph_side = 28;
/// The player's filter setting that the game starts with.
constexpr std::int32_t linear_filter = 1;

const gfx::present_parameters_t game_parameters{.back_buffer_size = screen, .depth_stencil_format = D3DFMT_D24S8};

// A story page: four full-screen layers of one picture, a message window and three full lines of text. The plain
// twin draws one texture four times, so the page's layers share one too.

void show_story_page() {
    show_story_layers(story_layers_t::one_picture);
    show_full_story_page();
}

/// What the frame of the game does for a story page: the script process's drawing, the frame menus, the present.
void story_frame() {
    // The window is prepared and the text and scene are moved on by one frame before anything is
    // drawn. The message window comes after the scene, so that it lies over the layers.
    prepare_message_window();
    fire_text_events(frame_time);
    UpdateScene(frame_time);
    D3D_SetRenderTarget(nullptr);
    RenderScene();
    draw_message_window();
    CMenu::DrawAll();
    D3D_Device().present();
}

void story_ours(benchmark::State& state) {
    const auto png = [](math::extent_t size) { return gfx::encode_image(gradient(size), gfx::picture_kind_t::png); };
    const mounted_archive_t archive(
        {{u"bmp\\visual\\layer.png", png(screen)}, {u"bmp\\MsgBack.png", png(message_window_size)}});
    const quiet_debug_scope_t quiet;
    if (SUCCEEDED(D3DApp::CreateDirect3D().SetDevice(open_window(state), game_parameters, D3DDEVTYPE_HAL))) {
        show_story_page();
        // Layers b, c and d count as entries of their own even though they share a's texture, so a
        // complete page still has four.
        if (scene_entries().size() == 4 && current_slot_shown() && text_is_typing()) {
            measure(state, story_frame);
        } else {
            state.SkipWithError("the scene is incomplete");
        }
        // The scenario state is taken down while the device still exists; Release comes last, and
        // also runs when SetDevice has failed.
        reset_entries();
        scenario::reset_message_window();
        shut_down();
    }
    D3DApp::Release();
}

void story_bare(benchmark::State& state) {
    const auto surface = open_window(state);
    if (!surface) {
        return;
    }
    bare_target_t target(surface);
    const unsigned layer = target.texture(gradient(screen));
    const unsigned window = target.texture(gradient(message_window_size));
    // One cell for each character of the page, 784 x 84 pixels in all, so that each text quad
    // samples a part of its own.
    const gfx::image_t glyph_sheet = gradient({glyph_side * story_text_columns, glyph_side * story_text_rows});
    const unsigned glyphs = target.texture(glyph_sheet);

    const std::vector<bench::quad_t> whole{corners({}, screen, 0)};
    // The window sits on the bottom edge, 200 pixels high. The text below starts 160 above that
    // edge and its last row ends 44 above it, so it stays inside.
    const std::vector<bench::quad_t> window_quad{
        corners({0, screen.height - message_window_size.height}, message_window_size, 0)};
    std::vector<bench::quad_t> text;
    for (int row = 0; row < story_text_rows; ++row) {
        for (int column = 0; column < story_text_columns; ++column) {
            // The cast comes before the division; between integers, every cell but the last edge
            // would give 0.
            const auto u = [](int cell) { return static_cast<float>(cell) / story_text_columns; };
            const auto v = [](int cell) { return static_cast<float>(cell) / story_text_rows; };
            // Row 1, column 2 is drawn at x = 176, 116 above the bottom edge, and samples u from
            // 2/28 to 3/28 and v from 1/3 to 2/3.
            text.push_back(corners({100 + column * 38, screen.height - 160 + row * 44}, {glyph_side, glyph_side}, 0,
                                   {u(column), v(row), u(column + 1), v(row + 1)}));
        }
    }
    measure(state, [&] {
        target.clear();
        // Four separate draws, one for each layer of the page, so the whole screen is covered four
        // times as in story_ours.
        for (int copy = 0; copy < 4; ++copy) {
            target.draw(layer, whole);
        }
        target.draw(window, window_quad);
        target.draw(glyphs, text);
        target.present();
    });
    // Asked once after the loop, which keeps the check out of the timing. A refused call may draw
    // nothing, and its time would mean little.
    if (!target.ok()) {
        state.SkipWithError("OpenGL refused a call");
    }
}

// The glare of a 1280 x 720 field, from its drawn scene to the finished picture.

SFieldExtend glaring_field() {
    // Sets four of the glare values; the other members keep what SFieldExtend gives them.
    // glare_ours passes the result to the drawing unchanged.
    SFieldExtend field;
    field.glare_value1 = 0.3f;
    field.glare_value3 = 0.06f;
    field.glare_value4 = 4;
    field.glare_value5 = 2;
    return field;
}

void glare_ours(benchmark::State& state) {
    const quiet_debug_scope_t quiet;
    if (SUCCEEDED(D3DApp::CreateDirect3D().SetDevice(open_window(state), game_parameters, D3DDEVTYPE_HAL))) {
        // This texture keeps the untouched scene and is only read after its first write. The
        // textures and the effect are locals of this block, so they are gone before Release.
        const texture_ptr scene = D3D_CreateTexture(screen, D3DUSAGE_RENDERTARGET).object;
        const texture_ptr small = D3D_CreateTexture({128, 128}, D3DUSAGE_RENDERTARGET).object;
        const texture_ptr sum = D3D_CreateTexture({128, 128}, D3DUSAGE_RENDERTARGET).object;
        const std::unique_ptr<gfx::effect_t> effect = make_glare_effect();
        if (scene && small && sum && SUCCEEDED(scene->surface().write(gradient(screen)))) {
            const SFieldExtend field = glaring_field();
            const math::rect_t view = math::rect_t::at({}, screen);
            SetTextureFilters(0, linear_filter, linear_filter);
            gfx::device_t& device = D3D_Device();
            // The field draws its scene into the target that the glare then changes in place: each frame starts
            // from the scene there again, untimed.
            const auto show_scene = [&] {
                // Source and target are both the size of the screen, so point filtering copies
                // pixel for pixel.
                device.stretch_rect(scene->surface(), {}, device.back_buffer(), {}, D3DTEXF_POINT);
                // Finishing here keeps the copy's work from running on into the timed glare.
                device.finish();
            };
            const auto glare = [&] {
                // States, target and viewport are set on every pass, so that none depends on what
                // the pass before left behind.
                set_glare_states();
                D3D_SetRenderTarget(nullptr);
                D3D_SetViewport({0, 0, screen.width, screen.height});
                draw_glare_over_scene(*small, field, view, effect.get(), sum.get());
                device.finish();
            };
            // One untimed pass takes the costs of first use out of the loop.
            show_scene();
            glare();
            // The loop is written out instead of calling measure, because the scene has to be
            // restored between passes with the timer stopped.
            for (auto _ : state) {
                state.PauseTiming();
                show_scene();
                state.ResumeTiming();
                glare();
            }
        } else {
            state.SkipWithError("the targets cannot be made");
        }
    }
    D3DApp::Release();
}

void glare_bare(benchmark::State& state) {
    const auto surface = open_window(state);
    if (!surface) {
        return;
    }
    bare_target_t target(surface);
    // The game's copies are filtered, as the player's filter setting starts.
    const unsigned small = target.texture(gradient({128, 128}), true);
    // One 128 x 128 picture stretched over the whole screen, ten times its width at 1280, and
    // blended onto what is there.
    const std::vector<bench::quad_t> stretched{corners({}, screen, 0)};
    target.blend(true);
    measure(state, [&] {
        target.draw(small, stretched);
        // Stands in for the device's finish in glare_ours; nothing is presented on either side.
        glFinish();
    });
    if (!target.ok()) {
        state.SkipWithError("OpenGL refused a call");
    }
}

BENCHMARK(story_ours)->Name("story_frame/ours")->Apply(as_frames);
BENCHMARK(story_bare)->Name("story_frame/bare")->Apply(as_frames);
BENCHMARK(glare_ours)->Name("glare/ours")->Apply(as_frames);
BENCHMARK(glare_bare)->Name("glare/bare")->Apply(as_frames);

} // namespace
