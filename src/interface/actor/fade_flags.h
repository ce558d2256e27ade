#pragma once

#include <cstdint>

/// What an actor's creation request (`fade_flag`) asks of the way it hides.
namespace velmora::Interface::fade_flag {

/// Asked to hide, it stays in sight.
inline constexpr std::uint8_t none = 0;
/// Asked to hide, it fades out.
inline constexpr std::uint8_t fades = 1;
/// As `fades`, but it comes onto the stage out of sight: for what hides on a floor that the player already looks at.
inline constexpr std::uint8_t starts_hidden = 2;

} // namespace velmora::Interface::fade_flag
