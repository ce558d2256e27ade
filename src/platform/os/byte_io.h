#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace os {

static_assert(std::endian::native == std::endian::little, "file fields are copied as they lie in memory");

using bytes_t = std::vector<std::uint8_t>;
using byte_view_t = std::span<const std::uint8_t>;

[[nodiscard]] inline byte_view_t as_bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

[[nodiscard]] inline std::string_view as_text(byte_view_t bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

/// What a file can hold as one field. Not bool: most bytes are no valid bool.
template <class T>
concept scalar_field = (std::is_arithmetic_v<T> || std::is_enum_v<T>)&&!std::is_same_v<T, bool>;

/// Reads little-endian fields from bytes that it does not own.
///
/// Reading past the end fails the reader for good: that read and all later ones give zero or nothing.
/// So a caller reads a group of fields and asks ok() once, before it relies on them.
class byte_reader_t {
public:
    explicit byte_reader_t(byte_view_t bytes) : bytes_(bytes) {}

    [[nodiscard]] bool ok() const { return ok_; }
    [[nodiscard]] std::size_t position() const { return position_; }
    [[nodiscard]] std::size_t remaining() const { return bytes_.size() - position_; }
    [[nodiscard]] bool at_end() const { return remaining() == 0; }

    /// Fails the reader, for a value that was there but makes no sense.
    void fail();
    void seek(std::size_t position);
    void skip(std::size_t count) { bytes(count); }

    /// Whether count items of item_size bytes are left; fails the reader if not.
    /// Ask this before a count from the file sizes an allocation or a loop.
    [[nodiscard]] bool expect(std::size_t count, std::size_t item_size);

    template <scalar_field T>
    T read() {
        T value{};
        if (const byte_view_t field = bytes(sizeof(T)); !field.empty()) {
            std::memcpy(&value, field.data(), sizeof(T));
        }
        return value;
    }

    std::uint8_t u8() { return read<std::uint8_t>(); }
    std::uint16_t u16() { return read<std::uint16_t>(); }
    std::uint32_t u32() { return read<std::uint32_t>(); }
    std::uint64_t u64() { return read<std::uint64_t>(); }
    std::int8_t i8() { return read<std::int8_t>(); }
    std::int16_t i16() { return read<std::int16_t>(); }
    std::int32_t i32() { return read<std::int32_t>(); }
    std::int64_t i64() { return read<std::int64_t>(); }
    float f32() { return read<float>(); }
    double f64() { return read<double>(); }

    /// The next count bytes, in place.
    byte_view_t bytes(std::size_t count);
    /// A text field of exactly length characters, up to its first NUL if it has one.
    std::string fixed_text(std::size_t length);
    std::u16string fixed_wide_text(std::size_t length);

private:
    byte_view_t bytes_;
    std::size_t position_ = 0;
    bool ok_ = true;
};

/// Appends little-endian fields to a block of its own.
class byte_writer_t {
public:
    [[nodiscard]] std::size_t size() const { return bytes_.size(); }
    [[nodiscard]] byte_view_t view() const { return bytes_; }
    [[nodiscard]] bytes_t take() { return std::exchange(bytes_, {}); }

    template <scalar_field T>
    byte_writer_t& write(T value) {
        return bytes({reinterpret_cast<const std::uint8_t*>(&value), sizeof(T)});
    }

    byte_writer_t& u8(std::uint8_t value) { return write(value); }
    byte_writer_t& u16(std::uint16_t value) { return write(value); }
    byte_writer_t& u32(std::uint32_t value) { return write(value); }
    byte_writer_t& u64(std::uint64_t value) { return write(value); }
    byte_writer_t& i8(std::int8_t value) { return write(value); }
    byte_writer_t& i16(std::int16_t value) { return write(value); }
    byte_writer_t& i32(std::int32_t value) { return write(value); }
    byte_writer_t& i64(std::int64_t value) { return write(value); }
    byte_writer_t& f32(float value) { return write(value); }
    byte_writer_t& f64(double value) { return write(value); }

    byte_writer_t& bytes(byte_view_t bytes);
    byte_writer_t& zeros(std::size_t count);
    /// The characters alone, without a length or a NUL.
    byte_writer_t& text(std::string_view text) { return bytes(as_bytes(text)); }
    byte_writer_t& wide_text(std::u16string_view text);
    /// A text field of exactly length characters, padded with NULs. A longer text is cut.
    byte_writer_t& fixed_text(std::string_view text, std::size_t length);
    byte_writer_t& fixed_wide_text(std::u16string_view text, std::size_t length);

    /// Overwrites a field written earlier, such as a size that was not known then.
    template <scalar_field T>
    void patch(std::size_t position, T value) {
        overwrite(position, {reinterpret_cast<const std::uint8_t*>(&value), sizeof(T)});
    }

private:
    void overwrite(std::size_t position, byte_view_t field);

    bytes_t bytes_;
};

} // namespace os
