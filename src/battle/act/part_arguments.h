#pragma once

#include "klib/kdl_value.h"

#include <cstdint>
#include <string>

/// Reading the arguments of a "btMotion" entry: each is taken by position, and one that is missing or of no usable
/// kind leaves the part's default.
namespace velmora::battle::act {

[[nodiscard]] std::int32_t int_argument(kdl_cursor_t& arguments, std::int32_t fallback);
/// A bool, or a number that is not 0.
[[nodiscard]] bool bool_argument(kdl_cursor_t& arguments, bool fallback);
/// Finite numbers only: a part's length or height that is no number takes its default.
[[nodiscard]] float float_argument(kdl_cursor_t& arguments, float fallback);
[[nodiscard]] double double_argument(kdl_cursor_t& arguments, double fallback);
/// A string as it stands, a number as its text.
[[nodiscard]] std::u16string text_argument(kdl_cursor_t& arguments, std::u16string fallback);

} // namespace velmora::battle::act
