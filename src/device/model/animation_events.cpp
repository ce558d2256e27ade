/*
 * Decodes an event list from bytes: two 32-bit header words, then 12 bytes for an event.
 */
#include "device/model/animation_events.h"

#include "device/sound/direct_sound.h"
#include "foundation/files/file_kinds.h"
#include "platform/os/format.h"

namespace {

constexpr std::uint32_t stop_at_end_mode = 1;
constexpr std::size_t event_size = 12;

std::shared_ptr<DSSound> load_sound(std::uint32_t number) {
    std::shared_ptr<DSSound> sound;
    if (DirectSound::Get()) {
        // The number is padded to three digits: 7 gives "se007".
        DirectSound::CreateWaveBuffer(CreateFileName(FILE_KIND::sound, os::format(u"se%03d", number)), sound);
    }
    return sound;
}

} // namespace

std::optional<animation_event_list_t> read_event_list(os::byte_view_t bytes) {
    os::byte_reader_t reader(bytes);
    animation_event_list_t list{reader.u32() == stop_at_end_mode};
    const std::uint32_t count = reader.u32();
    // The count comes from the data, so it is tested against what is left before resize()
    // allocates by it.
    if (!reader.expect(count, event_size) || !reader.ok()) {
        return std::nullopt;
    }
    list.events.resize(count);
    for (animation_event_t& event : list.events) {
        // Braced initialisers are evaluated left to right, which keeps the three reads in stream
        // order.
        event = {reader.u32(), reader.u32(), reader.u32()};
        if (event.kind == animation_event_t::sound_kind) {
            event.sound = load_sound(event.parameter);
        }
    }
    return list;
}
