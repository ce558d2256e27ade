/*
 * Starts voice lines and spaces out those that wait for their speaker's turn. An immediate kind
 * goes straight to the sound layer; another kind does so when its speaker is neither busy nor has
 * lines queued, and otherwise waits in the speak_t node until advance plays it. A line that
 * started passes through after_line, which marks its speaker busy and may send an answer back
 * through speak_voice. The busy table and the weak reference to the current speaker are static, so
 * callers share them whichever core they pass.
 */
#include "interface/actor/speaker.h"

#include "core/scene/core.h"
#include "device/sound/game_sound.h"
#include "foundation/system/elapsed.h"

#include <algorithm>

namespace velmora::Interface {
namespace {

constexpr std::u16string_view accompanying_sound = u"sc025";

bool is_accompanied(std::int32_t kind) {
    return kind == 33 || kind == 34;
}

std::weak_ptr<speak_t>& current_speaker() {
    static std::weak_ptr<speak_t> speaker;
    return speaker;
}

double now() {
    return speaker_hooks().now ? speaker_hooks().now() : ElapsedSeconds();
}

double busy_until(std::int32_t speaker) {
    const auto found = speaker_busy_until().find(speaker);
    return found == speaker_busy_until().end() ? 0.0 : found->second;
}

/// After a line has started: the speaker is busy for a turn, a fixed sound goes with two kinds, and an answer follows.
void after_line(core::core_t& core, const sound::voice_t& line, const std::shared_ptr<sound::buffer_t>& buffer,
                const voice_reactions_t& reactions) {
    if (buffer) {
        buffer->update_gain(1.0f);
    }
    // A time already further ahead is kept: at clock 10.0 the turn ends at 10.25, but an entry of
    // 10.4 stays.
    double& busy = speaker_busy_until()[line.id];
    busy = std::max(now() + speak_t::turn_seconds, busy);
    if (is_accompanied(line.category)) {
        if (speaker_hooks().play_sound) {
            speaker_hooks().play_sound(accompanying_sound);
        } else {
            sound::play(accompanying_sound, 1, 0);
        }
    }
    if (const auto answer = reactions.find(line.category); answer != reactions.end()) {
        // Marking the answering speaker busy comes first, so that an answer of a queued kind waits
        // for its turn instead of starting together with this line. The empty reactions end the
        // chain after one answer.
        speaker_busy_until()[answer->second.first] = speaker_busy_until()[line.id];
        speak_voice(core, {answer->second.first, 0, answer->second.second}, {});
    }
}

void play_now(core::core_t& core, const sound::voice_t& line, const voice_reactions_t& reactions) {
    if (line.id == 0 || line.category == 0) {
        return;
    }
    std::shared_ptr<sound::buffer_t> buffer;
    if (speaker_hooks().play_one) {
        buffer = speaker_hooks().play_one(line);
    } else if (sound::faded_voice_level() > 0) {
        buffer = sound::play_voice_key(line, 1, 0);
    }
    if (buffer) {
        after_line(core, line, buffer, reactions);
    }
}

/// Plays one of the candidates; false when none played.
bool play_any(core::core_t& core, std::span<const sound::voice_t> candidates, const voice_reactions_t& reactions) {
    const sound::played_voice_t played =
        speaker_hooks().play_any ? speaker_hooks().play_any(candidates) : sound::play_voice(candidates, 1, 0);
    if (!played.buffer) {
        return false;
    }
    after_line(core, played.voice, played.buffer, reactions);
    return true;
}

} // namespace

speaker_hooks_t& speaker_hooks() {
    static speaker_hooks_t hooks;
    return hooks;
}

std::map<std::int32_t, double>& speaker_busy_until() {
    static std::map<std::int32_t, double> table;
    return table;
}

bool is_immediate_kind(std::int32_t kind) {
    return kind == 1 || (kind >= 3 && kind <= 14);
}

std::shared_ptr<speak_t> speak_t::instance(core::core_t& core) {
    // A speaker that is still alive but no longer adopted is not reused, since lines would then
    // wait in a node outside the scene.
    if (std::shared_ptr<speak_t> speaker = current_speaker().lock(); speaker && speaker->adopted()) {
        return speaker;
    }
    auto speaker = core.enter(std::make_shared<speak_t>(core));
    current_speaker() = speaker;
    return speaker;
}

void speak_t::advance(const inputter::state_t& /*state*/) {
    // A line played here may queue an answer, so the walk takes one speaker at a time by key.
    for (auto queue = queues_.begin(); queue != queues_.end();) {
        const std::int32_t speaker = queue->first;
        // A line that plays pushes the busy time 0.25 seconds on and ends this loop; an entry that
        // fails to play leaves it unchanged, so the next one is tried in the same pass. Queues
        // added by an answer do not invalidate the map iterator.
        while (!queue->second.empty() && busy_until(speaker) <= now()) {
            const entry_t entry = std::move(queue->second.front());
            queue->second.pop_front();
            play_any(*core_, entry.candidates, entry.reactions);
        }
        // An emptied queue must go, because queues_for tests for the key alone.
        queue = queue->second.empty() ? queues_.erase(queue) : std::next(queue);
    }
    if (queues_.empty()) {
        suicide();
    }
}

void speak_voice(core::core_t& core, const sound::voice_t& voice, const voice_reactions_t& reactions) {
    if (voice.id == 0 || voice.category == 0) {
        return;
    }
    if (is_immediate_kind(voice.category)) {
        play_now(core, voice, reactions);
        return;
    }
    const std::shared_ptr<speak_t> speaker = speak_t::instance(core);
    // A speaker whose busy time has just passed may still have older lines waiting; the new one
    // goes behind them.
    if (busy_until(voice.id) > now() || speaker->queues_for(voice.id)) {
        speaker->queue(voice.id, {{voice}, reactions});
        return;
    }
    play_now(speaker->core(), voice, reactions);
}

void speak_voices(core::core_t& core, std::vector<sound::voice_t>& lines, const voice_reactions_t& reactions) {
    // Immediate kinds move to the back: kinds 2, 5, 20, 1 leave 2 and 20 in front, in no promised
    // order.
    const auto immediate = std::partition(lines.begin(), lines.end(),
                                          [](const sound::voice_t& v) { return !is_immediate_kind(v.category); });
    if (immediate != lines.end()) {
        const std::vector<sound::voice_t> candidates(immediate, lines.end());
        play_any(core, candidates, reactions);
        lines.erase(immediate, lines.end());
    }
    if (lines.empty()) {
        return;
    }
    const std::shared_ptr<speak_t> speaker = speak_t::instance(core);
    std::map<std::int32_t, std::vector<sound::voice_t>> groups;
    for (const sound::voice_t& line : lines) {
        groups[line.id].push_back(line);
    }
    // One line is tried for each free speaker; a group that fails to play is dropped, not queued.
    for (auto& [id, group] : groups) {
        if (busy_until(id) <= now() && !speaker->queues_for(id)) {
            play_any(core, group, reactions);
        } else {
            speaker->queue(id, {std::move(group), reactions});
        }
    }
}

} // namespace velmora::Interface
