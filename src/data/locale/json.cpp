/*
 * Turns JSON text or files into picojson values and returns parse and file failures as sentences
 * in the variant. A file passes from ReadJsonObject() through ReadJsonFile(), which loads all its
 * bytes and drops a byte-order mark, to parse_json(). There a context that counts nesting levels
 * drives the library's parser.
 */
#include "data/locale/json.h"

#include "platform/os/error_text.h"
#include "platform/os/file.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <utility>

namespace INTERNATIONAL {
namespace {

constexpr int max_depth = 100;
constexpr std::uint64_t too_large_size = 0xFFFFFFFF;
constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

/// The library's own limit counts arrays only: nested objects could overflow the stack.
class bounded_context_t : public picojson::default_parse_context {
public:
    bounded_context_t(picojson::value* out, int levels_left) : default_parse_context(out), levels_left_(levels_left) {}

    // picojson::_parse() takes the context type as a template parameter, so these members replace
    // the base's without being virtual. The root starts with 100 levels: the hundredth nested
    // container still sees 1 and opens, the next sees 0 and fails the parse.
    bool parse_array_start() { return levels_left_ > 0 && default_parse_context::parse_array_start(); }
    bool parse_object_start() { return levels_left_ > 0 && default_parse_context::parse_object_start(); }

    template <class Input>
    bool parse_array_item(Input& in, std::size_t) {
        return parse_into(out_->get<picojson::array>().emplace_back(), in);
    }

    template <class Input>
    bool parse_object_item(Input& in, const std::string& name) {
        // A repeated name finds the existing entry, so the later value replaces the earlier one.
        return parse_into(out_->get<picojson::object>()[name], in);
    }

private:
    template <class Input>
    bool parse_into(picojson::value& item, Input& in) const {
        bounded_context_t inner(&item, levels_left_ - 1);
        return picojson::_parse(inner, in);
    }

    int levels_left_;
};

std::string failure_text(os::file_status_t status) {
    return status.error == os::file_error_t::end_of_file ? "The file could not be read to the end."
                                                         : SystemErrorText(os::result_from_error(status.code()));
}

} // namespace

std::string SystemErrorText(HRESULT result) {
    const std::string text = os::system_error_text(result);
    return !text.empty() ? text : FAILED(result) ? "Error" : "Success";
}

or_error_t<picojson::value> parse_json(std::string_view text) {
    picojson::value root;
    std::string error;
    try {
        bounded_context_t context(&root, max_depth);
        picojson::_parse(context, text.begin(), text.end(), &error);
    } catch (const std::overflow_error&) {
        // The library throws this when a number such as 1e999 turns into infinity.
        error = "A number is too large.";
    }
    if (!error.empty()) {
        return error;
    }
    return root;
}

or_error_t<picojson::value> ReadJsonFile(std::u16string_view path) {
    if (path.empty()) {
        return SystemErrorText(E_INVALIDARG);
    }
    os::file_t file;
    // A failed open and a failed size query both end as nullopt, and the file's status then holds
    // the reason.
    const std::optional<std::uint64_t> size = file.open(path, os::open_mode_t::read) ? file.size() : std::nullopt;
    if (!size) {
        return failure_text(file.status());
    }
    if (*size >= too_large_size) {
        return std::string("File size is too large.");
    }
    os::bytes_t bytes(*size);
    if (!file.read(bytes)) {
        return failure_text(file.status());
    }
    const std::string_view text = os::as_text(bytes);
    return parse_json(text.starts_with(byte_order_mark) ? text.substr(byte_order_mark.size()) : text);
}

or_error_t<picojson::object> ReadJsonObject(std::u16string_view path) {
    or_error_t<picojson::value> read = ReadJsonFile(path);
    if (const auto* error = std::get_if<std::string>(&read)) {
        return *error;
    }
    auto& root = std::get<picojson::value>(read);
    if (!root.is<picojson::object>()) {
        return std::string("Root is not object.");
    }
    return std::move(root.get<picojson::object>());
}

const picojson::value& member_of(const picojson::value& object, const std::string& name) {
    // Static, so that the returned reference stays valid. The type test has to come first because
    // get(name) asserts that the value is an object.
    static const picojson::value null;
    return object.is<picojson::object>() ? object.get(name) : null;
}

} // namespace INTERNATIONAL
