#pragma once

#include "klib/kdl_value.h"

namespace velmora {

/// The deepest nesting of containers that the reader accepts.
inline constexpr std::size_t kdl_max_depth = 100;

/// Reads the document that the bytes start with, which must outlive the result.
///
/// The result is the root array or object; of a document that ends early, the part before the end. It is empty
/// when the root is no container or the nesting is too deep.
[[nodiscard]] kdl_value_t kdl_deserialize(os::byte_view_t bytes, bool lowercase_keys = false);
kdl_value_t kdl_deserialize(os::bytes_t&& temporary, bool lowercase_keys = false) = delete;

/// Whether the bytes are one document and nothing more, as the writer makes them: every value whole, every container
/// closed, every key a text and every pooled text in the pool.
[[nodiscard]] bool kdl_is_whole(os::byte_view_t bytes);

/// The same, and drops the bytes that were consumed from the front of the view.
[[nodiscard]] kdl_value_t kdl_deserialize_next(os::byte_view_t& bytes, bool lowercase_keys = false);

/// A tree together with the bytes that it is read from. Moving it keeps handles valid.
class kdl_document_t {
public:
    kdl_document_t() = default;
    explicit kdl_document_t(os::bytes_t bytes, bool lowercase_keys = false);
    kdl_document_t(kdl_document_t&&) = default;
    kdl_document_t& operator=(kdl_document_t&&) = default;

    [[nodiscard]] const kdl_value_t& root() const { return root_; }

private:
    os::bytes_t bytes_;
    kdl_value_t root_;
};

} // namespace velmora
