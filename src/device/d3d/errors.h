#pragma once

#include "platform/os/result.h"

#include <string_view>

// The failure lines of the device layer. Each does nothing on success, and hands the result back.

/// "operation: error"
HRESULT log_operation_error(std::string_view operation, HRESULT result);
/// For an object with a name, or none.
HRESULT log_object_error(std::u16string_view name, HRESULT result);
/// For a file with a path, or none.
HRESULT log_file_error(std::u16string_view path, HRESULT result);
