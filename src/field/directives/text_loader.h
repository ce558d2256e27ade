#pragma once

#include "platform/os/byte_io.h"

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

/// Reads a directive text: keywords that begin with '@', each followed by its arguments, with "quoting" and
/// // comments. The text is in the ANSI code page. The grammar is the derived reader's Parse().
class CTextLoader {
public:
    virtual ~CTextLoader() = default;

    /// False for a missing or empty file, and after a syntax error, which is logged with its line. What was read
    /// before the error stays.
    bool Load(std::u16string_view path);
    bool ParseBuffer(os::byte_view_t bytes);

    // For directive handlers. A reader of an argument throws bad_token_t for a wrong one, and the reader of a
    // required argument also for a missing one. An optional argument is absent at the next directive or the end.

    struct bad_token_t {};
    using token_t = std::optional<std::string_view>;

    token_t NextToken();
    /// The token just read comes again.
    void PushBack() { pushed_back_ = true; }

    std::u16string name();
    std::int32_t integer(std::int32_t lowest = std::numeric_limits<std::int32_t>::min(),
                         std::int32_t highest = std::numeric_limits<std::int32_t>::max());
    /// Always finite.
    float real();
    /// Whether an optional argument follows.
    bool has_argument();
    bool has_real();
    /// Sets the target to the argument, if there is one.
    void optional_real(float& target);

    /// One of some words, in any case.
    template <class Value>
    Value word(std::initializer_list<std::pair<std::string_view, Value>> choices) {
        const std::string_view token = required_token();
        for (const auto& [text, value] : choices) {
            if (same_word(token, text)) {
                return value;
            }
        }
        throw bad_token_t{};
    }

    [[nodiscard]] static bool same_word(std::string_view a, std::string_view b);

protected:
    /// A row of a reader's grammar. `what` names the directive in the error message.
    template <class Target>
    struct directive_t {
        std::string_view keyword;
        std::u16string_view what;
        void (*read)(CTextLoader& in, Target& target);
    };

    explicit CTextLoader(const char* reader_name) : reader_name_(reader_name) {}

    virtual bool Parse() = 0;

    /// Runs the directive that the current token names.
    template <class Directives, class Target>
    bool run_directive(const Directives& directives, Target& target) {
        for (const directive_t<Target>& directive : directives) {
            if (same_word(*current_, directive.keyword)) {
                try {
                    directive.read(*this, target);
                    return true;
                } catch (const bad_token_t&) {
                    return wrong_argument(directive.what);
                }
            }
        }
        return unknown_token();
    }

    /// These log the message with the current token's line, and give false.
    bool Error(std::u16string_view message) const;
    bool unknown_token() const;

private:
    bool wrong_argument(std::u16string_view what) const;
    std::string_view required_token();
    token_t scan();
    [[nodiscard]] std::size_t find_character(std::size_t from, bool (*wanted)(char)) const;
    [[nodiscard]] std::size_t offset_of(std::string_view token) const;
    [[nodiscard]] int line_number() const;

    const char* reader_name_;
    /// Empty for a text that was handed over.
    std::u16string file_;
    std::string text_;
    std::size_t cursor_ = 0;
    token_t current_;
    bool pushed_back_ = false;
};
