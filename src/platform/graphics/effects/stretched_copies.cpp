#include "platform/graphics/effect_definition.h"

#include <array>
#include <span>

namespace gfx {
namespace {

// A pass for each number of copies: a loop of known length costs a renderer without a graphics card a fifth less.
constexpr std::array<std::string_view, stretched_copies_capacity> copy_counts{
    "#define COPIES 1", "#define COPIES 2", "#define COPIES 3", "#define COPIES 4",
    "#define COPIES 5", "#define COPIES 6", "#define COPIES 7", "#define COPIES 8",
};

// Where no base is drawn and every copy covers every pixel, a pixel neither samples the base nor tests the copies'
// edges. The copies are then filtered, and a filtered texture takes no nudge toward its texels.
constexpr std::array<std::string_view, stretched_copies_capacity> covering_copy_counts{
    "#define COPIES 1\n#define COVERING 1", "#define COPIES 2\n#define COVERING 1",
    "#define COPIES 3\n#define COVERING 1", "#define COPIES 4\n#define COVERING 1",
    "#define COPIES 5\n#define COVERING 1", "#define COPIES 6\n#define COVERING 1",
    "#define COPIES 7\n#define COVERING 1", "#define COPIES 8\n#define COVERING 1",
};

// A target of 8 bits a channel stores each draw rounded, so every term is rounded here as it would be there: the sum
// is then the one that drawing the copies one by one leaves. Each copy covers the pixels whose centres lie in its
// area, and is sampled where a quad over that area would sample it.
constexpr std::string_view pixel = R"(
    vec4 in_steps(vec4 color) {
        return floor(color * 255.0 + 0.5);
    }

    vec4 shade_pixel() {
#ifdef COVERING
        vec4 sum = vec4(0.0);
#else
        vec4 sum = WithBase ? in_steps(texture(s_stage0, v_uv0) * v_diffuse) : vec4(0.0);
#endif
        vec2 centre = gl_FragCoord.xy - 0.5;
        for (int i = 0; i < COPIES; ++i) {
            vec2 uv = centre * Copies[i].xy + Copies[i].zw;
#ifdef COVERING
            sum += in_steps(texture(s_stage1, uv) * Weight);
#else
            vec4 texel = texture(s_stage1, uv + u_texel_nudges[1].xy);
            bool covered = all(greaterThanEqual(uv, vec2(0.0))) && all(lessThan(uv, vec2(1.0)));
            sum += covered ? in_steps(texel * Weight) : vec4(0.0);
#endif
        }
        return min(sum / 255.0, 1.0);
    })";

effect_definition_t definition() {
    const auto technique = [](std::string_view name, std::span<const std::string_view> counts) {
        effect_technique_t made{name};
        for (const std::string_view defines : counts) {
            made.passes.push_back({.pixel = pixel, .defines = defines});
        }
        return made;
    };
    return {"stretched copies",
            {{"Copies", parameter_type_t::vectors, stretched_copies_capacity},
             {"Weight", parameter_type_t::vector},
             {"WithBase", parameter_type_t::boolean}},
            {technique(stretched_copies_universal, copy_counts),
             technique(stretched_copies_covering, covering_copy_counts)}};
}

} // namespace

const effect_definition_t& stretched_copies_effect() {
    static const effect_definition_t effect = definition();
    return effect;
}

} // namespace gfx
