/*
 * Picks which voice line to play and which of its files. Given several candidates, play_voice()
 * looks up their table records, orders them by category priority with ties by lot, and tries each
 * until one gives a buffer. play() chooses between a record's main name and its alternatives, and
 * the name goes on to play_file(). The priorities and the random engine are made on first use,
 * kept between calls and dropped by reset_voices().
 */
#include "device/sound/voices.h"

#include "data/random/draws.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace velmora::sound {
namespace {

/// The priority of each category, which the table keeps in the category's record with id 0.
class voice_priority {
public:
    voice_priority() {
        for (const voiceinf_t& record : voice_table.records()) {
            if (record.id() == 0 && record.category() >= 0) {
                priorities_[record.category()] = record.priority;
            }
        }
    }

    /// Categories above 127 read as negative, and have no priority of their own.
    [[nodiscard]] std::int32_t of(const voiceinf_t& record) const {
        return record.category() >= 0 ? priorities_[record.category()] : 0;
    }

private:
    std::array<std::int32_t, 128> priorities_{};
};

/// Both are made on first need.
std::optional<voice_priority> the_priorities;
std::optional<Xorshift::xorshift_t<32>> the_engine;

// Read from the table once, so the table has to be loaded before the first call, and later changes
// to it count only after reset_voices().
const voice_priority& priorities() {
    return the_priorities ? *the_priorities : the_priorities.emplace();
}

/// Voices draw from an engine of their own, so that muting them changes nothing else in the game.
Xorshift::xorshift_t<32>& engine() {
    return the_engine ? *the_engine : the_engine.emplace();
}

struct file_t {
    kind_t kind;
    std::u16string_view name;
};

file_t file_of(std::u16string_view name) {
    // A leading star marks a plain sound: "*bell" is the sound "bell", while "bell" is a voice.
    return name.starts_with(u'*') ? file_t{kind_t::sound, name.substr(1)} : file_t{kind_t::voice, name};
}

bool is_audible(float volume) {
    return volume > 0 && faded_voice_level() > 0;
}

std::shared_ptr<buffer_t> play_name(const voiceinf_t& record, std::u16string_view name, float volume, float pan) {
    const file_t file = file_of(name);
    const float scaled = static_cast<float>(record.volume_percent) * volume / 100;
    return play_file(file.kind, file.name, record.flags.has(voice_flag_t::speaker), scaled, pan);
}

std::vector<const voiceinf_t*> records_in_playing_order(std::span<const voice_t> candidates) {
    std::vector<const voiceinf_t*> records;
    for (const voice_t& candidate : candidates) {
        if (const voiceinf_t* record = find_voiceinf(candidate.id, candidate.sub, candidate.category)) {
            records.push_back(record);
        }
    }
    if (records.size() > 1) {
        random_shuffle(engine(), records);
        // The lowest number comes first. The sort is stable, so equals keep their shuffled order:
        // of priorities 2, 1 and 1, either 1 may lead, and the 2 comes last.
        std::ranges::stable_sort(records, {}, [](const voiceinf_t* record) { return priorities().of(*record); });
    }
    return records;
}

} // namespace

played_voice_t play_voice(std::span<const voice_t> candidates, float volume, float pan) {
    if (candidates.size() == 1) {
        // A lone candidate is handed back even when nothing played. With several, the key is then
        // left at zeros.
        return {play_voice_key(candidates.front(), volume, pan), candidates.front()};
    }
    if (!is_audible(volume)) {
        return {};
    }
    for (const voiceinf_t* record : records_in_playing_order(candidates)) {
        if (auto buffer = play(*record, volume, pan)) {
            return {buffer, {record->id(), record->sub(), record->category()}};
        }
    }
    return {};
}

std::shared_ptr<buffer_t> play_voice_key(const voice_t& voice, float volume, float pan) {
    if (voice.id == 0 || voice.category == 0 || !is_audible(volume)) {
        return nullptr;
    }
    const voiceinf_t* record = find_voiceinf(voice.id, voice.sub, voice.category);
    return record ? play(*record, volume, pan) : nullptr;
}

bool can_play(const voiceinf_t& record, float volume) {
    const file_t file = file_of(record.name);
    if (file.kind == kind_t::sound) {
        return is_audible(volume) && !file.name.empty();
    }
    return voice_gain(file.name, record.flags.has(voice_flag_t::speaker), volume) > 0;
}

std::shared_ptr<buffer_t> play(const voiceinf_t& record, float volume, float pan) {
    // Goes by the main name alone, so a record whose main file would not be heard plays none of
    // its alternatives either.
    if (!can_play(record, volume)) {
        return nullptr;
    }
    // From the last back, each alternative plays unless the lot gives 0. So the names are not equally likely.
    const auto& [first, second] = record.alternatives;
    // If every file can play, the second alternative gets 2 chances in 3, the first 2 in 9 and the
    // main name 1 in 9. With only the first alternative, it and the main name are even. A name
    // that gives no buffer passes the turn to the next.
    const std::uint32_t lots = second.empty() ? 2 : 3;
    for (const std::u16string_view name : {std::u16string_view(second), std::u16string_view(first)}) {
        if (name.empty() || random_below(engine(), lots) == 0) {
            continue;
        }
        if (auto buffer = play_name(record, name, volume, pan)) {
            return buffer;
        }
    }
    return play_name(record, record.name, volume, pan);
}

void reset_voices() {
    the_priorities.reset();
    the_engine.reset();
}

} // namespace velmora::sound
