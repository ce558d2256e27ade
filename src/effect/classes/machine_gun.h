#pragma once

#include "effect/effect.h"
#include "effect/engine/factory.h"
#include "platform/math/vector.h"

#include <memory>
#include <vector>

class CBillboard;

namespace efEffect {

/// One shot of a rapid-fire attack along the world x axis: a "ball_03" ball that travels the shot's length in its
/// lifetime, and an undrawn beam that stretches behind it and whose screen rectangle (the middle three fifths of its
/// height, the half towards the start) the effect reports. Group 5; made outside the table, so whoever holds it
/// enters it. It ends with its lifetime or its beam.
class CMachineGun : public CEffect {
public:
    /// `direction` is +1 or -1 in use; its size scales the travel. The ball and "ef044" start at once, whatever the
    /// start time.
    CMachineGun(const math::vec3_t& position, float length, double lifetime, double start_time, float direction,
                float thickness);
    ~CMachineGun() override;

    bool Update(double seconds) override;
    void AppendRects(std::vector<math::rectf_t>& rects) override;

    [[nodiscard]] const CBillboard* Beam() const { return beam_.get(); }

private:
    double duration_;
    float dir_;
    std::unique_ptr<CBillboard> beam_;
};

/// The muzzle flash of one shot (two flashes, five sparks, a glow) and its CMachineGun, from the record's position,
/// scale, start time, heading (the direction) and first value (the length). The shot comes back outside the table.
[[nodiscard]] std::unique_ptr<CMachineGun> SpawnMachineGunShot(const EffectParam& param);

} // namespace efEffect
