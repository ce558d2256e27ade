#pragma once

#include <string>
#include <string_view>

/// One running label.
struct SScriptFrame {
    SScriptFrame(std::u16string_view path, std::string_view entry_label);

    std::u16string script;    ///< the path, as it was given
    std::u16string base_name; ///< without folder and extension
    std::string label;
    std::string call_name; ///< the base name as it stands in the names of the script's protocol functions, in UTF-8
};
