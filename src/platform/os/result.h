/*
 * Carries the outcome of an operation in one signed 32-bit number whose top bit marks failure, so
 * a sign test is enough to judge it. Codes are written as unsigned hexadecimal and pass through
 * os::make_result, while system error numbers go through os::result_from_error and can then be
 * compared with the named constants.
 */
#pragma once

#include <cstdint>

/// The result of a device, sound or file operation: negative on failure. The numbers appear in the log.
using HRESULT = std::int32_t;

[[nodiscard]] constexpr bool SUCCEEDED(HRESULT result) {
    return result >= 0;
}

[[nodiscard]] constexpr bool FAILED(HRESULT result) {
    return result < 0;
}

namespace os {

/// The result with these 32 bits.
[[nodiscard]] constexpr HRESULT make_result(std::uint32_t bits) {
    // A set top bit makes the number negative: 0x80004005 becomes -2147467259, which FAILED
    // accepts.
    return static_cast<HRESULT>(bits);
}

/// The result that carries a system error number; 0 stays success.
[[nodiscard]] constexpr HRESULT result_from_error(std::uint32_t error) {
    // Only the low 16 bits of the error are kept, so it cannot alter the upper half. Error 5 gives
    // 0x80070005, which equals E_ACCESSDENIED.
    return error == 0 ? 0 : make_result(0x80070000 | (error & 0xffff));
}

} // namespace os

inline constexpr HRESULT S_OK = 0;
// Not negative, so SUCCEEDED holds for it too; only a comparison tells it from S_OK.
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = os::make_result(0x80004001);
inline constexpr HRESULT E_POINTER = os::make_result(0x80004003);
inline constexpr HRESULT E_ABORT = os::make_result(0x80004004);
inline constexpr HRESULT E_FAIL = os::make_result(0x80004005);
inline constexpr HRESULT E_UNEXPECTED = os::make_result(0x8000ffff);
inline constexpr HRESULT E_ACCESSDENIED = os::make_result(0x80070005);
inline constexpr HRESULT E_OUTOFMEMORY = os::make_result(0x8007000e);
inline constexpr HRESULT E_INVALIDARG = os::make_result(0x80070057);

inline constexpr HRESULT D3DERR_WRONGTEXTUREFORMAT = os::make_result(0x88760818);
inline constexpr HRESULT D3DERR_OUTOFVIDEOMEMORY = os::make_result(0x8876017c);
inline constexpr HRESULT D3DERR_DRIVERINTERNALERROR = os::make_result(0x88760827);
inline constexpr HRESULT D3DERR_NOTFOUND = os::make_result(0x88760866);
inline constexpr HRESULT D3DERR_DEVICELOST = os::make_result(0x88760868);
inline constexpr HRESULT D3DERR_DEVICENOTRESET = os::make_result(0x88760869);
inline constexpr HRESULT D3DERR_NOTAVAILABLE = os::make_result(0x8876086a);
inline constexpr HRESULT D3DERR_INVALIDCALL = os::make_result(0x8876086c);
inline constexpr HRESULT D3DXERR_INVALIDDATA = os::make_result(0x88760b59);
