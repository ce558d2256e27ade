/*
 * Gives checked, typed access to source JSON. A json_t shares one constant value, and a step to a
 * member or element wraps a copy of it in a new json_t. Lists, numbers and texts take null for a
 * value left out and return a fallback or something empty, while a value of the wrong kind ends in
 * refuse, which throws. by_language works on whole documents instead and makes one per language
 * from a document that holds several.
 */
#include "content/sources/json.h"

#include "platform/os/code_page.h"

#define PICOJSON_USE_INT64
#include <picojson.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <stdexcept>
#include <utility>

namespace content {
namespace {

using picojson::array;
using picojson::object;
using picojson::value;

// A translated value is an object whose keys all look like en-US: five characters with a hyphen in
// third place. One other key, or no key at all, makes it an ordinary object.
bool is_translated(const value& json) {
    const auto is_tag = [](const auto& member) { return member.first.size() == 5 && member.first[2] == '-'; };
    return json.is<object>() && !json.get<object>().empty() && std::ranges::all_of(json.get<object>(), is_tag);
}

// Does not descend into a translated value, so visit may replace the one it is given.
template <class Visit>
void for_each_translated(value& json, const Visit& visit) {
    if (is_translated(json)) {
        visit(json);
    } else if (json.is<object>()) {
        for (auto& [key, member] : json.get<object>()) {
            for_each_translated(member, visit);
        }
    } else if (json.is<array>()) {
        for (value& element : json.get<array>()) {
            for_each_translated(element, visit);
        }
    }
}

} // namespace

json_t::json_t(value json) : value_(std::make_shared<const value>(std::move(json))) {}

json_t json_t::parse(std::string_view text) {
    value json;
    if (const std::string error = picojson::parse(json, std::string(text)); !error.empty()) {
        throw std::runtime_error(error);
    }
    return json_t(std::move(json));
}

// Collects every language tag in the document, then builds a copy for each tag in which the
// translated objects are replaced by that language's value. {"name": {"en-US": "A", "de-DE": "B"}}
// gives {"name": "A"} under en-US and {"name": "B"} under de-DE.
std::map<std::string, json_t> json_t::by_language() const {
    std::set<std::string> tags;
    value whole_document = *value_;
    for_each_translated(whole_document, [&](const value& texts) {
        for (const auto& [tag, text] : texts.get<object>()) {
            tags.insert(tag);
        }
    });
    if (tags.empty()) {
        // With nothing translated, the document comes back whole under an empty tag.
        return {{"", *this}};
    }
    std::map<std::string, json_t> documents;
    for (const std::string& tag : tags) {
        // Each tag starts from a fresh copy, because the replacement drops the other languages.
        value document = whole_document;
        for_each_translated(document, [&](value& texts) {
            // A tag used anywhere in the document is required in each translated object, so no
            // language ends up with gaps.
            if (!texts.contains(tag)) {
                json_t(texts).refuse("a value for " + tag);
            }
            // The text lies inside the value being overwritten, so it is copied out before the
            // assignment.
            texts = value(texts.get(tag));
        });
        documents.emplace(tag, json_t(std::move(document)));
    }
    return documents;
}

bool json_t::is_null() const {
    return value_->is<picojson::null>();
}

bool json_t::is_list() const {
    return value_->is<array>();
}

bool json_t::is_text() const {
    return value_->is<std::string>();
}

bool json_t::is_whole() const {
    return value_->is<std::int64_t>();
}

bool json_t::is_truth() const {
    return value_->is<bool>();
}

bool json_t::truth() const {
    if (!is_truth()) {
        refuse("true or false");
    }
    return value_->get<bool>();
}

json_t json_t::operator[](const std::string& key) const {
    if (!value_->is<object>()) {
        refuse("an object");
    }
    // picojson returns null for a key that is not there, so a missing member behaves like one that
    // is null.
    return json_t(value_->get(key));
}

std::map<std::string, json_t> json_t::members() const {
    std::map<std::string, json_t> members;
    if (value_->is<object>()) {
        for (const auto& [key, member] : value_->get<object>()) {
            members.emplace(key, json_t(member));
        }
    } else if (!is_null()) {
        refuse("an object");
    }
    return members;
}

void json_t::allow_only(std::initializer_list<std::string_view> keys) const {
    // Null has no members and passes; another value that is no object is refused by members().
    for (const auto& [key, member] : members()) {
        if (std::ranges::find(keys, key) == keys.end()) {
            refuse("no member \"" + key + "\"");
        }
    }
}

std::vector<json_t> json_t::list() const {
    std::vector<json_t> elements;
    if (is_list()) {
        for (const value& element : value_->get<array>()) {
            elements.push_back(json_t(element));
        }
    } else if (!is_null()) {
        refuse("a list");
    }
    return elements;
}

double json_t::number(double fallback) const {
    if (!is_null() && !value_->is<double>()) {
        refuse("a number");
    }
    // picojson turns an integer into a real for good when it is read as one.
    return is_null() ? fallback : value(*value_).get<double>();
}

std::int64_t json_t::whole(std::int64_t fallback) const {
    // JSON has no hexadecimal numbers, so they come as text: "0x1F" gives 31. If something is left
    // over, as in "0x1G", the text falls through to the refusal below.
    if (is_text() && text().starts_with("0x")) {
        char* end = nullptr;
        const std::int64_t parsed = std::strtoll(value_->get<std::string>().c_str(), &end, 16);
        if (*end == '\0') {
            return parsed;
        }
    }
    if (!is_null() && !value_->is<std::int64_t>()) {
        refuse("a whole number");
    }
    return is_null() ? fallback : value_->get<std::int64_t>();
}

std::int32_t json_t::i32(std::int32_t fallback) const {
    // The range is that of a signed number, so "0xFFFFFFFF" is 4294967295 and refused, not read as
    // -1.
    if (!std::in_range<std::int32_t>(whole(fallback))) {
        refuse("a number of 32 bits");
    }
    return static_cast<std::int32_t>(whole(fallback));
}

std::vector<std::int32_t> json_t::i32s(std::size_t count) const {
    const std::vector<json_t> elements = list();
    // Null gives count zeros. Otherwise the lengths must be equal, which also keeps the transform
    // below from writing past the end of numbers.
    if (!is_null() && elements.size() != count) {
        refuse(std::to_string(count) + " numbers");
    }
    std::vector<std::int32_t> numbers(count);
    std::ranges::transform(elements, numbers.begin(), [](const json_t& element) { return element.i32(); });
    return numbers;
}

// A missing text reads as an empty one; a caller that requires it has to test for that, as
// build_config does with its reasons.
std::string json_t::text() const {
    if (!is_null() && !is_text()) {
        refuse("a text");
    }
    return is_null() ? std::string() : value_->get<std::string>();
}

std::u16string json_t::wide_text() const {
    return os::to_wide(text(), CP_UTF8);
}

void json_t::refuse(std::string_view expected) const {
    // The value itself is printed, as it does not know its place in the document.
    throw std::runtime_error("expected " + std::string(expected) + " at " + value_->serialize());
}

} // namespace content
