/*
 * Writes one log line for a failed device call and returns the result unchanged, so callers can
 * log and return in one statement.
 */
#include "device/d3d/errors.h"
#include "foundation/files/file_lookup.h"

#include "foundation/system/error_names.h"
#include "foundation/system/log.h"

HRESULT log_operation_error(std::string_view operation, HRESULT result) {
    if (FAILED(result)) {
        DebugPrint("%s: %s", operation, HResultName(result));
    }
    return result;
}

HRESULT log_object_error(std::u16string_view name, HRESULT result) {
    if (FAILED(result)) {
        DebugPrintW(u"%S: %S \"%s\"", "", HResultName(result), name.empty() ? u"no name" : name);
    }
    return result;
}

// The path serves as the name for log_object_error(), with a placeholder when it is empty.
HRESULT log_file_error(std::u16string_view path, HRESULT result) {
    // Only a failure is worth the look on the disk.
    return FAILED(result) ? log_object_error(path.empty() ? u"(NILL)" : ShownPath(path), result) : result;
}
