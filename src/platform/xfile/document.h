#pragma once

#include "platform/os/byte_io.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace xfile {

/// One data object of an X file, or a reference to one.
struct object_t {
    /// The name of its template. Empty for a reference.
    std::string type;
    /// The GUID of its template, where one was declared. GUIDs are kept as upper-case text without brackets.
    std::string type_guid;
    /// Its own name and GUID, either of which may be empty. For a reference: those of the object that it means.
    std::string name;
    std::string guid;
    /// The members in the template's order, packed and little-endian: a FLOAT has 32 bits whatever the file's
    /// float size, and a string ends in a NUL.
    os::bytes_t data;
    std::vector<object_t> children;

    [[nodiscard]] bool is_reference() const { return type.empty(); }
    /// Template names ignore case.
    [[nodiscard]] bool is(std::string_view template_name) const;
};

/// Reads a string member of an object's data.
[[nodiscard]] std::string read_string(os::byte_reader_t& reader);

/// A parsed X file: text, binary or compressed, with 32- or 64-bit floats.
class document_t {
public:
    /// extra_templates is a text-form file of templates that this file may use without declaring them.
    /// Throws error_t.
    explicit document_t(os::byte_view_t file, std::string_view extra_templates = {});

    document_t(const document_t&) = delete;
    document_t& operator=(const document_t&) = delete;

    [[nodiscard]] const std::vector<object_t>& objects() const { return objects_; }

    /// The object itself, or the one that it refers to, if that is of this template; else null.
    /// Exporters give a frame, its mesh and its material one name, so only the template tells them apart.
    [[nodiscard]] const object_t* as(const object_t& object, std::string_view template_name) const;

    /// The children of one template in file order, with references followed.
    [[nodiscard]] std::vector<const object_t*> children(const object_t& parent, std::string_view template_name) const;
    /// The first of them, or null.
    [[nodiscard]] const object_t* child(const object_t& parent, std::string_view template_name) const;

private:
    void index(const std::vector<object_t>& objects);

    std::vector<object_t> objects_;
    std::multimap<std::string, const object_t*> by_name_;
    std::multimap<std::string, const object_t*> by_guid_;
};

} // namespace xfile
