#pragma once

#include "platform/audio/pcm.h"

#include <string_view>

namespace content {

/// Plays a tune on a small synthesiser, in mono. Throws std::runtime_error with the line that is at fault.
///
///     tempo 90            beats a minute
///     bar 3               beats a bar: every | must then fall on the end of one
///     loop                what still rings at the end is heard at the start
///     voice bell 0.3      a new voice from the start, with its loudness: bell, harp, flute or pad
///     C5:2 F#4:1 r |      notes and rests, with their beats; without, as long as the one before
///     C4+Eb4+G4:3 |       a chord
///     ; a comment
[[nodiscard]] audio::pcm_t play_tune(std::string_view text);

} // namespace content
