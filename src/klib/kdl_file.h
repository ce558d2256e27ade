#pragma once

#include "klib/kdl_reader.h"

#include <cstddef>
#include <exception>
#include <string_view>

namespace velmora {

/// Names a kdl document of the data folder.
struct kdl_load_spec_t {
    std::u16string_view name; ///< Without folder and extension.
    bool lowercase_keys = false;
    bool required = false;
};

/// A document that is missing or unreadable has an empty root, or throws std::runtime_error when it is required.
[[nodiscard]] kdl_document_t load_kdl_document(const kdl_load_spec_t& spec);

/// Logs why a document could not be used.
void kdl_report_load_error(const kdl_load_spec_t& spec, const std::exception& error);

/// Throws the error again, with the index of the element that caused it before its message.
[[noreturn]] void kdl_fail_at(std::size_t index, const std::exception& error);

} // namespace velmora
