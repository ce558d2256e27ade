#include "data/config.h"

#include "foundation/system/log_stream.h"
#include "klib/kdl_file.h"
#include "klib/load_once.h"
#include "platform/math/convert.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace velmora {
namespace {

using cells_t = std::vector<config_cell_t>;

constexpr kdl_load_spec_t config_file{.name = u"btConfig"};

constinit load_once_t once;
constinit cells_t cells;
/// Cells that the file holds but that no rule can take: the file is damaged.
constinit bool refused_cells = false;

template <class T>
T convert(const config_cell_t& cell) {
    const auto to_target = []<class Stored>(Stored value) -> T {
        if constexpr (std::is_same_v<Stored, std::monostate>) {
            throw config::monostate_exception();
        } else if constexpr (std::is_floating_point_v<Stored> && std::is_integral_v<T>) {
            return static_cast<T>(std::is_signed_v<T> ? math::to_int(value) : math::to_int64(value));
        } else {
            return static_cast<T>(value);
        }
    };
    return std::visit(to_target, cell);
}

template <class T>
T convert_or(const config_cell_t& cell, T fallback) {
    try {
        return convert<T>(cell);
    } catch (const std::exception& error) {
        log_error(error.what());
    } catch (...) {
        log_error("exception.");
    }
    return fallback;
}

template <class T>
T read_or(std::int32_t id, T fallback) {
    const config_cell_t* cell = config_cell(id);
    return cell ? convert_or(*cell, fallback) : fallback;
}

std::string cell_text(const config_cell_t& cell) {
    const auto to_text = []<class Stored>(Stored value) -> std::string {
        if constexpr (std::is_same_v<Stored, std::monostate>) {
            return "(empty)";
        } else if constexpr (std::is_floating_point_v<Stored>) {
            return os::format("%g", value);
        } else {
            return std::to_string(value);
        }
    };
    return std::visit(to_text, cell);
}

/// A damaged cell: no rule may take it.
config_cell_t refused_cell(const kdl_value_t& value, std::size_t id) {
    log_error(os::format(u"unusable config value. %u:%s", id, value.dump()));
    refused_cells = true;
    return {};
}

/// Reals at or beyond this size hold no 32-bit int.
constexpr double int_range = 2147483648.0;

template <class T>
bool holds(auto whole) {
    return std::in_range<T>(whole);
}

config_cell_t make_number(const kdl_value_t& value, std::size_t id) {
    // A null cell is left to its rule's default. But no tuning value is "not a number" or endless, and the lowest int
    // is what a failed conversion gives, as it does for a real that no int holds: any of them would pass a rule's
    // range checks as a size, a chance or a count that no floor can be made with. A whole number wider than a cell
    // would keep only its low bits.
    switch (value.type()) {
    case kdl_type_t::unsigned_int:
        if (!holds<std::uint32_t>(value.to_uint64())) {
            return refused_cell(value, id);
        }
        return value.to_uint();
    case kdl_type_t::signed_int:
        if (const std::int64_t whole = value.to_int64();
            !holds<std::int32_t>(whole) || whole == std::numeric_limits<std::int32_t>::min()) {
            return refused_cell(value, id);
        }
        return value.to_int();
    case kdl_type_t::real:
        if (const double real = value.to_double(); !std::isfinite(real) || std::abs(real) >= int_range) {
            return refused_cell(value, id);
        }
        return value.to_float() == value.to_double() ? config_cell_t(value.to_float()) : value.to_double();
    case kdl_type_t::bool_false:
    case kdl_type_t::bool_true: return value.to_bool();
    default: log_error(os::format(u"unknown config type. %u:%s", id, value.dump())); return {};
    }
}

/// A floor size is read as its rules read it, as a whole number; one that the generator cannot lay would make a floor
/// without a room for anyone to stand in.
bool lays_a_floor(const config_cell_t& cell, std::size_t id) {
    const config_floor::sizes_t* sizes = config_floor::sizes_of(static_cast<std::int32_t>(id));
    if (sizes == nullptr || std::holds_alternative<std::monostate>(cell)) {
        return true;
    }
    const std::int32_t size = convert<std::int32_t>(cell);
    if (size >= sizes->least && size <= sizes->most) {
        return true;
    }
    log_error(size > sizes->most
                  ? os::format("config id %u: a floor size of %d is more than the floor generator lays (%d)", id, size,
                               sizes->most)
                  : os::format("config id %u: a floor size of %d is less than %d", id, size, sizes->least));
    return false;
}

config_cell_t make_cell(const kdl_value_t& value, std::size_t id) {
    config_cell_t cell = make_number(value, id);
    return lays_a_floor(cell, id) ? cell : refused_cell(value, id);
}

/// The two sides of a generated floor are refused together when its blocks cannot hold the rooms that it lays: the
/// floor would not be made, and the stairs would lead to a floor without a player.
void refuse_unlaid_floors(cells_t& read) {
    for (const config_floor::sides_t& pair : config_floor::generated_sides) {
        const std::size_t across = static_cast<std::size_t>(pair.across_id);
        if (across + 1 >= read.size()) {
            continue;
        }
        const auto side = [&](std::size_t id) -> std::optional<std::int32_t> {
            if (std::holds_alternative<std::monostate>(read[id])) {
                return pair.fallback > 0 ? std::optional(pair.fallback) : std::nullopt;
            }
            const std::int32_t blocks = convert<std::int32_t>(read[id]);
            return blocks >= 1 || pair.fallback <= 0 ? blocks : pair.fallback;
        };
        const std::optional<std::int32_t> x = side(across);
        const std::optional<std::int32_t> z = side(across + 1);
        if (!x || !z || static_cast<std::int64_t>(*x) * *z >= config_floor::rooms_of_a_sized_floor) {
            continue;
        }
        log_error(os::format("config ids %u and %u: a generated floor of %d x %d blocks has no room for its %d rooms",
                             across, across + 1, *x, *z, config_floor::rooms_of_a_sized_floor));
        read[across] = read[across + 1] = std::monostate{};
        refused_cells = true;
    }
}

cells_t read_cells_or_throw() {
    const kdl_document_t document = load_kdl_document(config_file);
    if (!document.root().is_array()) {
        throw std::runtime_error("not array");
    }
    cells_t read;
    read.reserve(document.root().elements().size());
    for (const kdl_value_t& value : document.root().elements()) {
        try {
            read.push_back(make_cell(value, read.size()));
        } catch (const std::exception& error) {
            kdl_fail_at(read.size(), error);
        } catch (...) {
            kdl_fail_at(read.size(), std::runtime_error("unknown."));
        }
    }
    refuse_unlaid_floors(read);
    return read;
}

/// A file that cannot be read whole leaves no cell at all, so that no value is taken from the wrong place.
cells_t read_cells() {
    try {
        return read_cells_or_throw();
    } catch (const std::exception& error) {
        kdl_report_load_error(config_file, error);
    } catch (...) {
        kdl_report_load_error(config_file, std::runtime_error("unknown."));
    }
    return {};
}

void check_sentinels() {
    for (std::size_t checker = 0; checker < std::size(config_sentinel_ids); ++checker) {
        const std::int32_t id = config_sentinel_ids[checker];
        if (id >= std::ssize(cells)) {
            log_error(os::format("mismatch config id. #%d checker%u", id, checker));
        } else if (convert_or<std::uint32_t>(cells[id], 0) != config_sentinel) {
            log_error(os::format("mismatch config id. #%d checker%u is %s", id, checker, cell_text(cells[id])));
        }
    }
}

} // namespace

const config_cell_t* config_cell(std::int32_t id) {
    once.ensure([] {
        cells = read_cells();
        check_sentinels();
    });
    return id >= 0 && id < std::ssize(cells) ? &cells[id] : nullptr;
}

std::int32_t config_int(const config_cell_t& cell, std::int32_t fallback) {
    return convert_or(cell, fallback);
}

float config_float(const config_cell_t& cell, float fallback) {
    return convert_or(cell, fallback);
}

double config_double(const config_cell_t& cell, double fallback) {
    return convert_or(cell, fallback);
}

std::uint32_t config_uint(const config_cell_t& cell) {
    return convert<std::uint32_t>(cell);
}

std::int32_t config_int_or(std::int32_t id, std::int32_t fallback) {
    return read_or(id, fallback);
}

float config_float_or(std::int32_t id, float fallback) {
    return read_or(id, fallback);
}

double config_double_or(std::int32_t id, double fallback) {
    return read_or(id, fallback);
}

const config_floor::sizes_t* config_floor::sizes_of(std::int32_t id) {
    const auto found =
        std::ranges::find_if(sizes, [id](const sizes_t& range) { return id >= range.first_id && id <= range.last_id; });
    return found != std::end(sizes) ? &*found : nullptr;
}

bool config_damaged() {
    static_cast<void>(config_cell(0));
    return refused_cells;
}

void reset_bt_config() {
    once.reset([] {
        cells.clear();
        refused_cells = false;
    });
}

} // namespace velmora
