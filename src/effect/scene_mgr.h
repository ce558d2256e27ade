#pragma once

#include "effect/effect.h"
#include "platform/math/vector.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CBillboard;
class D3DTexture;
namespace scene_detail {
struct emission_t;
}

/// The ambient particle scene that story scripts set.
struct SceneInfo {
    static constexpr std::int32_t no_particles = 5;
    /// Particle kind 0 to 4: flutter, drift, ember, two kinds of streak.
    std::int32_t mode = no_particles;
    float speed = 0;
    float size = 0;
    /// The interval between particles is a constant of the kind divided by it.
    double density = 0;
    std::string texture;
    /// Half width (x), top (y), half depth (z), bottom (w), around the look-at point.
    math::vec4_t area;
};

[[nodiscard]] SceneInfo& GetSceneInfo();
/// Stores the kind and its numbers, within bounds, with the kind's area and texture. A texture name that is empty or
/// begins with "*" takes the kind's own.
void SetSceneInfo(std::int32_t mode, float speed, float size, double density, std::string_view texture);

/// The scene's own camera: it turns from one orientation to another over a set time.
struct SceneCamera {
    /// Yaw, pitch and roll.
    math::vec3_t from;
    math::vec3_t to;
    double duration = 0;
    double elapsed = 0;
    /// 0 is the default of 60 degrees.
    float fov = 0;

    void Apply() const;
    /// Degrees; a duration of 0 jumps.
    void Turn(double seconds, float yaw, float pitch, float roll);
};

[[nodiscard]] SceneCamera& GetSceneCamera();

/// The one ambient particle scene, an effect of group 5 drawn in passes whose mask has bit 0x80000000.
class CSceneMgr : public CEffect {
public:
    /// Most particles alive at once, and most made in one step.
    static constexpr std::size_t max_particles = 20000;
    static constexpr std::size_t max_spawns_per_step = 2000;

    /// Makes the scene when there is none, then resets it.
    static bool Exec(bool pre_run);
    /// Null when there is none.
    [[nodiscard]] static CSceneMgr* Get();
    static void Release();

    ~CSceneMgr() override;
    /// The texture of the scene info, active and visible again, and with pre-run the scene's first seconds.
    void Reset(bool pre_run);
    bool Update(double seconds) override;
    bool Draw() override;
    void Spawn();
    void DrawParticles();

    [[nodiscard]] std::size_t LiveParticles() const;

    bool active = false;
    bool visible = false;
    std::shared_ptr<D3DTexture> texture;
    std::vector<std::unique_ptr<CBillboard>> particles;

private:
    using emission_t = scene_detail::emission_t;

    CSceneMgr();
    /// The particle kinds: flakes that flutter down, motes that drift, embers that spiral up, streaks that fall.
    static std::unique_ptr<CBillboard> SpawnFlutter(const emission_t& emission);
    static std::unique_ptr<CBillboard> SpawnDrift(const emission_t& emission);
    static std::unique_ptr<CBillboard> SpawnEmber(const emission_t& emission);
    static std::unique_ptr<CBillboard> SpawnStreak(const emission_t& emission);
    /// The interval between particles of the present kind; 0 makes none.
    [[nodiscard]] double interval() const;
};
