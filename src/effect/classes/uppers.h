#pragma once

#include "effect/effect.h"
#include "platform/math/vector.h"

#include <array>
#include <cstdint>

namespace efEffect {

/// The seven colours that an upper without red, green or blue runs through in group 5.
inline constexpr std::array<std::uint32_t, 7> RainbowColors{0xC83232, 0xC86432, 0x969632, 0x32C832,
                                                            0x5FBEFF, 0x3232C8, 0x643296};

/// A rising flourish: for 0.3 s a short turning "effect09" column ring every 0.05 s, and 60 "ball_02" streaks that
/// shoot up and out from a disc round the point, one every 0.005 s. In group 5 a colour without red, green or blue
/// runs through `RainbowColors`, ring by ring and streak by streak, each on its own cycle that every upper of the
/// program continues. Group 16; its rings and streaks go to the group it is given.
class CUpper : public CEffect {
public:
    static constexpr double ring_period = 0.05;
    static constexpr double streak_period = 0.005;
    static constexpr std::int32_t streak_count = 60;

    /// A height factor of 0 is 1; with `sounds` it plays "ef064", "ef109" and "ef802".
    CUpper(const math::vec3_t& position, std::uint32_t colour, float height_factor, bool sounds, std::int32_t group,
           float size);

    void SetPosition(const math::vec3_t* position) override;
    bool Update(double seconds) override;

    [[nodiscard]] std::int32_t StreaksMade() const { return emitted_; }

private:
    void ring() const;
    void streak();

    math::vec3_t pos_;
    float size_;
    std::uint32_t color_;
    std::int32_t emitted_ = 0;
    float heightFactor_;
    std::int32_t group_;
};

/// One upper with sounds in group 5: orange, red or white.
void SpawnUpperOrange(const math::vec3_t& position, float size);
void SpawnUpperRed(const math::vec3_t& position, float size);
void SpawnUpperWhite(const math::vec3_t& position, float size);
/// Three pairs of a black and an orange upper in group 2, 0.3 s apart, with "ef026" and "ef098".
void SpawnDarkUpper(const math::vec3_t& position, float size);
/// The same at 0.3 of the height with a red second upper, and also "sb022" and "sb023".
void SpawnDarkUpperFlat(const math::vec3_t& position, float size);

} // namespace efEffect
