/*
 * Builds a kdl document as one flat run of bytes, a tag and then any payload for each value. A
 * root writer and its nested writers share one state_t, so bytes land in the order of the calls
 * and a container is whatever lies between its tag and its close. The put functions all end in
 * put_tag(), some by way of put_raw() or put_data(), which add a number or a length with its
 * bytes. Pooled strings collect beside the values, and finish() puts them in front.
 */
#include "klib/kdl_writer.h"

#include "platform/math/convert.h"
#include "platform/os/code_page.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>

namespace velmora {

using namespace kdl_detail;

namespace {

constexpr std::size_t longest_pooled_string = 255;
constexpr std::size_t largest_document = std::numeric_limits<std::int32_t>::max();

template <class Int8, class Int16, class Int32, class Number>
kdl_width_t smallest_width(Number number) {
    // Zero needs no payload, since a width of none already says it. Signedness decides the rest:
    // 200 takes one byte as an unsigned but two as an int, whose single byte ends at 127.
    if (number == 0) {
        return kdl_width_t::none;
    }
    if (std::in_range<Int8>(number)) {
        return kdl_width_t::one;
    }
    if (std::in_range<Int16>(number)) {
        return kdl_width_t::two;
    }
    return std::in_range<Int32>(number) ? kdl_width_t::four : kdl_width_t::eight;
}

kdl_width_t unsigned_width(std::uint64_t number) {
    return smallest_width<std::uint8_t, std::uint16_t, std::uint32_t>(number);
}

void check_room(const os::bytes_t& bytes, std::size_t more) {
    // close() can leave the size one past the limit. The min() then makes the room 0, where a
    // plain subtraction would wrap round to a huge number and let everything in.
    if (more > largest_document - std::min(bytes.size(), largest_document)) {
        throw std::length_error("a kdl document is too long");
    }
}

void append(os::bytes_t& bytes, os::byte_view_t more) {
    check_room(bytes, more.size());
    bytes.insert(bytes.end(), more.begin(), more.end());
}

class string_pool_t {
public:
    /// The index of a text, which is added if it is new. Nothing for a text that a pool cannot hold.
    std::optional<std::size_t> intern(std::string_view text) {
        if (text.empty() || text.size() > longest_pooled_string) {
            return std::nullopt;
        }
        // The size is taken before the insertion, so indexes count up from 0 in order of first
        // use: "turn", "pos", "turn" gives 0, 1, 0. Only new texts are written out, so an index is
        // also the entry's place in the pool.
        const auto [entry, added] = indexes_.try_emplace(std::string(text), indexes_.size());
        if (added) {
            entries_.u8(static_cast<std::uint8_t>(text.size())).text(text);
        }
        return entry->second;
    }

    /// Puts the pool, if it holds anything, before a document's values, and empties it.
    os::bytes_t prepend_to(os::bytes_t values) {
        if (indexes_.empty()) {
            return values;
        }
        indexes_.clear();
        os::bytes_t document = os::byte_writer_t().u8(pool_mark).bytes(entries_.take()).u8(pool_mark).take();
        append(document, values);
        return document;
    }

private:
    std::unordered_map<std::string, std::size_t> indexes_;
    os::byte_writer_t entries_;
};

} // namespace

struct kdl_writer_t::state_t {
    explicit state_t(kdl_strings_t strings) : pooled(strings == kdl_strings_t::pooled) {}

    bool pooled;
    string_pool_t pool;
    os::bytes_t bytes;
    bool pending_close = false; ///< The last byte is a bare close, which the next tag shares.
};

kdl_writer_t::kdl_writer_t(std::shared_ptr<state_t> state, kdl_type_t container) : state_(std::move(state)) {
    put_tag(container);
}

// The state is shared rather than moved, but the duty to close passes over, so that just one of
// the two writes the close.
kdl_writer_t::kdl_writer_t(kdl_writer_t&& other) noexcept
    : state_(other.state_), open_(std::exchange(other.open_, false)) {}

kdl_writer_t::~kdl_writer_t() {
    close();
}

kdl_writer_t kdl_writer_begin_array(kdl_strings_t strings) {
    return {std::make_shared<kdl_writer_t::state_t>(strings), kdl_type_t::array};
}

kdl_writer_t kdl_writer_begin_object(kdl_strings_t strings) {
    return {std::make_shared<kdl_writer_t::state_t>(strings), kdl_type_t::object};
}

kdl_writer_t kdl_writer_t::begin_array() {
    return {state_, kdl_type_t::array};
}

kdl_writer_t kdl_writer_t::begin_object() {
    return {state_, kdl_type_t::object};
}

void kdl_writer_t::close() {
    if (std::exchange(open_, false)) {
        // A writer closes itself when it is destroyed, so this must not throw: one byte past the limit is harmless.
        state_->bytes.push_back(close_bit);
        state_->pending_close = true;
    }
}

kdl_writer_t& kdl_writer_t::put_tag(kdl_type_t type, kdl_width_t width) {
    // A close and the tag after it share one byte. In an array of two empty arrays, the second
    // inner tag merges into the first one's close, so the whole takes five bytes instead of six. A
    // close that follows a close still gets its own byte.
    if (std::exchange(state_->pending_close, false)) {
        state_->bytes.back() |= make_tag(type, width);
    } else {
        check_room(state_->bytes, 1);
        state_->bytes.push_back(make_tag(type, width));
    }
    return *this;
}

kdl_writer_t& kdl_writer_t::put_raw(kdl_type_t type, kdl_width_t width, std::uint64_t number) {
    put_tag(type, width);
    check_room(state_->bytes, byte_count(width));
    // Low byte first, so 300 goes out as 2c 01. A negative int arrives sign-extended, and the
    // bytes cut off are mere copies of its sign: -2 becomes the single byte fe.
    for (std::size_t i = 0; i < byte_count(width); ++i, number >>= 8) {
        state_->bytes.push_back(static_cast<std::uint8_t>(number));
    }
    return *this;
}

kdl_writer_t& kdl_writer_t::put_data(kdl_type_t type, os::byte_view_t data) {
    put_raw(type, unsigned_width(data.size()), data.size());
    append(state_->bytes, data);
    return *this;
}

kdl_writer_t& kdl_writer_t::put_null() {
    return put_tag(kdl_type_t::null);
}

kdl_writer_t& kdl_writer_t::put_bool(bool value) {
    return put_tag(value ? kdl_type_t::bool_true : kdl_type_t::bool_false);
}

kdl_writer_t& kdl_writer_t::put_int(std::int64_t value) {
    const kdl_width_t width = smallest_width<std::int8_t, std::int16_t, std::int32_t>(value);
    return put_raw(kdl_type_t::signed_int, width, static_cast<std::uint64_t>(value));
}

kdl_writer_t& kdl_writer_t::put_uint(std::uint64_t value) {
    return put_raw(kdl_type_t::unsigned_int, unsigned_width(value), value);
}

kdl_writer_t& kdl_writer_t::put_float(float value) {
    if (const std::int32_t whole = math::to_int(value); static_cast<float>(whole) == value) {
        return put_int(whole);
    }
    return put_raw(kdl_type_t::real, kdl_width_t::four, std::bit_cast<std::uint32_t>(value));
}

kdl_writer_t& kdl_writer_t::put_double(double value) {
    if (const std::int64_t whole = math::to_int64(value); static_cast<double>(whole) == value) {
        return put_int(whole);
    }
    // Four bytes are enough when the float gives back the same double, as for 0.5 but not for 0.1.
    // NaN is unequal even to itself, so it has to be let through explicitly.
    if (const auto single = static_cast<float>(value); single == value || std::isnan(value)) {
        return put_raw(kdl_type_t::real, kdl_width_t::four, std::bit_cast<std::uint32_t>(single));
    }
    return put_raw(kdl_type_t::real, kdl_width_t::eight, std::bit_cast<std::uint64_t>(value));
}

kdl_writer_t& kdl_writer_t::put_string(std::string_view text) {
    // Keys come this way too, so a key and a string value with the same text share one entry. A
    // text that the pool refuses, being empty or too long, is written inline.
    if (const std::optional<std::size_t> index = state_->pooled ? state_->pool.intern(text) : std::nullopt) {
        return put_raw(kdl_type_t::pooled_string, unsigned_width(*index), *index);
    }
    return put_data(kdl_type_t::string, os::as_bytes(text));
}

kdl_writer_t& kdl_writer_t::put_string(std::u16string_view text) {
    return put_string(os::to_utf8(text));
}

kdl_writer_t& kdl_writer_t::put_string_ansi(std::string_view text) {
    return put_string(os::to_wide(text));
}

kdl_writer_t& kdl_writer_t::put_binary(os::byte_view_t bytes) {
    return put_data(kdl_type_t::binary, bytes);
}

os::bytes_t kdl_writer_t::finish() {
    close();
    // The bytes are about to be handed out. Were the flag left set, a later tag would try to merge
    // into the last byte of an empty vector.
    state_->pending_close = false;
    return state_->pool.prepend_to(std::exchange(state_->bytes, {}));
}

void kdl_writer_t::finish_append(os::bytes_t& out) {
    append(out, finish());
}

} // namespace velmora
