#pragma once

#include "device/model/model_material.h"
#include "field/directives/text_loader.h"
#include "platform/math/bounds.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class D3DTexture;

/// How a material is blended. The number is also its layer in a model's draw passes, so it orders the drawing.
enum class material_blend_t : int {
    none,
    copy,
    copya,
    copym,
    mask,
    step,
    multi,
    anti,
    alpha0,
    alpha,
    alpha2,
    alpha3,
    add0,
    add,
    sub
};

namespace material_flag {
enum : std::uint32_t {
    plain = 0x1, ///< None of the next three.
    poket = 0x2,
    clip = 0x4,
    trans = 0x8,
    water = 0x10,
    reflect = 0x20,
    multi = 0x40,
    bump = 0x80,
    normal_map = 0x100,
    reflect_caster = 0x200,
    no_reflect_caster = 0x400,
    cube_map = 0x800,
    caster = 0x1000,
    receiver = 0x2000,
    effect_only = 0x4000,
    normal_light = 0x8000,
    fog_disable = 0x10000,
    trace_pitch = 0x20000,
    trace_yaw = 0x40000,
    trace_roll = 0x80000,
    light_disable = 0x100000,
    under_water = 0x4000000,
};
} // namespace material_flag

enum class material_zwrite_t { off, on, depth_only };
/// The first three are the device's cull modes. The others draw twice: the back faces first, or the front faces.
enum class material_cull_t { none = 1, cw = 2, ccw = 3, cw_ccw = 12, ccw_cw = 13 };

/// The settings that a drawn material takes over from its entry. A state that is not given is left as it is.
struct SCommonMaterialExtend {
    /// The device's value: off, on, or w-buffer.
    std::optional<std::uint32_t> zenable;
    std::optional<material_zwrite_t> zwrite;
    std::optional<material_cull_t> cull;
    /// From 0 to 16.
    float zbias = 0;

    std::u16string bump_map;
    std::int32_t bump_value = 255;
    std::u16string normal_map;
    float normal_value = 0;
    /// Lies beside the material's texture.
    std::u16string cube_map;

    /// A second layer, and how often it repeats along u and v for each time that the first does.
    std::u16string multi_texture;
    float multi_value1 = 1;
    float multi_value2 = 1;

    /// How many texture stages scroll; their speeds along u and v; and the period of swinging back and forth, if any.
    std::int32_t scroll_mode = 0;
    float scroll_value1 = 0;
    float scroll_value2 = 0;
    float scroll_value3 = 0;

    /// Of a material that fades while it hides the camera's target. The second is the opacity that it fades to.
    float trans_value1 = 4;
    float trans_value2 = 0.4f;
    std::int32_t trans_value3 = 0;

    /// One for each picture of an animation, null until the drawing code loads it; and the seconds of a whole cycle.
    std::vector<std::shared_ptr<D3DTexture>> anime_textures;
    float anime_value = 0;

    /// How much waves bend the reflection, and what is seen under the water.
    float water_value1 = 0.06f;
    float water_value2 = 0.02f;
};

/// One "@texture" or "@material" section.
struct SXFileMaterialExtend {
    enum kind_t { fallback, by_texture, by_material };

    SCommonMaterialExtend common;
    kind_t kind = fallback;
    /// The texture's file name or the material's name, in the ANSI code page.
    std::string selector;
    material_blend_t blend = material_blend_t::copy;
    /// From 0 to 15.
    std::int32_t layer = 0;
    std::uint32_t flags = material_flag::plain | material_flag::caster | material_flag::receiver;
};

/// What a drawn material carries: its entry's settings, and what the drawing code keeps for it.
struct SFieldMaterialExtend : _SMaterialExtend, SCommonMaterialExtend {
    explicit SFieldMaterialExtend(const SXFileMaterialExtend& entry = {})
        : SCommonMaterialExtend(entry.common), blend(entry.blend) {}

    material_blend_t blend;
    /// The loaded cube map.
    std::shared_ptr<D3DTexture> texture;
    /// The normal map, while it is in use. The material's second texture is left to a second layer.
    std::shared_ptr<D3DTexture> normal_texture;

    // For a material that fades: the box around it, its own diffuse alpha, and how much of that shows now.
    math::box_t trans_box;
    float trans_alpha = 1;
    float trans_fade = 1;
};

/// For a record that a field map has prepared.
[[nodiscard]] inline SFieldMaterialExtend& field_extension(const ModelMaterial& record) {
    return static_cast<SFieldMaterialExtend&>(*record.extension);
}

/// Reads the text that says how the materials of an X file are drawn.
class CXFileExtend final : public CTextLoader {
public:
    CXFileExtend() : CTextLoader("CXFileExtend") {}

    /// Reads the ".txt" beside a model, as far as it is right. Without such a file there are no entries.
    [[nodiscard]] static CXFileExtend for_model(std::u16string_view model_path);

    /// The first such entry, whatever the case of the selector; or null.
    [[nodiscard]] const SXFileMaterialExtend* FindEntry(SXFileMaterialExtend::kind_t kind,
                                                        std::string_view selector) const;
    /// By the material's name, else by the file name of its texture (empty for none), else all defaults.
    [[nodiscard]] const SXFileMaterialExtend& entry_for(std::string_view material_name,
                                                        std::u16string_view texture_path) const;

    std::vector<SXFileMaterialExtend> entries;

private:
    bool Parse() override;
};
