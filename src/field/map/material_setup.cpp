/*
 * Prepares the materials of a model while it loads: settings, flags, bounds, hooks, textures and
 * vertex data. PrepareFieldMaterial takes one subset at a time and first stores its extension and
 * filtered mask, which the later steps read. What concerns the whole field collects in the
 * FieldLoadRecord, features as bits and water through water_survey_t, and CFieldMap::Load merges
 * it once the model has loaded.
 */
#include "field/map/material_setup.h"

#include "device/d3d/texture.h"
#include "device/model/geometry.h"
#include "device/model/model.h"
#include "field/directives/material_states.h"
#include "field/drawing/fading.h"
#include "field/drawing/material_drawing.h"
#include "foundation/system/log.h"
#include "platform/os/path.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

namespace flag = material_flag;

D3DMeshMaterial& material_of(const ModelSubset& subset) {
    return subset.container.materials()[subset.record.index];
}

void prepare_fading(const ModelSubset& subset) {
    SFieldMaterialExtend& settings = field_extension(subset.record);
    settings.trans_alpha = material_of(subset).colors.diffuse.a;
    settings.trans_box = ComputeSubsetBounds(subset.container, subset.record.vertices);
    subset.record.update_hook = [](const ModelSubset& self, void*, double seconds) { TransUpdate(self, seconds); };
}

/// A material that follows the camera turns about its mesh's origin as it is drawn, so its faces may lie anywhere
/// within the reach of its farthest corner.
void widen_for_turning(ModelMaterial& record) {
    constexpr std::uint32_t traced = flag::trace_pitch | flag::trace_yaw | flag::trace_roll;
    if (!(record.mask & traced) || record.bounds.empty()) {
        return;
    }
    const math::box_t& box = record.bounds;
    const math::vec3_t farthest{std::max(std::abs(box.min.x), std::abs(box.max.x)),
                                std::max(std::abs(box.min.y), std::abs(box.max.y)),
                                std::max(std::abs(box.min.z), std::abs(box.max.z))};
    // A box from (-1, 0, -2) to (2, 1, 2) gives farthest = (2, 1, 2), so the reach is 3 and the
    // bounds become a cube from -3 to 3.
    const float reach = length(farthest);
    record.bounds = {{-reach, -reach, -reach}, {reach, reach, reach}};
}

/// Sets the hooks by the material's kind, and gives the features that it brings.
std::uint32_t choose_drawing(const ModelSubset& subset) {
    ModelMaterial& record = subset.record;
    void (*draw)(const ModelSubset&) = FieldDrawSubset;
    std::uint32_t kind = 0;
    // The order of the tests is the precedence: trans, poket, clip, water. A material with both
    // trans and poket is drawn and counted as trans alone.
    if (record.mask & flag::trans) {
        kind = flag::trans;
        draw = TransDrawSubset;
        prepare_fading(subset);
    } else if (record.mask & (flag::poket | flag::clip)) {
        kind = record.mask & flag::poket ? flag::poket : flag::clip;
        draw = kind == flag::poket ? FieldDrawSubset : ClipDrawSubset;
        // Moves these materials into the copy group. The layer is taken from the blend below, so
        // this has to come first.
        field_extension(record).blend = material_blend_t::copy;
    } else if (record.mask & flag::water) {
        // For water, under_water counts as a feature only together with a normal map.
        kind = flag::water | (record.mask & flag::normal_map ? record.mask & flag::under_water : 0);
    }
    record.layer = static_cast<int>(field_extension(record).blend);
    record.draw_hook = [draw](const ModelSubset& self, const ModelPass&) {
        draw(self);
        return true;
    };
    return kind | (record.mask & (flag::reflect | flag::multi | flag::bump | flag::normal_map | flag::cube_map));
}

void load_textures(const ModelSubset& subset) {
    SFieldMaterialExtend& settings = field_extension(subset.record);
    D3DMeshMaterial& material = material_of(subset);
    if (subset.record.mask & flag::multi) {
        material.override_texture = D3D_LoadTexture(material_file_path(subset, settings.multi_texture)).object;
    }
    if (subset.record.mask & flag::cube_map) {
        settings.texture = D3D_LoadCubeTexture(material_file_path(subset, settings.cube_map)).object;
    }
    // The paths come from `texture`, which a multi texture leaves alone because it goes into
    // override_texture. Without a texture there is no name to count from, so no frames are loaded.
    for (std::size_t frame = 0; material.texture && frame < settings.anime_textures.size(); ++frame) {
        settings.anime_textures[frame] = D3D_LoadTexture(anime_frame_path(material.texture->path(), frame)).object;
    }
}

/// Afterwards the tangent element points up the texture.
void FixTangentFrame(xfile::mesh_t& mesh) {
    for (xfile::vertex_t& vertex : mesh.vertices) {
        // Kept first, as both results come from the old tangent. With a normal of (0, 0, -1) and a
        // tangent of (1, 0, 0), the new tangent is (0, 1, 0).
        const math::vec3_t along_u = vertex.tangent;
        // The turn follows the normal's heading in the xz plane: none for a normal of (0, 1, 0), a
        // quarter turn for (0, 0, -1).
        const float heading = std::atan2(-vertex.normal.z, vertex.normal.x);
        vertex.tangent = -cross(vertex.normal, along_u);
        vertex.binormal = transform_normal(along_u, math::matrix_t::rotation_axis(vertex.normal, heading));
    }
}

void add_tangent_frame(xfile::mesh_t& mesh) {
    if (!mesh.declaration.has(xfile::element_t::normal)) {
        xfile::compute_normals(mesh);
    }
    if (xfile::compute_tangents(mesh, true)) {
        FixTangentFrame(mesh);
    } else {
        DebugPrint("D3DXComputeTangent: error.");
    }
}

void add_second_coordinates(const ModelSubset& subset) {
    const SFieldMaterialExtend& settings = field_extension(subset.record);
    subset.container.AddVertexElement(D3DDECLUSAGE_TEXCOORD, 1);
    xfile::mesh_t& mesh = subset.container.edit_source();
    for (const std::uint32_t index : subset.record.vertices) {
        xfile::vertex_t& vertex = mesh.vertices[index];
        // Uv0 stays as it is: (0.5, 0.25) with values of 4 and 2 gives a uv1 of (2, 0.5).
        vertex.uv1 = {vertex.uv0.x * settings.multi_value1, vertex.uv0.y * settings.multi_value2};
    }
}

void prepare_vertices(const ModelSubset& subset) {
    const std::uint32_t flags = subset.record.mask;
    subset.container.AddVertexElement(D3DDECLUSAGE_COLOR);
    if (flags & flag::normal_map) {
        add_tangent_frame(subset.container.edit_source());
    }
    if (flags & flag::bump) {
        // Asking takes the copy of the loaded colours.
        static_cast<void>(subset.container.base_colors());
    }
    if (flags & flag::multi) {
        add_second_coordinates(subset);
    }
    // Skins once, after both kinds of edit to the source mesh are done.
    if (flags & (flag::normal_map | flag::multi)) {
        subset.container.SkinNow();
    }
}

} // namespace

void water_survey_t::add(const ModelSubset& subset) {
    ++count_;
    center_sum_ += subset.record.center;
    const xfile::mesh_t& mesh = subset.container.mesh();
    for (const std::uint32_t index : subset.record.vertices) {
        const xfile::vertex_t& vertex = mesh.vertices[index];
        box_.add(vertex.position);
        // The normal with the largest y wins, so side faces and undersides do not tilt the
        // surface.
        if (vertex.normal.y > normal_.y) {
            normal_ = vertex.normal;
        }
    }
}

std::optional<field_water_t> water_survey_t::result() const {
    if (count_ == 0) {
        return std::nullopt;
    }
    // The mean of the subsets' centres, so each counts alike whatever its size. Centres at x = 0
    // and 10 with vertices from y = 1 to 3 put the top at (5, 3) and the bottom, which the plane
    // goes through, at (5, 1).
    const math::vec3_t center = center_sum_ / static_cast<float>(count_);
    // Level water is assumed when no vertex normal points up.
    const math::vec3_t normal = normal_.y > 0 ? normalize(normal_) : math::vec3_t{0, 1, 0};
    return field_water_t{{center.x, box_.max.y, center.z}, {center.x, box_.min.y, center.z}, normal};
}

void PrepareFieldMaterial(const ModelSubset& subset, FieldLoadRecord& load) {
    ModelMaterial& record = subset.record;
    const D3DMeshMaterial& material = material_of(subset);
    const SXFileMaterialExtend& entry =
        load.extension.entry_for(material.name, material.texture ? material.texture->path() : std::u16string_view());
    record.extension = std::make_unique<SFieldMaterialExtend>(entry);
    record.order = entry.layer;
    // Kinds that the device cannot draw drop out here, so the steps below load no textures or
    // vertex data for them.
    record.mask = usable_field_flags(entry.flags);
    widen_for_turning(record);

    load.features |= choose_drawing(subset);
    load_textures(subset);
    prepare_vertices(subset);
    // Comes after prepare_vertices, which may just have computed the normals that the survey
    // reads.
    if (record.mask & (flag::reflect | flag::under_water)) {
        load.water.add(subset);
    }
}

std::u16string material_file_path(const ModelSubset& subset, std::u16string_view name) {
    const texture_ptr& texture = material_of(subset).texture;
    return MakeSiblingPath(texture ? texture->path() : subset.model.object()->path(), name);
}

std::u16string anime_frame_path(std::u16string_view texture_path, std::size_t frame) {
    // A number of 18 digits fits into 64 bits with room for the frame. Digits before those stay in
    // the stem.
    constexpr std::size_t most_digits = 18;
    const std::u16string_view extension = os::extension_of(texture_path);
    std::u16string_view stem = texture_path.substr(0, texture_path.size() - extension.size());
    std::string first;
    while (!stem.empty() && stem.back() >= u'0' && stem.back() <= u'9' && first.size() < most_digits) {
        first.insert(first.begin(), static_cast<char>(stem.back()));
        stem.remove_suffix(1);
    }
    // The leading 0 lets a name without digits parse as 0, so "wave.png" gives "wave1.png" for
    // frame 1.
    const std::string number = std::to_string(std::stoull('0' + first) + frame);
    // Pads to the old width: "wave08" gives "wave09" for frame 1 and "wave11" for frame 3. From 99
    // to 100 the number grows wider, and the min keeps the unsigned difference from wrapping.
    const std::size_t zeros = first.size() - std::min(first.size(), number.size());
    return std::u16string(stem).append(zeros, u'0').append(number.begin(), number.end()).append(extension);
}
