/*
 * Turns the device's states into the pipeline_t that a draw is made under. resolve_pipeline runs
 * its steps in a fixed order, because each reads what earlier ones left: the vertex layout gives
 * the shader key its attributes, the key and the depth surface shape the raster states, and the
 * key then tells which stages' textures matter. The constants come last, since they are worked out
 * from the pipeline so far. Nothing here calls OpenGL.
 */
#include "platform/graphics/gl/pipeline.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace gfx {
namespace {

// Indexed by attribute_t, so the order must match that enum. resolve_layout and resolve_shader
// also rely on position being entry 0.
constexpr std::pair<D3DDECLUSAGE, std::uint8_t> attribute_usages[attribute_count] = {
    {D3DDECLUSAGE_POSITION, 0}, {D3DDECLUSAGE_NORMAL, 0},   {D3DDECLUSAGE_COLOR, 0},
    {D3DDECLUSAGE_COLOR, 1},    {D3DDECLUSAGE_TEXCOORD, 0}, {D3DDECLUSAGE_TEXCOORD, 1},
    {D3DDECLUSAGE_TEXCOORD, 2}, {D3DDECLUSAGE_TANGENT, 0},  {D3DDECLUSAGE_BINORMAL, 0},
};

vertex_layout_t resolve_layout(const device_state_t& state) {
    const vertex_declaration_t declaration = state.vertex_declaration();
    vertex_layout_t layout{.size = vertex_size(declaration)};
    for (unsigned i = 0; i < attribute_count; ++i) {
        layout.elements[i] = find_element(declaration, attribute_usages[i].first, attribute_usages[i].second);
    }
    // Pre-transformed positions share slot 0 with ordinary ones, and the element's usage tells
    // them apart later. A declaration with both keeps the ordinary one.
    if (!layout.elements[0]) {
        layout.elements[0] = find_element(declaration, D3DDECLUSAGE_POSITIONT);
    }
    return layout;
}

bool has_flat_texture(const device_state_t& state, unsigned stage) {
    return state.texture(stage) && !state.texture(stage)->desc().cube;
}

// Brings an operation into a form in which equal results give equal keys. D3DTOP_SELECTARG2 of
// texture and diffuse becomes D3DTOP_SELECTARG1 of diffuse. An operation that is not listed keeps
// the default, which hands on the current value.
stage_operation_t resolve_operation(std::uint32_t operation, std::uint32_t first, std::uint32_t second, bool textured) {
    const auto argument = [](std::uint32_t value) {
        return value <= D3DTA_CONSTANT ? static_cast<D3DTEXTUREARG>(value) : D3DTA_CURRENT;
    };
    stage_operation_t resolved;
    switch (operation) {
    case D3DTOP_SELECTARG1: resolved.first = argument(first); break;
    case D3DTOP_SELECTARG2: resolved.first = argument(second); break;
    case D3DTOP_MODULATE:
    case D3DTOP_MODULATE2X:
    case D3DTOP_MODULATE4X:
    case D3DTOP_ADD:
    case D3DTOP_SUBTRACT:
    case D3DTOP_BLENDCURRENTALPHA:
        resolved = {static_cast<D3DTEXTUREOP>(operation), argument(first), argument(second)};
        break;
    default: break;
    }
    // Without a flat texture the whole operation gives way, not just its argument: modulating
    // texture with diffuse then passes on the current value and leaves diffuse out.
    return resolved.reads(D3DTA_TEXTURE) && !textured ? stage_operation_t{} : resolved;
}

void resolve_stage_operations(const device_state_t& state, shader_key_t& key) {
    for (unsigned stage = 0; stage < stage_count; ++stage) {
        const auto value = [&](D3DTEXTURESTAGESTATETYPE name) { return state.texture_stage_state(stage, name); };
        // The first disabled stage ends the chain. Later stages keep their initial keys, so
        // leftovers in their states cannot make two shaders differ.
        if (value(D3DTSS_COLOROP) == D3DTOP_DISABLE) {
            return;
        }
        const bool textured = has_flat_texture(state, stage);
        stage_key_t& out = key.stages[stage];
        out.color =
            resolve_operation(value(D3DTSS_COLOROP), value(D3DTSS_COLORARG1), value(D3DTSS_COLORARG2), textured);
        out.alpha =
            resolve_operation(value(D3DTSS_ALPHAOP), value(D3DTSS_ALPHAARG1), value(D3DTSS_ALPHAARG2), textured);
        out.into_temp = value(D3DTSS_RESULTARG) == D3DTA_TEMP;
    }
}

/// An effect may sample any stage.
bool is_sampled(const shader_key_t& key, unsigned stage) {
    return key.pass || key.stages[stage].reads(D3DTA_TEXTURE);
}

// Must follow resolve_stage_operations, because is_sampled looks at the operations stored in the
// key.
void resolve_coordinates(const device_state_t& state, shader_key_t& key) {
    for (unsigned stage = 0; stage < stage_count; ++stage) {
        if (is_sampled(key, stage)) {
            // Indices past the valid ones all become stage_count and so share one key. Flags for
            // generated coordinates sit in the upper bits, so 0x10001 ends up there too.
            key.stages[stage].coordinates =
                std::min(state.texture_stage_state(stage, D3DTSS_TEXCOORDINDEX), stage_count);
            key.stages[stage].transformed =
                !key.pretransformed &&
                state.texture_stage_state(stage, D3DTSS_TEXTURETRANSFORMFLAGS) != D3DTTFF_DISABLE;
        }
    }
}

// Picks one fog source, table fog before vertex fog. With neither in force, the specular colour's
// alpha is the source and fog_mode stays D3DFOG_NONE. Pre-transformed vertices skip vertex fog and
// reach that last case.
void resolve_fog(const device_state_t& state, shader_key_t& key) {
    const auto mode = [&](D3DRENDERSTATETYPE name) {
        const std::uint32_t value = state.render_state(name);
        return value <= D3DFOG_LINEAR ? static_cast<D3DFOGMODE>(value) : D3DFOG_NONE;
    };
    if (mode(D3DRS_FOGTABLEMODE) != D3DFOG_NONE) {
        // A perspective projection puts depth into w through its fourth column, commonly with a 1
        // in projection[2][3], so fog goes by w. An orthographic one has zeros there and leaves w
        // constant, so z is used.
        const auto& projection = state.transform(D3DTS_PROJECTION).m;
        const bool perspective = projection[0][3] != 0 || projection[1][3] != 0 || projection[2][3] != 0;
        key.fog_mode = mode(D3DRS_FOGTABLEMODE);
        key.fog_source = perspective ? fog_source_t::pixel_w : fog_source_t::pixel_z;
    } else if (mode(D3DRS_FOGVERTEXMODE) != D3DFOG_NONE && !key.pretransformed) {
        key.fog_mode = mode(D3DRS_FOGVERTEXMODE);
        key.fog_source =
            state.render_state(D3DRS_RANGEFOGENABLE) ? fog_source_t::vertex_range : fog_source_t::vertex_depth;
    } else if (key.has(attribute_t::specular)) {
        key.fog_source = fog_source_t::specular_alpha;
    }
}

shader_key_t resolve_shader(const device_state_t& state, const vertex_layout_t& layout, const running_pass_t& pass) {
    const auto on = [&](D3DRENDERSTATETYPE name) { return state.render_state(name) != 0; };
    shader_key_t key{.effect = pass.effect, .pass = pass.pass};
    for (unsigned i = 0; i < attribute_count; ++i) {
        // Bit i stands for attribute i: position and uv0, numbers 0 and 4, give 1 + 16 = 17.
        // key.has reads these bits, so they must be set before specular and fog are resolved.
        key.attributes |= layout.elements[i] ? 1u << i : 0;
    }
    key.pretransformed = layout.elements[0] && layout.elements[0]->usage == D3DDECLUSAGE_POSITIONT;
    key.lighting = on(D3DRS_LIGHTING) && !key.pretransformed;
    key.vertex_colors = key.lighting && on(D3DRS_COLORVERTEX);
    key.normalize_normals = key.lighting && on(D3DRS_NORMALIZENORMALS);
    key.specular = on(D3DRS_SPECULARENABLE) && (key.lighting || key.has(attribute_t::specular));
    key.flat = state.render_state(D3DRS_SHADEMODE) == D3DSHADE_FLAT;
    // Bit 0 enables the first plane, the one plane that is looked at: a value of 6 gives no
    // clipping.
    key.clip_plane = (state.render_state(D3DRS_CLIPPLANEENABLE) & 1) && !key.pretransformed;

    const std::uint32_t alpha_function = state.render_state(D3DRS_ALPHAFUNC);
    // D3DCMP_ALWAYS lets each pixel pass, so it counts as no test, like values out of range. What
    // gets through is 1 to 7.
    if (on(D3DRS_ALPHATESTENABLE) && alpha_function >= D3DCMP_NEVER && alpha_function < D3DCMP_ALWAYS) {
        key.alpha_test = static_cast<D3DCMPFUNC>(alpha_function);
    }
    if (on(D3DRS_FOGENABLE)) {
        resolve_fog(state, key);
    }
    // Stage states are skipped when the pass brings a pixel part of its own, so they cannot split
    // its keys.
    if (!pass.pass || pass.pass->pixel.empty()) {
        resolve_stage_operations(state, key);
    }
    resolve_coordinates(state, key);
    return key;
}

sampling_t resolve_sampling(const device_state_t& state, unsigned stage, const texture_t& texture) {
    const auto value = [&](D3DSAMPLERSTATETYPE name) { return state.sampler_state(stage, name); };
    sampling_t sampling{.linear_min = value(D3DSAMP_MINFILTER) >= D3DTEXF_LINEAR,
                        .linear_mag = value(D3DSAMP_MAGFILTER) >= D3DTEXF_LINEAR,
                        .address_u = value(D3DSAMP_ADDRESSU),
                        .address_v = value(D3DSAMP_ADDRESSV)};
    // The border colour, and the mip states below, are copied only where they can show, so that
    // idle differences do not make two samplings unequal.
    if (sampling.address_u == D3DTADDRESS_BORDER || sampling.address_v == D3DTADDRESS_BORDER) {
        sampling.border = value(D3DSAMP_BORDERCOLOR);
    }
    if (texture.desc().levels > 1 && value(D3DSAMP_MIPFILTER) != D3DTEXF_NONE) {
        sampling.mip_filter = value(D3DSAMP_MIPFILTER);
        sampling.level_bias = value(D3DSAMP_MIPMAPLODBIAS);
        sampling.first_level = value(D3DSAMP_MAXMIPLEVEL);
    }
    if (value(D3DSAMP_MINFILTER) == D3DTEXF_ANISOTROPIC) {
        sampling.anisotropy = std::max(value(D3DSAMP_MAXANISOTROPY), 1u);
    }
    return sampling;
}

sampling_t resolve_sampling(const effect_sampling_t& wanted, const texture_t& texture) {
    const bool linear = wanted.filter >= D3DTEXF_LINEAR;
    return {linear, linear, texture.desc().levels > 1 ? wanted.filter : D3DTEXF_NONE, wanted.address, wanted.address};
}

std::vector<bound_texture_t> resolve_effect_textures(const device_state_t& state, const running_pass_t& pass) {
    std::vector<bound_texture_t> textures;
    for (std::size_t i = 0; i < pass.effect->parameters.size(); ++i) {
        const effect_parameter_t& parameter = pass.effect->parameters[i];
        if (!is_texture(parameter.type)) {
            continue;
        }
        // A parameter without a texture still gets an entry, since the position in this list
        // decides the texture unit. With a texture, a vector and a cube texture as parameters, the
        // cube texture is entry 1 even if the first texture is null.
        bound_texture_t& bound = textures.emplace_back((*pass.values)[i].texture);
        if (bound.texture) {
            bound.sampling = parameter.sampling ? resolve_sampling(*parameter.sampling, *bound.texture)
                                                : resolve_sampling(state, 0, *bound.texture);
        }
    }
    return textures;
}

blend_state_t resolve_blend(const device_state_t& state) {
    const auto value = [&](D3DRENDERSTATETYPE name) { return state.render_state(name); };
    if (!value(D3DRS_ALPHABLENDENABLE)) {
        return {};
    }
    const blend_function_t color{value(D3DRS_SRCBLEND), value(D3DRS_DESTBLEND), value(D3DRS_BLENDOP)};
    const blend_function_t alpha{value(D3DRS_SRCBLENDALPHA), value(D3DRS_DESTBLENDALPHA), value(D3DRS_BLENDOPALPHA)};
    return {color, value(D3DRS_SEPARATEALPHABLENDENABLE) ? alpha : color};
}

raster_state_t resolve_raster(const device_state_t& state, const surface_t& depth, const shader_key_t& key) {
    const auto value = [&](D3DRENDERSTATETYPE name) { return state.render_state(name); };
    raster_state_t raster{.blend = resolve_blend(state),
                          .masks = {.color = value(D3DRS_COLORWRITEENABLE)},
                          .cull = value(D3DRS_CULLMODE),
                          .viewport = state.viewport(),
                          .clip_plane = key.clip_plane};
    // With the test off OpenGL writes no depth either, so the mask can keep its default. The same
    // holds for the stencil.
    if (depth && value(D3DRS_ZENABLE)) {
        raster.depth = {true, value(D3DRS_ZFUNC), bias_of(state, D3DRS_SLOPESCALEDEPTHBIAS)};
        raster.masks.depth = value(D3DRS_ZWRITEENABLE) != 0;
    }
    if (has_stencil(depth.format()) && value(D3DRS_STENCILENABLE)) {
        raster.stencil = {true,
                          value(D3DRS_STENCILFUNC),
                          value(D3DRS_STENCILREF) & 0xff,
                          value(D3DRS_STENCILMASK),
                          value(D3DRS_STENCILFAIL),
                          value(D3DRS_STENCILZFAIL),
                          value(D3DRS_STENCILPASS)};
        raster.masks.stencil = value(D3DRS_STENCILWRITEMASK) & 0xff;
    }
    if (value(D3DRS_SCISSORTESTENABLE)) {
        raster.scissor = state.scissor_rect();
    }
    // These vertices bring their final depth, so the viewport's range must not scale it again: a
    // range of 0 to 0.5 would turn 0.5 into 0.25.
    if (key.pretransformed) {
        raster.viewport.min_z = 0;
        raster.viewport.max_z = 1;
    }
    return raster;
}

} // namespace

// Gives 0 for anything but a normal float. The whole number 1, taken as a float's bits, is about
// 1.4e-45 and becomes 0. NaN has to go as well: it never equals itself, so a pipeline holding it
// could not match another and its draws could not be merged.
float bias_of(const device_state_t& state, D3DRENDERSTATETYPE name) {
    return std::isnormal(state.render_state_float(name)) ? state.render_state_float(name) : 0;
}

pipeline_t resolve_pipeline(const device_state_t& state, targets_t targets, const running_pass_t& pass) {
    pipeline_t pipeline{.targets = std::move(targets), .layout = resolve_layout(state)};
    pipeline.shader = resolve_shader(state, pipeline.layout, pass);
    pipeline.raster = resolve_raster(state, pipeline.targets.depth, pipeline.shader);
    pipeline.targets.depth_used = pipeline.raster.depth.test || pipeline.raster.stencil.test;
    for (unsigned stage = 0; stage < stage_count; ++stage) {
        if (is_sampled(pipeline.shader, stage) && has_flat_texture(state, stage)) {
            pipeline.textures[stage] = {state.texture(stage), resolve_sampling(state, stage, *state.texture(stage))};
        }
    }
    if (pass.pass) {
        pipeline.effect_textures = resolve_effect_textures(state, pass);
        // Pipelines compare this pointer, not the numbers behind it, so a fresh copy of the values
        // makes a different pipeline even if it holds the same numbers.
        pipeline.effect_values = pass.values;
    }
    pipeline.constants = resolve_constants(state, pipeline);
    return pipeline;
}

} // namespace gfx
