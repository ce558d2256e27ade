#pragma once

#include "effect/effect.h"
#include "effect/textures.h"
#include "platform/math/vector.h"

#include <cstdint>

// A status ailment taking hold on a unit: tinted smoke swirling down round its head, then rising bubbles.

namespace efEffect {

/// For 0.7 s a burst of three smoke puffs every 0.04 s round a point five above the foot, thrown down and inward;
/// then, to 1.2 s, a "bubble_00" sprite bubble every 0.04 s round it that rises and fades. Each step takes the phase
/// of its frame's end. Group 16; the smoke goes to group 2 and the bubbles to `bubble_group`. It sounds "ef072" and
/// "ef098".
class CBatStatus : public CEffect {
public:
    static constexpr double step_period = 0.04;
    static constexpr double smoke_until = 0.7;
    static constexpr double run_time = 1.2;

    CBatStatus(const math::vec3_t& center, std::uint32_t smoke_colour, std::uint32_t bubble_colour,
               std::int32_t bubble_group);

    bool Update(double seconds) override;

    [[nodiscard]] std::int32_t SmokeBursts() const { return smokeBursts_; }
    [[nodiscard]] std::int32_t Bubbles() const { return bubbles_; }

private:
    void smoke_burst();
    void bubble();

    EffectCaches textures_;
    math::vec3_t center_;
    std::uint32_t smokeColor_;
    std::uint32_t bubbleColor_;
    std::int32_t bubbleGroup_;
    std::int32_t smokeBursts_ = 0;
    std::int32_t bubbles_ = 0;
};

/// A smoke ring `height` above the point (none when the height is not above 0), `size` wide and already 0.2 s into
/// its run, and the ailment under it.
CBatStatus* SpawnStatusCloud(const math::vec3_t& position, std::uint32_t smoke_colour, float height, float size,
                             std::uint32_t bubble_colour, std::int32_t bubble_group);
/// Three flashes in group 5, 0.3 s apart, 0.6 of the size (of 3 when the size is 0), then the cloud with bubbles of
/// the flash colour.
CBatStatus* SpawnStatusCloudFlash(const math::vec3_t& position, std::uint32_t smoke_colour, float height, float size,
                                  std::uint32_t flash_colour, std::int32_t bubble_group);
/// A black cloud a third of the size high; a yellow one.
CBatStatus* SpawnStatusCloudBlack(const math::vec3_t& position, float size);
CBatStatus* SpawnStatusCloudYellow(const math::vec3_t& position, float size);
/// Black and white flashes three times, five clouds in green, pink, orange, white and red and a last black smoke
/// ring; the last thing it made.
CEffect* SpawnStatusCloudRainbow(const math::vec3_t& position, float size);

} // namespace efEffect
