/*
 * Draws the faces of one material under temporary render states, and makes a scroll matrix, new
 * normals and a neighbouring path for such materials. DrawSubsetWithStates first puts the depth
 * settings of the entry in force, then takes one of three ways: the entry's cull mode, both sides
 * in turn for the alpha blends, or a plain draw, which for copya has a depth pass before it. The
 * first way that applies ends the call, so a given cull mode rules out the other two.
 */
#include "field/directives/material_states.h"

#include "device/d3d/app.h"
#include "device/d3d/guards.h"
#include "device/model/mesh.h"
#include "platform/os/path.h"

#include <cmath>

namespace {

using velmora::graphic::saved_states_t;

// With these factors the target keeps its colour and only the depth changes. They count only while
// alpha blending is enabled, which is not done here.
void write_depth_only(saved_states_t& states) {
    states.render(D3DRS_SRCBLEND, D3DBLEND_ZERO).render(D3DRS_DESTBLEND, D3DBLEND_ONE);
}

D3DCULL flipped(D3DCULL cull, bool flip) {
    return !flip || cull == D3DCULL_NONE ? cull : cull == D3DCULL_CW ? D3DCULL_CCW : D3DCULL_CW;
}

void draw_culling(D3DMesh& container, const ModelMaterial& record, std::initializer_list<D3DCULL> culls, bool flip) {
    for (const D3DCULL cull : culls) {
        D3D_Device().set_render_state(D3DRS_CULLMODE, flipped(cull, flip));
        container.DrawSubset(record.index);
    }
}

// The sign stays: 2.75 gives 0.75, and -2.75 gives -0.75.
float fraction_of(double value) {
    const auto single = static_cast<float>(value);
    return single - std::trunc(single);
}

} // namespace

void DrawSubsetWithStates(D3DMesh& container, const ModelMaterial& record, bool pass_flip, bool model_flip) {
    static const SFieldMaterialExtend defaults;
    const auto* own = dynamic_cast<const SFieldMaterialExtend*>(record.extension.get());
    const SFieldMaterialExtend& settings = own ? *own : defaults;
    const auto blend = static_cast<material_blend_t>(record.layer);
    const bool depth_only = settings.zwrite == material_zwrite_t::depth_only;
    // Two flips cancel each other out.
    const bool flip = pass_flip != model_flip;

    saved_states_t states;
    if (settings.zenable) {
        states.render(D3DRS_ZENABLE, *settings.zenable);
    }
    if (settings.zwrite) {
        // depth_only counts as on here, since it has to write depth.
        states.render(D3DRS_ZWRITEENABLE, settings.zwrite != material_zwrite_t::off);
    }
    if (depth_only) {
        write_depth_only(states);
    }

    if (settings.cull) {
        states.render(D3DRS_CULLMODE);
        switch (*settings.cull) {
        case material_cull_t::cw_ccw: return draw_culling(container, record, {D3DCULL_CW, D3DCULL_CCW}, flip);
        case material_cull_t::ccw_cw: return draw_culling(container, record, {D3DCULL_CCW, D3DCULL_CW}, flip);
        default: return draw_culling(container, record, {static_cast<D3DCULL>(*settings.cull)}, model_flip);
        }
    }
    // Relies on alpha0 to alpha3 standing together in material_blend_t. The back faces go first,
    // so that the front ones blend over them.
    if (blend >= material_blend_t::alpha0 && blend <= material_blend_t::alpha3) {
        return draw_culling(container, record, {D3DCULL_CW, D3DCULL_CCW}, flip);
    }
    if (blend == material_blend_t::copya && !depth_only) {
        // With the depth laid down first, only the nearest faces are blended.
        saved_states_t first_pass;
        write_depth_only(first_pass);
        container.DrawSubset(record.index);
    }
    container.DrawSubset(record.index);
}

// The shift is written after the scaling and the turn, so neither changes it. Only its fraction is
// kept: a speed of 0.25 after 10 seconds gives 2.5, hence 0.5.
math::matrix_t MakeScrollMatrix(bool wave, math::vec2_t speed, bool fine, double seconds) {
    constexpr float wave_turn = 0.06283185f;
    math::matrix_t matrix;
    if (wave) {
        const math::vec3_t scale = fine ? math::vec3_t{0.98f, 0.98f, 0} : math::vec3_t{0.6f, 0.5f, 0};
        matrix = math::matrix_t::scaling(scale) * math::matrix_t::rotation_z(wave_turn);
    }
    // Coordinates of two components are moved by the third row.
    matrix.m[2][0] = fraction_of(speed.x * seconds);
    matrix.m[2][1] = fraction_of(speed.y * seconds);
    return matrix;
}

HRESULT SetVertexNormals(D3DMesh& container, std::span<const std::uint32_t> vertices, math::vec3_t normal) {
    // Checked before edit_mesh, so a mesh without normals is not opened for editing.
    if (!container.mesh().declaration.has(xfile::element_t::normal)) {
        return E_FAIL;
    }
    xfile::mesh_t& mesh = container.edit_mesh();
    for (const std::uint32_t index : vertices) {
        mesh.vertices.at(index).normal = normal;
    }
    return S_OK;
}

std::u16string MakeSiblingPath(std::u16string_view beside, std::u16string_view file) {
    // No separator is added, so the folder has to bring its own.
    return std::u16string(os::folder_of(beside)).append(os::file_name(file));
}
