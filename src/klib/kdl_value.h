#pragma once

#include "klib/kdl_format.h"
#include "platform/os/byte_io.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

namespace kdl_detail {
class container_t;
class parser_t;
using pool_t = std::vector<std::string_view>;
} // namespace kdl_detail

struct kdl_member_t;

/// The outcome of a typed read. A string is never ok as a number, but value is then the number that it spells.
template <class T>
struct kdl_read_t {
    T value{};
    bool ok = false;

    [[nodiscard]] T value_or(T fallback) const { return ok ? value : fallback; }
    [[nodiscard]] std::optional<T> optional() const { return ok ? std::optional<T>(value) : std::nullopt; }
};

/// A handle on one value of a kdl document: empty, an array, an object or a scalar.
///
/// Scalars are read in place, so the document's bytes must outlive every handle. A tree never changes once it is
/// read, and copying a handle is cheap. Every question may be asked of every kind of value: what is not there is
/// an empty handle, so `root["turn"][2].to_int(-1)` needs no checks.
class kdl_value_t {
public:
    kdl_value_t() = default;
    /// An object without members.
    [[nodiscard]] static const kdl_value_t& empty_object();

    /// The stored type; unknown for an empty handle.
    [[nodiscard]] kdl_type_t type() const;
    [[nodiscard]] bool empty() const { return !container_ && !is_scalar(); }
    [[nodiscard]] bool is_array() const { return container_ && type() == kdl_type_t::array; }
    [[nodiscard]] bool is_object() const { return container_ && type() == kdl_type_t::object; }
    [[nodiscard]] bool is_scalar() const { return !bytes_.empty(); }
    [[nodiscard]] bool is_null() const { return type() == kdl_type_t::null; }
    /// Stored as true or false.
    [[nodiscard]] bool is_bool() const;
    /// Stored as an int, an unsigned or a real.
    [[nodiscard]] bool is_number() const;
    /// Stored as a string, inline or pooled.
    [[nodiscard]] bool is_string() const;

    /// An array's values; none for anything else.
    [[nodiscard]] std::span<const kdl_value_t> elements() const;
    /// An object's members in document order; none for anything else.
    [[nodiscard]] std::span<const kdl_member_t> members() const;
    /// The member of that name, or null.
    [[nodiscard]] const kdl_value_t* find(std::string_view key) const;
    [[nodiscard]] const kdl_value_t& operator[](std::string_view key) const;
    [[nodiscard]] const kdl_value_t& operator[](std::size_t index) const;

    /// T is bool, float, double, or one of the 16-, 32- and 64-bit integers. An integer keeps the low bits of a wider
    /// one; a real is truncated toward zero. True and false are no numbers, but numbers are truth values.
    template <class T>
    [[nodiscard]] kdl_read_t<T> read() const;
    /// As read<std::uint32_t>(), but a string or a binary block gives its length field.
    [[nodiscard]] kdl_read_t<std::uint32_t> read_raw_uint() const;
    [[nodiscard]] kdl_read_t<os::byte_view_t> read_binary() const;
    /// The text form of a scalar, in UTF-8.
    [[nodiscard]] kdl_read_t<std::string> read_string() const;

    [[nodiscard]] bool to_bool(bool fallback = false) const { return read<bool>().value_or(fallback); }
    [[nodiscard]] std::int16_t to_short(std::int16_t fallback = 0) const { return value_or(fallback); }
    [[nodiscard]] std::int32_t to_int(std::int32_t fallback = 0) const { return value_or(fallback); }
    [[nodiscard]] std::uint32_t to_uint(std::uint32_t fallback = 0) const { return value_or(fallback); }
    [[nodiscard]] std::int64_t to_int64(std::int64_t fallback = 0) const { return value_or(fallback); }
    [[nodiscard]] std::uint64_t to_uint64(std::uint64_t fallback = 0) const { return value_or(fallback); }
    [[nodiscard]] float to_float(float fallback = 0) const { return value_or(fallback); }
    [[nodiscard]] double to_double(double fallback = 0) const { return value_or(fallback); }
    /// No bytes for anything but a whole binary block.
    [[nodiscard]] os::byte_view_t to_binary() const { return read_binary().value; }

    // The text form, ok or not; empty for what is no scalar.
    [[nodiscard]] std::string to_string() const { return read_string().value; }
    [[nodiscard]] std::string to_ansi() const;
    [[nodiscard]] std::u16string to_wstring() const;

    /// The whole value on one line, for the log.
    [[nodiscard]] std::u16string dump() const;

private:
    friend class kdl_detail::parser_t;

    template <class T>
    [[nodiscard]] T value_or(T fallback) const {
        return read<T>().value_or(fallback);
    }
    [[nodiscard]] kdl_read_t<std::string_view> stored_text() const;

    std::shared_ptr<kdl_detail::container_t> container_;
    os::byte_view_t bytes_;                          ///< From a scalar's tag to the end of the document.
    std::shared_ptr<const kdl_detail::pool_t> pool_; ///< Held by pooled strings only.
};

struct kdl_member_t {
    std::string key; ///< UTF-8.
    kdl_value_t value;
};

/// Walks the elements of an array whose meaning goes by position. Past the end every element is empty.
class kdl_cursor_t {
public:
    /// The array's tree must outlive the cursor.
    explicit kdl_cursor_t(const kdl_value_t& array) : rest_(array.elements()) {}

    [[nodiscard]] bool at_end() const { return rest_.empty(); }
    [[nodiscard]] const kdl_value_t& peek() const;
    const kdl_value_t& next();

    std::int32_t next_int(std::int32_t fallback = 0) { return next().to_int(fallback); }
    float next_float(float fallback = 0) { return next().to_float(fallback); }

    /// Reads the next element into a field, which stays as it is when the element is missing or does not convert.
    template <class T>
    void next_into(T& field) {
        field = next().read<T>().value_or(field);
    }

private:
    std::span<const kdl_value_t> rest_;
};

/// The integer that a key or a string starts with, after any blanks; 0 when there is none. Saturates.
[[nodiscard]] std::int32_t kdl_text_to_int(std::string_view text);
[[nodiscard]] std::int64_t kdl_text_to_int64(std::string_view text);
/// The same for a decimal real.
[[nodiscard]] double kdl_text_to_double(std::string_view text);

} // namespace velmora
