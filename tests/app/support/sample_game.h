#pragma once

namespace test {

/// Copies the built sample game into the test's game folder. Loose files written there afterwards win over its own.
void install_sample_game();

} // namespace test
