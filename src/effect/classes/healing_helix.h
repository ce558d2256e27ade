#pragma once

#include "effect/effect.h"
#include "effect/textures.h"
#include "platform/math/vector.h"

#include <cstdint>

class CBillboard;

namespace efEffect {

/// A heal in three phases: for 7/15 s two streams of twinkling crosses spiral up round the target in a double helix
/// that narrows as it rises; then 32 crosses burst from the top and fall back, a large cross flash marks the heal
/// with its sound (without a flash size, a softer sound), and `burst_count` pairs of sparkle flashes follow round
/// the target 0.05 s apart. Group 16. `SetPosition` moves the target; `Show` sets the crosses' alpha level
/// (0 to 255), and 0 ends the effect at its next update.
class CHealing : public CEffect {
public:
    static constexpr double helix_time = 7.0 / 15;
    static constexpr double helix_period = 1.0 / 150;
    static constexpr double sparkle_period = 0.05;
    static constexpr std::int32_t burst_crosses = 32;

    /// `size_factor` scales the crosses; the alpha of `colour` is their level.
    CHealing(const math::vec3_t& position, float size_factor, std::uint32_t colour, std::int32_t burst_count,
             float flash_size, float radius, float height);

    void SetPosition(const math::vec3_t* position) override;
    void Show(std::int32_t level) override;
    bool Update(double seconds) override;

    [[nodiscard]] float CrossSize() const { return crossSize_; }
    [[nodiscard]] std::int32_t Bursts() const { return bursts_; }

private:
    CBillboard* new_cross(const math::vec3_t& at);
    void twinkle(CBillboard& made);
    void helix(double t);
    void burst();
    [[nodiscard]] math::vec3_t middle() const { return pos_ + math::vec3_t{0, height_ / 2, 0}; }

    EffectCaches textures_;
    math::vec3_t pos_;
    float radius_;
    float height_;
    float crossSize_;
    std::uint32_t rgb_;
    std::int32_t crossAlpha_;
    bool playSound_ = true;
    double burstClock_ = 0;
    bool burst_ = false;
    std::int32_t burstCount_;
    std::int32_t bursts_ = 0;
    float flashSize_;
};

/// A short cure at a point: for 0.3 s wind swirls in random planes build a ball, and at 0.4 s sparks fly out and a
/// cross flash opens and closes (with `with_ring`, two crosses and a ring), with its sound 0.1 s later; then it ends.
/// Group 16. `Show` replaces the colour's alpha (0 to 255) for what is made afterwards.
class CPointCure : public CEffect {
public:
    static constexpr double swirl_time = 0.3;
    static constexpr double swirl_period = 0.03;
    static constexpr double flash_time = 0.4;

    CPointCure(const math::vec3_t& position, std::uint32_t colour, bool with_ring, float flash_scale, float scale);

    void SetPosition(const math::vec3_t* position) override;
    void Show(std::int32_t level) override;
    bool Update(double seconds) override;

private:
    void swirl();
    void flash();

    math::vec3_t pos_;
    float scale_;
    std::uint32_t color_;
    bool withRing_;
    float flashScale_;
};

/// A violet heal with six sparkle bursts and a flash, as wide as the scale and twice as high.
CHealing* SpawnHealingBurst(const math::vec3_t& position, float scale);

} // namespace efEffect
