#pragma once

#include <filesystem>
#include <string_view>

namespace test {

// These two copy a built game into the test's game folder. Loose files written there win over its own.

/// The sample's languages and its script "_global", with a start script that only waits. It has no pictures or sounds,
/// so that tests of the program do not depend on how the sample looks.
void install_bare_game();
/// The whole sample game, in place of the bare one.
void install_sample_game();
/// The proving ground, in place of the bare one: the sample with tables of its own, for rules whose columns the sample
/// leaves at zero. It has the sample's story, which its tests do not read: they start its battles from their own
/// start scripts.
void install_proving_game();

/// Puts the sample's battle texts of a language ("en-US", "ja-JP"), built from its sources, into the game folder as a
/// loose btText.dat, and has the text table read them afresh.
void use_sample_texts(std::string_view language);

/// The built folgrin_drive.
[[nodiscard]] std::filesystem::path drive_program();

} // namespace test
