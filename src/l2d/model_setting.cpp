/*
 * Turns a model's JSON text into a model_setting_t, or into an error message that names the member
 * at fault. The readers check types as they go down the tree and throw bad_member_t at the first
 * mismatch, which parse_model_setting() catches, so callers see an empty optional instead of an
 * exception.
 */
#include "l2d/model_setting.h"

#include "data/locale/json.h"

#include <stdexcept>

namespace l2d {
namespace {

using INTERNATIONAL::member_of;
using picojson::value;

constexpr std::string_view byte_order_mark = "\xef\xbb\xbf";

struct bad_member_t : std::runtime_error {
    explicit bad_member_t(const std::string& name) : runtime_error("bad \"" + name + "\"") {}
};

/// What is absent counts as empty or zero.
template <class T>
T read(const value& json, const std::string& name) {
    if (json.is<picojson::null>()) {
        return {};
    }
    if (!json.is<T>()) {
        throw bad_member_t(name);
    }
    return json.get<T>();
}

template <class T>
T read_member(const value& object, const std::string& name) {
    return read<T>(member_of(object, name), name);
}

std::vector<motion_t> read_motions(const value& json, const std::string& group) {
    std::vector<motion_t> motions;
    for (const value& motion : read<picojson::array>(json, group)) {
        // Null counts as empty elsewhere, but as an entry of this list it is refused, like
        // anything else that is no object.
        if (!motion.is<picojson::object>()) {
            throw bad_member_t(group);
        }
        motions.push_back({read_member<double>(motion, "Seconds"), read_member<std::string>(motion, "Memo")});
    }
    return motions;
}

math::rectf_t read_area(const value& json, const std::string& name) {
    const auto numbers = read<picojson::array>(json, name);
    if (numbers.size() != 4) {
        throw bad_member_t(name);
    }
    const auto at = [&](std::size_t index) { return static_cast<float>(read<double>(numbers[index], name)); };
    // The file gives left, top, width and height, while the rectangle takes its edges: [10, 20,
    // 30, 40] becomes 10, 20, 40, 60.
    return {at(0), at(1), at(0) + at(2), at(1) + at(3)};
}

template <class T>
model_setting_t::by_name_t<T> read_table(const value& root, const std::string& name,
                                         T (*read_item)(const value&, const std::string&)) {
    model_setting_t::by_name_t<T> table;
    for (const auto& [key, item] : read_member<picojson::object>(root, name)) {
        // The item's own key is passed as the name, so an error points to the motion group or
        // area, not to the whole table.
        table.emplace(key, read_item(item, key));
    }
    return table;
}

model_setting_t read_setting(const value& root) {
    model_setting_t setting{
        .picture = read_member<std::string>(root, "Picture"),
        .speaker = read_member<std::string>(root, "Speaker"),
        .motions = read_table(root, "Motions", read_motions),
        .expressions = read_table(root, "Expressions", read<std::string>),
        .hit_areas = read_table(root, "HitAreas", read_area),
    };
    // The one member that must be present and not empty. The others may be left out.
    if (setting.picture.empty()) {
        throw bad_member_t("Picture");
    }
    return setting;
}

} // namespace

std::optional<model_setting_t> parse_model_setting(std::string_view json, std::string& error) {
    if (json.starts_with(byte_order_mark)) {
        json.remove_prefix(byte_order_mark.size());
    }
    const auto parsed = INTERNATIONAL::parse_json(json);
    if (const auto* reason = std::get_if<std::string>(&parsed)) {
        error = *reason;
        return std::nullopt;
    }
    // Only bad_member_t becomes a message; other exceptions, such as a failed allocation, pass on
    // to the caller.
    try {
        return read_setting(std::get<value>(parsed));
    } catch (const bad_member_t& fault) {
        error = fault.what();
        return std::nullopt;
    }
}

} // namespace l2d
