#pragma once

#include "effect/effect.h"
#include "platform/math/vector.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

class D3DTexture;

/// A jagged bolt from a start to an end, bent through a control point and jittered anew each period. It is drawn as
/// a screen-space strip of fixed width in world units. Group 5.
class CEffectThunder : public CEffect {
public:
    static constexpr std::int32_t max_segments = 32;

    CEffectThunder(math::vec3_t start, math::vec3_t control, math::vec3_t end, float width, float jitter, float period);
    ~CEffectThunder() override;

    /// Rebuilds the smooth curve when the segment count changed, and jitters it.
    void BuildPath();
    bool Update(double seconds) override;
    bool Draw() override;

    std::int32_t baseCount = -1;
    std::array<math::vec3_t, max_segments + 1> smooth{};
    std::array<math::vec3_t, max_segments + 1> jagged{};
    std::shared_ptr<D3DTexture> texture;
    math::vec3_t start;
    math::vec3_t control;
    math::vec3_t end;
    /// Half-width of the strip.
    float width;
    float jitter;
    std::int32_t segments = 0;
    /// 0 never jitters again.
    double period;
    std::uint32_t color = 0xffffa0ff;
    float uLeft = 0;
    float vStart = 0;
    float uRight = 0.25f;
    float vEnd = 0.25f;
    std::int32_t firstVisible = 0;
    std::int32_t lastVisible = 0;
    /// The first and last visible points get no width.
    bool taper = false;
    std::uint32_t endColor = 0xff603efa;
    bool depthTest = true;
};

/// A bolt that fades out over its lifetime and stops flickering near its end.
class CLightningVolt : public CEffectThunder {
public:
    using CEffectThunder::CEffectThunder;
    bool Update(double seconds) override;

    double lifetime = 0;
};

/// A bolt whose visible section, a fraction of the path long, runs from start to end over the lifetime.
class CLightningRun : public CEffectThunder {
public:
    using CEffectThunder::CEffectThunder;
    bool Update(double seconds) override;

    double lifetime = 0;
    float trail = 0;
};

/// Keeps throwing short bolts out of a ball, with glows, until it has thrown lifetime x 35 of them. Group 16.
class CThunderBall : public CEffect {
public:
    CThunderBall(math::vec3_t centre, float radius, float width_factor, bool blue, double lifetime);
    bool Update(double seconds) override;

    double lifetime;
    math::vec3_t centre;
    float radius;
    float widthFactor;
    float scale;
    std::int32_t boltCount = 0;
    bool glow = true;
    /// Blue bolts and glows instead of orange ones.
    bool colorFlag;
};

// Null, and nothing made, for a width that is not above 0: the strip and its defaults divide by it.

CLightningVolt* SpawnLightningVolt(math::vec3_t start, math::vec3_t control, math::vec3_t end, float width,
                                   float jitter, std::int32_t segments, double lifetime);
CLightningRun* SpawnLightningRun(std::string_view texture, math::vec3_t start, math::vec3_t control, math::vec3_t end,
                                 float width, float jitter, std::int32_t segments, double lifetime, float trail);
CThunderBall* SpawnThunderBall(math::vec3_t centre, float radius, float width_factor, bool blue, double lifetime);
