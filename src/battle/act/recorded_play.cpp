/*
 * Turns a recorded suborder into commands on the performance's stage track. play_recorded wraps
 * the facade, the performance and its timing in a moment_t, then tries the record types until one
 * matches; the play overload for that type picks a time, takes the push point there and hangs its
 * commands on it. Commands pushed on one point start side by side, while a command pushed on the
 * result of another push follows that one. Nothing waits here: delays are wait commands in the
 * chain.
 */
#include "battle/act/action.h"
#include "battle/act/appearance_orders.h"
#include "battle/act/marker_suborders.h"
#include "battle/act/records.h"
#include "device/sound/voices.h"
#include "interface/interface.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace velmora::battle::act {
namespace {

constexpr double ignition_sound_wait = 0.1;
constexpr double speech_wait = 0.25;
constexpr std::int32_t death_motion = 7;
constexpr double death_wait = 0.5;
/// The count of a fade that lasts until its token goes.
constexpr std::int32_t endless_fade = -1;
// Bits of a unit's shape. The player's bit is tested first, so a unit that carried both would
// update only the player's gauge.
constexpr std::uint32_t player_side = 1u << 0;
constexpr std::uint32_t companion_side = 1u << 1;

// Holds references only, so it must not outlive the play_recorded call that makes it.
struct moment_t {
    Interface::interface_t& facade;
    action_t& performance;
    timing_t& timing;

    // Follows tracks without a test; play_recorded has already turned away a performance that has
    // none.
    [[nodiscard]] push_point_t at(double seconds) const { return performance.tracks->stage_track().at(seconds); }
    /// The seventh time for what comes late, else the second.
    [[nodiscard]] double late_or_contact_time(bool late) const { return late ? timing.at_react : timing.at_contact; }
    [[nodiscard]] push_point_t late_or_contact(bool late) const { return at(late_or_contact_time(late)); }
};

/// The side bytes of a unit of the performance; 0 for a unit that takes no part in it.
std::uint32_t sides_of(const action_t& performance, gameid::UNIT_ID unit) {
    // The user is looked up before the subjects, so a user who is also a subject answers with the
    // user's shape.
    if (performance.user.id == unit) {
        return performance.user.shape;
    }
    const auto found = std::find_if(performance.subjects.begin(), performance.subjects.end(),
                                    [&](const subject_t& subject) { return subject.id == unit; });
    return found == performance.subjects.end() ? 0 : found->shape;
}

// Keeps ASCII and turns each other UTF-16 unit into one underscore, so a character stored as a
// surrogate pair becomes two.
std::string narrow(const std::u16string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char16_t c : text) {
        out.push_back(c < 0x80 ? static_cast<char>(c) : '_');
    }
    return out;
}

void play(const moment_t& m, const log_line_t& line) {
    const push_point_t point = m.at(selected_time(line.kind, m.timing));
    const std::uint64_t serial = line.serial != 0 ? line.serial : m.performance.serial;
    // The holder is handed on rather than read here, because its flag may still change before the
    // line's moment comes.
    if (line.holder) {
        point->push(m.facade.push_guarded_log(serial, line.text, {}, line.holder));
    } else {
        point->push(m.facade.push_log(serial, line.text));
    }
}

void play(const moment_t& m, const show_hp_t& shown) {
    // A flagted record shows at the very start of the stage track instead of at the settling time.
    const push_point_t point = m.at(shown.flag ? 0 : m.timing.at_settle);
    const std::uint32_t sides = sides_of(m.performance, shown.unit);
    if ((sides & player_side) != 0) {
        point->push(m.facade.update_player_hp(shown.hp, shown.max_hp, false));
    } else if ((sides & companion_side) != 0) {
        point->push(m.facade.update_valet_hp(shown.unit, shown.hp, shown.max_hp));
    }
    // The footer is updated for any unit, even one for which sides_of found no side.
    point->push(m.facade.footer_hp(shown.unit, shown.hp, shown.max_hp, shown.pinch ? 1 : 0));
}

void play(const moment_t& m, const show_consumed_t& consumed) {
    const push_point_t point = m.at(m.timing.at_begin);
    // Unset hp and dp are NaN, which is unequal even to itself and so needs isnan; unset mp and tp
    // are an ordinary integer that can be compared.
    if (!std::isnan(consumed.now.hp)) {
        point->push(m.facade.update_player_hp(consumed.now.hp, consumed.maximum.hp, false));
    }
    if (consumed.now.mp != show_consumed_t::unset) {
        point->push(m.facade.update_mp(consumed.now.mp, consumed.maximum.mp));
    }
    if (consumed.now.tp != show_consumed_t::unset) {
        point->push(m.facade.update_tp(consumed.unit, consumed.now.tp, consumed.maximum.tp, false));
    }
    if (!std::isnan(consumed.now.dp)) {
        // Drops the fraction towards zero, so -3.7 becomes -3. The upper bound is the largest
        // float below 2^31: the greatest int32 would round up to 2^31 as a float, and casting that
        // back is undefined.
        const float dp = std::clamp(std::trunc(consumed.now.dp), -2147483648.0f, 2147483520.0f);
        point->push(m.facade.change_dp(static_cast<std::int32_t>(dp), false));
    }
    if (consumed.voice) {
        Interface::voices_t lines;
        for (const unit::speech_entry_t& entry : *consumed.voice) {
            lines.push_back({.id = entry.race, .sub = entry.reserved, .category = entry.kind});
        }
        // The lines come a quarter of a second after the end time, apart from the gauges, which
        // change at the beginning.
        m.at(m.timing.at_end + speech_wait)
            ->push(m.facade.voices(std::make_shared<const Interface::voices_t>(std::move(lines)), {}));
    }
}

void play(const moment_t& m, const erase_actors_t& erased) {
    push_point_t point = m.late_or_contact(erased.late);
    if (erased.held) {
        // The move leaves the record's pointer empty, so playing the record again would skip this
        // step. The erasures below then hang on the release and start after it.
        point = point->push(m.facade.release(std::move(erased.held)));
    }
    // The actors are erased side by side.
    for (const gameid::UNIT_ID id : erased.ids) {
        if (erased.effect == 0) {
            point->push(m.facade.erase_actor(id));
        } else {
            // The effect comes first in the chain, so the actor is still there while it starts.
            point->push(m.facade.erase_effect(id, erased.effect))->push(m.facade.erase_actor(id));
        }
    }
}

void play(const moment_t& m, const erase_actor_t& erased) {
    const push_point_t point = m.late_or_contact(erased.flag);
    // A zero or negative delay needs neither fade nor token.
    if (erased.delay <= 0) {
        point->push(m.facade.erase_actor(erased.object));
        return;
    }
    auto token = std::make_shared<int>(0);
    // The fade lasts as long as the token, so the token is released only after the actor is
    // erased; an earlier release would end the fade with the actor still on stage. Moving the
    // token in the last push is sound because C++17 evaluates the chain before it, so fade_actor
    // has already received its copy.
    point->push(m.facade.fade_actor(erased.object, token, {}, {}, endless_fade, 0.0))
        ->push(m.facade.wait_time(erased.delay))
        ->push(m.facade.erase_actor(erased.object))
        ->push(m.facade.release(std::move(token)));
}

void play(const moment_t& m, const ignite_actor_t& ignited) {
    const push_point_t point = m.at(m.timing.at_contact);
    point->push(m.facade.ignite_actor(ignited.object, ignited.first, false));
    if (ignited.first && ignited.second) {
        // Hangs on the same point as the ignition, so the sound comes 0.1 seconds after contact
        // however long the ignition takes.
        point->push(m.facade.wait_time(ignition_sound_wait))->push(m.facade.sound("sb050", 1.0f));
    }
}

void play(const moment_t& m, const sound_so& sound) {
    // The record's flag starts as true, so a sound plays at the reaction time unless it is
    // cleared.
    m.late_or_contact(sound.flag)->push(m.facade.sound(narrow(sound.file), sound.volume));
}

void play(const moment_t& m, const show_hide_so& hidden) {
    m.at(m.timing.at_contact)->push(m.facade.fade_actor(hidden.unit, {}, {}, {}, 0, 0.0));
}

void play(const moment_t& m, const dead_to_hide_like_so& dead) {
    const push_point_t point = m.at(m.timing.at_settle);
    if (dead.mode == 0) {
        point->push(m.facade.dead(dead.unit, dead.keep_actor));
        return;
    }
    auto token = std::make_shared<int>(0);
    push_point_t next = point;
    if (!dead.keep_actor) {
        // The motion and its watcher form a branch of their own. next stays on the settling point,
        // so they do not delay the death command by themselves.
        next->push(m.facade.watched_motion(dead.unit, death_motion, token, nullptr, false))
            ->push(m.facade.watch_with_actor(dead.unit, token));
        if (death_waits_of(dead.race).wait_motion) {
            // Only races that wait for their motion move next forward: a motion of 1.2 seconds
            // puts the death command 1.7 seconds after the settling time. The length is read now,
            // during the call.
            next = next->push(m.facade.wait_time(m.facade.motion_length(dead.unit, death_motion) + death_wait));
        }
    }
    // The token shared with the watched motion goes only after the death command.
    next->push(m.facade.dead(dead.unit, dead.keep_actor))->push(m.facade.release(std::move(token)));
}

void play(const moment_t& m, const shake_so& shake) {
    // With a mark at 2.0, a duration of 0.5 and a lead of 0.5, the shake starts at 1.75 and ends
    // at 2.25.
    const double mark = m.late_or_contact_time(shake.flag) - shake.lead * shake.duration;
    m.at(mark)->push(m.facade.shake(static_cast<float>(shake.strength), shake.duration));
}

/// Just before the third time, so that the map's cells are touched with the reaction's end and never after it.
void play(const moment_t& m, const touch_ladar_so& touched) {
    std::vector<std::uint32_t> cells;
    cells.reserve(touched.cells.size());
    for (const std::int32_t cell : touched.cells) {
        // A negative cell would wrap: -1 becomes 4294967295.
        cells.push_back(static_cast<std::uint32_t>(cell));
    }
    m.at(just_before(m.timing.at_impact))->push(m.facade.touch_radar(std::move(cells)));
}

template <class Record>
bool try_play(const moment_t& m, const recorded_t& record) {
    // The pointer form of the cast answers null on a mismatch instead of throwing.
    if (const auto* typed = dynamic_cast<const Record*>(&record)) {
        play(m, *typed);
        return true;
    }
    return false;
}

} // namespace

/// Plays what skill resolution recorded, at the moments of the performance that each record names.
void play_recorded(const recorded_t& record, Interface::interface_t& facade, action_t& performance, timing_t& timing) {
    // Without tracks there is no point to push on, so the record is dropped.
    if (performance.tracks == nullptr) {
        return;
    }
    const moment_t m{facade, performance, timing};
    // The chain stops at the first match. The record types are final, so at most one can match and
    // their order does not matter. A type absent from this list shows nothing, so a new record
    // needs both a play overload and an entry here.
    std::ignore = try_play<log_line_t>(m, record) || try_play<show_hp_t>(m, record) ||
                  try_play<show_consumed_t>(m, record) || try_play<erase_actors_t>(m, record) ||
                  try_play<erase_actor_t>(m, record) || try_play<ignite_actor_t>(m, record) ||
                  try_play<sound_so>(m, record) || try_play<show_hide_so>(m, record) ||
                  try_play<dead_to_hide_like_so>(m, record) || try_play<touch_ladar_so>(m, record) ||
                  try_play<shake_so>(m, record);
}

} // namespace velmora::battle::act
