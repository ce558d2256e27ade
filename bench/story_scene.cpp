/*
 * Times a story frame drawn by the game's own scene and message code, without presenting it.
 * story_ours mounts two generated pictures, sets the scene up once and then hands story_frame to
 * measure. Nothing is timed unless the whole scene is there, and the scenario state is taken down
 * before the device.
 */
#include "device/d3d/app.h"
#include "foundation/system/log.h"
#include "frames.h"
#include "mounted_archive.h"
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

#include <string>

// A frame of a story: the four full-screen layers of "layers/bare", which is its twin, and a full message window.
namespace {

using namespace bench;
using namespace scenario;

constexpr double frame_time = 1.0 / 60;

void story_frame() {
    prepare_message_window();
    fire_text_events(frame_time);
    UpdateScene(frame_time);
    D3D_SetRenderTarget(nullptr);
    RenderScene();
    draw_message_window();
    // The frame ends by finishing the device's work, so the cost of a present stays out of the
    // figure.
    D3D_Device().finish();
}

void story_ours(benchmark::State& state) {
    const auto png = [](math::extent_t size) { return gfx::encode_image(gradient(size), gfx::picture_kind_t::png); };
    const mounted_archive_t archive(
        {{u"bmp\\visual\\layer.png", png(screen)}, {u"bmp\\MsgBack.png", png({1280, 200})}});
    const gfx::present_parameters_t parameters{.back_buffer_size = screen, .depth_stencil_format = D3DFMT_D24S8};
    const quiet_debug_scope_t quiet;
    if (SUCCEEDED(D3DApp::CreateDirect3D().SetDevice(open_window(state), parameters, D3DDEVTYPE_HAL))) {
        show_story_layers(story_layers_t::own_copies);
        show_full_story_page();
        // A scene with a layer or its text missing would draw less and seem faster, so it is
        // reported as an error. The four entries are the layers a to d.
        if (scene_entries().size() == 4 && current_slot_shown() && text_is_typing()) {
            measure(state, story_frame);
        } else {
            state.SkipWithError("the scene is incomplete");
        }
        reset_entries();
        scenario::reset_message_window();
        shut_down();
    }
    D3DApp::Release();
}

BENCHMARK(story_ours)->Name("layers/story")->Apply(as_frames);

} // namespace
