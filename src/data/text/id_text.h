#pragma once

#include <cstdint>
#include <string>

/// Ids as plain text. One that has no text shows as its number.
namespace velmora {

[[nodiscard]] std::u16string id_text(std::int32_t id);
[[nodiscard]] std::u16string id_hex_text(std::int32_t id);

/// The name of a seal code, from -1 to 41: the seal's kind on a weapon, and 20 more on a protector.
[[nodiscard]] std::u16string equip_code_text(std::int32_t code);

} // namespace velmora
