#pragma once

#include "platform/os/byte_io.h"

#include <memory>
#include <string>
#include <string_view>

namespace xfile {

struct token_t {
    enum class kind_t { end, name, number, string, guid, open_brace, close_brace, open_bracket, close_bracket };

    kind_t kind = kind_t::end;
    /// A name, a string without its quotes, a GUID without its angle brackets, or a number as it was written.
    std::string text;
    double number = 0;
};

/// Turns the text form and the binary form into the same tokens.
///
/// Commas and semicolons are dropped: templates already say where each value belongs, and exporters disagree on them.
class tokenizer_t {
public:
    virtual ~tokenizer_t() = default;

    /// Throws error_t.
    [[nodiscard]] virtual token_t next() = 0;
    /// "line 12" or "byte 340", for messages.
    [[nodiscard]] virtual std::string place() const = 0;

    /// Throws a parse error at the current place.
    [[noreturn]] void fail(std::string_view problem) const;
};

// The bytes must outlive the tokenizer.

[[nodiscard]] std::unique_ptr<tokenizer_t> tokenize_text(std::string_view text);
[[nodiscard]] std::unique_ptr<tokenizer_t> tokenize_binary(os::byte_view_t bytes, bool wide_floats);

} // namespace xfile
