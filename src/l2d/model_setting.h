#pragma once

#include "platform/math/geometry.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace l2d {

struct motion_t {
    /// How long the model counts as playing it.
    double seconds = 0;
    /// For scripts to read.
    std::string memo;
};

/// What a model's setting file says; docs/layered-models.md describes the file. Narrow text is UTF-8.
struct model_setting_t {
    template <class T>
    using by_name_t = std::map<std::string, T, std::less<>>;

    /// A file in the model's folder.
    std::string picture;
    /// How the names of the character's voice files begin. Empty for one who does not speak.
    std::string speaker;
    by_name_t<std::vector<motion_t>> motions;
    /// The picture of each; empty for the model's own.
    by_name_t<std::string> expressions;
    /// In pixels of the picture.
    by_name_t<math::rectf_t> hit_areas;
};

/// Nothing for a damaged file, and then `error` says what is wrong.
[[nodiscard]] std::optional<model_setting_t> parse_model_setting(std::string_view json, std::string& error);

} // namespace l2d
