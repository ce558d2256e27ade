#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

/// The texts of the operation guide's cells: a label and a description from btText group 0, and the keys of the
/// action on the keyboard and on the pad as the player has set them. Scripts read the same texts.
namespace velmora::Interface {

namespace guide_id {
inline constexpr std::int32_t header = 0x13B;
inline constexpr std::int32_t first_row = 0x13C;
inline constexpr std::int32_t row_count = 14;
/// The direction keys; a modifier of the three action rows after it.
inline constexpr std::int32_t directions = 0x140;
} // namespace guide_id

/// The guide's columns.
namespace guide_kind {
inline constexpr std::int32_t label = 0;
inline constexpr std::int32_t description = 1;
inline constexpr std::int32_t keyboard = 2;
inline constexpr std::int32_t pad = 3;
} // namespace guide_kind

/// One cell. `combine` 1 or 2 writes the modifier before rows 0x141 to 0x143 (1 takes its label for the pad); `compact`
/// keeps only the first of several keys. "-" when nothing is known.
[[nodiscard]] std::u16string input_key_text(std::int32_t id, std::int32_t kind, std::int32_t combine, bool compact);
/// The cell's text before those rules; empty when nothing is known.
[[nodiscard]] std::u16string guide_key_text(std::int32_t id, std::int32_t kind, bool parenthesize);
/// The names that are not empty and not repeated, joined by " / "; in parentheses when asked and two or more.
[[nodiscard]] std::u16string join_key_names(std::span<const std::u16string> names, bool parenthesize);
/// The key or button of a binding: device 1 the keyboard, 2 the pad.
[[nodiscard]] std::u16string guide_binding_name(std::int32_t device, std::int32_t binding);
/// Every pad button's generic name replaced by the connected pad's own.
[[nodiscard]] std::u16string apply_pad_name_rules(std::u16string_view text);
/// Drops the first " / " or "/" with all after it.
[[nodiscard]] std::u16string first_key_only(std::u16string_view text);

} // namespace velmora::Interface
