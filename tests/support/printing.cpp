#include "support/printing.h"

#include "platform/os/code_page.h"

#include <ostream>
#include <string>

namespace test {

void print_text(std::string_view text, std::ostream* out) {
    *out << testing::PrintToString(std::string(text));
}

void print_text(std::u8string_view text, std::ostream* out) {
    *out << "u8\"" << os::as_chars(text) << '"';
}

void print_text(std::u16string_view text, std::ostream* out) {
    *out << "u\"" << os::to_utf8(text) << '"';
}

} // namespace test

// GoogleTest declares this one, but a copy of the library that was built before C++20 lacks it.
[[gnu::weak]] void testing::internal::PrintU8StringTo(const std::u8string& text, std::ostream* out) {
    test::print_text(text, out);
}
