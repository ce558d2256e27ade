#pragma once

#include "content/sources/json.h"

#include <string>
#include <utility>
#include <vector>

// Meshes made of boxes, one X file each, from a source that names its materials and the boxes of each mesh:
//
//     {"materials": {"stone": {"color": [0.6, 0.6, 0.6, 1], "texture": "stone.png", "repeat": 0.2}},
//      "meshes": {"room_05a": [["stone", -2.5, -1, -2.5, 2.5, 0, 2.5]]}}
//
// A box is its material and two opposite corners. It has no bottom face. Texture coordinates run along the world
// axes, `repeat` times a unit. A material's `directives`, such as "@trans", go into the material text beside each mesh
// that uses it.
namespace content {

/// Each mesh's name and the text of its X file.
[[nodiscard]] std::vector<std::pair<std::string, std::string>> build_box_meshes(const json_t& source);
/// Each mesh's name and its material text, for the meshes that use a material with directives.
[[nodiscard]] std::vector<std::pair<std::string, std::string>> build_box_material_texts(const json_t& source);

} // namespace content
