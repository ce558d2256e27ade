#pragma once

#include <cstdint>

// A scene's music and sound effects.
namespace scenario {

/// The volume is in percent.
void play_music(std::int32_t number, std::uint32_t mode, std::int32_t volume);
void stop_music();
void set_music_volume(std::int32_t volume, double seconds);
/// The next play_music() starts its piece even if "MusicNo" says that it is playing.
void mark_music_for_restart();

/// After a fast-forward: starts the looping sounds anew, and wakes the back-voice channels that have items.
void resume_scene_sounds();
/// For a new scene: stops the music, and all sounds, voices and back voices.
void reset_scene_sound();

} // namespace scenario
