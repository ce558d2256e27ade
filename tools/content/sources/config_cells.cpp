/*
 * Turns the JSON source of the tuning values into typed cells by id and passes them to
 * write_config. Each cell needs a reason, a valid id and no unknown members, or the build stops
 * with an error that shows the cell.
 */
#include "content/sources/config_cells.h"

#include "content/config_writer.h"

#include <charconv>
#include <string>

namespace content {
namespace {

std::int32_t id_of(const std::string& key, const json_t& cell) {
    std::int32_t id = 0;
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), id);
    // from_chars stops at the first character that is no digit, so the end is compared to refuse
    // "12a"; "-1" does parse and needs the test of its sign.
    if (error != std::errc() || end != key.data() + key.size() || id < 0) {
        cell.refuse("a cell under an id of 0 or more, not \"" + key + "\"");
    }
    for (const std::int32_t sentinel : velmora::config_sentinel_ids) {
        if (id == sentinel) {
            cell.refuse("no value for the sentinel cell " + key);
        }
    }
    return id;
}

velmora::config_cell_t cell_of(const json_t& value) {
    if (value.is_null()) {
        return std::monostate{};
    }
    if (value.is_truth()) {
        return value.truth();
    }
    // Whole numbers come first, because number() accepts them too and would turn 3 into a real.
    if (value.is_whole()) {
        return value.i32();
    }
    const double real = value.number();
    const auto narrow = static_cast<float>(real);
    // 0.5 survives the way to float and back and becomes a float; 0.9 does not and stays a double.
    return static_cast<double>(narrow) == real ? velmora::config_cell_t(narrow) : velmora::config_cell_t(real);
}

} // namespace

os::bytes_t build_config(const json_t& source) {
    source.allow_only({"cells"});
    std::map<std::int32_t, velmora::config_cell_t> cells;
    for (const auto& [key, cell] : source["cells"].members()) {
        cell.allow_only({"value", "why"});
        if (cell["why"].text().empty()) {
            cell.refuse("a reason under \"why\"");
        }
        cells.emplace(id_of(key, cell), cell_of(cell["value"]));
    }
    return write_config(std::move(cells));
}

} // namespace content
