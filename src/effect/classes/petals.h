#pragma once

#include "effect/effect.h"
#include "effect/textures.h"
#include "platform/math/vector.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace efEffect {

/// Throws petals or leaves from a point, ten every hundredth of a second until it has thrown its maximum: each flies
/// out and up, then drifts down to the ground height while it flutters, and with `settle` comes to rest there. Group
/// 16, registered at once.
class CSakura : public CEffect {
public:
    static constexpr double period = 0.01;
    static constexpr std::int32_t petals_per_period = 10;

    /// `lifetime` is the mean petal lifetime; the effect starts `delay` seconds late.
    CSakura(std::u16string_view texture, const math::vec3_t& position, float petal_size, std::uint32_t colour,
            float spread, std::int32_t max_petals, float ground_y, std::int32_t petal_group, bool settle,
            double lifetime, double delay);

    bool Update(double seconds) override;

    [[nodiscard]] std::int32_t emitted() const { return emitted_; }

private:
    void petal();

    std::u16string texture_;
    double lifetime_;
    math::vec3_t pos_;
    float petalSize_;
    std::uint32_t color_;
    float spread_;
    std::int32_t maxPetals_;
    std::int32_t emitted_ = 0;
    float groundY_;
    std::int32_t petalGroup_;
    bool settle_;
};

/// A CSakura whose petals keep falling to the end of their life.
CSakura* SpawnSakura(std::u16string_view texture, const math::vec3_t& position, float petal_size, std::uint32_t colour,
                     float spread, std::int32_t max_petals, float ground_y, std::int32_t petal_group, double lifetime,
                     double delay);

/// A healing field: for 7/15 s crosses rise and twinkle inside a disc, then a large cross flash marks the heal and
/// six bursts of two cross flashes follow, 0.05 s apart. Group 16, registered at once; about 0.77 s long.
class CAreaHealing : public CEffect {
public:
    static constexpr double rise_time = 7.0 / 15;
    static constexpr double crosses_per_second = 150;
    static constexpr double burst_period = 0.05;
    static constexpr std::uint32_t rgb = 0x6464C8;

    /// The argument list of the spiral heal's: the colour, the unnamed value and the burst count are not read (the
    /// field is always blue-white with six bursts). `flash_size` 0 or less gives no large flash.
    CAreaHealing(const math::vec3_t& position, float factor, std::uint32_t colour, std::int32_t unused,
                 std::int32_t burst_count, float flash_size, float radius, float height);

    void SetPosition(const math::vec3_t* position) override;
    /// The level scales the alpha of the crosses made from then on; 0 leaves them all but invisible.
    void Show(std::int32_t level) override;
    bool Update(double seconds) override;

    [[nodiscard]] float cross_size() const { return crossSize_; }
    [[nodiscard]] std::int32_t bursts() const { return bursts_; }

private:
    void rising_cross();
    void burst(const math::vec3_t& centre);

    EffectCaches textures_;
    math::vec3_t pos_;
    float radius_;
    float height_;
    float crossSize_;
    std::int32_t crossAlpha_ = 200;
    bool playSound_ = true;
    double burstClock_ = 0;
    std::int32_t burstCount_ = 6;
    std::int32_t bursts_ = 0;
    float flashSize_;
};

/// An area heal of radius `radius` and height `height` at a point, with its large flash 1.2 times the radius.
CAreaHealing* SpawnAreaHealing(const math::vec3_t& position, float radius, float height);
/// An area heal and three showers of leaves that settle on the ground, 0.2 s apart.
void SpawnLeafHealing(const math::vec3_t& position, float scale, float height);
/// Spiral heals in blue-white (A) or violet (B).
void SpawnHealingPresetA(const math::vec3_t& position, float radius, float height);
void SpawnHealingPresetB(const math::vec3_t& position, float radius, float height);
/// Forty streaks of light falling onto a disc and forty sparkles over it, then a violet spiral heal 0.3 s late.
void SpawnHealingRain(const math::vec3_t& position, float radius, float height);

} // namespace efEffect
