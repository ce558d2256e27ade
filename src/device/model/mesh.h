#pragma once

#include "device/model/model_material.h"
#include "platform/graphics/buffer.h"
#include "platform/graphics/lighting.h"
#include "platform/graphics/vertex_format.h"
#include "platform/math/matrix.h"
#include "platform/os/result.h"
#include "platform/xfile/mesh_reader.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class D3DTexture;

struct D3DMeshMaterial {
    /// Its ambient colour starts as its diffuse colour.
    gfx::material_t colors;
    /// Empty for none.
    std::string name;
    std::shared_ptr<D3DTexture> texture;
    /// A second layer, which the 3D fields load and draw.
    std::shared_ptr<D3DTexture> override_texture;
    /// Whether the file name of the loaded texture begins with '@'.
    bool at_sign = false;
};

/// A mesh container: one mesh of a frame, with its materials. For the main thread, but for UpdateSkin().
///
/// A skinned container has two meshes: the source as it was modelled, and the drawn mesh that the bones make of it.
/// Whatever here reads or changes them first waits for the skinning workers.
class D3DMesh {
public:
    /// Loads the textures from the folder of the object's file. One that fails leaves its material without.
    ///
    /// A texture file name can name its material too: "wall#stone.png" is the texture "wall.png" and the material
    /// "stone", and "#stone.png" is that material without a texture.
    D3DMesh(xfile::mesh_data_t data, std::u16string_view object_path);

    /// Shares the textures. The copy has no model records, and its bones are not linked.
    [[nodiscard]] std::unique_ptr<D3DMesh> Clone() const;

    [[nodiscard]] const std::string& name() const { return name_; }
    void SetName(std::string_view name) { name_ = name; }

    /// By attribute.
    [[nodiscard]] std::span<D3DMeshMaterial> materials() { return materials_; }
    [[nodiscard]] std::span<const D3DMeshMaterial> materials() const { return materials_; }
    /// Changes nothing, and gives false, unless there is one name for each material.
    bool SetMaterialNames(std::span<const std::string> names);

    /// One for each material, once a CModel has loaded the object.
    std::vector<ModelMaterial> records;

    // An edit may change vertices and add elements, but not the faces or the number of vertices.
    // Ask again for edits made after a draw.

    [[nodiscard]] const xfile::mesh_t& mesh() const;
    [[nodiscard]] xfile::mesh_t& edit_mesh();
    /// The mesh whose edits last: the skinning source, or without skin the drawn mesh.
    [[nodiscard]] xfile::mesh_t& edit_source();
    /// Adds an element to both meshes.
    void AddVertexElement(D3DDECLUSAGE usage, unsigned usage_index = 0);

    /// Scales the alpha of every vertex by a value clamped to 0..255, starting from the base colours each time.
    void SetAlpha(std::int32_t alpha);
    [[nodiscard]] std::int32_t alpha() const { return alpha_; }
    /// The vertex colours as they were when first asked for. A mesh without any gets white ones.
    [[nodiscard]] std::span<const gfx::color_t> base_colors();

    [[nodiscard]] bool is_skinned() const { return skin_ != nullptr; }
    /// Finds the frame of each bone. False when one is missing.
    [[nodiscard]] bool LinkBones(D3DFrame& root);
    /// For each bone, its offset times the combined matrix of its frame as it is now.
    [[nodiscard]] std::vector<math::matrix_t> BoneMatrices() const;
    /// Makes the drawn mesh from the source. It touches only those two, so a worker may call it.
    void UpdateSkin(std::span<const math::matrix_t> bone_matrices);
    /// The same at once, for the bones as they stand. Does nothing without skin.
    void SkinNow();

    /// The frame's combined matrix, or the identity when the bones have already placed the vertices.
    [[nodiscard]] math::matrix_t WorldMatrix(const D3DFrame& frame) const;
    void SetWorldTransform(const D3DFrame& frame) const;

    /// Draws the faces of one attribute under the device's states as they are.
    HRESULT DrawSubset(std::uint32_t attribute);
    /// The same after setting that material and its texture.
    HRESULT DrawMaterial(std::uint32_t attribute);
    /// Skins and draws every container of a frame tree. The first failure is logged and ends it.
    static HRESULT Draw(D3DFrame& root);

private:
    D3DMesh() = default;

    void wait_for_workers() const;
    void refresh_buffers();

    std::string name_;
    std::vector<D3DMeshMaterial> materials_;
    xfile::mesh_t drawn_;
    std::int32_t alpha_ = 255;
    std::vector<gfx::color_t> base_colors_;

    std::shared_ptr<const xfile::skin_t> skin_;
    xfile::mesh_t source_;
    std::vector<const math::matrix_t*> bone_frames_;

    bool buffers_stale_ = true;
    gfx::vertex_declaration_t declaration_;
    std::shared_ptr<gfx::vertex_buffer_t> vertex_buffer_;
    std::shared_ptr<gfx::index_buffer_t> index_buffer_;
};

/// False stops a walk.
using D3DMeshVisitor = std::function<bool(D3DFrame&, D3DMesh&)>;

struct MaterialSearch {
    /// The wanted material; case does not count.
    std::string name;
    /// Its index in the last container found.
    int index = -1;
    std::vector<D3DMesh*> containers;
};

[[nodiscard]] D3DMeshVisitor D3DMesh_AlphaVisitor(std::int32_t alpha);
[[nodiscard]] D3DMeshVisitor D3DMesh_FindMaterialVisitor(MaterialSearch& search);
