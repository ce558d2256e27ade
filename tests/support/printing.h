#pragma once

#include <gtest/gtest.h>

#include <iosfwd>
#include <string_view>

// Failure messages show wide and counted strings as text. Every test gets this through its precompiled header.

namespace velmora {
template <class Char>
class basic_string_t;
}

namespace test {
void print_text(std::string_view text, std::ostream* out);
void print_text(std::u8string_view text, std::ostream* out);
void print_text(std::u16string_view text, std::ostream* out);
} // namespace test

namespace testing::internal {

template <class Char>
class UniversalPrinter<velmora::basic_string_t<Char>> {
public:
    static void Print(const velmora::basic_string_t<Char>& text, std::ostream* out) {
        test::print_text(text.view(), out);
    }
};

template <class Char>
class UniversalPrinter<std::basic_string_view<Char>> {
public:
    static void Print(std::basic_string_view<Char> text, std::ostream* out) { test::print_text(text, out); }
};

} // namespace testing::internal
