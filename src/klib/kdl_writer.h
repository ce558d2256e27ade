#pragma once

#include "klib/kdl_format.h"
#include "platform/os/byte_io.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace velmora {

/// Whether a document keeps each short string once, in a pool at its start.
enum class kdl_strings_t { inlined, pooled };

/// Writes the members of one container. It closes the container when it is destroyed, and a nested writer must be
/// closed before its parent writes again.
///
///     kdl_writer_t root = kdl_writer_begin_object();
///     root.key("turn").put_int(12);
///     root.key("pos").begin_array().put_int(x).put_int(z);
///     const os::bytes_t document = root.finish();
///
/// Numbers take the fewest bytes that hold them, and a real without a fraction is stored as an integer.
class kdl_writer_t {
public:
    kdl_writer_t(kdl_writer_t&& other) noexcept;
    ~kdl_writer_t();

    [[nodiscard]] kdl_writer_t begin_array();
    [[nodiscard]] kdl_writer_t begin_object();
    void close();

    /// Names the next value of an object.
    kdl_writer_t& key(std::string_view name) { return put_string(name); }

    kdl_writer_t& put_null();
    kdl_writer_t& put_bool(bool value);
    kdl_writer_t& put_int(std::int64_t value);
    kdl_writer_t& put_uint(std::uint64_t value);
    kdl_writer_t& put_float(float value);
    kdl_writer_t& put_double(double value);
    /// The text is UTF-8.
    kdl_writer_t& put_string(std::string_view text);
    kdl_writer_t& put_string(std::u16string_view text);
    /// The text is in the thread's code page.
    kdl_writer_t& put_string_ansi(std::string_view text);
    kdl_writer_t& put_binary(os::byte_view_t bytes);

    /// A tag alone.
    kdl_writer_t& put_tag(kdl_type_t type, kdl_width_t width = kdl_width_t::none);
    /// A tag and as many low bytes of the number as the width says.
    kdl_writer_t& put_raw(kdl_type_t type, kdl_width_t width, std::uint64_t number);

    /// Closes the root container and hands the document over.
    [[nodiscard]] os::bytes_t finish();
    void finish_append(os::bytes_t& out);

private:
    friend kdl_writer_t kdl_writer_begin_array(kdl_strings_t);
    friend kdl_writer_t kdl_writer_begin_object(kdl_strings_t);
    struct state_t;

    kdl_writer_t(std::shared_ptr<state_t> state, kdl_type_t container);
    kdl_writer_t& put_data(kdl_type_t type, os::byte_view_t data);

    std::shared_ptr<state_t> state_;
    bool open_ = true;
};

[[nodiscard]] kdl_writer_t kdl_writer_begin_array(kdl_strings_t strings = kdl_strings_t::inlined);
[[nodiscard]] kdl_writer_t kdl_writer_begin_object(kdl_strings_t strings = kdl_strings_t::inlined);

} // namespace velmora
