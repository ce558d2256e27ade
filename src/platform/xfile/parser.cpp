/*
 * Turns a stream of tokens into a tree of data objects, whose values are packed into bytes as the
 * declared templates lay them out. One token of lookahead, token_, steers it: at() looks at it,
 * and take() hands it over and fetches the next. Declarations fill templates_, where
 * parse_object() looks up its type before read_members() packs the data. So a template has to be
 * declared before whatever builds on it; the map lives on from one parse() to the next.
 */
#include "platform/xfile/parser.h"

#include "platform/math/convert.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace xfile {

namespace {

using enum token_t::kind_t;

// Bounds the recursion, and so the stack, both of objects within objects and of templates within
// templates.
constexpr int deepest_nesting = 256;

} // namespace

std::string upper_case(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return upper;
}

std::vector<object_t> parser_t::parse(tokenizer_t& tokens) {
    tokens_ = &tokens;
    take();
    std::vector<object_t> objects;
    while (!at(end)) {
        if (at(name) && upper_case(token_.text) == "TEMPLATE") {
            parse_template();
        } else {
            objects.push_back(parse_object(0));
        }
    }
    return objects;
}

token_t parser_t::take() {
    return std::exchange(token_, tokens_->next());
}

token_t parser_t::take(token_t::kind_t kind, std::string_view wanted) {
    if (!at(kind)) {
        tokens_->fail(std::string(wanted) + " expected");
    }
    return take();
}

/// An object's name, if it has one. It may look like a number.
std::string parser_t::take_name() {
    return at(name) || at(number) ? take().text : std::string();
}

std::string parser_t::take_guid() {
    std::string text = at(guid) ? upper_case(take().text) : std::string();
    std::erase(text, ' ');
    return text;
}

void parser_t::check_depth(int depth) const {
    if (depth > deepest_nesting) {
        tokens_->fail("nested too deeply");
    }
}

// The template enters the map after its closing brace, so a member of its own type finds nothing
// or an earlier declaration, and no layout can contain itself. Map nodes do not move, which keeps
// the pointers in member_t::compound valid.
void parser_t::parse_template() {
    take();
    const std::string key = upper_case(take(name, "a template name").text);
    take(open_brace, "{");
    template_t declared{take_guid()};
    while (at(name)) {
        parse_member(declared);
    }
    // What follows lists the children allowed, which nothing here enforces.
    while (!at(close_brace) && !at(end)) {
        take();
    }
    take(close_brace, "}");
    // The first declaration holds: the readers rely on the layout of the standard templates.
    templates_.try_emplace(key, std::move(declared));
}

void parser_t::parse_member(template_t& owner) {
    static const std::map<std::string_view, primitive_t> primitives{
        {"CHAR", primitive_t::int8},      {"UCHAR", primitive_t::int8},    {"BYTE", primitive_t::int8},
        {"WORD", primitive_t::int16},     {"SWORD", primitive_t::int16},   {"DWORD", primitive_t::int32},
        {"SDWORD", primitive_t::int32},   {"FLOAT", primitive_t::float32}, {"DOUBLE", primitive_t::float64},
        {"STRING", primitive_t::string},  {"LPSTR", primitive_t::string},  {"CSTRING", primitive_t::string},
        {"UNICODE", primitive_t::string},
    };
    std::string type = upper_case(take().text);
    const bool is_array = type == "ARRAY";
    if (is_array) {
        type = upper_case(take(name, "a member type").text);
    }
    member_t member{take_name()};
    while (is_array && at(open_bracket)) {
        // A second bracket is a further dimension, or else opens the list of children allowed.
        take();
        const auto names_member = [this](const member_t& earlier) { return earlier.name == token_.text; };
        // Semicolons are gone by now, so "face_materials[count]; [Material]" arrives as two
        // brackets in a row. "Material" is neither a number nor an earlier member, so it opens the
        // list, and the dimensions end.
        if (!member.dimensions.empty() && !at(number) && std::ranges::none_of(owner.members, names_member)) {
            // The bracket is already taken. A token that is no name stops the loop in
            // parse_template(), which would otherwise read "Material" as a member's type.
            token_ = {close_bracket};
            break;
        }
        member.dimensions.push_back(parse_dimension(owner));
        take(close_bracket, "]");
    }

    // Templates without members, such as Frame, are turned down like unknown ones: an array of
    // them would use up no tokens, however large its count.
    if (const auto primitive = primitives.find(type); primitive != primitives.end()) {
        member.primitive = primitive->second;
    } else if (const auto known = templates_.find(type);
               known != templates_.end() && known->second.complete && !known->second.members.empty()) {
        member.compound = &known->second;
    } else {
        // The member is still added below, so that later lengths can name it.
        owner.complete = false;
    }
    owner.members.push_back(std::move(member));
}

// A fixed length is never 0, so every value of a template uses up a token, and no count in a file can make
// read_members() spin.
parser_t::dimension_t parser_t::parse_dimension(const template_t& owner) {
    if (at(number)) {
        const std::int32_t length = math::to_int(take().number);
        if (length < 1) {
            tokens_->fail("an array has no length");
        }
        return {std::nullopt, static_cast<std::uint32_t>(length)};
    }
    const auto member = std::ranges::find(owner.members, take(name, "an array length").text, &member_t::name);
    if (member == owner.members.end()) {
        tokens_->fail("an array's length names no earlier member");
    }
    return {static_cast<std::size_t>(member - owner.members.begin())};
}

object_t parser_t::parse_object(int depth) {
    check_depth(depth);
    object_t object;
    object.type = take(name, "a template name").text;
    object.name = take_name();
    object.guid = take_guid();
    take(open_brace, "{");
    // The GUID may stand before the brace or just after it; the inner one wins.
    if (at(guid)) {
        object.guid = take_guid();
    }

    if (const auto known = templates_.find(upper_case(object.type)); known != templates_.end()) {
        object.type_guid = known->second.guid;
        if (known->second.complete) {
            os::byte_writer_t data;
            read_members(known->second, data, 0);
            object.data = data.take();
        }
    }

    // Passes over values that the template did not lay out. At the end of the input parse_object()
    // finds no name and fails, so an unclosed object cannot loop forever.
    while (!at(close_brace)) {
        if (at(number) || at(string)) {
            take();
        } else {
            object.children.push_back(at(open_brace) ? parse_reference() : parse_object(depth + 1));
        }
    }
    take();
    return object;
}

object_t parser_t::parse_reference() {
    take();
    object_t reference;
    reference.name = take_name();
    reference.guid = take_guid();
    take(close_brace, "}");
    return reference;
}

// For a MeshFace, "3; 0, 1, 2" sets values[0] to 3, so corners has a count of 3, and 16 bytes are
// written in all.
void parser_t::read_members(const template_t& layout, os::byte_writer_t& data, int depth) {
    check_depth(depth);
    std::vector<std::uint32_t> values(layout.members.size());
    for (std::size_t index = 0; index < layout.members.size(); ++index) {
        const member_t& member = layout.members[index];
        std::uint64_t count = 1;
        for (const dimension_t& dimension : member.dimensions) {
            count *= dimension.member ? values[*dimension.member] : dimension.fixed;
            // Both factors are below 2^32, so their product fits into 64 bits before it is capped
            // again. A count that large still ends in an error when the tokens run out.
            count = std::min<std::uint64_t>(count, std::numeric_limits<std::uint32_t>::max());
        }
        for (; count > 0; --count) {
            if (member.compound) {
                read_members(*member.compound, data, depth + 1);
            } else {
                values[index] = read_primitive(member.primitive, data);
            }
        }
    }
}

/// Gives the value as a count, for the arrays that follow.
std::uint32_t parser_t::read_primitive(primitive_t type, os::byte_writer_t& data) {
    if (type == primitive_t::string) {
        const std::string text = take(string, "a string").text;
        data.text(text.c_str()).u8(0);
        return 0;
    }
    const double value = take(number, "a number").number;
    // Going through 64 bits serves both signs: -1 and 4294967295 both become 0xffffffff.
    const auto whole = static_cast<std::uint32_t>(math::to_int64(value));
    switch (type) {
    // The count is what was stored, not what was read: 300 as a BYTE is written as 44 and gives
    // 44.
    case primitive_t::int8: data.u8(static_cast<std::uint8_t>(whole)); return whole & 0xff;
    case primitive_t::int16: data.u16(static_cast<std::uint16_t>(whole)); return whole & 0xffff;
    case primitive_t::int32: data.u32(whole); return whole;
    case primitive_t::float32: data.f32(static_cast<float>(value)); return 0;
    default: data.f64(value); return 0;
    }
}

} // namespace xfile
