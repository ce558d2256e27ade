#pragma once

#include "effect/effect.h"
#include "effect/textures.h"
#include "platform/math/vector.h"

#include <cstdint>
#include <memory>

// The marks of traps lying on the floor.

namespace efEffect {

/// The mark of a trap: a ring on the ground in the trap's colour that pulses outward every `pulse_period` s, with a
/// faint disc under it. A glowing trap is drawn brightened and sends motes up from its ring; a turning trap's rings
/// spin. It is made outside the effect table and lasts until its holder deletes it; the holder steers it through
/// SetPosition, SetParam (the size), SetColor and Show (the level, 0 to 255, scaling its opacity: 0 shows nothing).
class CTrap : public CEffect {
public:
    static constexpr double pulse_period = 0.8;
    static constexpr double mote_period = 0.1;
    /// Radians a second that a turning trap's rings spin.
    static constexpr float turn_speed = 1.5f;

    CTrap(const math::vec3_t& position, float size, std::uint32_t colour, bool glowing, bool turning);

    void SetPosition(const math::vec3_t* position) override;
    void SetParam(float size) override;
    void SetColor(std::uint32_t colour) override;
    void Show(std::int32_t level) override;
    bool Update(double seconds) override;

    [[nodiscard]] const math::vec3_t& position() const { return pos_; }
    [[nodiscard]] float size() const { return size_; }
    [[nodiscard]] std::int32_t level() const { return level_; }
    /// The colour of what it makes now: its colour with the alpha scaled by the level.
    [[nodiscard]] std::uint32_t shown_colour() const;
    /// The billboard group of its rings and motes: 5 (brightened) when glowing, else 2.
    [[nodiscard]] std::int32_t particle_group() const;

private:
    void pulse();
    void mote();

    EffectCaches textures_;
    math::vec3_t pos_;
    float size_;
    std::uint32_t color_;
    bool glowing_;
    bool turning_;
    std::int32_t level_ = 255;
    bool first_pulse_ = true;
};

/// A trap mark at `position`, outside the effect table.
[[nodiscard]] std::unique_ptr<CTrap> SpawnTrap(const math::vec3_t& position, float size, std::uint32_t colour,
                                               bool glowing, bool turning);

} // namespace efEffect
