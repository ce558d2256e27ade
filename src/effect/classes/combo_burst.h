#pragma once

#include "effect/effect.h"
#include "platform/math/vector.h"

#include <cstdint>

class CPrimitive;

namespace efEffect {

/// The burst where a combo hit lands: a disc flashes on the ground, thin sparks shoot up and out from a circle round
/// the point every 0.02 s, and two families of widening, flattening tubes with ground rings spread from it, four of
/// the ring colour 0.1 s apart and three of the spark colour 0.07 s apart. It ends with its fourth ring of the first
/// family, at 0.4 s. Group 16; its particles and meshes go to `particle_group` and outlive it.
class CCombo : public CEffect {
public:
    static constexpr double duration = 0.35;
    static constexpr double spark_period = 0.02;
    static constexpr double ring_period_a = 0.1;
    static constexpr double ring_period_b = 0.07;
    static constexpr std::int32_t ring_count_a = 4;
    static constexpr std::int32_t ring_count_b = 3;

    CCombo(const math::vec3_t& position, std::uint32_t ring_colour, std::uint32_t spark_colour, bool with_sound,
           std::int32_t particle_group, float scale);

    bool Update(double seconds) override;

    [[nodiscard]] std::int32_t RingsA() const { return ringsA_; }
    [[nodiscard]] std::int32_t RingsB() const { return ringsB_; }

private:
    void disc();
    void spark();
    void ring_a();
    void ring_b();

    math::vec3_t pos_;
    float scale_;
    std::uint32_t ringColor_;
    std::uint32_t sparkColor_;
    std::int32_t particleGroup_;
    std::int32_t ringsA_ = 0;
    std::int32_t ringsB_ = 0;
    bool withSound_;
    bool started_ = false;
};

/// A "circle_18" ring flat on the ground that grows from `start_size` to `end_size` and fades from 70 % of its life.
CPrimitive* SpawnGroundRingGrow(const math::vec3_t& position, double lifetime, float start_size, float end_size,
                                std::uint32_t colour, std::int32_t group);

} // namespace efEffect
