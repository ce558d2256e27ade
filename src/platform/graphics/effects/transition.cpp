#include "platform/graphics/effect_definition.h"

namespace gfx {

/// Wipes the picture of stage 0 in by the rule in the alpha of stage 1, highest values first, as the vertices' alpha
/// goes from 0 to 1. "Smooth" is the width of the edge on the rule's scale. "Untextured" draws the vertices' colour.
effect_definition_t transition_effect() {
    constexpr std::string_view pixel = R"(
        vec4 shade_pixel() {
            vec4 picture = Untextured ? vec4(1.0) : texture(s_stage0, v_uv0);
            float edge = max(Smooth, 1.0 / 1024.0);
            float rule = texture(s_stage1, v_uv1).a;
            float cover = clamp((rule - 1.0 + v_diffuse.a * (1.0 + edge)) / edge, 0.0, 1.0);
            return vec4(picture.rgb * v_diffuse.rgb, picture.a * cover);
        })";
    return {"transition",
            {{"Smooth", parameter_type_t::scalar}, {"Untextured", parameter_type_t::boolean}},
            {{"universal", {{.pixel = pixel}}}}};
}

} // namespace gfx
