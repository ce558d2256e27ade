#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace picojson {
class value;
}

namespace content {

/// A value of a JSON source. Asking for what it is not throws std::runtime_error.
/// A member that is absent is null, which reads as the fallback, an empty text or an empty list.
class json_t {
public:
    [[nodiscard]] static json_t parse(std::string_view text);

    /// An object such as {"en-US": "Quit", "ja-JP": "終了"} stands for one value in each language. This gives the
    /// document as each language sees it; without such objects, the document itself under the empty tag.
    [[nodiscard]] std::map<std::string, json_t> by_language() const;

    [[nodiscard]] bool is_null() const;
    [[nodiscard]] bool is_list() const;
    [[nodiscard]] bool is_text() const;
    /// A number written without a fraction or an exponent.
    [[nodiscard]] bool is_whole() const;
    [[nodiscard]] bool is_truth() const;

    [[nodiscard]] json_t operator[](const std::string& key) const;
    [[nodiscard]] std::map<std::string, json_t> members() const;
    /// Refuses any other member, so that a misspelt one is not passed over.
    void allow_only(std::initializer_list<std::string_view> keys) const;
    [[nodiscard]] std::vector<json_t> list() const;

    [[nodiscard]] double number(double fallback = 0) const;
    /// Also from a text such as "0xff8000".
    [[nodiscard]] std::int64_t whole(std::int64_t fallback = 0) const;
    [[nodiscard]] std::int32_t i32(std::int32_t fallback = 0) const;
    /// A list of exactly so many; zeros for null.
    [[nodiscard]] std::vector<std::int32_t> i32s(std::size_t count) const;
    [[nodiscard]] std::string text() const;
    [[nodiscard]] bool truth() const;
    [[nodiscard]] std::u16string wide_text() const;

    [[noreturn]] void refuse(std::string_view expected) const;

private:
    explicit json_t(picojson::value value);

    std::shared_ptr<const picojson::value> value_;
};

} // namespace content
