/*
 * Times the same cloud of moving, camera-facing quads drawn in two ways. Both sides start from one
 * deterministic particle list and share the eye, lens, tint and 16 by 16 gradient picture. The
 * first registers a billboard for each particle with the effect system, then advances and draws
 * the whole group in each measured frame. The second does the projection itself and hands finished
 * screen quads to the bare OpenGL loop, so the gap between the two timings is the cost of the
 * effect and device layers.
 */
#include "device/d3d/app.h"
#include "device/d3d/texture.h"
#include "effect/billboard.h"
#include "effect/effect.h"
#include "effect/vertex_mgr.h"
#include "effect/view.h"
#include "frames.h"
#include "platform/graphics/picture.h"
#include "platform/math/matrix.h"

#include <cmath>
#include <vector>

// Live billboards: every frame moves each one along its track, projects it and draws it.
namespace {

using namespace bench;

constexpr float frame_seconds = 1.0f / 60;
constexpr math::vec3_t eye{0, 0, -100};
constexpr float fov = math::pi / 4;
constexpr float aspect = static_cast<float>(screen.width) / static_cast<float>(screen.height);
constexpr std::int32_t group = 2;

struct particle_t {
    math::vec3_t start;
    math::vec3_t velocity;
    float size;
};

// The values depend on the index alone, so both benchmarks get identical particles in every run.
// The fmod terms spread the starts over x from -50 to 50, y from -28 to 28 and z from -20 to 20:
// index 8 gives x = 109.6 mod 100 - 50 = -40.4. Sizes cycle through 0.5, 0.6, 0.7, 0.8 and 0.9.
std::vector<particle_t> particles(std::size_t count) {
    std::vector<particle_t> out;
    for (std::size_t i = 0; i < count; ++i) {
        const auto f = static_cast<float>(i);
        out.push_back(
            {{std::fmod(f * 13.7f, 100.0f) - 50, std::fmod(f * 7.3f, 56.0f) - 28, std::fmod(f * 3.1f, 40.0f) - 20},
             {std::sin(f) * 0.5f, std::cos(f) * 0.5f, 0},
             0.5f + std::fmod(f, 5.0f) * 0.1f});
    }
    return out;
}

void ours(benchmark::State& state) {
    auto& holder = D3DApp::CreateDirect3D();
    const auto window = open_window(state);
    if (!window ||
        FAILED(holder.SetDevice(window, gfx::present_parameters_t{.back_buffer_size = screen}, D3DDEVTYPE_HAL))) {
        D3DApp::Release();
        return;
    }
    {
        // The block ends the life of the local texture handle before the app is released below it.
        const auto texture =
            D3D_CreateTextureFromMemory(gfx::encode_image(gradient({16, 16}), gfx::picture_kind_t::png)).object;
        D3D_SetPerspective(fov, aspect, 1, 1000);
        D3D_SetLookAt(eye, {}, {0, 1, 0});
        auto& device = D3D_Device();
        device.set_render_state(D3DRS_ALPHABLENDENABLE, true);
        device.set_render_state(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device.set_render_state(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        D3D_SetBaseStates();
        for (const particle_t& p : particles(static_cast<std::size_t>(state.range(0)))) {
            auto* billboard = new CBillboard(ParticleParam::Init(p.start, {p.size, p.size}, tint), group, 1e9);
            billboard->texture = texture;
            billboard->animPos.set(TrackLinearMove<math::vec3_t>, EaseLinear, p.velocity);
            CVertexMgr::Register(billboard);
        }
        measure(state, [&] {
            CEffectView::Capture();
            CEffect::UpdateAll(frame_seconds);
            device.clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff000000);
            CEffect::DrawGroup(group, 1);
            device.finish();
        });
        CEffect::ClearAll();
    }
    D3DApp::Release();
}

void bare(benchmark::State& state) {
    const std::vector<particle_t> all = particles(static_cast<std::size_t>(state.range(0)));
    const math::matrix_t view_projection =
        math::matrix_t::look_at(eye, {}, {0, 1, 0}) * math::matrix_t::perspective_fov(fov, aspect, 1, 1000);
    const float half_width = static_cast<float>(screen.width) / 2;
    const float half_height = static_cast<float>(screen.height) / 2;
    // Turns a world length into pixels once it is divided by w. The eye looks straight down the z
    // axis, so the view part adds no rotation and this matrix entry is the lens's horizontal scale
    // alone.
    const float scale = view_projection.m[0][0] * half_width;
    float age = 0;
    measure_bare(state, gradient({16, 16}), 1, all.size(), [&](std::size_t i) {
        // The callback runs once for each quad, and with a single layer index 0 comes once a
        // frame, so the clock moves one step a frame. With two layers it would move twice.
        if (i == 0) {
            age += frame_seconds;
        }
        const particle_t& p = all[i];
        // The place is worked out from the start and the age each time, so the shared particle
        // list stays constant.
        const math::vec4_t clip = transform(p.start + p.velocity * age, view_projection);
        const float rhw = 1 / clip.w;
        const float x = (clip.x * rhw + 1) * half_width;
        // Clip space has y pointing up and the screen has it pointing down: y / w = 1 lands on row
        // 0, and -1 on the bottom edge.
        const float y = (1 - clip.y * rhw) * half_height;
        const float half = scale * p.size * rhw;
        return bench::quad_t{{{x - half, y - half, 0, 1, tint, 0, 0},
                              {x + half, y - half, 0, 1, tint, 1, 0},
                              {x - half, y + half, 0, 1, tint, 0, 1},
                              {x + half, y + half, 0, 1, tint, 1, 1}}};
    });
}

BENCHMARK(ours)->Name("particles/ours")->Arg(5000)->Arg(10000)->Arg(20000)->Apply(as_frames);
BENCHMARK(bare)->Name("particles/bare")->Arg(5000)->Arg(10000)->Arg(20000)->Apply(as_frames);

} // namespace
