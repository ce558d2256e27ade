#pragma once

#include <filesystem>

namespace test {

// These two copy a built game into the test's game folder. Loose files written there win over its own.

/// The sample's languages and its script "_global", with a start script that only waits. It has no pictures or sounds,
/// so that tests of the program do not depend on how the sample looks.
void install_bare_game();
/// The whole sample game, in place of the bare one.
void install_sample_game();

/// The built folgrin_drive.
[[nodiscard]] std::filesystem::path drive_program();

} // namespace test
