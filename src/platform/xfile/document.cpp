/*
 * Parses a file into a tree of objects and finds objects in it by template, following references.
 * The constructor runs the standard templates, the extra ones and then the file through one
 * parser, in that order, so that the file can use templates it does not declare. Then index maps
 * names and GUIDs to pointers into the tree, and as looks references up in those maps for children
 * and child.
 */
#include "platform/xfile/document.h"

#include "platform/xfile/compression.h"
#include "platform/xfile/error.h"
#include "platform/xfile/parser.h"
#include "platform/xfile/standard_templates.h"
#include "platform/xfile/tokenizer.h"

namespace xfile {

namespace {

std::vector<object_t> parse_file(parser_t& parser, os::byte_view_t file) {
    os::byte_reader_t reader(file);
    const std::string_view magic = os::as_text(reader.bytes(4));
    const std::string_view version = os::as_text(reader.bytes(4));
    const std::string_view form = os::as_text(reader.bytes(4));
    const std::string_view float_size = os::as_text(reader.bytes(4));
    const bool compressed = form == "tzip" || form == "bzip";
    if (!reader.ok() || magic != "xof " || !(compressed || form == "txt " || form == "bin ")) {
        throw error_t(D3DXFERR_BADFILETYPE, "this is no X file");
    }
    if (!version.starts_with("03")) {
        throw error_t(D3DXFERR_BADFILEVERSION, "the version is not 3");
    }
    if (float_size != "0032" && float_size != "0064") {
        throw error_t(D3DXFERR_BADFILEFLOATSIZE, "floats have neither 32 nor 64 bits");
    }

    os::byte_view_t body = reader.bytes(reader.remaining());
    // Declared out here because body becomes a view of it, which must stay valid until the parse
    // is done.
    os::bytes_t inflated;
    if (compressed) {
        inflated = inflate_body(body);
        body = inflated;
    }
    // The first letter is enough, since only four forms get this far: "txt " and "tzip" hold text,
    // "bin " and "bzip" binary tokens.
    const bool text = form.starts_with('t');
    return parser.parse(*(text ? tokenize_text(os::as_text(body)) : tokenize_binary(body, float_size == "0064")));
}

} // namespace

bool object_t::is(std::string_view template_name) const {
    return type.size() == template_name.size() && upper_case(type) == upper_case(template_name);
}

std::string read_string(os::byte_reader_t& reader) {
    std::string text;
    while (const std::uint8_t byte = reader.u8()) {
        text += static_cast<char>(byte);
    }
    return text;
}

document_t::document_t(os::byte_view_t file, std::string_view extra_templates) {
    parser_t parser;
    parser.parse(*tokenize_text(standard_templates));
    if (!extra_templates.empty()) {
        parse_file(parser, os::as_bytes(extra_templates));
    }
    objects_ = parse_file(parser, file);
    // The maps keep addresses of objects, so indexing waits until the tree is in its final place,
    // and the tree must not change afterwards.
    index(objects_);
}

void document_t::index(const std::vector<object_t>& objects) {
    for (const object_t& object : objects) {
        // A reference carries the name and GUID of its target, and would otherwise be found in the
        // target's place.
        if (object.is_reference()) {
            continue;
        }
        if (!object.name.empty()) {
            by_name_.emplace(object.name, &object);
        }
        if (!object.guid.empty()) {
            by_guid_.emplace(object.guid, &object);
        }
        index(object.children);
    }
}

const object_t* document_t::as(const object_t& object, std::string_view template_name) const {
    if (!object.is_reference()) {
        return object.is(template_name) ? &object : nullptr;
    }
    // A known GUID goes before the name. Empty GUIDs are never indexed, so a reference without one
    // is looked up by name. Equal names keep the order in which they were indexed, so the first
    // match in the file wins.
    auto [entry, last] =
        by_guid_.contains(object.guid) ? by_guid_.equal_range(object.guid) : by_name_.equal_range(object.name);
    for (; entry != last; ++entry) {
        if (entry->second->is(template_name)) {
            return entry->second;
        }
    }
    return nullptr;
}

std::vector<const object_t*> document_t::children(const object_t& parent, std::string_view template_name) const {
    std::vector<const object_t*> found;
    for (const object_t& child : parent.children) {
        if (const object_t* match = as(child, template_name)) {
            found.push_back(match);
        }
    }
    return found;
}

const object_t* document_t::child(const object_t& parent, std::string_view template_name) const {
    const std::vector<const object_t*> found = children(parent, template_name);
    return found.empty() ? nullptr : found.front();
}

} // namespace xfile
