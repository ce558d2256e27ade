/*
 * Holds one mesh with its materials, and skins, recolours and draws it. Edits go to a source mesh
 * when there is a skin; skinning then writes the drawn mesh, and the next draw copies that into
 * the vertex buffer if it is marked stale. Bones must be linked to a frame tree, and its combined
 * matrices brought up to date, before skinning gives a current pose. Access to the vertices goes
 * through a wait, since workers may still be writing them.
 */
#include "device/model/mesh.h"

#include "device/d3d/app.h"
#include "device/d3d/errors.h"
#include "device/d3d/texture.h"
#include "device/model/frame.h"
#include "device/model/names.h"
#include "device/model/skinning.h"
#include "device/model/vertex_elements.h"

#include <algorithm>

namespace {

gfx::material_t device_colors(const xfile::material_t& source) {
    // Specular and emissive colours have no alpha in the source and get 1; the diffuse alpha is
    // kept.
    const auto opaque = [](math::vec3_t color) { return gfx::color_value_t{color.x, color.y, color.z, 1}; };
    const gfx::color_value_t diffuse{source.diffuse.x, source.diffuse.y, source.diffuse.z, source.diffuse.w};
    return {diffuse, diffuse, opaque(source.specular), opaque(source.emissive), source.power};
}

D3DMeshMaterial load_material(const xfile::material_t& source, std::u16string_view folder) {
    D3DMeshMaterial material{device_colors(source)};
    // Only the file name is used; the folder comes from the object's own path.
    std::u16string file(os::file_name(os::to_wide(source.texture_file, CP_ACP)));
    if (const std::size_t mark = file.find(u'#'); mark != std::u16string::npos) {
        const std::u16string tail = file.substr(mark + 1);
        const std::u16string_view extension = os::extension_of(tail);
        material.name = os::to_narrow(tail.substr(0, tail.size() - extension.size()), CP_ACP);
        // The extension stands after the mark, so it is moved back onto the texture's part: "wall"
        // plus ".png". With the mark in front, the file stays empty and no texture is loaded.
        file = mark == 0 ? std::u16string() : file.substr(0, mark).append(extension);
    }
    if (!file.empty()) {
        material.texture = D3D_LoadTexture(std::u16string(folder) + file).object;
        material.at_sign = material.texture && file.starts_with(u'@');
    }
    return material;
}

} // namespace

D3DMesh::D3DMesh(xfile::mesh_data_t data, std::u16string_view object_path)
    : name_(std::move(data.name)), drawn_(std::move(data.mesh)) {
    for (const xfile::material_t& material : data.materials) {
        materials_.push_back(load_material(material, os::folder_of(object_path)));
    }
    if (data.skin) {
        skin_ = std::make_shared<const xfile::skin_t>(std::move(*data.skin));
        // Skinning overwrites the drawn vertices, so the modelled ones are kept apart. Without
        // skin source_ stays empty, and edit_source() leads to the drawn mesh.
        source_ = drawn_;
    }
}

std::unique_ptr<D3DMesh> D3DMesh::Clone() const {
    std::unique_ptr<D3DMesh> copy(new D3DMesh);
    copy->name_ = name_;
    copy->materials_ = materials_;
    // mesh() waits for the workers, so a half-skinned mesh is not copied. Buffers are not taken
    // over: the copy starts stale and makes its own at its first draw.
    copy->drawn_ = mesh();
    copy->alpha_ = alpha_;
    copy->base_colors_ = base_colors_;
    copy->skin_ = skin_;
    copy->source_ = source_;
    return copy;
}

bool D3DMesh::SetMaterialNames(std::span<const std::string> names) {
    if (names.empty() || names.size() != materials_.size()) {
        return false;
    }
    for (std::size_t index = 0; index < names.size(); ++index) {
        materials_[index].name = names[index];
    }
    return true;
}

void D3DMesh::wait_for_workers() const {
    // Workers write only through UpdateSkin(), which leaves a mesh without skin alone, so such a
    // mesh has nothing to wait for.
    if (skin_) {
        D3DMesh_RunSkinning();
    }
}

const xfile::mesh_t& D3DMesh::mesh() const {
    wait_for_workers();
    return drawn_;
}

xfile::mesh_t& D3DMesh::edit_mesh() {
    wait_for_workers();
    // The mark is set when the reference is handed out, not when something is written through it,
    // and the next draw clears it.
    buffers_stale_ = true;
    return drawn_;
}

xfile::mesh_t& D3DMesh::edit_source() {
    wait_for_workers();
    // Edits to a skinning source need no stale mark here: they show after the next UpdateSkin(),
    // which sets it.
    return skin_ ? source_ : edit_mesh();
}

void D3DMesh::AddVertexElement(D3DDECLUSAGE usage, unsigned usage_index) {
    D3D_AddVertexElement(edit_source().declaration, usage, usage_index);
    D3D_AddVertexElement(edit_mesh().declaration, usage, usage_index);
}

std::span<const gfx::color_t> D3DMesh::base_colors() {
    // An empty list means the colours were not captured yet. They have to be captured before
    // SetAlpha() writes scaled values over them.
    if (base_colors_.empty()) {
        AddVertexElement(D3DDECLUSAGE_COLOR);
        for (const xfile::vertex_t& vertex : edit_source().vertices) {
            base_colors_.push_back(vertex.color);
        }
    }
    return base_colors_;
}

void D3DMesh::SetAlpha(std::int32_t alpha) {
    if (!mesh().declaration.has(xfile::element_t::color)) {
        AddVertexElement(D3DDECLUSAGE_COLOR);
    }
    if (alpha == alpha_) {
        return;
    }
    // base_colors() comes before the loop, so the scaling starts from unscaled colours and
    // repeated calls do not add up. A base alpha of 200 at alpha 128 becomes 200 * 128 / 255,
    // about 100.
    alpha_ = std::clamp(alpha, 0, 255);
    const std::span<const gfx::color_t> base = base_colors();
    std::vector<xfile::vertex_t>& vertices = edit_source().vertices;
    for (std::size_t index = 0; index < vertices.size(); ++index) {
        vertices[index].color = gfx::with_alpha(base[index], gfx::alpha_of(base[index]) * alpha_ / 255);
    }
}

bool D3DMesh::LinkBones(D3DFrame& root) {
    if (!skin_) {
        return true;
    }
    // Collected aside, so that a missing bone leaves the earlier links as they were.
    std::vector<const math::matrix_t*> linked;
    for (const xfile::bone_t& bone : skin_->bones) {
        const D3DFrame* frame = D3DFrame_Find(root, bone.name);
        if (!frame) {
            return false;
        }
        // This points into the tree itself: later matrix updates are seen without linking again,
        // but the frames must stay where they are in memory for as long as the links are used.
        linked.push_back(&frame->combined);
    }
    bone_frames_ = std::move(linked);
    return true;
}

std::vector<math::matrix_t> D3DMesh::BoneMatrices() const {
    std::vector<math::matrix_t> matrices;
    matrices.reserve(bone_frames_.size());
    for (std::size_t bone = 0; bone < bone_frames_.size(); ++bone) {
        matrices.push_back(skin_->bones[bone].offset * *bone_frames_[bone]);
    }
    return matrices;
}

void D3DMesh::UpdateSkin(std::span<const math::matrix_t> bone_matrices) {
    // Until LinkBones() succeeds, BoneMatrices() gives an empty list. For a skin with bones the
    // counts then differ, and the drawn mesh stays as it was.
    if (skin_ && bone_matrices.size() == skin_->bones.size()) {
        xfile::deform(*skin_, bone_matrices, source_, drawn_.vertices);
        drawn_.declaration.add(source_.declaration);
        buffers_stale_ = true;
    }
}

void D3DMesh::SkinNow() {
    // A worker may still be writing the drawn vertices; waiting keeps two skinnings from
    // overlapping.
    wait_for_workers();
    UpdateSkin(BoneMatrices());
}

math::matrix_t D3DMesh::WorldMatrix(const D3DFrame& frame) const {
    return skin_ ? math::matrix_t{} : frame.combined;
}

void D3DMesh::SetWorldTransform(const D3DFrame& frame) const {
    D3D_SetTransform(D3DTS_WORLD, WorldMatrix(frame));
}

void D3DMesh::refresh_buffers() {
    // The index buffer is filled only once, which is why edits may not change faces. Vertices and
    // declaration are renewed on each refresh.
    if (!vertex_buffer_) {
        vertex_buffer_ = std::make_shared<gfx::vertex_buffer_t>(0);
        index_buffer_ = std::make_shared<gfx::index_buffer_t>(std::span<const std::uint32_t>(drawn_.indices));
    }
    vertex_buffer_->assign(gfx::bytes_of(drawn_.vertices));
    declaration_ = D3D_VertexDeclaration(drawn_.declaration);
    buffers_stale_ = false;
}

HRESULT D3DMesh::DrawSubset(std::uint32_t attribute) {
    // mesh() waits for the workers, so the stale mark tested below already reflects their result.
    // An attribute without a range counts as drawn.
    const xfile::attribute_range_t* range = mesh().find_range(attribute);
    if (!range) {
        return S_OK;
    }
    if (buffers_stale_) {
        refresh_buffers();
    }
    gfx::device_t& device = D3D_Device();
    device.set_vertex_declaration(declaration_);
    device.set_stream_source({vertex_buffer_, 0, sizeof(xfile::vertex_t)});
    device.set_indices(index_buffer_);
    return device.draw_indexed_primitive(D3DPT_TRIANGLELIST, 0, std::size_t{3} * range->first_face, range->face_count);
}

HRESULT D3DMesh::DrawMaterial(std::uint32_t attribute) {
    if (attribute >= materials_.size()) {
        return S_OK;
    }
    D3D_Device().set_material(materials_[attribute].colors);
    D3D_SetTexture(0, materials_[attribute].texture.get());
    return DrawSubset(attribute);
}

HRESULT D3DMesh::Draw(D3DFrame& root) {
    HRESULT result = S_OK;
    D3DFrame_ForEachMesh(root, [&result](D3DFrame& frame, D3DMesh& container) {
        container.SetWorldTransform(frame);
        container.SkinNow();
        for (std::uint32_t index = 0; index < container.materials_.size() && SUCCEEDED(result); ++index) {
            result = container.DrawMaterial(index);
        }
        // Both the material loop and the walk stop at the first failure, which keeps its code for
        // the log.
        return SUCCEEDED(result);
    });
    return log_operation_error("D3DMesh::Draw", result);
}

D3DMeshVisitor D3DMesh_AlphaVisitor(std::int32_t alpha) {
    return [alpha](D3DFrame&, D3DMesh& container) {
        container.SetAlpha(alpha);
        return true;
    };
}

D3DMeshVisitor D3DMesh_FindMaterialVisitor(MaterialSearch& search) {
    // The key is made once, so changing search.name later has no effect on this visitor. The
    // search is held by reference and must outlive it.
    return [&search, wanted = model_name_key(search.name)](D3DFrame&, D3DMesh& container) {
        const std::span<const D3DMeshMaterial> materials = container.materials();
        const auto found = std::ranges::find_if(
            materials, [&](const D3DMeshMaterial& material) { return model_name_key(material.name) == wanted; });
        // Only the first match within a container counts, but the walk goes on, so later
        // containers are added and replace the index.
        if (found != materials.end()) {
            search.index = static_cast<int>(found - materials.begin());
            search.containers.push_back(&container);
        }
        return true;
    };
}
