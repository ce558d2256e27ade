#pragma once

#include <filesystem>

namespace test {

/// Copies the built sample game into the test's game folder. Loose files written there afterwards win over its own.
void install_sample_game();

/// The built folgrin_drive.
[[nodiscard]] std::filesystem::path drive_program();

} // namespace test
