#pragma once

#include "effect/classes/fire_projectiles.h"
#include "effect/effect.h"
#include "effect/model.h"
#include "effect/textures.h"
#include "platform/math/vector.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class CBillboard;
struct EffectParam;

namespace efEffect {

/// One X-model stone ("mesh\NAME.x") that falls by `fall` over its lifetime on a square curve while it turns about
/// the vertical by `spin_total` from a random start. Group 16, registered; the scene's model pass shows it. Without
/// its model it ends on its first update.
class CCatasStone : public CEffect {
public:
    CCatasStone(std::u16string_view model_name, const math::vec3_t& scale, const math::vec3_t& start, float fall,
                float spin_total, double lifetime);

    bool Update(double seconds) override;

    [[nodiscard]] const math::vec3_t& Position() const { return pos_; }
    [[nodiscard]] float Spin() const { return spin_; }
    [[nodiscard]] float SpinStart() const { return spinStart_; }
    [[nodiscard]] const CEffectMesh& Mesh() const { return mesh_; }

private:
    CEffectMesh mesh_;
    double lifetime_;
    math::vec3_t start_;
    math::vec3_t pos_;
    math::vec3_t scale_;
    float fall_;
    float spinStart_;
    float spin_;
    float spinTotal_;
};

/// A small fireball that flies straight onto a point (one unit nearer) from `distance` away along the slant `angle`
/// from the vertical towards +x. Registered; it reports no rectangle.
class CSpFire : public CFireProjectile {
public:
    CSpFire(const math::vec3_t& target, float size, float angle, float distance, double flight_time);

    void AppendRects(std::vector<math::rectf_t>& rects) override;
};

/// A rain of fire: for 1.6 s fireballs fall at a slant onto a 60-unit strip, from 0.8 s to 2 s fire impacts and
/// explosion sprites burst round the centre, and it rumbles once at 2 s; it ends at 3.2 s. Group 16, registered.
class CSpecialFire : public CEffect {
public:
    static constexpr double rain_until = 1.6;
    static constexpr double rain_period = 0.015;
    static constexpr double impacts_from = 0.8;
    static constexpr double impacts_until = 2.0;
    static constexpr double impact_period = 0.05;
    static constexpr double end_time = 3.2;

    CSpecialFire(const math::vec3_t& position, float angle);
    ~CSpecialFire() override;

    bool Update(double seconds) override;
    void AppendRects(std::vector<math::rectf_t>& rects) override;

    [[nodiscard]] std::int32_t Impacts() const { return count_; }

private:
    void impact();

    std::unique_ptr<CBillboard> rect_;
    EffectCaches textures_;
    math::vec3_t pos_;
    float angle_;
    std::int32_t count_ = 0;
};

/// The factory's fire rain: centred under the camera's look-at point (6 lower) one unit nearer than the record's
/// position, slanting 27 degrees towards -x.
CSpecialFire* SpawnSpecialFire(const EffectParam& param);
/// An "explo_16" explosion of a 4 x 4 sheet played once over its lifetime, twice: blurred in group 2, sharp in 5.
bool SpawnExplosionSprite(const math::vec3_t& position, bool depth_test, double lifetime, float size, double start_age);
/// A flame column that narrows as it rises to `height`, a ground glow, and either flying stones with a flame
/// explosion or sparks with a flash on the ground.
bool SpawnFireImpact(const math::vec3_t& position, bool stones, double lifetime, float size, float height,
                     bool depth_test);
/// `count` particles thrown out of a ball of `radius` and up at `speed`, falling back at twice that a second.
bool SpawnBallisticBurst(std::u16string_view texture, const math::vec3_t& centre, float radius, float speed, float size,
                         std::uint32_t colour, std::int32_t group, std::int32_t count, bool depth_test, double delay);

} // namespace efEffect
