#include "device/d3d/app.h"
#include "device/d3d/texture.h"
#include "effect/billboard.h"
#include "effect/effect.h"
#include "effect/engine/factory.h"
#include "effect/vertex_mgr.h"
#include "effect/view.h"
#include "frames.h"
#include "platform/graphics/picture.h"
#include "platform/math/matrix.h"

#include <string>
#include <vector>

// The heaviest effect numbers that can be built, each at a moment when most of its particles live: every frame
// updates and draws them, against the same quads projected and drawn straight.
namespace {

using namespace bench;

constexpr float frame_seconds = 1.0f / 60;
constexpr float fov = math::pi / 4;
constexpr float aspect = static_cast<float>(screen.width) / static_cast<float>(screen.height);

struct heavy_number_t {
    const char* name;
    std::int32_t number;
    float scale;
    /// The billboard group that holds its particles.
    std::int32_t group;
    /// Frames of 1/60 s before it is measured.
    int frames;
    math::vec3_t eye;
    math::vec3_t look_at;
};

constexpr heavy_number_t heavy_numbers[] = {
    // The whirlwind with its column complete: 200-odd swirls and core billboards.
    {"whirlwind", 59, 1, 2, 36, {0, 30, -60}, {0, 18, 0}},
    // The rings of downward hit bursts a fifth of a second in: the sparks, flashes and rings of 25 bursts.
    {"down_hit_rings", 633, 6, 5, 12, {0, 40, -60}, {0, 0, 0}},
    // Seven skill bursts thrown round a point, when their cones, rings and sparks are densest.
    {"skill_hit_star", 184, 8, 5, 19, {0, 30, -60}, {0, 18, 0}},
};

struct snapshot_t {
    math::vec3_t pos;
    float size;
    gfx::color_t color;
};

// Builds the number and lets it grow; its particles take one texture.
std::vector<snapshot_t> build(const heavy_number_t& heavy, const std::shared_ptr<D3DTexture>& texture) {
    CreateEffectTo(heavy.number, {}, nullptr, heavy.scale);
    CEffect::UpdateAll(0);
    for (int frame = 0; frame < heavy.frames; ++frame) {
        CEffectView::Capture();
        CEffect::UpdateAll(frame_seconds);
    }
    std::vector<snapshot_t> quads;
    if (CVertexMgr* batcher = CVertexMgr::Find(heavy.group)) {
        for (CBillboard* billboard : batcher->Billboards()) {
            if (billboard != nullptr) {
                billboard->texture = texture;
                quads.push_back({billboard->current.pos, billboard->current.size.x, billboard->current.color});
            }
        }
    }
    return quads;
}

bool open_device(benchmark::State& state, const heavy_number_t& heavy, std::shared_ptr<window::gl_surface_t>& window) {
    auto& holder = D3DApp::CreateDirect3D();
    window = open_window(state);
    if (!window ||
        FAILED(holder.SetDevice(window, gfx::present_parameters_t{.back_buffer_size = screen}, D3DDEVTYPE_HAL))) {
        D3DApp::Release();
        return false;
    }
    D3D_SetPerspective(fov, aspect, 1, 1000);
    D3D_SetLookAt(heavy.eye, heavy.look_at, {0, 1, 0});
    return true;
}

void ours(benchmark::State& state, const heavy_number_t& heavy) {
    std::shared_ptr<window::gl_surface_t> window;
    if (!open_device(state, heavy, window)) {
        return;
    }
    {
        const auto texture =
            D3D_CreateTextureFromMemory(gfx::encode_image(gradient({16, 16}), gfx::picture_kind_t::png)).object;
        auto& device = D3D_Device();
        device.set_render_state(D3DRS_ALPHABLENDENABLE, true);
        device.set_render_state(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device.set_render_state(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        D3D_SetBaseStates();
        const std::size_t count = build(heavy, texture).size();
        state.counters["billboards"] = static_cast<double>(count);
        // A paused frame keeps the same particles: every track still runs and everything is drawn.
        measure(state, [&] {
            CEffectView::Capture();
            CEffect::UpdateAll(0);
            device.clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff000000);
            CEffect::DrawGroup(heavy.group, 1);
            device.finish();
        });
        CEffect::ClearAll();
    }
    D3DApp::Release();
}

void bare(benchmark::State& state, const heavy_number_t& heavy) {
    std::vector<snapshot_t> quads;
    {
        // The same layout, taken from the engine.
        std::shared_ptr<window::gl_surface_t> window;
        if (!open_device(state, heavy, window)) {
            return;
        }
        quads = build(heavy, nullptr);
        CEffect::ClearAll();
        D3DApp::Release();
    }
    const math::matrix_t view_projection = math::matrix_t::look_at(heavy.eye, heavy.look_at, {0, 1, 0}) *
                                           math::matrix_t::perspective_fov(fov, aspect, 1, 1000);
    const float half_width = static_cast<float>(screen.width) / 2;
    const float half_height = static_cast<float>(screen.height) / 2;
    const float scale = view_projection.m[0][0] * half_width;
    measure_bare(state, gradient({16, 16}), 1, quads.size(), [&](std::size_t i) {
        const snapshot_t& q = quads[i];
        const math::vec4_t clip = transform(q.pos, view_projection);
        const float rhw = 1 / clip.w;
        const float x = (clip.x * rhw + 1) * half_width;
        const float y = (1 - clip.y * rhw) * half_height;
        const float half = scale * q.size * rhw;
        return bench::quad_t{{{x - half, y - half, 0, 1, q.color, 0, 0},
                              {x + half, y - half, 0, 1, q.color, 1, 0},
                              {x - half, y + half, 0, 1, q.color, 0, 1},
                              {x + half, y + half, 0, 1, q.color, 1, 1}}};
    });
}

const bool registered = [] {
    for (const heavy_number_t& heavy : heavy_numbers) {
        benchmark::RegisterBenchmark((std::string(heavy.name) + "/ours").c_str(), ours, heavy)->Apply(as_frames);
        benchmark::RegisterBenchmark((std::string(heavy.name) + "/bare").c_str(), bare, heavy)->Apply(as_frames);
    }
    return true;
}();

} // namespace
