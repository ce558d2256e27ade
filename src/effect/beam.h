#pragma once

#include "effect/effect.h"
#include "platform/math/vector.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CBillboard;
class D3DTexture;

/// A ribbon that trails a moving head through its last 129 positions, with optional glowing billboards at the head.
/// Group 5.
class CEffectBeam : public CEffect {
public:
    static constexpr std::int32_t max_points = 129;

    /// In fade mode points fade by age at full width; otherwise the ribbon narrows as its points age.
    CEffectBeam(std::uint32_t color, bool fade, float width, double point_lifetime, float scroll_speed);
    ~CEffectBeam() override;

    /// A new head; the oldest point goes when all 129 are held.
    void PushPoint(math::vec3_t position);
    /// Moves the newest point.
    void MoveHead(math::vec3_t position);
    /// The beam owns the billboard from now on: it draws it at the head, ages it and deletes it when it ends.
    void AttachBillboard(CBillboard* billboard);
    bool Update(double seconds) override;
    bool Draw() override;

    [[nodiscard]] std::int32_t PointCount() const { return lastIndex + 1; }

    bool expired = false;
    /// -1 while there is no point.
    std::int32_t lastIndex = -1;
    std::array<double, max_points> ages{};
    std::array<math::vec3_t, max_points> points{};
    std::uint32_t color;
    std::array<float, max_points> texcoords{};
    std::vector<std::unique_ptr<CBillboard>> heads;
    std::shared_ptr<D3DTexture> texture;
    float uLeft = 0;
    float uRight = 1;
    float width;
    double pointLifetime;
    float scrollSpeed;
    bool fadeMode;
    bool depthTest = true;

private:
    [[nodiscard]] float texcoord_after(std::int32_t previous, math::vec3_t p) const;
};
