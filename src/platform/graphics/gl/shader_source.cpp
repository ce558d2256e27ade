/*
 * Builds the GLSL text of a vertex and a pixel shader that do the work of Direct3D's fixed
 * pipeline for one shader key. Both begin with the same preamble of switches, uniforms and
 * varyings; fixed code under #if follows, with statements generated for each texture stage. An
 * effect pass can add a vertex step of its own and replace the stage code of the pixel shader. The
 * GLSL refers to uniforms by name and index, so it has to change together with shader_constants_t
 * and the table of uniforms.
 */
#include "platform/graphics/gl/shader_source.h"

#include <initializer_list>

namespace gfx {
namespace {

// Name, offset and size all come from one member, so the GLSL name is the member's name after u_
// and cannot drift from the struct.
#define UNIFORM(member, matrices)                                                                                      \
    uniform_t {                                                                                                        \
        "u_" #member, offsetof(shader_constants_t, member), sizeof(shader_constants_t::member), matrices               \
    }

// A member missing here is not declared in the shaders. Structs are flattened: the lights become
// one array of vec4, seven for each light, which is why light_vertex steps by 7.
constexpr uniform_t uniforms[] = {
    UNIFORM(to_clip, true),
    UNIFORM(to_view, true),
    UNIFORM(normal_to_view, true),
    UNIFORM(texture_transforms, true),
    UNIFORM(screen, false),
    UNIFORM(depth, false),
    UNIFORM(clip_plane, false),
    UNIFORM(texel_nudges, false),
    UNIFORM(fog, false),
    UNIFORM(fog_color, false),
    UNIFORM(alpha_reference, false),
    UNIFORM(texture_factor, false),
    UNIFORM(stage_constants, false),
    UNIFORM(material, false),
    UNIFORM(ambient, false),
    UNIFORM(lighting, false),
    UNIFORM(lights, false),
};

#undef UNIFORM

struct attribute_source_t {
    std::string_view declaration;
    std::string_view when_absent;
};

// Indexed by attribute_t, and the index is also the attribute's location, so the order must follow
// that enumeration. The second text is what the shader sees when the vertices lack the attribute:
// a missing diffuse colour reads as opaque white.
constexpr attribute_source_t attribute_sources[attribute_count] = {
    {"vec4 a_position", "vec4(0.0)"}, {"vec3 a_normal", "vec3(0.0)"},  {"vec4 a_diffuse", "vec4(1.0)"},
    {"vec4 a_specular", "vec4(0.0)"}, {"vec2 a_uv0", "vec2(0.0)"},     {"vec2 a_uv1", "vec2(0.0)"},
    {"vec2 a_uv2", "vec2(0.0)"},      {"vec3 a_tangent", "vec3(0.0)"}, {"vec3 a_binormal", "vec3(0.0)"},
};

// The linker drops whatever the pixel shader does not read, so the vertex shader may compute it all.
constexpr std::string_view shared_code = R"(
SHADING VARYING vec4 v_diffuse;
SHADING VARYING vec4 v_specular;
VARYING vec2 v_uv0;
VARYING vec2 v_uv1;
VARYING vec2 v_uv2;
VARYING float v_fog;

// 1 is clear, 0 is all fog.
float fog_factor(float depth) {
#if FOG_EXP
    return clamp(exp(-u_fog.z * depth), 0.0, 1.0);
#elif FOG_EXP2
    return clamp(exp(-(u_fog.z * depth) * (u_fog.z * depth)), 0.0, 1.0);
#else
    return clamp((u_fog.x - depth) * u_fog.y, 0.0, 1.0);
#endif
}
)";

constexpr std::string_view vertex_code = R"(
invariant gl_Position;

// Takes a position in the game's clip space: y up, depth from 0 to w. Targets keep their top row first.
void place_vertex(vec4 clip) {
    float depth = clip.z + u_depth.z * clip.w;
    gl_Position = vec4(vec2(clip.x, -clip.y) + u_screen.xy * (0.5 * clip.w), 2.0 * depth - clip.w, clip.w);
}

void place_pretransformed_vertex() {
    float depth = clamp(a_position.z, u_depth.x, u_depth.y);
    depth = clamp(depth + u_depth.z, min(depth, 0.0), max(depth, 1.0));
    float w = a_position.w > 0.0 ? 1.0 / a_position.w : 1.0;
    gl_Position = vec4(a_position.xy * u_screen.xy + u_screen.zw, 2.0 * depth - 1.0, 1.0) * w;
}

// Sets v_diffuse and v_specular from a position and a normal in view space.
void light_vertex(vec3 position, vec3 normal) {
    const float spot = 2.0, directional = 3.0, tiny = 1e-20;
    vec3 ambient = u_ambient.rgb, diffuse = vec3(0.0), specular = vec3(0.0);
    for (int i = 0; i < 7 * int(u_lighting.x); i += 7) {
        vec4 place = u_lights[i + 3], direction = u_lights[i + 4];
        vec3 to_light = -direction.xyz;
        float strength = 1.0;
        if (place.w != directional) {
            vec4 attenuation = u_lights[i + 5];
            float d = distance(place.xyz, position);
            to_light = (place.xyz - position) / max(d, tiny);
            strength = d > attenuation.w ? 0.0 : 1.0 / max(dot(attenuation.xyz, vec3(1.0, d, d * d)), tiny);
            if (place.w == spot) {
                vec2 cone = u_lights[i + 6].xy;
                float inside = (dot(-to_light, direction.xyz) - cone.y) / max(cone.x - cone.y, tiny);
                strength *= inside > 0.0 ? pow(min(inside, 1.0), direction.w) : 0.0;
            }
        }
        float facing = dot(normal, to_light);
        diffuse += u_lights[i].rgb * (strength * max(facing, 0.0));
        ambient += u_lights[i + 2].rgb * strength;
#if SPECULAR
        float highlight = dot(normal, normalize(to_light - normalize(position)));
        if (facing > 0.0 && highlight > 0.0) {
            specular += u_lights[i + 1].rgb * (strength * pow(highlight, u_lighting.y));
        }
#endif
    }
    vec4 own_diffuse = DIFFUSE_FROM_VERTEX == 1 ? a_diffuse : u_material[0];
    vec4 own_specular = SPECULAR_FROM_VERTEX == 1 ? a_specular : u_material[2];
    vec3 color = u_material[3].rgb + u_material[1].rgb * ambient + own_diffuse.rgb * diffuse;
    v_diffuse = clamp(vec4(color, own_diffuse.a), 0.0, 1.0);
    v_specular = clamp(vec4(own_specular.rgb * specular, own_specular.a), 0.0, 1.0);
}

void process_vertex() {
    v_diffuse = a_diffuse;
    v_specular = a_specular;
    v_fog = a_specular.a;
#if PRETRANSFORMED
    place_pretransformed_vertex();
#else
    vec4 model = vec4(a_position.xyz, 1.0);
    vec3 position = (model * u_to_view).xyz;
    place_vertex(model * u_to_clip);
#if LIGHTING
    vec3 normal = (vec4(a_normal, 0.0) * u_normal_to_view).xyz;
    light_vertex(position, NORMALIZE_NORMALS == 1 && normal != vec3(0.0) ? normalize(normal) : normal);
#endif
#if FOG_VERTEX_DEPTH
    v_fog = fog_factor(abs(position.z));
#elif FOG_VERTEX_RANGE
    v_fog = fog_factor(length(position));
#endif
#if CLIP_PLANE
    gl_ClipDistance[0] = dot(model, u_clip_plane);
#endif
#endif
}
)";

// Alpha is rounded to a whole number first, so that comparing it for equality works: 0.5 becomes
// floor(127.5 + 0.5) = 128. ALPHA_TEST holds an expression and is left undefined when all pixels
// pass, hence #ifdef. FOG is 1 for the per-pixel sources too, so its branch must come after theirs
// or it would hide them. Fog leaves alpha alone.
constexpr std::string_view pixel_main = R"(
out vec4 o_color;

void main() {
    vec4 color = shade_pixel();
#ifdef ALPHA_TEST
    float alpha = floor(clamp(color.a, 0.0, 1.0) * 255.0 + 0.5), reference = u_alpha_reference.x;
    if (!(ALPHA_TEST)) {
        discard;
    }
#endif
#if FOG_PIXEL_W
    color.rgb = mix(u_fog_color.rgb, color.rgb, fog_factor(1.0 / gl_FragCoord.w));
#elif FOG_PIXEL_Z
    color.rgb = mix(u_fog_color.rgb, color.rgb, fog_factor(gl_FragCoord.z));
#elif FOG
    color.rgb = mix(u_fog_color.rgb, color.rgb, v_fog);
#endif
    o_color = color;
}
)";

/// In the order of D3DCMPFUNC, from D3DCMP_NEVER.
constexpr std::string_view alpha_tests[] = {"false",
                                            "alpha < reference",
                                            "alpha == reference",
                                            "alpha <= reference",
                                            "alpha > reference",
                                            "alpha != reference",
                                            "alpha >= reference"};

// The pieces are copied before this returns, so they may be views of temporaries, such as the
// result of std::to_string in the same expression.
std::string join(std::initializer_list<std::string_view> pieces) {
    std::string text;
    for (const std::string_view piece : pieces) {
        text += piece;
    }
    return text;
}

// A switch that is off is defined as 0, not left out. Some stand in ordinary expressions, such as
// DIFFUSE_FROM_VERTEX == 1, where an undefined name would not compile.
std::string switches(const shader_key_t& key) {
    const std::pair<std::string_view, bool> all[] = {
        {"PRETRANSFORMED", key.pretransformed},
        {"LIGHTING", key.lighting},
        {"DIFFUSE_FROM_VERTEX", key.vertex_colors && key.has(attribute_t::diffuse)},
        {"SPECULAR_FROM_VERTEX", key.vertex_colors && key.has(attribute_t::specular)},
        {"NORMALIZE_NORMALS", key.normalize_normals},
        {"SPECULAR", key.specular},
        {"CLIP_PLANE", key.clip_plane},
        {"FOG", key.fog_source != fog_source_t::none},
        {"FOG_VERTEX_DEPTH", key.fog_source == fog_source_t::vertex_depth},
        {"FOG_VERTEX_RANGE", key.fog_source == fog_source_t::vertex_range},
        {"FOG_PIXEL_W", key.fog_source == fog_source_t::pixel_w},
        {"FOG_PIXEL_Z", key.fog_source == fog_source_t::pixel_z},
        {"FOG_EXP", key.fog_mode == D3DFOG_EXP},
        {"FOG_EXP2", key.fog_mode == D3DFOG_EXP2},
    };
    std::string text = join({"#define SHADING ", key.flat ? "flat" : "smooth", "\n"});
    for (const auto& [name, on] : all) {
        text += join({"#define ", name, on ? " 1\n" : " 0\n"});
    }
    if (key.alpha_test != D3DCMP_ALWAYS) {
        // D3DCMP_NEVER is 1, so D3DCMP_GREATEREQUAL, which is 7, picks entry 6, the last.
        // D3DCMP_ALWAYS has no entry and must not get here.
        text += join({"#define ALPHA_TEST ", alpha_tests[key.alpha_test - D3DCMP_NEVER], "\n"});
    }
    return text;
}

// Gives, for instance, uniform vec4 u_material[4]; and writes no brackets without a length.
std::string uniform_declaration(std::string_view type, std::string_view name, std::optional<int> length = {}) {
    return join({"uniform ", type, " ", name, length ? join({"[", std::to_string(*length), "]"}) : "", ";\n"});
}

std::string parameter_declaration(const effect_parameter_t& parameter) {
    switch (parameter.type) {
    case parameter_type_t::boolean: return uniform_declaration("bool", parameter.name);
    case parameter_type_t::scalar: return uniform_declaration("float", parameter.name);
    case parameter_type_t::vector: return uniform_declaration("vec4", parameter.name);
    case parameter_type_t::matrix: return uniform_declaration("mat4", parameter.name);
    case parameter_type_t::vectors: return uniform_declaration("vec4", parameter.name, parameter.count);
    case parameter_type_t::texture: return uniform_declaration("sampler2D", parameter.name);
    case parameter_type_t::cube_texture: return uniform_declaration("samplerCube", parameter.name);
    }
    // A type without a case above declares nothing.
    return {};
}

/// What both shaders start with. `direction` is "out" for the vertex shader and "in" for the pixel shader.
std::string preamble(const shader_key_t& key, std::string_view direction) {
    // GLSL wants #version ahead of all other code. VARYING and the switches must precede the
    // shared code, which is built from them.
    std::string text = join({"#version 330 core\n#define VARYING ", direction, "\n", switches(key)});
    for (const uniform_t& uniform : uniforms) {
        // A lone value is not made an array of one, so the shaders can write u_fog.x but need an
        // index for u_material[0].
        text += uniform_declaration(uniform.matrices ? "mat4" : "vec4", uniform.name,
                                    uniform.count() > 1 ? std::optional(uniform.count()) : std::nullopt);
    }
    for (unsigned stage = 0; stage < stage_count; ++stage) {
        text += uniform_declaration("sampler2D", stage_sampler_name(stage));
    }
    // The effect is read whenever a pass is set, so a key must carry both or neither. The defines
    // land ahead of the shared code and therefore reach it as well.
    if (key.pass) {
        text += join({key.pass->defines, "\n"});
        for (const effect_parameter_t& parameter : key.effect->parameters) {
            text += parameter_declaration(parameter);
        }
    }
    return text += shared_code;
}

// An attribute the vertices lack becomes a constant of the same name, so vertex_code compiles
// either way: without normals the text has const vec3 a_normal = vec3(0.0);. Fixed locations let
// one vertex layout serve different programs.
std::string attribute_declarations(const shader_key_t& key) {
    std::string text;
    for (unsigned i = 0; i < attribute_count; ++i) {
        const auto& [declaration, when_absent] = attribute_sources[i];
        text += key.has(static_cast<attribute_t>(i))
                    ? join({"layout(location = ", std::to_string(i), ") in ", declaration, ";\n"})
                    : join({"const ", declaration, " = ", when_absent, ";\n"});
    }
    return text;
}

// A stage may use the coordinates of another: stage 1 with coordinates 0 and no transform gives
// v_uv1 = a_uv0 + u_texel_nudges[1].xy. An index beyond the last set gives zeros. The shared code
// declares v_uv0 to v_uv2 by hand, so more than three stages would need more varyings there.
std::string coordinate_statement(const stage_key_t& stage, const std::string& number) {
    std::string uv = stage.coordinates < stage_count ? "a_uv" + std::to_string(stage.coordinates) : "vec2(0.0)";
    if (stage.transformed) {
        // The 1 in third place makes the matrix's third row the translation, as Direct3D has it
        // for coordinates of two components.
        uv = join({"(vec4(", uv, ", 1.0, 0.0) * u_texture_transforms[", number, "]).xy"});
    }
    return join({"    v_uv", number, " = ", uv, " + u_texel_nudges[", number, "].xy;\n"});
}

std::string argument_expression(D3DTEXTUREARG argument, const std::string& number) {
    switch (argument) {
    case D3DTA_DIFFUSE: return "v_diffuse";
    case D3DTA_TEXTURE: return "texel";
    case D3DTA_TFACTOR: return "u_texture_factor";
    case D3DTA_SPECULAR: return "v_specular";
    case D3DTA_TEMP: return "temp";
    case D3DTA_CONSTANT: return join({"u_stage_constants[", number, "]"});
    // Covers D3DTA_CURRENT and whatever has no case of its own.
    default: return "current";
    }
}

/// Every argument lies between 0 and 1, so only the operations that can leave that range are clamped.
std::string operation_expression(const stage_operation_t& operation, const std::string& number) {
    const std::string a = argument_expression(operation.first, number);
    const std::string b = argument_expression(operation.second, number);
    switch (operation.operation) {
    case D3DTOP_MODULATE: return join({"(", a, " * ", b, ")"});
    // For example, 0.6 * 0.9 * 2 is 1.08 and becomes 1.
    case D3DTOP_MODULATE2X: return join({"min(", a, " * ", b, " * 2.0, 1.0)"});
    case D3DTOP_MODULATE4X: return join({"min(", a, " * ", b, " * 4.0, 1.0)"});
    case D3DTOP_ADD: return join({"min(", a, " + ", b, ", 1.0)"});
    case D3DTOP_SUBTRACT: return join({"max(", a, " - ", b, ", 0.0)"});
    // The first argument gets the weight current.a and the second the rest, so the arguments go
    // into mix in reverse.
    case D3DTOP_BLENDCURRENTALPHA: return join({"mix(", b, ", ", a, ", current.a)"});
    // An operation without a case passes its first argument through.
    default: return a;
    }
}

// The stages are unrolled into straight code. The running colour starts as the diffuse colour,
// which is therefore what D3DTA_CURRENT means in the first stage.
std::string texture_stage_code(const shader_key_t& key) {
    std::string text = "vec4 shade_pixel() {\n    vec4 current = v_diffuse, temp = vec4(0.0), texel;\n";
    for (unsigned index = 0; index < stage_count; ++index) {
        const stage_key_t& stage = key.stages[index];
        const std::string number = std::to_string(index);
        // Stages that do not read their texture skip the lookup; the variable then holds nothing
        // of theirs.
        if (stage.reads(D3DTA_TEXTURE)) {
            text += join({"    texel = texture(", stage_sampler_name(index), ", v_uv", number, ");\n"});
        }
        // Colour and alpha go into one assignment, so both see the values from before this stage.
        // Split up, a colour blended by current.a could pick up the alpha this stage has just
        // made.
        text +=
            join({stage.into_temp ? "    temp" : "    current", " = vec4(", operation_expression(stage.color, number),
                  ".rgb, ", operation_expression(stage.alpha, number), ".a);\n"});
    }
    // Specular light comes after the last stage, so textures do not darken it. It leaves alpha
    // unchanged.
    if (key.specular) {
        text += "    current.rgb = min(current.rgb + v_specular.rgb, 1.0);\n";
    }
    return text + "    return current;\n}\n";
}

} // namespace

// The table is static, so the span stays valid.
std::span<const uniform_t> shader_uniforms() {
    return uniforms;
}

// The declaration and the lookups both take the name from here, so code that searches a linked
// program for the sampler has to do the same.
std::string stage_sampler_name(unsigned stage) {
    return "s_stage" + std::to_string(stage);
}

// An effect's vertex code must define shade_vertex. It is called last, when the position, colours,
// fog and coordinates are set, so it can read them or replace them.
std::string vertex_shader_source(const shader_key_t& key) {
    const std::string_view effect_code = key.pass ? key.pass->vertex : "";
    std::string text = join({preamble(key, "out"), attribute_declarations(key), vertex_code, effect_code,
                             "\nvoid main() {\n    process_vertex();\n"});
    for (unsigned stage = 0; stage < stage_count; ++stage) {
        text += coordinate_statement(key.stages[stage], std::to_string(stage));
    }
    return text + (effect_code.empty() ? "}\n" : "    shade_vertex();\n}\n");
}

// What stands between the preamble and main must define shade_pixel. A pass without pixel code
// still gets the texture stages; one with pixel code replaces them, including the specular light
// added at their end. Alpha test and fog apply in both cases.
std::string pixel_shader_source(const shader_key_t& key) {
    const std::string_view effect_code = key.pass ? key.pass->pixel : "";
    return join(
        {preamble(key, "in"), effect_code.empty() ? texture_stage_code(key) : std::string(effect_code), pixel_main});
}

} // namespace gfx
