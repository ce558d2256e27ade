/*
 * Plays and stops the sounds of a scene for scripts: music, effects, spoken voices and numbered
 * channels of background voices. Whenever a voice is about to play or has been stopped, the
 * background channels are told to look again at the situation. Fast forwarding silences new
 * voices, but what they leave behind, the log entry or the list of a channel, is still recorded.
 */
#include "bindings/families.h"
#include "scenario/message/back_log.h"
#include "scenario/sound/back_voices.h"
#include "scenario/sound/scene_sound.h"
#include "scenario/sound/speakers.h"
#include "scenario/sound/voices.h"
#include "scenario/state/flags.h"
#include "scenario/state/progress.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace bindings {
namespace {

using namespace scenario;
using name_t = std::u16string_view;

// When stopping, 0 stands for all channels together. It is therefore no channel of its own, and
// set_back_voices turns it away.
constexpr std::int32_t every_channel = 0;

/// Only 1 loops, and a negative number leaves it to the name.
void play_sound_effect(name_t file, name_t name, std::int32_t volume, std::int32_t loop) {
    // So -1 passes on no choice, 0 gives false, 1 gives true and 2 gives false again.
    play_sound(file, name, volume, loop < 0 ? std::nullopt : std::optional(loop == 1));
}

void alert_back_voices() {
    for (auto& [id, player] : back_voice_channels()) {
        player.look_again();
    }
}

// Logs the voice, then plays it. The log comes first so that a voice passed over in fast forward
// can still be found there.
bool speak(name_t voice, bool even_while_skipping) {
    if (!has_flag(flag_t::disable_record)) {
        msgwin_state().AddVoice(voice);
    }
    if (fast_forwarding()) {
        // Reported as success although nothing is played, so the script carries on as usual.
        return true;
    }
    alert_back_voices();
    // Sets skip_active for the call below, and the object must stay alive until PlayVoice returns.
    // While skipping, even_while_skipping turns the value to false; without it the value is true.
    const flag_scope_t skip(flag_t::skip_active, skipping() && !even_while_skipping);
    return PlayVoice(voice);
}

void stop_voices() {
    stop_all_voices();
    // Comes after the stop, so the channels look at a state in which the voices have already
    // ended.
    alert_back_voices();
}

// No argument and "*" mean the same: the time is asked for without naming a voice.
double voice_time(std::optional<name_t> voice) {
    return !voice || *voice == u"*" ? get_voice_time() : get_voice_time(*voice);
}

/// The two switches have no meaning. Ten voices follow, each with its volume.
void set_back_voices(std::int32_t id, bool, bool, name_t n0, std::int32_t v0, name_t n1, std::int32_t v1, name_t n2,
                     std::int32_t v2, name_t n3, std::int32_t v3, name_t n4, std::int32_t v4, name_t n5,
                     std::int32_t v5, name_t n6, std::int32_t v6, name_t n7, std::int32_t v7, name_t n8,
                     std::int32_t v8, name_t n9, std::int32_t v9) {
    if (id == every_channel) {
        return;
    }
    back_voice_player_t& player = back_voice_channels()[id];
    // The old voices are stopped before the new list is added.
    player.StopBackVoices();
    const std::pair<name_t, std::int32_t> items[] = {{n0, v0}, {n1, v1}, {n2, v2}, {n3, v3}, {n4, v4},
                                                     {n5, v5}, {n6, v6}, {n7, v7}, {n8, v8}, {n9, v9}};
    for (const auto& [voice, volume] : items) {
        player.AddBackVoice(voice, volume);
    }
    // The list is filled either way, but the channel is not started during fast forward.
    if (!fast_forwarding()) {
        player.start();
    }
}

// With 3 only channel 3 is stopped, with 0 every channel in the table.
void stop_back_voices(std::int32_t wanted) {
    for (auto& [id, player] : back_voice_channels()) {
        if (wanted == id || wanted == every_channel) {
            player.StopBackVoices();
        }
    }
}

} // namespace

void bind_story_sound(script::api_t& api) {
    api.bind("_playmusic", play_music);
    api.bind("_stopmusic", stop_music);
    api.bind("_volume", set_music_volume);

    api.bind("_playsound", play_sound_effect);
    api.bind("_stopsound", stop_sound);
    api.bind("_fadesound", fade_sound);

    api.bind("_playvoice", speak);
    api.bind("_stopvoice", stop_voices);
    api.bind("_fadevoice", fade_voices);
    api.bind("_getvoicetime", voice_time);
    api.bind("_getvoicevolume", [](name_t voice) { return speaker_voice_volume(voice); });
    // No speaker of this game is kept a secret until first heard.
    api.bind("_is_onceplayvoice", [](name_t) { return true; });

    api.bind("_backvoice", set_back_voices);
    api.bind("_stopbackvoice", stop_back_voices);
}

} // namespace bindings
