#pragma once

#include "platform/math/matrix.h"

#include <cstdint>
#include <memory>

class D3DTexture;

/// A snapshot of the camera, viewport and fog, from which billboards, bolts and beams project themselves on the
/// processor. Taken at the start of every effect draw pass and before the effects are updated.
struct CEffectView {
    static CEffectView& Get();
    /// Fog, viewport and camera from the device holder; sets the captured flag.
    static void Capture();
    void CaptureFog();
    void UpdateCamera(math::vec3_t eye, math::vec3_t at, math::vec3_t camera_up, const math::matrix_t& view,
                      const math::matrix_t& projection);
    /// The colour with the fog factor at that depth in its alpha byte; unchanged without fog.
    [[nodiscard]] std::uint32_t FogFactor(std::uint32_t color, float depth) const;

    /// The screen point of a clip-space point; depth and rhw included.
    struct screen_point_t {
        float x = 0;
        float y = 0;
        float z = 0;
        float rhw = 0;
    };
    [[nodiscard]] screen_point_t ToScreen(const math::vec4_t& clip) const;

    bool captured = false;
    bool second_flag = false;
    bool fog_enabled = false;
    std::uint32_t fog_mode_state = 0;
    std::uint32_t fog_mode = 0;
    float fog_density_or_start = 0;
    float fog_end = 0;
    std::uint32_t fog_color = 0;
    std::uint32_t fog_color_copy = 0;
    float yaw = 0;
    float pitch = 0;
    float roll = 0;
    math::vec3_t look{0, 0, 1};
    math::vec3_t right{1, 0, 0};
    /// The camera's up vector as the device holder keeps it.
    math::vec3_t up{0, 1, 0};
    float look_distance = 0;
    math::matrix_t view_projection;
    /// Pixels per world unit at unit depth.
    float projection_scale = 0;
    float half_width = 0;
    float half_height = 0;
    float x_offset = 1;
    float y_offset = 1;
    std::shared_ptr<D3DTexture> held_texture;
};
