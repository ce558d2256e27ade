/*
 * Translates between errno values, results and English sentences by searching two constant tables
 * from the top. For a result's text the fixed sentences come first; failing those, the errno table
 * is read backwards, from result to errno, and the C library describes that errno. Read forwards,
 * the same table turns an errno value into a result. Nothing is kept between calls, so their order
 * does not matter.
 */
#include "platform/os/error_text.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

namespace os {
namespace {

struct errno_result_t {
    int error;
    // Unsigned, because a value such as 0x80070005 does not fit a signed 32-bit integer and braces
    // refuse a narrowing constant. make_result turns it into an HRESULT on the way out.
    std::uint32_t result;
};

/// Where two names stand for one number here, the first row counts.
constexpr errno_result_t errno_results[] = {{0, 0},
                                            {EPERM, 0x80070005},
                                            {EACCES, 0x80070005},
                                            {ENOENT, 0x80070002},
                                            {ENXIO, 0x80070002},
                                            {ESRCH, 0x80070490},
                                            {EINTR, 0x80072714},
                                            {EIO, 0x8007006e},
                                            {E2BIG, 0x8007007a},
                                            {ENOEXEC, 0x8007000b},
                                            {EBADF, 0x80072719},
                                            {ECHILD, 0x80070080},
                                            {EAGAIN, 0x800704d5},
                                            {ENOMEM, 0x8007000e},
                                            {EFAULT, 0x8007271e},
                                            {EBUSY, 0x800700aa},
                                            {ETXTBSY, 0x800700aa},
                                            {EEXIST, 0x80070050},
                                            {EXDEV, 0x80070011},
                                            {ENODEV, 0x80070037},
                                            {ENOTDIR, 0x80070057},
                                            {EINVAL, 0x80070057},
                                            {EDOM, 0x80070057},
                                            {ENOSTR, 0x80070057},
                                            {ENOTTY, 0x80070006},
                                            {EIDRM, 0x80070006},
                                            {EMFILE, 0x80070004},
                                            {EFBIG, 0x800700df},
                                            {ENOSPC, 0x80070027},
                                            {ESPIPE, 0x80070084},
                                            {EROFS, 0x80071779},
                                            {EMLINK, 0x80070476},
                                            {EPIPE, 0x8007006d},
                                            {ERANGE, 0x80070216},
                                            {EDEADLK, 0x8007046b},
                                            {ENAMETOOLONG, 0x8007006f},
                                            {ENOLCK, 0x80070021},
                                            {ENOSYS, 0x80070001},
                                            {ENOTEMPTY, 0x80070091},
                                            {EILSEQ, 0x80070246},
                                            {EADDRINUSE, 0x80072740},
                                            {EADDRNOTAVAIL, 0x80072741},
                                            {EAFNOSUPPORT, 0x8007273f},
                                            {EALREADY, 0x80072735},
                                            {EBADMSG, 0x800703f4},
                                            {ECANCELED, 0x800703e3},
                                            {ECONNABORTED, 0x80072745},
                                            {ECONNREFUSED, 0x8007274d},
                                            {ECONNRESET, 0x80072746},
                                            {EDESTADDRREQ, 0x80072737},
                                            {EHOSTUNREACH, 0x80072751},
                                            {EINPROGRESS, 0x80072734},
                                            {EISCONN, 0x80072748},
                                            {EMSGSIZE, 0x80072738},
                                            {ENETDOWN, 0x80072742},
                                            {ENETRESET, 0x80072744},
                                            {ENETUNREACH, 0x80072743},
                                            {ENOBUFS, 0x80072747},
                                            {ENODATA, 0x800700e8},
                                            {ENOPROTOOPT, 0x8007273a},
                                            {ENOTCONN, 0x80072749},
                                            {ENOTSOCK, 0x80072736},
                                            {ENOTSUP, 0x80004021},
                                            {EOPNOTSUPP, 0x8007273d},
                                            {EOVERFLOW, 0x8002000a},
                                            {EOWNERDEAD, 0x800702df},
                                            {EPROTO, 0x8007001e},
                                            {EPROTONOSUPPORT, 0x8007273b},
                                            {EPROTOTYPE, 0x80072739},
                                            {ETIME, 0x80070102},
                                            {ETIMEDOUT, 0x8007274c},
                                            {EWOULDBLOCK, 0x80072733}};

struct sentence_t {
    HRESULT result;
    std::string_view text;
};

// Searched before errno_results, so a row here takes the place of the C library's wording for the
// same result. The first match counts: a second row for one result would not be reached, though
// two results may share a sentence, as the two for lack of memory do.
constexpr sentence_t sentences[] = {
    {S_OK, "The operation completed successfully."},
    {E_NOTIMPL, "The operation is not supported."},
    {make_result(0x80004002), "The interface is not supported."},
    {E_POINTER, "Invalid pointer."},
    {E_ABORT, "The operation was aborted."},
    {E_FAIL, "Unspecified error."},
    {E_UNEXPECTED, "Unexpected failure."},
    {E_ACCESSDENIED, "Access is denied."},
    {E_OUTOFMEMORY, "There is not enough memory."},
    {E_INVALIDARG, "The parameter is incorrect."},
    {make_result(0x8000000b), "The index is out of range."},
    {result_from_error(2), "The file cannot be found."},
    {result_from_error(3), "The path cannot be found."},
    {result_from_error(6), "The handle is invalid."},
    {result_from_error(8), "There is not enough memory."},
    {result_from_error(13), "The data is invalid."},
    {result_from_error(19), "The disk is write-protected."},
    {result_from_error(31), "The device is not working."},
    {result_from_error(38), "The end of the file was reached."},
    {result_from_error(112), "There is not enough space on the disk."},
    {result_from_error(122), "The buffer is too small."},
    {result_from_error(123), "The file name is not valid."},
    {result_from_error(206), "The file name is too long."},
    {result_from_error(1117), "The device reported an input or output error."},
};

} // namespace

// A result goes through up to two lookups. 0x800700aa, for instance, has no row in sentences;
// errno_results gives EBUSY for it, and the answer is the C library's description with a full stop
// added. A result in neither table gives an empty string.
std::string system_error_text(HRESULT result) {
    if (const auto* row = std::ranges::find(sentences, result, &sentence_t::result); row != std::end(sentences)) {
        return std::string(row->text);
    }
    // Several errno values may share a result, and the topmost row then speaks for them: EBUSY
    // stands above ETXTBSY, so 0x800700aa is described as EBUSY. The cast gives the search the
    // unsigned type of the column.
    const auto* row = std::ranges::find(errno_results, static_cast<std::uint32_t>(result), &errno_result_t::result);
    // Unlike strerror, this one is never translated.
    const char* const text = row != std::end(errno_results) ? strerrordesc_np(row->error) : nullptr;
    // strerrordesc_np returns null for a number it does not know, and that counts as no text, just
    // like a missing row. Its descriptions carry no full stop, so one is added to match the
    // sentences above. The full stop is a std::string because two character pointers cannot be
    // added.
    return text ? text + std::string(".") : std::string();
}

// Reads the table from errno to result: 0 gives 0, which is success, and ENOENT gives 0x80070002.
// A number with no row becomes E_FAIL, so an unknown error is not taken for success.
HRESULT result_from_errno(int error) {
    // On Linux EAGAIN and EWOULDBLOCK are one number, so the EAGAIN row answers with 0x800704d5
    // and the later row is passed over. That row still serves system_error_text, which finds it by
    // 0x80072733. Moving rows can therefore change results.
    const auto* row = std::ranges::find(errno_results, error, &errno_result_t::error);
    return row != std::end(errno_results) ? make_result(row->result) : E_FAIL;
}

} // namespace os
