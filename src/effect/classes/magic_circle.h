#pragma once

#include "effect/effect.h"
#include "effect/textures.h"
#include "platform/math/vector.h"

#include <cstdint>

// Two controllers that run while their holder keeps them shown: a spinning magic circle and a skill-charging aura.
// Both follow SetPosition; Show(0) lets them end, any other level keeps them. Never drawn themselves (group 16):
// their particles go to group 5.

namespace efEffect {

/// A turning circle on the ground: every 0.1 s a new "s_ring0" quad at the current spin angle that fades in and out
/// over 0.5 s while it turns a little further. It ends at its duration unless it is shown.
class CMagicSquare : public CEffect {
public:
    CMagicSquare(const math::vec3_t& center, std::uint32_t colour, float spin_rate, double duration, float size);

    void SetPosition(const math::vec3_t* position) override;
    void Show(std::int32_t level) override;
    bool Update(double seconds) override;

private:
    bool may_end_ = true;
    double duration_;
    math::vec3_t center_;
    float size_;
    std::uint32_t color_;
    float spin_rate_;
};

/// A skill-charging aura: thin "effect06" streaks rise from a circle round the unit, and four pulse rings mark the
/// start. All its times are divided by `speed`; it ends with its fourth ring, or at Show(0), or at once without a
/// speed above 0.
class CSkill : public CEffect {
public:
    CSkill(const math::vec3_t& center, std::uint32_t colour, double speed, float radius, float height);

    void SetPosition(const math::vec3_t* position) override;
    void Show(std::int32_t level) override;
    bool Update(double seconds) override;

    static constexpr std::int32_t pulse_rings = 4;

private:
    void emit_streak();
    void emit_ring();

    bool stopped_ = false;
    EffectCaches textures_;
    math::vec3_t center_;
    float radius_;
    float height_;
    std::int32_t ring_count_ = 0;
    std::uint32_t color_;
    double speed_;
};

/// One "circle_18" ground quad that goes from one size to another. True when the engine took it.
bool SpawnGroundCircle(const math::vec3_t& position, double lifetime, float start_size, float end_size,
                       std::uint32_t colour, std::int32_t group, bool depth_test);

} // namespace efEffect
