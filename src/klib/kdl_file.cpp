/*
 * Loads a named kdl document of the data folder, parses it, and words the errors that loading and
 * its callers report. A file that fails to load counts as empty bytes, so one test covers missing
 * and empty files.
 */
#include "klib/kdl_file.h"

#include "foundation/files/file_kinds.h"
#include "foundation/files/file_lookup.h"
#include "foundation/system/log_stream.h"

#include <stdexcept>
#include <utility>

namespace velmora {

kdl_document_t load_kdl_document(const kdl_load_spec_t& spec) {
    os::bytes_t bytes = LoadFile(CreateFileName(FILE_KIND::data, spec.name)).value_or(os::bytes_t());
    if (spec.required && bytes.empty()) {
        throw std::runtime_error(os::format("can't load. %s", spec.name));
    }
    kdl_document_t document(std::move(bytes), spec.lowercase_keys);
    if (spec.required && document.root().empty()) {
        throw std::runtime_error(os::format("can't deserialize. %s", spec.name));
    }
    return document;
}

void kdl_report_load_error(const kdl_load_spec_t& spec, const std::exception& error) {
    log_error(os::format(u"deserialize. %s \"%s\"", error.what(), spec.name));
}

void kdl_fail_at(std::size_t index, const std::exception& error) {
    // The message "bad id" at index 3 becomes "3:bad id"; failing again at an outer index 1 gives
    // "1:3:bad id".
    throw std::runtime_error(os::format("%u:%s", index, error.what()));
}

} // namespace velmora
