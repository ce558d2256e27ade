/*
 * Decodes the values of a kdl tree when they are asked for, and converts between numbers, booleans
 * and text on the way. A scalar is a view that starts at its tag, so a read looks at the tag,
 * fetches the number or data behind it and converts that to the wanted type. Results carry a flag
 * beside the value, which can be false although a usable value is there. Lookups that miss share
 * one empty value, so they can be chained without null checks. Dumping and the parsing of numbers
 * in text build on the same helpers.
 */
#include "klib/kdl_value.h"

#include "klib/kdl_container.h"
#include "klib/kdl_reader.h"
#include "klib/kdl_scalar.h"
#include "platform/math/convert.h"
#include "platform/os/code_page.h"
#include "platform/os/format.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <limits>
#include <type_traits>
#include <utility>
#include <variant>

namespace velmora {

using namespace kdl_detail;

namespace {

// A static, because operator[] and the cursor return references that must outlive the call.
const kdl_value_t& no_value() {
    static const kdl_value_t empty;
    return empty;
}

using stored_number_t = std::variant<std::int64_t, std::uint64_t, double>;

// Moves the stored sign bit to the top and shifts back arithmetically: 0xFE in one byte moves up
// by 56 bits and returns as -2. Without a width the bits are 0 and stay so.
std::int64_t sign_extended(std::uint64_t bits, kdl_width_t width) {
    const std::size_t unused_bits = width == kdl_width_t::none ? 0 : 64 - 8 * byte_count(width);
    return static_cast<std::int64_t>(bits << unused_bits) >> unused_bits;
}

// A real without a number is 0.0. Widths of one and two bytes have no real form and give nothing.
std::optional<stored_number_t> real_of(std::uint64_t bits, kdl_width_t width) {
    switch (width) {
    case kdl_width_t::none: return 0.0;
    case kdl_width_t::four: return double{std::bit_cast<float>(static_cast<std::uint32_t>(bits))};
    case kdl_width_t::eight: return std::bit_cast<double>(bits);
    default: return std::nullopt;
    }
}

std::optional<stored_number_t> stored_number(os::byte_view_t scalar) {
    const std::optional<std::uint64_t> bits = number_of(scalar);
    if (!bits) {
        return std::nullopt;
    }
    switch (type_of(scalar.front())) {
    case kdl_type_t::signed_int: return sign_extended(*bits, width_of(scalar.front()));
    case kdl_type_t::unsigned_int: return *bits;
    case kdl_type_t::real: return real_of(*bits, width_of(scalar.front()));
    default: return std::nullopt;
    }
}

// Integers are cast and wrap, so 65537 read as 16 bits unsigned gives 1. Reals go through the math
// helpers instead, because casting a real that the target cannot hold is undefined.
template <class T, class Stored>
T convert(Stored number) {
    if constexpr (std::is_same_v<T, bool>) {
        return number != 0;
    } else if constexpr (std::is_floating_point_v<T> || std::is_integral_v<Stored>) {
        return static_cast<T>(number);
    } else if constexpr (sizeof(T) < 4 || std::is_same_v<T, std::int32_t>) {
        return static_cast<T>(math::to_int(number));
    } else {
        // Reals from 2^63 up to 2^64 fit 64 bits only without a sign: 1e19 is above the largest
        // std::int64_t, about 9.22e18. NaN fails both comparisons and takes the signed path.
        const bool only_unsigned_holds_it = std::is_unsigned_v<T> && number >= 0x1p63 && number < 0x1p64;
        return only_unsigned_holds_it ? static_cast<T>(static_cast<std::uint64_t>(number))
                                      : static_cast<T>(math::to_int64(number));
    }
}

// Text never reads as true, not even "true" or "1". Types of 32 bits and less share the signed
// 32-bit parser, so its limits apply before the cast.
template <class T>
T parse(std::string_view text) {
    if constexpr (std::is_same_v<T, bool>) {
        return false;
    } else if constexpr (std::is_floating_point_v<T>) {
        return static_cast<T>(kdl_text_to_double(text));
    } else if constexpr (sizeof(T) == 8) {
        return static_cast<T>(kdl_text_to_int64(text));
    } else {
        return static_cast<T>(kdl_text_to_int(text));
    }
}

std::string number_text(const stored_number_t& number) {
    if (const double* real = std::get_if<double>(&number)) {
        // Six significant digits at most: 0.1234567 becomes 0.123457.
        return os::format("%g", *real);
    }
    return std::visit([](auto integer) { return std::to_string(integer); }, number);
}

/// What std::from_chars wants: no blanks and no plus sign.
std::string_view number_start(std::string_view text) {
    // Text of nothing but blanks becomes empty, since npos is cut to its size. "+5" loses its
    // sign, but "+-5" keeps it, so that it fails to parse instead of giving -5.
    text.remove_prefix(std::min(text.find_first_not_of(" \t\n\v\f\r"), text.size()));
    return text.starts_with('+') && !text.starts_with("+-") ? text.substr(1) : text;
}

// Reads up to the first character that is no digit: "12abc" gives 12, and text without a number
// gives 0. Numbers out of range stop at the nearest limit, so "-99999999999" as 32 bits gives
// -2147483648.
template <class T>
T parse_integer(std::string_view text) {
    text = number_start(text);
    T number = 0;
    if (std::from_chars(text.data(), text.data() + text.size(), number).ec == std::errc::result_out_of_range) {
        return text.starts_with('-') ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
    }
    return number;
}

std::string scalar_dump(const kdl_value_t& value) {
    if (value.is_string()) {
        return '"' + value.to_string() + '"';
    }
    if (value.is_number()) {
        // A number whose bytes are cut off or whose width does not suit it shows as 0.
        return value.read_string().value_or("0");
    }
    if (value.type() == kdl_type_t::binary) {
        return "(binary:" + std::to_string(value.to_binary().size()) + ")";
    }
    if (value.type() == kdl_type_t::unknown) {
        return value.empty() ? "(empty)" : "(unknown)";
    }
    // Codes 12 to 15 fit in a tag but name no type. What gets past this test is null, a boolean,
    // or a container's tag that was read as a scalar.
    return value.type() > kdl_type_t::pooled_string ? "(error)" : value.to_string();
}

// An array has no members and an object no elements, so one of the two loops does nothing. The
// separator is empty the first time and a comma afterwards, as in {"a":1,"b":[2,3]}. Quotes inside
// texts are not escaped.
void append_dump(std::string& out, const kdl_value_t& value) {
    if (!value.is_array() && !value.is_object()) {
        out += scalar_dump(value);
        return;
    }
    out += value.is_array() ? '[' : '{';
    const char* separator = "";
    for (const kdl_value_t& element : value.elements()) {
        out += std::exchange(separator, ",");
        append_dump(out, element);
    }
    for (const auto& [key, member] : value.members()) {
        out += std::exchange(separator, ",") + ('"' + key + "\":");
        append_dump(out, member);
    }
    out += value.is_array() ? ']' : '}';
}

} // namespace

const kdl_value_t& kdl_value_t::empty_object() {
    // The smallest whole object: its opening tag 0x09 and the close 0x80.
    static constexpr std::array<std::uint8_t, 2> document{make_tag(kdl_type_t::object, kdl_width_t::none), close_bit};
    static const kdl_value_t object = kdl_deserialize(document);
    return object;
}

// The container has to be asked first, since the parser gives an opened array or object no bytes
// of its own.
kdl_type_t kdl_value_t::type() const {
    if (container_) {
        return container_->type();
    }
    return is_scalar() ? type_of(bytes_.front()) : kdl_type_t::unknown;
}

bool kdl_value_t::is_bool() const {
    return type() == kdl_type_t::bool_false || type() == kdl_type_t::bool_true;
}

bool kdl_value_t::is_number() const {
    return type() == kdl_type_t::signed_int || type() == kdl_type_t::unsigned_int || type() == kdl_type_t::real;
}

bool kdl_value_t::is_string() const {
    return type() == kdl_type_t::string || type() == kdl_type_t::pooled_string;
}

std::span<const kdl_value_t> kdl_value_t::elements() const {
    return container_ ? container_->elements() : std::span<const kdl_value_t>();
}

std::span<const kdl_member_t> kdl_value_t::members() const {
    return container_ ? container_->members() : std::span<const kdl_member_t>();
}

const kdl_value_t* kdl_value_t::find(std::string_view key) const {
    return container_ ? container_->find(key) : nullptr;
}

const kdl_value_t& kdl_value_t::operator[](std::string_view key) const {
    const kdl_value_t* member = find(key);
    return member ? *member : no_value();
}

const kdl_value_t& kdl_value_t::operator[](std::size_t index) const {
    // An index past the end gives the shared empty value, as does indexing a scalar, which has no
    // elements.
    return index < elements().size() ? elements()[index] : no_value();
}

// Text is parsed but reported as not ok, so the text "12" read as an integer gives 12 with a false
// flag. A stored boolean answers only a read of bool; other types get nothing from it.
template <class T>
kdl_read_t<T> kdl_value_t::read() const {
    if (is_string()) {
        return {parse<T>(stored_text().value), false};
    }
    if constexpr (std::is_same_v<T, bool>) {
        if (is_bool()) {
            return {type() == kdl_type_t::bool_true, true};
        }
    }
    const std::optional<stored_number_t> number = stored_number(bytes_);
    if (!number) {
        return {};
    }
    return {std::visit([](auto stored) { return convert<T>(stored); }, *number), true};
}

// The body of read is in this source file, so a type used elsewhere needs its own line here to
// link.
template kdl_read_t<bool> kdl_value_t::read() const;
template kdl_read_t<std::int16_t> kdl_value_t::read() const;
template kdl_read_t<std::uint16_t> kdl_value_t::read() const;
template kdl_read_t<std::int32_t> kdl_value_t::read() const;
template kdl_read_t<std::uint32_t> kdl_value_t::read() const;
template kdl_read_t<std::int64_t> kdl_value_t::read() const;
template kdl_read_t<std::uint64_t> kdl_value_t::read() const;
template kdl_read_t<float> kdl_value_t::read() const;
template kdl_read_t<double> kdl_value_t::read() const;

// For an inline string or a binary block this is the stored length, not a number parsed from the
// data. A pooled string is parsed like any other read.
kdl_read_t<std::uint32_t> kdl_value_t::read_raw_uint() const {
    if (type() != kdl_type_t::string && type() != kdl_type_t::binary) {
        return read<std::uint32_t>();
    }
    const std::optional<std::uint64_t> length = number_of(bytes_);
    return {static_cast<std::uint32_t>(length.value_or(0)), length.has_value()};
}

kdl_read_t<os::byte_view_t> kdl_value_t::read_binary() const {
    const std::optional<os::byte_view_t> data = type() == kdl_type_t::binary ? data_of(bytes_) : std::nullopt;
    return {data.value_or(os::byte_view_t()), data.has_value()};
}

// Call it for strings only: whatever is not an inline string has its number taken as an index into
// the pool. Without a pool, or with an index past its end, there is no text.
kdl_read_t<std::string_view> kdl_value_t::stored_text() const {
    if (type() == kdl_type_t::string) {
        const std::optional<os::byte_view_t> data = data_of(bytes_);
        return {os::as_text(data.value_or(os::byte_view_t())), data.has_value()};
    }
    const std::optional<std::uint64_t> index = number_of(bytes_);
    if (!pool_ || !index || *index >= pool_->size()) {
        return {};
    }
    return {(*pool_)[*index], true};
}

// A false flag does not mean empty text: binary blocks and unknown codes still give a description
// to show. A value that is no scalar gives nothing at all.
kdl_read_t<std::string> kdl_value_t::read_string() const {
    if (!is_scalar()) {
        return {};
    }
    if (is_string()) {
        const kdl_read_t<std::string_view> text = stored_text();
        return {std::string(text.value), text.ok};
    }
    if (is_number()) {
        const std::optional<stored_number_t> number = stored_number(bytes_);
        return {number ? number_text(*number) : std::string(), number.has_value()};
    }
    switch (type()) {
    case kdl_type_t::null: return {"null", true};
    case kdl_type_t::bool_false: return {"false", true};
    case kdl_type_t::bool_true: return {"true", true};
    // Only a key is read as a scalar with a container's tag.
    case kdl_type_t::array: return {"(array?)", false};
    case kdl_type_t::object: return {"(object?)", false};
    case kdl_type_t::binary: return {"binary(size:" + std::to_string(to_binary().size()) + ")", false};
    default: return {"unknown", false};
    }
}

std::string kdl_value_t::to_ansi() const {
    // Goes from UTF-8 through UTF-16, because the narrowing function takes wide text.
    return os::to_narrow(to_wstring());
}

std::u16string kdl_value_t::to_wstring() const {
    return os::from_utf8(to_string());
}

std::u16string kdl_value_t::dump() const {
    std::string text;
    append_dump(text, *this);
    return os::from_utf8(text);
}

const kdl_value_t& kdl_cursor_t::peek() const {
    return at_end() ? no_value() : rest_.front();
}

// At the end this returns the empty value and stays put, so further calls give the same. The
// element lives in its container, so the reference outlasts the shortened view.
const kdl_value_t& kdl_cursor_t::next() {
    const kdl_value_t& element = peek();
    rest_ = rest_.subspan(at_end() ? 0 : 1);
    return element;
}

std::int32_t kdl_text_to_int(std::string_view text) {
    return parse_integer<std::int32_t>(text);
}

std::int64_t kdl_text_to_int64(std::string_view text) {
    return parse_integer<std::int64_t>(text);
}

// Takes the same leading blanks and plus sign as the integer parsers; text that holds no number
// gives 0.
double kdl_text_to_double(std::string_view text) {
    text = number_start(text);
    double number = 0;
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

} // namespace velmora
