#pragma once

#include "data/locale/json.h"
#include "data/locale/localize_info.h"

#include <cstdint>
#include <optional>
#include <string>

// The keys of one language's object in a lang_*.json file. docs/localisation.md lists them.
namespace INTERNATIONAL {

/// What is absent or of the wrong type has its default.
[[nodiscard]] LocalizeInfoEx read_description(const picojson::value& language);
[[nodiscard]] LocalizeInfoEx builtin_description();

struct language_identity_t {
    LanguageEntry entry;
    std::u16string tag;
};

/// Nothing for a language that does not state its id, caption and tag.
[[nodiscard]] std::optional<language_identity_t> read_identity(const picojson::value& language);

/// The id that a number stands for; 0 for any other value.
[[nodiscard]] std::uint16_t read_language_id(const picojson::value& value);

} // namespace INTERNATIONAL
