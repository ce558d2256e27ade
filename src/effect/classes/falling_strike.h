#pragma once

#include "effect/effect.h"
#include "effect/model.h"
#include "platform/math/vector.h"

#include <cstdint>

class CEffectModel;

namespace efEffect {

/// An X model ("mesh\effect\obj033.x") dropped 25 units onto a point in 0.5 s, squashed flat and back on impact with
/// smoke and rings, then faded out over 0.5 s. Group 16, with no draw of its own: the scene's model pass shows it.
/// Without its model it ends on its first update.
class CCorvoStrike : public CEffect {
public:
    static constexpr double fall_time = 0.5;
    static constexpr double squash_time = 0.5;
    static constexpr double fade_time = 0.5;
    static constexpr float drop_height = 25;

    /// `angle` is the heading; the model turns half a turn further.
    CCorvoStrike(const math::vec3_t& position, float scale, float angle);
    ~CCorvoStrike() override;

    bool Update(double seconds) override;

    [[nodiscard]] const CEffectMesh& Mesh() const { return mesh_; }
    /// The placement of the last update.
    [[nodiscard]] const math::vec3_t& ModelScale() const { return placedScale_; }
    [[nodiscard]] float ModelHeight() const { return placedHeight_; }

private:
    CEffectMesh mesh_;
    float modelScale_;
    float size_;
    math::vec3_t pos_;
    float yaw_;
    math::vec3_t placedScale_;
    float placedHeight_;
};

/// The ground burst of a falling strike: two pale smoke rings, two flat mesh rings and its three sounds.
void SpawnStrikeImpact(const math::vec3_t& position, float size);

/// A light-blue splash: six rising cylinder bursts with rings, two flat mesh rings and smoke.
void SpawnSplashImpact(const math::vec3_t& position, float size);
/// One bouncing note from the 4 x 4 "musical01" sheet. An index outside 0 to 15 wraps round the sheet.
void SpawnMusicalNote(const math::vec3_t& position, std::int32_t index, float size);
/// A cylinder ring that widens to `radius` while it rises to `height` at half its life and sinks back; null when no
/// model could be made.
CEffectModel* SpawnPillarRing(const math::vec3_t& position, std::uint32_t colour, float radius, float height,
                              float top_radius, std::int32_t group, double lifetime, double delay);
/// Four pillar rings, a burst of thrown balls and six wind rings, after `delay`.
void SpawnPillarBurst(const math::vec3_t& position, float size, double delay);

} // namespace efEffect
