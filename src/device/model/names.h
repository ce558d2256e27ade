#pragma once

#include "platform/os/code_page.h"
#include "platform/os/path.h"

#include <string>
#include <string_view>

/// The form in which the names of frames, meshes, materials and animations are compared when case does not count.
[[nodiscard]] inline std::u16string model_name_key(std::string_view name) {
    return os::fold_name(os::to_wide(name, CP_ACP));
}
