#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// A scene's music and sound effects. Volumes are percentages of the player's settings.
namespace scenario {

/// The script variable with the number of the piece that is playing; 0 for none.
inline constexpr std::string_view music_variable = "MusicNo";

// While the scene fast-forwards, these three only fill fast_forward().music().

/// Does nothing for the piece that is playing. The mode is a music_mode_t.
void play_music(std::int32_t number, std::uint32_t mode, std::int32_t volume);
void stop_music();
void set_music_volume(std::int32_t volume, double seconds);
/// The next play_music() starts its piece even if "MusicNo" says that it is playing.
void mark_music_for_restart();

/// A sound with a name replaces the one of that name, and loops unless told otherwise. While the scene fast-forwards,
/// only looping sounds start.
void play_sound(std::u16string_view file, std::u16string_view name, std::int32_t volume, std::optional<bool> loop);
/// The empty name stops all looping sounds.
void stop_sound(std::u16string_view name);
void fade_sound(std::u16string_view name, std::int32_t volume, double seconds);

/// After a fast-forward: starts the looping sounds anew, and wakes the back-voice channels that have items.
void resume_scene_sounds();
/// For a new scene: stops the music, and all looping sounds, voices and back voices.
void reset_scene_sound();

} // namespace scenario
