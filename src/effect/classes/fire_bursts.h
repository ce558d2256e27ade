#pragma once

#include "effect/effect.h"
#include "effect/textures.h"
#include "platform/math/vector.h"

#include <cstdint>

class CBillboard;

namespace efEffect {

/// What a fire burst is made of, as its constructor takes it.
struct fire_burst_t {
    math::vec3_t position;
    /// Embers: size, reach, how many, one every `emberInterval` seconds (0: none), each living about `emberLife`.
    float emberSize = 0;
    float emberSpread = 0;
    std::int32_t emberCount = 0;
    double emberInterval = 0;
    double emberLife = 0;
    /// Smoke and flame rings; a ring size of 0 or less makes no rings.
    std::uint32_t smokeColor = 0;
    std::uint32_t emberColor = 0;
    float smokeSize = 0;
    float ringSize = 0;
};

/// The timeline that the fire bursts share: smoke puffs rise every 0.01 s, embers hop outward in two arcs, and flame
/// rings (a ground circle and a wide band) spread at the foot. Group 16.
class CFireTimeline : public CEffect {
public:
    static constexpr double smoke_period = 0.01;

    bool Update(double seconds) override;

    [[nodiscard]] std::int32_t Embers() const { return embers_; }
    [[nodiscard]] std::int32_t Rings() const { return rings_; }

protected:
    struct form_t {
        double runTime;
        double ringPeriod;
        std::int32_t ringCount;
        bool depthTest;
        std::int32_t group;
    };

    CFireTimeline(const fire_burst_t& burst, const form_t& form);

private:
    void smoke();
    void ember();
    void ring();

    EffectCaches textures_;
    fire_burst_t burst_;
    form_t form_;
    std::int32_t rings_ = 0;
    std::int32_t embers_ = 0;
};

/// A short fire burst at a point, for half a second, with two flame rings. `alt_group` draws its smoke and rings
/// in group 3 instead of 5.
class CFire : public CFireTimeline {
public:
    CFire(const fire_burst_t& burst, bool alt_group);
};

/// The burning bottle: the fire burst stretched to 0.8 s with three flame rings, drawn without depth test.
class CMolotov : public CFireTimeline {
public:
    explicit CMolotov(const fire_burst_t& burst);
};

/// A fireball that travels from one point to another in `travel_time`, leaving after-images and a trail of smoke.
/// It ends with the first puff at or past the end; a travel time of 0 has arrived at once. Group 16.
class CMoveFire : public CEffect {
public:
    static constexpr double launch_time = 0.01;
    static constexpr double trail_period = 0.025;

    CMoveFire(const math::vec3_t& start, const math::vec3_t& end, std::uint32_t colour, double travel_time, float size);
    bool Update(double seconds) override;

private:
    void launch();

    EffectCaches textures_;
    double travelTime_;
    math::vec3_t startPos_;
    math::vec3_t endPos_;
    float size_;
    std::uint32_t color_;
    bool launched_ = false;
};

/// One "smoke_00" puff that drifts outward, slows and rises 3.5 to 5 times `size` over its life while it grows.
CBillboard* SpawnRisingSmoke(const math::vec3_t& position, std::uint32_t colour, double lifetime, float size,
                             bool depth_test, double start_age, float spread, std::int32_t group);
/// The same without depth test.
CBillboard* SpawnRisingSmokeNoDepth(const math::vec3_t& position, std::uint32_t colour, double lifetime, float size,
                                    double start_age, float spread, std::int32_t group);

/// Burning bottles of three sizes: 12, 15 or 18 embers; the large one opens with ground flashes.
void SpawnMolotovSmall(const math::vec3_t& position, float scale);
void SpawnMolotovMedium(const math::vec3_t& position, float scale);
void SpawnMolotovLarge(const math::vec3_t& position, float scale);

} // namespace efEffect
