#pragma once

#include "effect/effect.h"
#include "platform/math/vector.h"

#include <cstdint>
#include <memory>
#include <vector>

class CPrimitive;

namespace efEffect {

/// A trap set on the floor: a web over a darkened disc and a pale rim opens in 0.3 s, pulses once after a second and
/// then lies there. It never ends by itself; its holder ends it with Show(0), after which it fades out over 0.5 s of
/// counted time and leaves the table. Group 5, registered at once; it owns, updates and draws its three quads.
class CSetTrap : public CEffect {
public:
    static constexpr std::uint32_t shadow_colour = 0x64FFFFFF;
    static constexpr std::uint32_t web_colour = 0xC86464C8;
    static constexpr std::int32_t shadow_group = 6;
    static constexpr double fade_seconds = 0.5;

    CSetTrap(const math::vec3_t& position, float scale);
    ~CSetTrap() override;

    /// 0 starts the fade; a second call, or any other level, changes nothing.
    void Show(std::int32_t level) override;
    bool Update(double seconds) override;
    bool Draw() override;

    /// The shadow, the web and the rim, in that order.
    [[nodiscard]] const std::vector<std::unique_ptr<CPrimitive>>& quads() const { return quads_; }
    [[nodiscard]] double fade_time() const { return fadeTime_; }
    [[nodiscard]] double fade_clock() const { return fadeClock_; }

private:
    void fade(CPrimitive& quad) const;

    std::vector<std::unique_ptr<CPrimitive>> quads_;
    double fadeTime_ = 0;
    double fadeClock_ = 0;
};

/// A one-shot web flash for a trap that springs or is found: a web and a rim that fade, six webs spinning open one
/// after another, and the sounds.
void SpawnWebBurst(const math::vec3_t& position, float scale);

} // namespace efEffect
