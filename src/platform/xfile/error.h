#pragma once

#include "platform/os/result.h"

#include <stdexcept>
#include <string>

inline constexpr HRESULT D3DXFERR_BADVALUE = os::make_result(0x88760385);
inline constexpr HRESULT D3DXFERR_BADFILETYPE = os::make_result(0x8876038c);
inline constexpr HRESULT D3DXFERR_BADFILEVERSION = os::make_result(0x8876038d);
inline constexpr HRESULT D3DXFERR_BADFILEFLOATSIZE = os::make_result(0x8876038e);
inline constexpr HRESULT D3DXFERR_BADFILE = os::make_result(0x8876038f);
inline constexpr HRESULT D3DXFERR_PARSEERROR = os::make_result(0x88760390);
inline constexpr HRESULT D3DXFERR_BADDATAREFERENCE = os::make_result(0x88760392);

namespace xfile {

/// What the readers of this folder throw for a damaged file. what() tells the file's author where to look.
class error_t : public std::runtime_error {
public:
    error_t(HRESULT result, const std::string& what) : std::runtime_error(what), result_(result) {}

    [[nodiscard]] HRESULT result() const { return result_; }

private:
    HRESULT result_;
};

} // namespace xfile
