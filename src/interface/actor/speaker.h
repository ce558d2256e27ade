#pragma once

#include "core/node/advancer.h"
#include "core/node/suicider.h"
#include "device/sound/voices.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace velmora::core {
class core_t;
}

/// Who speaks when. Some kinds of line play at once; the others wait their speaker's turn, so that one character does
/// not start a line while its last has only just begun. A line may set off another speaker's answer.
namespace velmora::Interface {

/// A line kind to the speaker and kind of the line that answers it.
using voice_reactions_t = std::map<std::int32_t, std::pair<std::int32_t, std::int32_t>>;

/// What the speaker plays through; the sound layer's own unless a test replaces them.
struct speaker_hooks_t {
    std::function<sound::played_voice_t(std::span<const sound::voice_t>)> play_any;
    std::function<std::shared_ptr<sound::buffer_t>(const sound::voice_t&)> play_one;
    std::function<void(std::u16string_view name)> play_sound;
    std::function<double()> now;
};

[[nodiscard]] speaker_hooks_t& speaker_hooks();
/// Until when each speaker is busy; a speaker missing from it is free. It outlives every battle.
[[nodiscard]] std::map<std::int32_t, double>& speaker_busy_until();

/// Kinds 1 and 3 to 14 play at once; the others queue.
[[nodiscard]] bool is_immediate_kind(std::int32_t kind);

/// The queues of lines waiting for their speakers. It lives in the scene while any line waits.
class speak_t final : public advancer::node_t, public suicider::node_t {
public:
    struct entry_t {
        std::vector<sound::voice_t> candidates;
        voice_reactions_t reactions;
    };

    explicit speak_t(core::core_t& core) : core_(&core) {}

    /// The speaker of the core, made when none is registered.
    [[nodiscard]] static std::shared_ptr<speak_t> instance(core::core_t& core);

    void advance(const inputter::state_t& state) override;
    void queue(std::int32_t speaker, entry_t entry) { queues_[speaker].push_back(std::move(entry)); }
    [[nodiscard]] bool queues_for(std::int32_t speaker) const { return queues_.contains(speaker); }
    [[nodiscard]] core::core_t& core() const { return *core_; }

    /// A speaker's next queued line starts no sooner after its last.
    static constexpr double turn_seconds = 0.25;

private:
    std::map<std::int32_t, std::deque<entry_t>> queues_;
    core::core_t* core_;
};

/// One line.
void speak_voice(core::core_t& core, const sound::voice_t& voice, const voice_reactions_t& reactions);
/// A list of candidate lines: one of the immediate ones plays now, the queued ones by speaker. The list is reordered.
void speak_voices(core::core_t& core, std::vector<sound::voice_t>& lines, const voice_reactions_t& reactions);

} // namespace velmora::Interface
