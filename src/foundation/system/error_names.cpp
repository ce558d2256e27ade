#include "foundation/system/error_names.h"

#include "platform/os/error_text.h"
#include "platform/os/format.h"

#include <algorithm>
#include <cerrno>
#include <future>
#include <ios>
#include <new>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <typeinfo>

namespace {

struct named_result_t {
    std::uint32_t result;
    std::string_view name;
};

/// The results of drawing and of model files. The system has a sentence for each of the general ones.
constexpr named_result_t result_names[] = {
    {0x88760818, "D3DERR_WRONGTEXTUREFORMAT"},
    {0x88760819, "D3DERR_UNSUPPORTEDCOLOROPERATION"},
    {0x8876081a, "D3DERR_UNSUPPORTEDCOLORARG"},
    {0x8876081b, "D3DERR_UNSUPPORTEDALPHAOPERATION"},
    {0x8876081c, "D3DERR_UNSUPPORTEDALPHAARG"},
    {0x8876081d, "D3DERR_TOOMANYOPERATIONS"},
    {0x8876081e, "D3DERR_CONFLICTINGTEXTUREFILTER"},
    {0x8876081f, "D3DERR_UNSUPPORTEDFACTORVALUE"},
    {0x88760821, "D3DERR_CONFLICTINGRENDERSTATE"},
    {0x88760822, "D3DERR_UNSUPPORTEDTEXTUREFILTER"},
    {0x88760826, "D3DERR_CONFLICTINGTEXTUREPALETTE"},
    {0x88760827, "D3DERR_DRIVERINTERNALERROR"},
    {0x88760866, "D3DERR_NOTFOUND"},
    {0x88760867, "D3DERR_MOREDATA"},
    {0x88760868, "D3DERR_DEVICELOST"},
    {0x88760869, "D3DERR_DEVICENOTRESET"},
    {0x8876086a, "D3DERR_NOTAVAILABLE"},
    {0x8876017c, "D3DERR_OUTOFVIDEOMEMORY"},
    {0x8876086b, "D3DERR_INVALIDDEVICE"},
    {0x8876086c, "D3DERR_INVALIDCALL"},
    {0x8876086d, "D3DERR_DRIVERINVALIDCALL"},
    {0x8876021c, "D3DERR_WASSTILLDRAWING"},
    {0x88760870, "D3DERR_DEVICEREMOVED"},
    {0x88760874, "D3DERR_DEVICEHUNG"},
    {0x8876087b, "D3DERR_UNSUPPORTEDOVERLAY"},
    {0x8876087c, "D3DERR_UNSUPPORTEDOVERLAYFORMAT"},
    {0x8876087d, "D3DERR_CANNOTPROTECTCONTENT"},
    {0x8876087e, "D3DERR_UNSUPPORTEDCRYPTO"},
    {0x88760884, "D3DERR_PRESENT_STATISTICS_DISJOINT"},
    {0x0876086f, "D3DOK_NOAUTOGEN"},
    {0x08760875, "S_NOT_RESIDENT"},
    {0x08760876, "S_RESIDENT_IN_SHARED_MEMORY"},
    {0x08760877, "S_PRESENT_MODE_CHANGED"},
    {0x08760878, "S_PRESENT_OCCLUDED"},
    {0x88760b54, "D3DXERR_CANNOTMODIFYINDEXBUFFER"},
    {0x88760b55, "D3DXERR_INVALIDMESH"},
    {0x88760b56, "D3DXERR_CANNOTATTRSORT"},
    {0x88760b57, "D3DXERR_SKINNINGNOTSUPPORTED"},
    {0x88760b58, "D3DXERR_TOOMANYINFLUENCES"},
    {0x88760b59, "D3DXERR_INVALIDDATA"},
    {0x88760b5a, "D3DXERR_LOADEDMESHASNODATA"},
    {0x88760b5b, "D3DXERR_DUPLICATENAMEDFRAGMENT"},
    {0x88760b5c, "D3DXERR_CANNOTREMOVELASTITEM"},
    {0x88760384, "D3DXFERR_BADOBJECT"},
    {0x88760385, "D3DXFERR_BADVALUE"},
    {0x88760386, "D3DXFERR_BADTYPE"},
    {0x88760387, "D3DXFERR_NOTFOUND"},
    {0x88760388, "D3DXFERR_NOTDONEYET"},
    {0x88760389, "D3DXFERR_FILENOTFOUND"},
    {0x8876038a, "D3DXFERR_RESOURCENOTFOUND"},
    {0x8876038b, "D3DXFERR_BADRESOURCE"},
    {0x8876038c, "D3DXFERR_BADFILETYPE"},
    {0x8876038d, "D3DXFERR_BADFILEVERSION"},
    {0x8876038e, "D3DXFERR_BADFILEFLOATSIZE"},
    {0x8876038f, "D3DXFERR_BADFILE"},
    {0x88760390, "D3DXFERR_PARSEERROR"},
    {0x88760391, "D3DXFERR_BADARRAYSIZE"},
    {0x88760392, "D3DXFERR_BADDATAREFERENCE"},
    {0x88760393, "D3DXFERR_NOMOREOBJECTS"},
    {0x88760394, "D3DXFERR_NOMOREDATA"},
    {0x88760395, "D3DXFERR_BADCACHEFILE"},
};

/// What a bounded copy reports when it had to cut the text.
constexpr int text_truncated = 80;

constexpr HRESULT invalid_state = os::make_result(0x8007139f);
constexpr HRESULT type_mismatch = os::make_result(0x8007065d);
constexpr HRESULT insufficient_buffer = os::make_result(0x8007007a);
constexpr HRESULT out_of_bounds = os::make_result(0x8000000b);

HRESULT result_from_code(const std::error_code& code) {
    const std::error_condition condition = code.default_error_condition();
    const std::error_category& category = condition.category();
    // The system's own codes are errno values too.
    if (category == std::generic_category() || category == std::system_category()) {
        return condition.value() <= 0 ? condition.value() : os::result_from_errno(condition.value());
    }
    if (category == std::iostream_category()) {
        return HResultFromErrno(EIO);
    }
    return category == std::future_category() ? invalid_state : E_FAIL;
}

template <class Exception>
bool is_a(const std::exception& exception) {
    return dynamic_cast<const Exception*>(&exception) != nullptr;
}

} // namespace

std::string HResultName(HRESULT result) {
    if (std::string text = os::system_error_text(result); !text.empty()) {
        return text;
    }
    const auto* row = std::ranges::find(result_names, static_cast<std::uint32_t>(result), &named_result_t::result);
    if (row != std::end(result_names)) {
        return std::string(row->name);
    }
    return SUCCEEDED(result) ? "Success" : os::format("Error (0x%08x)", result);
}

HRESULT HResultFromErrno(int error) {
    return error == text_truncated ? S_FALSE : os::result_from_errno(error);
}

HRESULT HResultFromException(const std::exception& exception) noexcept {
    if (const auto* error = dynamic_cast<const std::system_error*>(&exception)) {
        return result_from_code(error->code());
    }
    return is_a<std::bad_alloc>(exception)          ? E_OUTOFMEMORY
           : is_a<std::bad_cast>(exception)         ? type_mismatch
           : is_a<std::domain_error>(exception)     ? HResultFromErrno(EDOM)
           : is_a<std::invalid_argument>(exception) ? E_INVALIDARG
           : is_a<std::length_error>(exception)     ? insufficient_buffer
           : is_a<std::out_of_range>(exception)     ? out_of_bounds
           : is_a<std::overflow_error>(exception)   ? HResultFromErrno(EOVERFLOW)
                                                    : E_FAIL;
}
