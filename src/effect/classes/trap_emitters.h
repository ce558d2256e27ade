#pragma once

#include "effect/effect.h"
#include "effect/textures.h"
#include "platform/math/vector.h"

#include <cstdint>
#include <memory>

// Effects that stand at one spot and emit for as long as their holder keeps them. They are made outside the effect
// table and never end by themselves: the holder registers them, steers them through SetPosition, SetParam (the
// size), SetColor and Show (an alpha level from 0 to 255; 0 stops new particles) and removes them.

namespace efEffect {

/// What a standing emitter shares: its spot, size, colour and level.
class CStandingEmitter : public CEffect {
public:
    void SetPosition(const math::vec3_t* position) override;
    void SetParam(float size) override;
    void SetColor(std::uint32_t colour) override;
    void Show(std::int32_t level) override;

    [[nodiscard]] const math::vec3_t& Position() const { return pos_; }
    [[nodiscard]] float Size() const { return size_; }
    [[nodiscard]] std::uint32_t Colour() const { return color_; }
    [[nodiscard]] std::int32_t Level() const { return level_; }

protected:
    CStandingEmitter(const math::vec3_t& position, float size, std::uint32_t colour);

    /// The frame time, or 0 while the effect's update mask is switched off: a paused emitter makes nothing.
    [[nodiscard]] double step(double seconds) const;
    /// The colour's alpha scaled by the level.
    [[nodiscard]] std::uint32_t level_alpha() const;

    math::vec3_t pos_;
    float size_;
    std::uint32_t color_;
    std::int32_t level_ = 255;
    static constexpr std::int32_t particle_group = 5;
};

/// A trap circle on the ground: shadow discs, turning rings, a widening circle and rising balls. It starts with one
/// second's worth of them under way.
class CCircleTrap : public CStandingEmitter {
public:
    CCircleTrap(const math::vec3_t& position, float size);
    bool Update(double seconds) override;

private:
    EffectCaches textures_;
};

/// The four streams of a trap circle that fell due from `elapsed - delta` to `elapsed`.
void EmitTrapRings(const math::vec3_t& position, std::uint32_t colour, float size, std::int32_t level,
                   std::int32_t group, double elapsed, double delta);

/// Stars that twinkle five times as they rise and turn, one every 0.2 s.
class CTwinkle : public CStandingEmitter {
public:
    CTwinkle(const math::vec3_t& position, float size);
    bool Update(double seconds) override;

private:
    void star();

    EffectCaches textures_;
};

/// A barrier of glow puffs that rise over the spot, one every 0.3 s. It starts with the sixty puffs of the last
/// eighteen seconds under way, of which the six younger than their life show.
class CMagicBarrier : public CStandingEmitter {
public:
    static constexpr std::uint32_t default_colour = 0xC8C85032;

    CMagicBarrier(const math::vec3_t& position, float size);
    bool Update(double seconds) override;

    /// One puff, `age` seconds into its life.
    void AddSparkle(double age);
};

/// A column of dust rings, in four streams; it ignores the level.
class CEncount : public CStandingEmitter {
public:
    CEncount(const math::vec3_t& position, float size);
    void SetColor(std::uint32_t) override {}
    bool Update(double seconds) override;
};

/// A new CTwinkle, outside the table.
[[nodiscard]] std::unique_ptr<CTwinkle> SpawnTwinkle(const math::vec3_t& position, float size);

} // namespace efEffect
