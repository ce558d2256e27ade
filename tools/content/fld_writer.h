#pragma once

#include "klib/fld_fields.h"
#include "platform/os/byte_io.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace content {

enum class fld_version_t { fld0, fld1 };

/// Puts fields into a zeroed record that lies at some place of a writer.
class fld_field_writer_t {
public:
    fld_field_writer_t(os::byte_writer_t& out, std::size_t start) : out_(out), start_(start) {}

    template <os::scalar_field T>
    void operator()(std::size_t offset, T value) const {
        out_.patch(start_ + offset, value);
    }

    template <velmora::fld_record T>
    void operator()(std::size_t offset, const T& record) const {
        T::fld_fields(record, fld_field_writer_t(out_, start_ + offset));
    }

    template <class T, std::size_t N>
    void operator()(std::size_t offset, const std::array<T, N>& values) const {
        for (std::size_t i = 0; i < N; ++i) {
            (*this)(offset + i * velmora::fld_size_of<T>, values[i]);
        }
    }

    template <class T>
    void overlay(std::size_t offset, const T& part, bool applies) const {
        if (applies) {
            (*this)(offset, part);
        }
    }

    template <class Char>
    void operator()(std::size_t offset, const std::basic_string<Char>& text, std::size_t capacity) const {
        check_text_fits(text.size(), capacity);
        for (std::size_t i = 0; i < text.size(); ++i) {
            (*this)(offset + i * sizeof(Char), text[i]);
        }
    }

private:
    static void check_text_fits(std::size_t length, std::size_t capacity);

    os::byte_writer_t& out_;
    std::size_t start_;
};

/// A table file around records that are bytes already.
[[nodiscard]] os::bytes_t wrap_fld(os::byte_view_t records, std::size_t record_size, fld_version_t version);

/// A table file that holds these records in this order. Throws std::length_error for a text too long for its field.
template <velmora::fld_record Record>
[[nodiscard]] os::bytes_t write_fld(const std::vector<Record>& records, fld_version_t version = fld_version_t::fld1) {
    os::byte_writer_t out;
    out.zeros(records.size() * Record::fld_size);
    const fld_field_writer_t write(out, 0);
    for (std::size_t i = 0; i < records.size(); ++i) {
        write(i * Record::fld_size, records[i]);
    }
    return wrap_fld(out.view(), Record::fld_size, version);
}

} // namespace content
