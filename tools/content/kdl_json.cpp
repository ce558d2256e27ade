/*
 * Converts JSON to kdl in a single pass, without building a tree of values. picojson calls a
 * context for each value it meets, and the context passes it straight to a kdl writer. A nested
 * value gets a context of its own, whose parent is the writer of the container around it; the root
 * context has no parent and opens the document instead.
 */
#include "content/kdl_json.h"

#define PICOJSON_USE_INT64
#include <picojson.h>

#include <optional>
#include <stdexcept>
#include <string>

namespace content {
namespace {

using velmora::kdl_writer_t;

/// A picojson parse context that writes one value as it is read. picojson's own objects would sort their members.
class value_context_t {
public:
    // Without a parent, the setters for single values return false, which makes the parse fail.
    // This is how a root that is neither an array nor an object is refused.
    explicit value_context_t(velmora::kdl_strings_t strings) : strings_(strings) {}
    explicit value_context_t(kdl_writer_t& parent) : parent_(&parent) {}

    bool set_null() { return parent_ && (parent_->put_null(), true); }
    bool set_bool(bool value) { return parent_ && (parent_->put_bool(value), true); }
    bool set_int64(std::int64_t value) { return parent_ && (parent_->put_int(value), true); }
    bool set_number(double value) { return parent_ && (parent_->put_double(value), true); }

    template <class Input>
    bool parse_string(Input& in) {
        std::string text;
        // The text is written only after it was read to its end, so a broken string leaves nothing
        // in the writer.
        return parent_ && picojson::_parse_string(text, in) && (parent_->put_string(text), true);
    }

    bool parse_array_start() {
        container_.emplace(parent_ ? parent_->begin_array() : velmora::kdl_writer_begin_array(strings_));
        return true;
    }

    template <class Input>
    bool parse_array_item(Input& in, std::size_t /*index*/) {
        // The context lives for this one item. Its end closes a container that the item opened,
        // before the next item is written to the parent.
        value_context_t item(*container_);
        return picojson::_parse(item, in);
    }

    bool parse_object_start() {
        container_.emplace(parent_ ? parent_->begin_object() : velmora::kdl_writer_begin_object(strings_));
        return true;
    }

    template <class Input>
    bool parse_object_item(Input& in, const std::string& key) {
        // The key has to be written before its value. Nothing looks for earlier keys, so repeated
        // ones pass through.
        container_->key(key);
        return parse_array_item(in, 0);
    }

    // A container closes when its context ends.
    bool parse_array_stop(std::size_t /*size*/) { return true; }
    bool parse_object_stop() { return true; }

    // Only for the root after a successful parse, since container_ is empty until an array or
    // object has started.
    os::bytes_t finish() { return container_->finish(); }

private:
    kdl_writer_t* parent_ = nullptr;
    velmora::kdl_strings_t strings_ = velmora::kdl_strings_t::inlined;
    std::optional<kdl_writer_t> container_;
};

} // namespace

os::bytes_t kdl_from_json(std::string_view json, velmora::kdl_strings_t strings) {
    value_context_t root(strings);
    std::string error;
    const auto end = picojson::_parse(root, json.begin(), json.end(), &error);
    // The parser stops behind the first value. In "[1] x" that is offset 3, and the search finds
    // the x at 4; blanks and line ends alone are accepted.
    if (error.empty() && json.find_first_not_of(" \t\r\n", end - json.begin()) != std::string_view::npos) {
        error = "text after the JSON value";
    }
    if (!error.empty()) {
        throw std::runtime_error(error);
    }
    return root.finish();
}

} // namespace content
