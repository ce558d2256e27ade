#pragma once

#include <cstdint>
#include <exception>
#include <variant>

/// btConfig, the battle's tuning values: typed cells by numeric id. It loads on the first read.
namespace velmora {

namespace config {

class monostate_exception : public std::exception {
public:
    [[nodiscard]] const char* what() const noexcept override { return "btConfig irregular value"; }
};

} // namespace config

/// Empty when the file holds something there that is no number or truth value.
using config_cell_t = std::variant<std::monostate, std::int32_t, std::uint32_t, float, double, bool>;

/// Null for an id beyond the table.
[[nodiscard]] const config_cell_t* config_cell(std::int32_t id);

// An empty cell is logged and gives the fallback. Reals are truncated toward zero.
[[nodiscard]] std::int32_t config_int(const config_cell_t& cell, std::int32_t fallback = 0);
[[nodiscard]] float config_float(const config_cell_t& cell, float fallback = 0);
[[nodiscard]] double config_double(const config_cell_t& cell, double fallback = 0);
/// Throws config::monostate_exception for an empty cell.
[[nodiscard]] std::uint32_t config_uint(const config_cell_t& cell);

// By id. An id beyond the table gives the fallback without a word.
[[nodiscard]] std::int32_t config_int_or(std::int32_t id, std::int32_t fallback);
[[nodiscard]] float config_float_or(std::int32_t id, float fallback);
[[nodiscard]] double config_double_or(std::int32_t id, double fallback);

/// The cells that must hold config_sentinel, so that a shifted or cut file shows in the log.
inline constexpr std::int32_t config_sentinel_ids[] = {84,  101, 106, 116, 126, 144, 154, 160, 164,
                                                       181, 186, 193, 205, 224, 227, 232, 236, 247};
inline constexpr std::uint32_t config_sentinel = 0xfeebbeef;

/// Whether the file holds cells that no rule can take: a NaN or the lowest int. Such a cell reads as empty, as a null
/// one does, and is logged as the file is read.
[[nodiscard]] bool config_damaged();

/// Makes the next read load the file again.
void reset_bt_config();

} // namespace velmora
