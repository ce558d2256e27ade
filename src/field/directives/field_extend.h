#pragma once

#include "device/d3d/view_data.h"
#include "field/directives/text_loader.h"
#include "platform/graphics/lighting.h"
#include "platform/graphics/states.h"

#include <array>
#include <cstdint>
#include <limits>
#include <string>

inline constexpr float radians_per_degree = 0.017453292f;

/// A camera that orbits a point, in radians; or a limit or a speed for each of its values.
struct field_camera_t {
    math::vec3_t position;
    float azimuth = 0;
    float elevation = 0;
    float distance = 0;

    friend constexpr bool operator==(const field_camera_t&, const field_camera_t&) = default;
};

enum class background_form_t { flat, pipe, sphere, landscape };

/// The settings of a 3D field: what lies behind it, its camera, light, fog, shadows and glare.
struct SFieldExtend {
    /// The aspect starts as the screen's.
    SFieldExtend();

    /// The picture, and how its texture coordinates are scaled along u and v.
    std::u16string bg_image;
    float bg_image_value1 = 1;
    float bg_image_value2 = 1;
    gfx::color_t bg_color = 0;
    background_form_t bg_form = background_form_t::flat;
    /// The height of a landscape.
    float bg_form_value = 0;

    /// The picture on a level plane, which reaches sky_corner.x and .z to each side at the height of sky_corner.y.
    std::u16string sky;
    math::vec3_t sky_corner{1000, 100, 1000};
    float sky_repeats = 9;
    /// How fast it drifts along u and v.
    float sky_value1 = 0;
    float sky_value2 = 0;

    float glare_value1 = 0;        ///< strength
    float glare_value2 = 0;        ///< opacity of the sharp picture over the glare
    float glare_value3 = 0;        ///< spread
    std::int32_t glare_value4 = 0; ///< The glare is glare_value4 times glare_value5 shifted copies of the picture.
    std::int32_t glare_value5 = 0;

    static constexpr float unlimited = std::numeric_limits<float>::max();
    field_camera_t camera{{}, 0, 20 * radians_per_degree, 80};
    field_camera_t camera_min{{-unlimited, -unlimited, -unlimited}, 0, 20 * radians_per_degree, 80};
    field_camera_t camera_max{
        {unlimited, unlimited, unlimited}, 360 * radians_per_degree, 40 * radians_per_degree, 240};
    /// The lag of each value; 1 or less is none.
    field_camera_t camera_speed{{1, 1, 1}, 1, 1, 1};
    math::vec3_t camera_offset;
    /// The amplitude; 0 is none.
    float camera_shake = 0;
    _FLDPERS perspective{11.25f * radians_per_degree};
    /// For each value of the perspective; 1 is no lag.
    _FLDPERS perspective_lags{1, 1, 1, 1};

    /// Directives change only the first light.
    std::array<bool, gfx::light_count> light_enabled{};
    std::array<gfx::light_t, gfx::light_count> lights{
        gfx::light_t{.type = D3DLIGHT_DIRECTIONAL, .diffuse = {0.7f, 0.7f, 0.7f, 1}, .direction = {1, 1, 1}}};
    gfx::color_t ambient = 0xff000000;
    bool specular = false;

    bool fog_enabled = false;
    gfx::color_t fog_color = 0;
    float fog_start = 0;
    float fog_end = 0;
    /// Unless it is 0, the camera distance at which the two above hold: the fog then moves with the zoom.
    float fog_reference = 0;

    /// What "@shadow" says.
    float shadow_value1 = 0;
    float shadow_value2 = 0;
    float shadow_value3 = 0.1f;
    /// How dark a full shadow is, where 0 means no shadow map; and its depth bias.
    float shadowmap_value1 = 0;
    float shadowmap_value2 = 0;

    /// Dims or brightens the lights, the ambient colour and the background together.
    float light_scale = 1;
};

/// Reads a field settings text into a record.
class CFieldExtend final : public CTextLoader {
public:
    explicit CFieldExtend(SFieldExtend& target) : CTextLoader("CFieldExtend"), target_(target) {}

private:
    bool Parse() override;

    SFieldExtend& target_;
};

/// The settings in a file; nothing when it is missing, or wrong anywhere. Only the latter is logged.
[[nodiscard]] std::optional<SFieldExtend> load_field_settings(std::u16string_view path);
