#pragma once

#include <string>
#include <string_view>

namespace test {

/// Writes a text X file into the game's mesh folder, and gives its path. The body may use the game's own templates:
/// `Transform { scale; degrees; translation; }` and `Events { "set"; mode; count; tick, kind, parameter, ...; }`.
std::u16string write_model(std::string_view name, std::string_view body);

/// A Material object with an opaque diffuse colour such as "1;0;0".
[[nodiscard]] std::string x_material(std::string_view name, std::string_view color, std::string_view texture = {});

/// A Mesh object: the square from (-1, -1, 0) to (1, 1, 0), facing -z. Its points run clockwise from the top left.
[[nodiscard]] std::string x_square(std::string_view material = x_material("", "1;1;1"), std::string_view children = {});

/// A frame "Body" with a skinned square whose top edge follows the frame "Head". The sets last a second:
/// "Slide" moves the head from x = 0 to 30, and "Rise" holds it at y = 8. Both have 30 ticks a second.
[[nodiscard]] std::string x_puppet();

} // namespace test
