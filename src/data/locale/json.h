#pragma once

// The switch changes the layout of the library's values, so every file that includes it must set it.
#define PICOJSON_USE_INT64
#include <picojson.h>

#include "platform/os/result.h"

#include <string>
#include <string_view>
#include <variant>

namespace INTERNATIONAL {

/// What was read, or the reason why not, which is never empty.
template <class T>
using or_error_t = std::variant<T, std::string>;

/// The system's English sentence for a result, else "Error" or "Success".
[[nodiscard]] std::string SystemErrorText(HRESULT result);

/// Parses UTF-8 text, nested at most 100 deep.
[[nodiscard]] or_error_t<picojson::value> parse_json(std::string_view text);

// These read a loose file, which may begin with a byte-order mark.
[[nodiscard]] or_error_t<picojson::value> ReadJsonFile(std::u16string_view path);
[[nodiscard]] or_error_t<picojson::object> ReadJsonObject(std::u16string_view path);

/// Null when the value is no object or lacks the member.
[[nodiscard]] const picojson::value& member_of(const picojson::value& object, const std::string& name);

} // namespace INTERNATIONAL
