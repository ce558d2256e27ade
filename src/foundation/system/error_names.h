#pragma once

#include "platform/os/result.h"

#include <exception>
#include <string>

/// A result as the log shows it: the system's sentence, else the symbolic name, else "Success" or the number.
[[nodiscard]] std::string HResultName(HRESULT result);

/// The result for one of this system's errno values.
[[nodiscard]] HRESULT HResultFromErrno(int error);
[[nodiscard]] HRESULT HResultFromException(const std::exception& exception) noexcept;
