#pragma once

#include "data/tables/voice.h"
#include "device/sound/game_sound.h"

#include <cstdint>
#include <memory>
#include <span>

/// Voice lines, played by their key in the voice table. Volumes, pans and results are as in game_sound.h.
namespace velmora::sound {

/// Names a line. The table goes by the low 16 bits of the id and the low 8 of the others.
struct voice_t {
    std::int32_t id = 0;
    std::int32_t sub = 0;
    std::int32_t category = 0;

    friend bool operator==(const voice_t&, const voice_t&) = default;
};

struct played_voice_t {
    /// Empty when nothing played.
    std::shared_ptr<buffer_t> buffer;
    voice_t voice;
};

/// Plays one of the candidates: the first that will, by the priority of their categories and by lot among equals.
played_voice_t play_voice(std::span<const voice_t> candidates, float volume = 1, float pan = 0);
/// Id 0 and category 0 name no line.
std::shared_ptr<buffer_t> play_voice_key(const voice_t& voice, float volume = 1, float pan = 0);

/// Whether the record's main file would be heard.
[[nodiscard]] bool can_play(const voiceinf_t& record, float volume);
/// Plays the record's main file or, by lot, one of its alternatives.
std::shared_ptr<buffer_t> play(const voiceinf_t& record, float volume, float pan);

/// Forgets the priorities and takes a new seed for the lots, for a new run of the game in the same process.
void reset_voices();

} // namespace velmora::sound
