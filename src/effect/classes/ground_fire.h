#pragma once

#include "effect/effect.h"
#include "effect/tracks.h"
#include "platform/math/vector.h"

#include <cstdint>

class CBBSprite;

namespace efEffect {

/// A point that moves towards A while swinging sideways along B: the swing grows from 0.2 to 1.0 of B over one and a
/// half periods of a sine.
bool TrackLerpWobble(math::vec3_t& out, const math::vec3_t& initial, double age, double lifetime, ease_fn ease,
                     const math::vec3_t& a, const math::vec3_t& b);

/// A patch of ground that keeps burning or smoking: a rising "smoke_00" puff every 0.06 s from a random point of a
/// disc. It is made outside the table; its creator warms it up (WarmUpGroundFire), registers it and ends it with
/// Show(0) or a colour whose alpha is 0. Its last puffs fade out by themselves.
class CGroundFire : public CEffect {
public:
    static constexpr double period = 0.06;
    static constexpr double flame_lifetime = 0.6;
    static constexpr double smoke_lifetime = 3.0;

    /// `short_lived` makes flames (puffs of 0.6 s) rather than smoke (3 s); `radius` is also the puffs' rising speed.
    CGroundFire(const math::vec3_t& position, float radius, float rise, std::uint32_t colour, bool short_lived);

    /// A colour with alpha 0 ends the fire; any other is ignored.
    void SetColor(std::uint32_t colour) override;
    void Show(std::int32_t level) override;
    bool Update(double seconds) override;

    /// The age new puffs start with.
    float preAge = 0;

    [[nodiscard]] bool ending() const { return ending_; }

private:
    void puff();

    math::vec3_t pos_;
    float radius_;
    float rise_;
    std::uint32_t color_;
    bool shortLived_;
    bool ending_ = false;
};

/// Runs a new fire through its first 0.6 s in 36 steps of 1/60 s, its puffs aged as if it had been burning.
void WarmUpGroundFire(CGroundFire& fire);

/// One "bubble_00" sprite that rises 4 s while it wobbles sideways, grows and plays its sheet. Null when refused.
CBBSprite* SpawnRisingBubble(const math::vec3_t& position, float scale);

/// A bubble attack hitting: three flashes, eight streaks, two rings and twenty bubbles bursting out, with sounds.
void SpawnBubbleHit(const math::vec3_t& position, float scale);

} // namespace efEffect
