/*
 * Compares the project's device with a bare drawing path on two scenes: many small quads from one
 * texture, and a few layers that fill the screen. Both sides build the same scene_t, so picture,
 * layer count and places match. The device side sets its state once, then times clearing, drawing
 * and finishing each frame, and reports the draws submitted per frame.
 */
#include "frames.h"
#include "platform/graphics/device.h"

#include <cstdint>
#include <memory>
#include <vector>

// Quads drawn straight on the device.
namespace {

using namespace bench;

struct scene_t {
    gfx::image_t picture;
    /// Each layer has a texture of its own, and draws it at every place.
    int layers;
    std::vector<math::point_t> places;
};

// Places start at (0, 0) and (13, 7) and wrap 16 pixels short of each edge, so a 16-pixel quad
// stays wholly on the screen.
scene_t quads() {
    scene_t scene{gradient({16, 16}), 1};
    for (int i = 0; i < 5000; ++i) {
        scene.places.push_back({i * 13 % (screen.width - 16), i * 7 % (screen.height - 16)});
    }
    return scene;
}

scene_t layers() {
    return {gradient(screen), 4, {{0, 0}}};
}

void ours(benchmark::State& state, scene_t (*make_scene)()) {
    const auto device = gfx::device_t::create(open_window(state), {.back_buffer_size = screen}).object;
    if (!device) {
        return;
    }
    const scene_t scene = make_scene();
    std::vector<std::shared_ptr<gfx::texture_t>> textures;
    for (int layer = 0; layer < scene.layers; ++layer) {
        textures.push_back(device->create_texture(gfx::texture_desc_t{scene.picture.size()}).object);
        textures.back()->surface().write(scene.picture);
    }
    // With the depth test off, overlapping quads at the same depth all get blended, none being
    // rejected for what was drawn before.
    device->set_render_state(D3DRS_ZENABLE, false);
    device->set_render_state(D3DRS_ALPHABLENDENABLE, true);
    device->set_render_state(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->set_render_state(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->set_texture_stage_state(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);

    bool refused = false;
    std::uint64_t frames = 0;
    const std::uint64_t draws_before = device->submitted_draws();
    measure(state, [&] {
        device->clear(D3DCLEAR_TARGET, 0xff000000);
        // Texture and vertex format are set again before each draw, even when unchanged, so the
        // cost of repeated state calls is part of the figure.
        for (const auto& texture : textures) {
            for (const math::point_t place : scene.places) {
                device->set_texture(0, texture);
                device->set_fvf(vertex_t::fvf);
                // The half-pixel shift lines texels up with pixels under Direct3D 9 rules; the
                // bare side passes 0. The result is accumulated, so one failure in any frame is
                // remembered.
                refused |= FAILED(device->draw(D3DPT_TRIANGLESTRIP, corners(place, scene.picture.size(), -0.5f)));
            }
        }
        device->finish();
        ++frames;
    });
    // A refused draw costs nothing, and would make the figure meaningless.
    if (refused) {
        state.SkipWithError("the device refused a draw");
    }
    // Subtracting the count taken before the loop leaves the draws of the measured frames,
    // averaged over them.
    state.counters["draws"] = static_cast<double>(device->submitted_draws() - draws_before) / frames;
}

void bare(benchmark::State& state, scene_t (*make_scene)()) {
    const scene_t scene = make_scene();
    measure_bare(state, scene.picture, scene.layers, scene.places.size(),
                 [&](std::size_t i) { return corners(scene.places[i], scene.picture.size(), 0); });
}

BENCHMARK_CAPTURE(ours, quads, quads)->Name("quads/ours")->Apply(as_frames);
BENCHMARK_CAPTURE(bare, quads, quads)->Name("quads/bare")->Apply(as_frames);
BENCHMARK_CAPTURE(ours, layers, layers)->Name("layers/ours")->Apply(as_frames);
BENCHMARK_CAPTURE(bare, layers, layers)->Name("layers/bare")->Apply(as_frames);

} // namespace
