/*
 * Runs the ambient particle scene: shared settings and a camera, and one manager that spawns,
 * moves and draws billboards. SetSceneInfo comes before Exec, because Reset loads the texture
 * named in the settings; the kind, speed and density are read again as the scene runs. Update
 * turns the camera, spawns the particles that have fallen due and advances the live ones. Draw
 * gathers their quads in a shared array and sends them in batches. Both work under the scene's own
 * camera and put the previous view back on leaving.
 */
#include "effect/scene_mgr.h"

#include "data/random/draws.h"
#include "device/d3d/app.h"
#include "device/d3d/texture.h"
#include "effect/billboard.h"
#include "effect/lights.h"
#include "effect/random.h"
#include "effect/textures.h"
#include "effect/vertex_mgr.h"
#include "effect/view.h"
#include "foundation/files/file_kinds.h"
#include "platform/math/convert.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float radians_per_degree = 0.017453292f;
constexpr float default_fov = 1.0471975803375244f;
constexpr float screen_aspect = 1280.0f / 720.0f;
constexpr std::int32_t scene_group = 5;
constexpr std::uint32_t scene_mask = 0x80000000;
constexpr float pi = 3.1415927f;
// Scripts give these freely: a density past this only piles particles up, and a speed of 0 would never end them.
constexpr double max_density = 100;
constexpr float min_speed = 0.01f;
constexpr std::size_t vertex_limit = 1024;

CSceneMgr*& singleton() {
    static CSceneMgr* manager = nullptr;
    return manager;
}

float r() {
    return static_cast<float>(RandomUnit());
}

/// One whole 32-bit step of the effect random engine.
std::uint32_t random_bits() {
    return velmora::xorshift128_next();
}

std::uint32_t rgb(std::uint32_t alpha, std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
    return (alpha & 0xff) << 24 | red << 16 | green << 8 | blue;
}

// The 0xffff in the first index marks the table as not yet filled. It cannot be a real index,
// since a batch has 1024 vertices.
struct shared_arrays_t {
    std::array<effect_screen_vertex_t, vertex_limit> vertices{};
    std::array<std::uint16_t, vertex_limit / 4 * 6> indices{0xffff};
};

shared_arrays_t& arrays() {
    static shared_arrays_t instance;
    return instance;
}

/// Keeps the holder's camera and matrices, and puts them back.
class view_scope_t {
public:
    // Reads the app's state, so a device must be there before one of these is made.
    view_scope_t() : kept_(D3D_App().kept) {}
    ~view_scope_t() {
        // The kept state goes back first, then the matrices on the device; the effect view and the
        // lights are refreshed last, so that they follow the restored camera.
        D3D_App().kept = kept_;
        D3D_SetTransform(D3DTS_WORLD, kept_.world);
        D3D_SetTransform(D3DTS_VIEW, kept_.view);
        D3D_SetTransform(D3DTS_PROJECTION, kept_.projection);
        CEffectView::Capture();
        efEffect::CLight::ApplyAll();
    }
    view_scope_t(const view_scope_t&) = delete;
    view_scope_t& operator=(const view_scope_t&) = delete;

private:
    view_state_t kept_;
};

} // namespace

namespace scene_detail {

/// What every particle of one emission shares.
struct emission_t {
    // Members are initialised in the order of their declaration, so x and z are ready when top
    // uses them. With a look-at height of 10 and an area of y 50 and w -50, top is at 60, bottom
    // at -40 and height is 100. k is 0.8 to 1 times the speed and keeps its sign.
    explicit emission_t(const SceneInfo& scene, math::vec3_t look_at)
        : info(scene), at(look_at), x((2 * r() - 1) * scene.area.x),
          z((2 * r() - 1) * scene.area.z), top{look_at.x + x, look_at.y + scene.area.y, look_at.z + z},
          bottom(look_at.y + scene.area.w), height(scene.area.y - scene.area.w), k((0.8f + 0.2f * r()) * scene.speed) {}

    const SceneInfo& info;
    math::vec3_t at;
    float x;
    float z;
    math::vec3_t top;
    float bottom;
    float height;
    /// The speed factor.
    float k;
};

} // namespace scene_detail

SceneInfo& GetSceneInfo() {
    static SceneInfo info;
    return info;
}

void SetSceneInfo(std::int32_t mode, float speed, float size, double density, std::string_view texture) {
    auto& info = GetSceneInfo();
    info.mode = mode;
    // The sign survives the lower bound: -0.001 becomes -0.01, and 0 becomes 0.01. A speed that is
    // not finite becomes 1 or -1.
    const float magnitude = std::isfinite(speed) ? std::max(std::fabs(speed), min_speed) : 1.0f;
    info.speed = std::signbit(speed) ? -magnitude : magnitude;
    info.size = std::isfinite(size) ? size : 0;
    info.density = std::isfinite(density) ? std::clamp(density, 0.0, max_density) : 0;
    // Another mode leaves the previous area in place; Spawn makes nothing for it.
    if (mode >= 0 && mode <= 4) {
        info.area = mode == 1 ? math::vec4_t{50, 20, 50, -20} : math::vec4_t{50, 50, 50, -50};
    }
    if (!texture.empty() && texture.front() != '*') {
        info.texture = texture;
    } else {
        info.texture = mode == 1 ? "firefly" : "ball_02";
    }
}

SceneCamera& GetSceneCamera() {
    static SceneCamera camera;
    return camera;
}

void SceneCamera::Turn(double seconds, float yaw, float pitch, float roll) {
    const math::vec3_t target{yaw * radians_per_degree, pitch * radians_per_degree, roll * radians_per_degree};
    // A timed turn starts from the last target, even if the turn to it was still under way. A jump
    // sets both ends alike.
    from = seconds != 0 ? to : target;
    to = target;
    duration = std::isfinite(seconds) ? std::max(seconds, 0.0) : 0;
    elapsed = 0;
}

void SceneCamera::Apply() const {
    // Without a duration the target orientation holds at once, and the division by 0 is avoided.
    const double t = duration != 0 ? elapsed / duration : 1;
    const math::quat_t q = math::slerp(math::quat_t::rotation_yaw_pitch_roll(from.x, from.y, from.z),
                                       math::quat_t::rotation_yaw_pitch_roll(to.x, to.y, to.z), static_cast<float>(t));
    const math::matrix_t rotation = math::matrix_t::rotation(q);
    const auto& m = rotation.m;
    // The eye stays at the origin; column 2 of the rotation gives the look-at point and column 1
    // the up vector.
    D3D_SetLookAt({}, {m[0][2], m[1][2], m[2][2]}, {m[0][1], m[1][1], m[2][1]});
    D3D_SetPerspective(fov != 0 ? fov : default_fov, screen_aspect, 1, 2000);
}

// The base is built without registration, and the scene then takes its slot itself.
CSceneMgr::CSceneMgr() : CEffect(scene_group, CEffect::StageFlag ? 2 : scene_mask, scene_mask, 0, no_registration) {
    Register(newest_free_slot);
    if (arrays().indices[0] == 0xffff) {
        CVertexMgr::FillQuadIndices(arrays().indices.data(), vertex_limit / 4);
    }
}

CSceneMgr::~CSceneMgr() {
    // Clears the pointer however the scene is destroyed, so Get returns null and the next Exec
    // makes a new one.
    if (singleton() == this) {
        singleton() = nullptr;
    }
}

bool CSceneMgr::Exec(bool pre_run) {
    if (!singleton()) {
        singleton() = new CSceneMgr();
    }
    singleton()->Reset(pre_run);
    return true;
}

CSceneMgr* CSceneMgr::Get() {
    return singleton();
}

void CSceneMgr::Release() {
    delete singleton();
}

// Particles already alive are kept; the settings and the camera are not touched here either.
void CSceneMgr::Reset(bool pre_run) {
    texture.reset();
    const auto& info = GetSceneInfo();
    if (!info.texture.empty()) {
        (void)LoadEffectTexture(texture, info.texture);
    }
    active = true;
    visible = true;
    if (!pre_run) {
        return;
    }
    static constexpr int pre_run_steps[] = {150, 50, 150, 10, 10};
    // Steps of 0.1 seconds, so 150 of them stand for 15 seconds and 10 for one. The loop does not
    // advance elapsed, so the steps all count the same span and ask for equally many particles.
    const int steps = info.mode >= 0 && info.mode <= 4 ? pre_run_steps[info.mode] : 0;
    for (int step = 0; step < steps; ++step) {
        Update(0.1);
    }
}

// Seconds between two particles: mode 3 at density 2 gives 0.0025, or 400 a second. Density 0 is
// caught first because it would divide by 0.
double CSceneMgr::interval() const {
    const auto& info = GetSceneInfo();
    if (info.density == 0) {
        return 0;
    }
    switch (info.mode) {
    case 0:
    case 2: return 0.05 / info.density;
    case 1: return 0.1 / info.density;
    case 3:
    case 4: return 0.005 / info.density;
    default: return info.density;
    }
}

// Counts by flag, since a finished particle stays in its slot until the slot is used again.
std::size_t CSceneMgr::LiveParticles() const {
    return static_cast<std::size_t>(std::count_if(particles.begin(), particles.end(), [](const auto& p) {
        return p && (p->flags & CBillboard::registered) != 0;
    }));
}

// Falls from top to s + 1 below the bottom. With a height of 100 and k = 1 it lives 25 seconds.
// Small flakes swing wider: s = 0.1 size gives 1.25 size, s = 0.2 size gives 0.625 size.
std::unique_ptr<CBillboard> CSceneMgr::SpawnFlutter(const emission_t& e) {
    const float size = e.info.size;
    const float s = (0.1f + 0.1f * r()) * size;
    auto particle =
        std::make_unique<CBillboard>(ParticleParam::Init(e.top, {s, s}, rgb(102 + random_bits() % 102, 255, 255, 255)),
                                     scene_group, std::fabs(e.height / e.k) * 0.25);
    // k / speed leaves just the random factor of 0.8 to 1, so the turning rate does not grow with
    // the scene's speed.
    const float speed = (pi / 3 * r() + pi / 6) * e.k / e.info.speed;
    const float swing = size * size / (8 * s);
    particle->animPos.set(TrackSpiral, EaseLinear, {e.top.x, e.bottom - (s + 1), e.top.z},
                          {speed, swing, 2 * pi * r()});
    return particle;
}

// Starts anywhere in the height of the area, not at an edge, and lives 2 to 4 seconds divided by
// k.
std::unique_ptr<CBillboard> CSceneMgr::SpawnDrift(const emission_t& e) {
    const float s = (0.3f + 0.3f * r()) * e.info.size;
    const math::vec3_t start{e.at.x + e.x, e.bottom + r() * e.height, e.at.z + e.z};
    auto particle =
        std::make_unique<CBillboard>(ParticleParam::Init(start, {s, s}, rgb(160 + random_bits() % 95, 255, 255, 255)),
                                     scene_group, (2 + 2 * r()) / e.k);
    const math::vec3_t velocity = RandomDirection() * (e.info.speed * (0.7f + 0.6f * r()));
    const math::vec3_t acceleration = RandomDirection() * (e.info.speed * (1.0f + 0.6f * r()));
    particle->animPos.set(TrackBallistic, EaseLinear, velocity, acceleration);
    particle->animAlpha.set(TrackFade, EaseLinear, 0.3f, 0.7f);
    return particle;
}

// Runs the other way from a flake: from below the bottom up to top, in 10 seconds for a height of
// 100 and k = 1.
std::unique_ptr<CBillboard> CSceneMgr::SpawnEmber(const emission_t& e) {
    const float size = e.info.size;
    const float s = (0.2f + 0.2f * r()) * size;
    const float tall = (1.3f + 0.4f * r()) * s;
    const math::vec3_t start{e.top.x, e.bottom - (tall + 1), e.top.z};
    auto particle = std::make_unique<CBillboard>(
        ParticleParam::Init(start, {s, tall}, rgb(128 + random_bits() % 127, 200, 100, 40)), scene_group,
        std::fabs(e.height / e.k) * 0.1);
    const float speed = (pi / 3 * r() + pi / 6) * e.k / e.info.speed;
    const float swing = size * size / (6 * s);
    particle->animPos.set(TrackSpiral, EaseLinear, e.top, {speed, swing, 2 * pi * r()});
    return particle;
}

// A thin quad, 40 to 80 times as long as s, that crosses a height of 100 in one second at k = 1.
// Modes 3 and 4 differ in colour and in nothing else here.
std::unique_ptr<CBillboard> CSceneMgr::SpawnStreak(const emission_t& e) {
    const float s = (0.025f + 0.025f * r()) * e.info.size;
    const float l = (40 + 40 * r()) * s;
    const std::uint32_t alpha = 102 + random_bits() % 102;
    const std::uint32_t color = e.info.mode == 3 ? rgb(alpha, 100, 100, 200) : rgb(alpha, 100, 200, 50);
    auto particle = std::make_unique<CBillboard>(ParticleParam::Init(e.top, {s, l}, color), scene_group,
                                                 std::fabs(e.height / e.k) * 0.01);
    particle->animPos.set(TrackLerp<math::vec3_t>, EaseLinear, {e.top.x, e.bottom - (l + 1), e.top.z});
    return particle;
}

void CSceneMgr::Spawn() {
    const math::vec3_t look_at = D3D_HasDevice() ? D3D_App().kept.look_at : math::vec3_t{};
    const auto& info = GetSceneInfo();
    // Leaves before the emission is built, so an unused mode takes no random numbers.
    if (info.mode < 0 || info.mode > 4) {
        return;
    }
    const emission_t emission(info, look_at);
    std::unique_ptr<CBillboard> particle;
    switch (info.mode) {
    case 0: particle = SpawnFlutter(emission); break;
    case 1: particle = SpawnDrift(emission); break;
    case 2: particle = SpawnEmber(emission); break;
    default: particle = SpawnStreak(emission); break;
    }
    // Set by hand: this bit marks the particle as live for Update, DrawParticles and
    // LiveParticles.
    particle->flags |= CBillboard::registered;
    // Reusing the first dead slot destroys its old particle and keeps the vector short. With all
    // slots live and the limit reached, the new particle is dropped.
    const auto reusable = std::find_if(particles.begin(), particles.end(),
                                       [](const auto& p) { return !p || (p->flags & CBillboard::registered) == 0; });
    if (reusable != particles.end()) {
        *reusable = std::move(particle);
    } else if (particles.size() < max_particles) {
        particles.push_back(std::move(particle));
    }
}

bool CSceneMgr::Update(double seconds) {
    // Returning true while inactive keeps the effect; the camera and the particles stand still
    // meanwhile.
    if (!active || seconds == 0) {
        return true;
    }
    auto& camera = GetSceneCamera();
    camera.elapsed = std::min(camera.elapsed + seconds, camera.duration);
    // Optional because the scene also runs without a device. Declared out here so that the view is
    // restored after the particles have been updated.
    std::optional<view_scope_t> view;
    if (D3D_HasDevice()) {
        view.emplace();
        camera.Apply();
        CEffectView::Capture();
        efEffect::CLight::ApplyAll();
    }
    if (const double step = interval(); step > 0) {
        // Counts the multiples of step passed in this update, so fractions carry over between
        // frames. With step 0.05, elapsed 1.02 and seconds 0.1 it is 20 - 18 = 2. The clamp turns
        // a negative count into 0 and limits a long frame.
        const double count = std::trunc(elapsed / step) - std::trunc((elapsed - seconds) / step);
        const auto n = static_cast<std::size_t>(std::clamp(count, 0.0, static_cast<double>(max_spawns_per_step)));
        for (std::size_t i = 0; i < n; ++i) {
            Spawn();
        }
    }
    for (auto& particle : particles) {
        if (!particle || (particle->flags & CBillboard::registered) == 0) {
            continue;
        }
        particle->age += seconds;
        if (!particle->Update(seconds)) {
            // Clearing the bit frees the slot without moving the others while the loop runs.
            particle->flags &= ~CBillboard::registered;
        }
    }
    return true;
}

bool CSceneMgr::Draw() {
    if (!visible || !D3D_HasDevice()) {
        return true;
    }
    const view_scope_t view;
    GetSceneCamera().Apply();
    CEffectView::Capture();
    efEffect::CLight::ApplyAll();
    D3D_Device().set_fvf(effect_screen_vertex_t::fvf);
    D3D_SetTexture(0, texture.get());
    DrawParticles();
    return true;
}

// Relies on Draw for the vertex format, the texture and the camera.
void CSceneMgr::DrawParticles() {
    auto& device = D3D_Device();
    auto& shared = arrays();
    std::size_t fill = 0;
    // Four vertices make two triangles and six indices: a full batch of 1024 vertices is 512
    // triangles and 1536 indices.
    const auto flush = [&] {
        (void)device.draw_indexed_primitive_up(
            D3DPT_TRIANGLELIST, fill / 2, std::span<const std::uint16_t>(shared.indices.data(), fill / 2 * 3),
            gfx::bytes_of(std::span(shared.vertices.data(), fill)), sizeof(effect_screen_vertex_t));
        fill = 0;
    };
    for (const auto& particle : particles) {
        if (!particle || (particle->flags & CBillboard::registered) == 0) {
            continue;
        }
        fill += particle->BuildVertices(reinterpret_cast<std::byte*>(shared.vertices.data() + fill));
        // Checked after each particle, so the next one has room as long as BuildVertices adds its
        // vertices in fours.
        if (fill > vertex_limit - 1) {
            flush();
        }
    }
    // Sends the last, partly filled batch; an empty one makes no draw call.
    if (fill != 0) {
        flush();
    }
}
