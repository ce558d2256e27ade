#pragma once

#include "klib/kdl_reader.h"
#include "platform/os/byte_io.h"

#include <optional>
#include <utility>

namespace velmora::data {

/// How a table's content is made, read and written.
template <class Content>
struct table_form_t {
    /// Fills fresh content from a document of any shape.
    void (*read)(Content& content, const kdl_value_t& root);
    os::bytes_t (*write)(const Content& content);
    Content (*fresh)() = [] { return Content{}; };
};

/// Content in two forms, each made from the other only when it is asked for: decoded, and as the blob that a save
/// holds.
template <class Content>
class store_table_t {
public:
    explicit store_table_t(table_form_t<Content> form) : form_(form) {}

    [[nodiscard]] const Content& get() { return decoded(); }

    [[nodiscard]] Content& edit() {
        Content& content = decoded();
        blob_.reset();
        return content;
    }

    void reset() {
        content_ = form_.fresh();
        blob_.reset();
    }

    [[nodiscard]] os::byte_view_t blob() {
        if (!blob_) {
            blob_ = form_.write(decoded());
        }
        return *blob_;
    }

    void set_blob(os::byte_view_t bytes) {
        blob_.emplace(bytes.begin(), bytes.end());
        content_.reset();
    }

    [[nodiscard]] bool loaded() const { return content_.has_value(); }

private:
    Content& decoded() {
        if (!content_) {
            // Making fresh content can run a script, which may come back to this table.
            Content content = form_.fresh();
            if (!content_) {
                if (blob_) {
                    form_.read(content, kdl_deserialize(*blob_));
                }
                content_ = std::move(content);
            }
        }
        return *content_;
    }

    table_form_t<Content> form_;
    std::optional<Content> content_;
    std::optional<os::bytes_t> blob_; ///< None while it is stale.
};

} // namespace velmora::data
