#pragma once

#include "platform/os/result.h"

#include <string>

namespace os {

/// The system's English sentence for a general or file result; empty for one that it does not know.
[[nodiscard]] std::string system_error_text(HRESULT result);

/// The result for an errno value; E_FAIL for one that has none of its own.
[[nodiscard]] HRESULT result_from_errno(int error);

} // namespace os
