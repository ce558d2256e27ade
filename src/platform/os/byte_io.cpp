/*
 * Gives the reader and the writer their work on blocks of bytes. The reader's text fields take
 * their bytes through bytes(), which asks expect() first, so a shortage ends in fail(). The
 * writer's fields reach its block by appending, and each such call returns the writer for
 * chaining; patch() goes through overwrite(), which leaves the size alone.
 */
#include "platform/os/byte_io.h"

#include <algorithm>
#include <stdexcept>

namespace os {

void byte_reader_t::fail() {
    ok_ = false;
    // At the end nothing remains, so a later read finds no bytes either.
    position_ = bytes_.size();
}

void byte_reader_t::seek(std::size_t position) {
    if (ok_ && position <= bytes_.size()) {
        position_ = position;
    } else {
        fail();
    }
}

bool byte_reader_t::expect(std::size_t count, std::size_t item_size) {
    // Division cannot overflow, as count * item_size could. With 10 bytes left and items of 4, 10
    // / 4 is 2, so a count of 3 fails.
    if (item_size != 0 && count > remaining() / item_size) {
        fail();
    }
    return ok_;
}

byte_view_t byte_reader_t::bytes(std::size_t count) {
    if (!expect(count, 1)) {
        return {};
    }
    position_ += count;
    return bytes_.subspan(position_ - count, count);
}

std::string byte_reader_t::fixed_text(std::size_t length) {
    const std::string_view field = as_text(bytes(length));
    return std::string(field.substr(0, field.find('\0')));
}

std::u16string byte_reader_t::fixed_wide_text(std::size_t length) {
    if (!expect(length, sizeof(char16_t)) || length == 0) {
        return {};
    }
    std::u16string field(length, u'\0');
    std::memcpy(field.data(), bytes(length * sizeof(char16_t)).data(), length * sizeof(char16_t));
    // Without a NUL, find() gives npos, and min() keeps the whole field.
    field.resize(std::min(length, field.find(u'\0')));
    return field;
}

byte_writer_t& byte_writer_t::bytes(byte_view_t bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
}

byte_writer_t& byte_writer_t::zeros(std::size_t count) {
    bytes_.resize(bytes_.size() + count);
    return *this;
}

byte_writer_t& byte_writer_t::wide_text(std::u16string_view text) {
    return bytes({reinterpret_cast<const std::uint8_t*>(text.data()), text.size() * sizeof(char16_t)});
}

byte_writer_t& byte_writer_t::fixed_text(std::string_view text, std::size_t length) {
    const auto kept = text.substr(0, length);
    return this->text(kept).zeros(length - kept.size());
}

byte_writer_t& byte_writer_t::fixed_wide_text(std::u16string_view text, std::size_t length) {
    const auto kept = text.substr(0, length);
    return wide_text(kept).zeros((length - kept.size()) * sizeof(char16_t));
}

void byte_writer_t::overwrite(std::size_t position, byte_view_t field) {
    // Subtracting after the first test cannot wrap below zero.
    if (position > bytes_.size() || field.size() > bytes_.size() - position) {
        throw std::out_of_range("byte_writer_t::patch outside the written bytes");
    }
    std::copy(field.begin(), field.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(position));
}

} // namespace os
