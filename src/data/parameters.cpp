/*
 * Loads the parameter objects once, keyed by id, and reads numbers and weighted id lists out of
 * them. Callers get an object from range_table_lookup and hand it to the other functions, which
 * keep no state of their own. The table lives until reset_bt_param, and references into it must be
 * dropped before that.
 */
#include "data/parameters.h"

#include "klib/kdl_file.h"

#include <algorithm>
#include <map>
#include <optional>

namespace velmora {
namespace {

class parameter_table_t {
public:
    parameter_table_t() : document_(load_kdl_document({.name = u"btParam"})) {
        for (const auto& [key, value] : document_.root().members()) {
            if (const std::int32_t id = kdl_text_to_int(key); id != 0 && value.is_object()) {
                // Id 0 is skipped, as are values that are not objects. When two keys parse to the
                // same id, the first one stays.
                objects_.try_emplace(id, value);
            }
        }
    }

    [[nodiscard]] const kdl_value_t& find(std::int32_t id) const {
        const auto entry = objects_.find(id);
        return entry != objects_.end() ? entry->second : kdl_value_t::empty_object();
    }

private:
    // Declared before objects_, so it is built first and destroyed last.
    kdl_document_t document_;
    std::map<std::int32_t, kdl_value_t> objects_;
};

constinit std::optional<parameter_table_t> table;

/// The first wanted element from the index on, or the last element of a shorter array if that is wanted.
const kdl_value_t* element_from(const kdl_value_t& array, std::size_t index, bool (kdl_value_t::*wanted)() const) {
    const std::span<const kdl_value_t> all = array.elements();
    // With 3 elements, index 1 searches the second and third, and index 5 is clamped to 2, the
    // last. Earlier elements are not tried. The check for empty keeps size() - 1 from wrapping.
    const std::span<const kdl_value_t> rest = all.empty() ? all : all.subspan(std::min(index, all.size() - 1));
    const auto found = std::ranges::find_if(rest, wanted);
    return found != rest.end() ? &*found : nullptr;
}

} // namespace

const kdl_value_t& range_table_lookup(std::int32_t id) {
    return (table ? *table : table.emplace()).find(id);
}

void reset_bt_param() {
    table.reset();
}

double param_number(const kdl_value_t& object, std::string_view name, double fallback) {
    return param_number_indexed(object, name, fallback, [] { return 0; });
}

double param_number_indexed(const kdl_value_t& object, std::string_view name, double fallback,
                            const std::function<std::size_t()>& index) {
    const kdl_value_t& member = object[name];
    // An array without a number from the index on gives the fallback. A member that is no array
    // leaves the fallback to to_double.
    const kdl_value_t* number = member.is_array() ? element_from(member, index(), &kdl_value_t::is_number) : &member;
    return number ? number->to_double(fallback) : fallback;
}

weighted_list_t<std::int32_t> deliverable_weights(const kdl_value_t& object, std::size_t index, bool split) {
    weighted_list_t<std::int32_t> list;
    const kdl_value_t* weights = element_from(object["deliverable"], index, &kdl_value_t::is_object);
    if (!weights) {
        return list;
    }
    for (const auto& [key, value] : weights->members()) {
        const double weight = kdl_text_to_double(key);
        const std::span<const kdl_value_t> ids = value.is_array() ? value.elements() : std::span(&value, 1);
        for (const kdl_value_t& id : ids) {
            if (weight > 0 && id.to_int() != 0) {
                // For weight 30 and three ids, split adds 10 for each, while without it each gets
                // the full 30 and the total grows by 90. Ids of 0 are not added but still count in
                // the divisor.
                list.add(split ? weight / static_cast<double>(ids.size()) : weight, id.to_int());
            }
        }
    }
    return list;
}

weighted_list_t<const info::unitinf_t*> collect_known_units(const kdl_value_t& object, std::size_t index) {
    weighted_list_t<const info::unitinf_t*> units;
    // The loop keeps the temporary list alive through its entries member. Ids without a record add
    // nothing to the total either, so the remaining units share the whole draw. The result may be
    // empty, which weighted_pick does not accept.
    for (const auto& [weight, id] : deliverable_weights(object, index, false).entries) {
        if (const info::unitinf_t* unit = info::find_unitinf(id)) {
            units.add(weight, unit);
        }
    }
    return units;
}

} // namespace velmora
