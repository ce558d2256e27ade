/*
 * Pins down how result codes become text and how errno values and C++ exceptions become result
 * codes. The expected texts show the order of choice: a sentence, then a symbol, then the bare
 * number in hex.
 */
#include "foundation/system/error_names.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <future>
#include <ios>
#include <system_error>

TEST(ErrorNames, PreferTheSystemsSentenceThenTheSymbol) {
    EXPECT_EQ(HResultName(E_ACCESSDENIED), "Access is denied.");
    EXPECT_EQ(HResultName(HResultFromErrno(ECONNREFUSED)), "Connection refused.");
    EXPECT_EQ(HResultName(D3DERR_DEVICELOST), "D3DERR_DEVICELOST");
    EXPECT_EQ(HResultName(D3DXERR_INVALIDDATA), "D3DXERR_INVALIDDATA");
    // The top bit is clear, so this counts as a success although no name belongs to the number.
    EXPECT_EQ(HResultName(0x1234567), "Success");
    EXPECT_EQ(HResultName(os::make_result(0x8abcdef0)), "Error (0x8abcdef0)");
}

TEST(ErrorNames, TurnErrorNumbersAndExceptionsIntoResults) {
    // 0x8007 in the upper half marks a Win32 error, with its code below: ENAMETOOLONG gives 0x6f,
    // which is 111. EACCES becomes 5, so errno values are translated, not copied.
    const std::pair<HRESULT, std::uint32_t> cases[] = {
        {HResultFromErrno(0), 0},
        {HResultFromErrno(80), 1},
        {HResultFromErrno(ENAMETOOLONG), 0x8007006f},
        {HResultFromErrno(EISDIR), 0x80004005},
        {HResultFromException(std::system_error(ENOENT, std::generic_category())), 0x80070002},
        {HResultFromException(std::system_error(EACCES, std::system_category())), 0x80070005},
        {HResultFromException(std::ios::failure("")), 0x8007006e},
        {HResultFromException(std::system_error(make_error_code(std::future_errc::no_state))), 0x8007139f},
        {HResultFromException(std::bad_array_new_length()), 0x8007000e},
        {HResultFromException(std::length_error("")), 0x8007007a},
        {HResultFromException(std::overflow_error("")), 0x8002000a},
        {HResultFromException(std::runtime_error("")), 0x80004005},
    };
    for (const auto& [result, expected] : cases) {
        EXPECT_EQ(result, os::make_result(expected));
    }
}
