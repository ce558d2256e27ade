#pragma once

#include "platform/os/byte_io.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>

/// How a record of an FLD table describes its file layout, once, for the reader and the writer alike:
///
///     struct example_t {
///         std::int32_t id = 0;
///         std::string name;
///
///         static constexpr std::size_t fld_size = 20;
///         static void fld_fields(auto& self, auto&& field) {
///             field(0x00, self.id);
///             field(0x04, self.name, 16);
///         }
///     };
///
/// A field is a number, an enumeration, a text with the capacity of its field in characters, another such record, or
/// a std::array of numbers or records. Bytes that no field covers are skipped by the reader and written as zeros.
///
/// Where the same bytes mean different things for different kinds of record, each meaning is an overlay:
/// `field.overlay(offset, self.part, applies)`. The reader fills every overlay; the writer stores the one that applies.
namespace velmora {

template <class T>
concept fld_record = requires {
    T::fld_size;
};

template <class T>
inline constexpr std::size_t fld_size_of = sizeof(T);
template <fld_record T>
inline constexpr std::size_t fld_size_of<T> = T::fld_size;
template <class T, std::size_t N>
inline constexpr std::size_t fld_size_of<std::array<T, N>> = N* fld_size_of<T>;

/// The value for a flag's enumerator: its byte in the record and its bit there. Bits above 7 run on into the next
/// bytes.
[[nodiscard]] constexpr unsigned fld_bit(unsigned byte, unsigned bit) {
    return byte * 8 + bit;
}

/// The flag bytes of a record from byte First on, named by an enumeration of fld_bit() values.
template <class Flag, std::size_t First, std::size_t Count>
struct fld_flags_t {
    std::array<std::uint8_t, Count> bytes{};

    constexpr fld_flags_t() = default;
    constexpr fld_flags_t(std::initializer_list<Flag> flags) {
        for (const Flag flag : flags) {
            set(flag);
        }
    }

    [[nodiscard]] constexpr bool has(Flag flag) const { return (bytes[index_of(flag)] & mask_of(flag)) != 0; }
    constexpr void set(Flag flag, bool on = true) {
        std::uint8_t& byte = bytes[index_of(flag)];
        byte = static_cast<std::uint8_t>(on ? byte | mask_of(flag) : byte & ~mask_of(flag));
    }
    constexpr fld_flags_t& operator|=(const fld_flags_t& other) {
        for (std::size_t i = 0; i < Count; ++i) {
            bytes[i] |= other.bytes[i];
        }
        return *this;
    }
    friend constexpr bool operator==(const fld_flags_t&, const fld_flags_t&) = default;

    static constexpr std::size_t fld_size = Count;
    static void fld_fields(auto& self, auto&& field) { field(0, self.bytes); }

private:
    static constexpr std::size_t index_of(Flag flag) { return static_cast<unsigned>(flag) / 8 - First; }
    static constexpr unsigned mask_of(Flag flag) { return 1u << static_cast<unsigned>(flag) % 8; }
};

/// Two numbers of one type, for a record's ranges.
template <os::scalar_field T>
struct fld_range_t {
    T low{};
    T high{};

    static constexpr std::size_t fld_size = 2 * sizeof(T);
    static void fld_fields(auto& self, auto&& field) {
        field(0, self.low);
        field(sizeof(T), self.high);
    }
};

/// What a real field holds when it is not given.
inline constexpr float fld_unset = std::numeric_limits<float>::quiet_NaN();

/// Fills fields from the bytes of one record.
class fld_field_reader_t {
public:
    explicit fld_field_reader_t(os::byte_view_t record) : record_(record) {}

    template <os::scalar_field T>
    void operator()(std::size_t offset, T& value) const {
        value = at(offset).read<T>();
    }

    template <fld_record T>
    void operator()(std::size_t offset, T& record) const {
        T::fld_fields(record, fld_field_reader_t(at(offset).bytes(T::fld_size)));
    }

    template <class T, std::size_t N>
    void operator()(std::size_t offset, std::array<T, N>& values) const {
        for (std::size_t i = 0; i < N; ++i) {
            (*this)(offset + i * fld_size_of<T>, values[i]);
        }
    }

    template <class T>
    void overlay(std::size_t offset, T& part, bool /*applies*/) const {
        (*this)(offset, part);
    }

    // The last character of a text field is its NUL, whatever the file has there.
    void operator()(std::size_t offset, std::string& text, std::size_t capacity) const {
        text = at(offset).fixed_text(capacity - 1);
    }
    void operator()(std::size_t offset, std::u16string& text, std::size_t capacity) const {
        text = at(offset).fixed_wide_text(capacity - 1);
    }

private:
    [[nodiscard]] os::byte_reader_t at(std::size_t offset) const {
        os::byte_reader_t reader(record_);
        reader.seek(offset);
        return reader;
    }

    os::byte_view_t record_;
};

} // namespace velmora
