#pragma once

#include "effect/effect.h"
#include "effect/engine/factory.h"
#include "platform/math/vector.h"

#include <cstdint>

class CEffectBeam;

namespace efEffect {

/// The colours of a drain: its beam trail, its head glow and the motes it sheds.
struct drain_colours_t {
    std::uint32_t beam;
    std::uint32_t head;
    std::uint32_t motes;
};
inline constexpr drain_colours_t drain_blue{0xC82828B4, 0x78283CFF, 0xA05050B4};
inline constexpr drain_colours_t drain_purple{0xC8B428B4, 0x78FF3CFF, 0xA0B450B4};
inline constexpr drain_colours_t drain_green{0xC828B428, 0x7828FF3C, 0xA050B450};

/// One glowing head that leaves its start point upwards, bends towards its end point and flies into it at 60 units
/// a second (times its speed), drawing a "beam_00" trail and shedding "ball_02" motes that drop away. It ends when
/// it arrives; its trail and its "par01" glow fade out by themselves within 0.3 s. Group 16; the trail is an effect
/// of its own, which the drain only watches: a drain whose trail is gone ends too.
class CDrain : public CEffect {
public:
    static constexpr double trail_life = 0.3;

    /// `launch` is the unit launch direction.
    CDrain(const math::vec3_t& from, const math::vec3_t& to, const math::vec3_t& launch, float size,
           const drain_colours_t& colours, double speed);

    bool Update(double seconds) override;

    [[nodiscard]] const math::vec3_t& Head() const { return head_; }
    [[nodiscard]] bool Arrived() const { return arrived_; }
    [[nodiscard]] CEffectBeam* Beam() const;

private:
    bool start_trail();
    void drop_mote() const;

    bool arrived_ = false;
    bool started_ = false;
    math::vec3_t head_;
    math::vec3_t to_;
    math::vec3_t launchDir_;
    float size_;
    CEffect::handle_t beam_;
    double speed_;
    drain_colours_t colours_;
};

/// Three drains 0.1 s apart from `from` to `to`, each with "ef048", then "ef104".
void SpawnDrainBlue(const math::vec3_t& from, const math::vec3_t& to, float scale);
void SpawnDrainPurple(const math::vec3_t& from, const math::vec3_t& to, float scale);
/// The same after a delay, closing with "ef098" and "ef103" at that delay.
void SpawnDrainBlueDelayed(const math::vec3_t& from, const math::vec3_t& to, float scale, double delay);
void SpawnDrainPurpleDelayed(const math::vec3_t& from, const math::vec3_t& to, float scale, double delay);
void SpawnDrainGreenDelayed(const math::vec3_t& from, const math::vec3_t& to, float scale, double delay);
/// Six purple drains at twice the speed into the record's position, from the point the heading times the first
/// value along x and the second value up from it; "ef098" and "ef103".
void SpawnDrainFromParam(const EffectParam& param);

/// 120 "ball_02" motes rising from a disc of `radius` over 1.2 s, at 0.6 of the colour's squared alpha; "ef077b".
void SpawnRisingMotes(const math::vec3_t& position, std::uint32_t colour, float radius, std::int32_t group);
void SpawnRisingMotesPurple(const math::vec3_t& position, float radius);

} // namespace efEffect
