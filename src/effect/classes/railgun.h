#pragma once

#include "effect/effect.h"
#include "platform/math/vector.h"

#include <cstdint>
#include <memory>

class CBillboard;
struct EffectParam;

namespace efEffect {

/// x / 0.05 up to 5 % of the life, 1 until 90 %, then down to 0 at the end.
[[nodiscard]] float EaseTrapezoid(double x);

/// A straight beam fired sideways from a muzzle for a duration, while rings and spinning mesh bands pulse at the
/// muzzle every twentieth of a second until 90 % of it. The sign of `facing` picks the side: negative to the left.
/// Group 16; the beam, rings and bands are in group 5.
class CRailgun : public CEffect {
public:
    static constexpr double pulse_period = 0.05;

    /// `length` is half the beam's length.
    CRailgun(const math::vec3_t& position, float width, bool blue_theme, double duration, float facing, float length);
    ~CRailgun() override;

    bool Update(double seconds) override;
    /// The carrier's rectangle extended by half its height above and below.
    void AppendRects(std::vector<math::rectf_t>& rects) override;

    /// How often the beam's texture repeats along its length: none for a width that is not above 0.
    [[nodiscard]] static float TextureRepeats(float length, float width);

private:
    void pulse();

    std::unique_ptr<CBillboard> carrier_;
    double duration_;
    math::vec3_t position_;
    float facing_;
    float length_;
    float width_;
    bool blueTheme_;
};

/// The whole shot from a record: sounds, a double glow, fans of lightning runs leaping from the muzzle every 0.2 s,
/// and a 300-unit CRailgun one unit nearer the viewer. The first value is the duration; a second value other than 0
/// picks the blue-white colours. Returns the railgun, which the table owns.
CRailgun* SpawnRailgun(const EffectParam& param);

/// How many 0.2-s rounds of lightning a shot of `duration` makes: at least one, truncated, bounded.
[[nodiscard]] std::int32_t RailgunRounds(double duration);

} // namespace efEffect
