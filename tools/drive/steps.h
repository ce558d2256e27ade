#pragma once

#include <string_view>

class drive_t;

/// Obeys one line: "frames N", "key NAME", "hold NAME", "release NAME", "type TEXT", "click X Y", "point X Y",
/// "pad BUTTON", "lua CODE" or "shot FILE". A blank line, or one that begins with "#", does nothing. Throws
/// std::runtime_error for any other.
void run_step(drive_t& drive, std::string_view line);
