#pragma once

#include "platform/xfile/document.h"
#include "platform/xfile/tokenizer.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace xfile {

/// The letters a to z in upper case: the form in which template names, keywords and GUIDs are compared.
[[nodiscard]] std::string upper_case(std::string_view text);

/// The grammar of templates and data objects. It remembers the templates of all that it has parsed.
class parser_t {
public:
    /// The top-level data objects. Throws error_t.
    std::vector<object_t> parse(tokenizer_t& tokens);

private:
    enum class primitive_t { int8, int16, int32, float32, float64, string };

    struct template_t;

    /// The length of an array: the value of an earlier member, or else a fixed number.
    struct dimension_t {
        std::optional<std::size_t> member;
        std::uint32_t fixed = 0;
    };

    struct member_t {
        std::string name;
        /// Null for a primitive.
        const template_t* compound = nullptr;
        primitive_t primitive = primitive_t::int32;
        std::vector<dimension_t> dimensions;
    };

    struct template_t {
        std::string guid;
        std::vector<member_t> members;
        /// False when it builds on a template that was never declared, so that its data cannot be laid out.
        bool complete = true;
    };

    [[nodiscard]] bool at(token_t::kind_t kind) const { return token_.kind == kind; }
    token_t take();
    token_t take(token_t::kind_t kind, std::string_view wanted);
    std::string take_name();
    std::string take_guid();
    void check_depth(int depth) const;

    void parse_template();
    void parse_member(template_t& owner);
    dimension_t parse_dimension(const template_t& owner);

    object_t parse_object(int depth);
    object_t parse_reference();
    void read_members(const template_t& layout, os::byte_writer_t& data, int depth);
    std::uint32_t read_primitive(primitive_t type, os::byte_writer_t& data);

    std::map<std::string, template_t> templates_;
    tokenizer_t* tokens_ = nullptr;
    token_t token_;
};

} // namespace xfile
