#pragma once

#include "platform/math/matrix.h"

#include <memory>

class D3DEffect;
class D3DTexture;

/// The techniques of the effect "NormalMap". docs/fields.md gives their arithmetic.
enum class field_technique_t {
    DefaultMap,
    DefaultMap2,
    NormalMap,
    ParallaxMap,
    ReflectMap,
    WaterMap,
    UnderMap,
    WaterUnderMap
};

/// How one material is shaded. The default techniques use only the decal.
struct field_shading_t {
    field_technique_t technique = field_technique_t::DefaultMap;
    const D3DTexture* decal = nullptr;
    const D3DTexture* normal = nullptr;
    const D3DTexture* reflect = nullptr;
    const D3DTexture* cube = nullptr;
    const D3DTexture* under = nullptr;
    float water_wave = 0;
    float under_wave = 0;
    float height_scale = 0;
};

/// Draws the fields' materials with the effect "NormalMap".
class FieldShader {
public:
    /// Null when the effect cannot be loaded.
    [[nodiscard]] static std::unique_ptr<FieldShader> Create();

    void SetProjection(const math::matrix_t& projection);

    /// Selects the technique, and gives it the device's matrices, lights, material and fog as they are now.
    void Begin(const field_shading_t& shading);
    void End();

private:
    explicit FieldShader(std::shared_ptr<D3DEffect> effect) : effect_(std::move(effect)) {}

    std::shared_ptr<D3DEffect> effect_;
};
