#pragma once

#include "platform/os/byte_io.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class DSSound;

/// Something that happens at a moment of an animation.
struct animation_event_t {
    /// Other kinds mean what the object's holder makes of them.
    static constexpr std::uint32_t sound_kind = 0;

    std::uint32_t tick = 0;
    std::uint32_t kind = 0;
    /// For a sound, its number.
    std::uint32_t parameter = 0;
    /// Null for other kinds, and for a sound that could not be loaded.
    std::shared_ptr<DSSound> sound;
};

struct animation_event_list_t {
    bool stops_at_end = false;
    std::vector<animation_event_t> events;
};

/// By the name of the animation set, exactly as the file writes it.
using animation_event_records_t = std::map<std::string, animation_event_list_t, std::less<>>;

/// Reads mode, count and events, and loads their sounds. Nothing when there are fewer events than the count says.
[[nodiscard]] std::optional<animation_event_list_t> read_event_list(os::byte_view_t bytes);
