#pragma once

#include "field/map/field_state.h"
#include "platform/math/bounds.h"

#include <optional>

/// Finds where the water of one model lies, from its water materials.
class water_survey_t {
public:
    void add(const ModelSubset& subset);
    /// Nothing without water.
    [[nodiscard]] std::optional<field_water_t> result() const;

private:
    int count_ = 0;
    math::vec3_t center_sum_;
    math::box_t box_;
    /// The one that points up the most.
    math::vec3_t normal_;
};

/// What the load of one model needs and finds out.
struct FieldLoadRecord {
    const CXFileExtend& extension;
    std::uint32_t features = 0;
    water_survey_t water;
};

/// Gives a material its settings, its hooks, its further textures and the vertex elements that they need.
void PrepareFieldMaterial(const ModelSubset& subset, FieldLoadRecord& load);

/// The path of a file that a material's settings name: beside its texture, or without one beside its model.
[[nodiscard]] std::u16string material_file_path(const ModelSubset& subset, std::u16string_view name);

/// The file of one picture of an animation. They are numbered on from the digits that end the first one's name:
/// "fire08.png" gives "fire08.png", "fire09.png" and so on, and "fire.png" gives "fire0.png" first.
[[nodiscard]] std::u16string anime_frame_path(std::u16string_view texture_path, std::size_t frame);
