#pragma once

#include "platform/os/byte_io.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// How the names of speakers are written: "mainName.dat", as docs/message-window.md describes it.
namespace scenario {

struct speaker_name_t {
    static constexpr std::size_t field_length = 32;
    static constexpr std::size_t stored_size = 136;

    std::u16string name = u"*";
    /// With one %s. An empty one leaves the name as it is.
    std::u16string format = u"%s";
    /// In full-width characters.
    std::int32_t indent = 0;

    [[nodiscard]] std::u16string written(std::u16string_view speaker) const;

    friend bool operator==(const speaker_name_t&, const speaker_name_t&) = default;
};

/// The whole records of a file; the built-in default when it has none.
[[nodiscard]] std::vector<speaker_name_t> read_speaker_names(os::byte_view_t file);

/// The record of exactly this name, else the first. The file is read on first use.
[[nodiscard]] const speaker_name_t& LookupSpeakerName(std::u16string_view name);
void unload_speaker_names();

} // namespace scenario
