#include "battle/act/performance_builder.h"

#include "battle/act/action_camera.h"
#include "battle/act/appearance_orders.h"
#include "battle/act/context.h"
#include "battle/act/cue_parts.h"
#include "battle/act/marker_suborders.h"
#include "battle/act/motion.h"
#include "battle/act/participant_schedule.h"
#include "battle/act/records.h"
#include "battle/act/thrown_flight.h"
#include "core/driver/container.h"
#include "core/driver/node.h"
#include "data/config.h"
#include "data/tables/unit.h"
#include "data/text/message.h"
#include "device/sound/voices.h"
#include "interface/interface.h"
#include "platform/os/code_page.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace velmora::battle::act {
namespace {

using info::skill_flag_t;
using info::unit_flag_t;

/// The motion a performance plays without a motion of its own.
constexpr const char* default_attack_motion = "ATTACK0";
constexpr std::int32_t default_variant = 3;
constexpr std::int32_t friendly_variant = 4;
/// A presentation record id that stands for the unit's own kind.
constexpr std::int32_t own_record = 0x21ffffff;
/// The preamble of an announced use: an item or a spell, else a technique.
constexpr std::int32_t announce_item = 10;
constexpr std::int32_t announce_technique = 11;
constexpr std::int32_t preamble_voice_line = 8;
constexpr std::int32_t attack_voice_line = 5;
constexpr std::int32_t missed_line = 3;
constexpr std::int32_t downed_foe_line = 2;
/// When the first line of a pair is to be said, the second is not.
constexpr std::array<std::pair<std::int32_t, std::int32_t>, 4> redundant_lines{
    {{33, 34}, {15, 16}, {15, 17}, {16, 17}}};
constexpr std::uint8_t hurt_lines_first = 1u << 0;
constexpr std::uint8_t gauge_lines_first = 1u << 1;
/// The screen effect of a contact that reaches units.
constexpr std::int32_t contact_singly = 80;
/// Pop-ups start this long after the stage base, later for a deviltry skill, and follow each other at the interval.
constexpr double early_popups = 0.2;
constexpr double late_popups = 0.35;
constexpr double popup_interval = 0.5;
/// The thrower's motions: a plain throw, and a throw that leaves a trail.
constexpr std::int32_t throw_motion = 0x23000003;
constexpr std::int32_t trail_throw_motion = 0x23000008;
/// Seconds.
constexpr double placing_pause = 0.3;
/// Facings run from 0 to 7; any other leaves the body turned as it is.
constexpr std::int32_t direction_count = 8;
constexpr double preamble_time = 0.75;
constexpr double turn_hold_tail = 0.2;
constexpr double warped_lead_end = 0.005;
constexpr double lead_end = 0.4;
constexpr double warp_watch_after_impact = 0.1;
constexpr double warp_watch_before_settle = 0.5;
constexpr float full_volume = 1.0F;
constexpr std::uint8_t impact_after_end = 1u << 1;
/// The battle-log lines of a unit that went down: a party member, an inanimate unit, one downed by another unit, one
/// taken out of play, and any other.
constexpr std::int32_t fallen_member_line = 110;
constexpr std::int32_t removed_line = 111;
constexpr std::int32_t defeated_line = 112;
constexpr std::int32_t broken_line = 146;
constexpr std::int32_t downed_by_line = 249;
constexpr std::int32_t downed_by_reason = 2;
/// The motion of a party member lying where it fell.
constexpr std::int32_t dead_motion = 7;
/// The bit of a fallen unit's second side byte that the story's hook is told as its result.
constexpr std::uint32_t hook_result_side_bit = 1u << 2;
/// A kind that rings out as it falls, with the sound and volume the tables give it, then marks its source.
constexpr gameid::RACE_ID ringing_kind = 1011;
constexpr std::int32_t ringing_sound_text = 314;
constexpr std::int32_t ringing_volume_cell = 161;
constexpr double ringing_mark_wait = 0.1;
constexpr std::int32_t ringing_mark_singly = 45;

/// One participant that went down in the action, as the battle log and the down motions show it.
struct result_record_t {
    /// The target, the unit of a pile-up or the user it was made from.
    const pre_unit_t* source = nullptr;
    gameid::UNIT_ID unit = 0;
    gameid::RACE_ID kind = 0;
    const info::unitinf_t* data = nullptr;
    std::uint32_t sides = 0;
    /// Non-zero when the unit went down; `removed_now` takes it out of play without a line.
    std::int32_t down = 0;
    /// How it went down, for its line alone.
    std::int32_t reason = 0;
    /// The count that its removal is told: no participant carries one, so every record keeps 0.
    std::int32_t exits = 0;
    /// The unit was blown into another, or another into it: its line waits for the action to settle.
    bool linked = false;
};

/// How a participant went down in the use: taken out of play, defeated by an effect, or felled by its hit points.
[[nodiscard]] std::int32_t down_of(std::int32_t fate, const subject_marks_t* marks) {
    if (marks != nullptr && marks->doa != 0) {
        return marks->doa;
    }
    if (marks != nullptr && marks->defeat > 0) {
        return marks->defeat;
    }
    return fate;
}

/// The battle-log line of a unit that went down and is not of the party.
[[nodiscard]] std::u16string down_log_text(const result_record_t& record, gameid::RACE_ID downer) {
    if (record.data != nullptr && record.data->has(unit_flag_t::inanimate)) {
        bt_message_t line{bt_text_expand(broken_line)};
        return put_unit_name(line, record.kind, text_colour::unit).text;
    }
    if (record.reason == downed_by_reason) {
        bt_message_t line{bt_text_expand(downed_by_line)};
        put_unit_name(line, record.kind, text_colour::unit);
        bt_message_t by{u"<unit>"};
        put_unit_name(by, downer, text_colour::unit);
        return append_coloured_text(line, placeholder_t::str, by.text).text;
    }
    bt_message_t line{bt_text_expand(record.reason > downed_by_reason ? removed_line : defeated_line)};
    return put_unit_name(line, record.kind, text_colour::unit).text;
}

[[nodiscard]] std::u16string fallen_member_text(const result_record_t& record) {
    bt_message_t line{bt_text_expand(fallen_member_line)};
    return put_unit_name(line, record.kind, text_colour::hero).text;
}

[[nodiscard]] std::vector<gameid::UNIT_ID> target_units(const action_t& action) {
    std::vector<gameid::UNIT_ID> units;
    units.reserve(action.subjects.size());
    for (const subject_t& subject : action.subjects) {
        units.push_back(subject.id);
    }
    return units;
}

/// The kind of the announcement before the attack; 0 none.
[[nodiscard]] std::int32_t preamble_kind(const info::skillinf_t& skill) {
    if (skill.has(skill_flag_t::announced_as_item) || skill.has(skill_flag_t::announced_as_spell)) {
        return announce_item;
    }
    if ((skill.has(skill_flag_t::announced_as_technique) || skill.has(skill_flag_t::involves_all_units)) &&
        !skill.has(skill_flag_t::plain_presentation)) {
        return announce_technique;
    }
    return 0;
}

/// The five moments of the motion, with the times that follow from them, before the motion's own parts are measured.
void fill_timing(timing_t& timing, const puppet::timing_t& motion) {
    timing.at_begin = motion.at_begin;
    timing.at_contact = motion.at_contact;
    timing.at_impact = motion.at_impact;
    timing.at_end = motion.at_end;
    timing.at_tail = motion.at_tail;
    timing.at_throw = 0;
    timing.at_react = std::max(timing.at_impact, timing.at_contact);
    timing.at_land = 0;
    timing.at_settle = timing.at_end;
    timing.react_gap = timing.at_react - timing.at_contact;
    timing.flight = 0;
    timing.from_zero = false;
    timing.prelude.reset();
}

/// A time that is no number would break the order of a track's marks and the comparisons below.
void clear_nan(timing_t& timing) {
    for (double* time :
         {&timing.at_begin, &timing.at_contact, &timing.at_impact, &timing.at_end, &timing.at_tail, &timing.at_throw,
          &timing.at_react, &timing.at_land, &timing.at_settle, &timing.react_gap, &timing.flight}) {
        if (std::isnan(*time)) {
            *time = 0;
        }
    }
}

/// The order in which a participant says its lines: without repeats or redundant lines, ascending, except that
/// the flags may bring the hurt lines (12, 13) and then the gauge lines (33, 34) first.
std::vector<std::int32_t> spoken_order(std::vector<std::int32_t> lines, std::uint8_t presentation_flags) {
    std::ranges::sort(lines);
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    for (const auto& [first, second] : redundant_lines) {
        if (std::ranges::binary_search(lines, first)) {
            std::erase(lines, second);
        }
    }
    std::vector<std::int32_t> first;
    const auto bring_forward = [&](std::uint8_t flag, std::initializer_list<std::int32_t> forward) {
        if ((presentation_flags & flag) == 0) {
            return;
        }
        for (const std::int32_t line : forward) {
            if (std::erase(lines, line) != 0) {
                first.push_back(line);
            }
        }
    };
    bring_forward(hurt_lines_first, {12, 13});
    bring_forward(gauge_lines_first, {33, 34});
    first.insert(first.end(), lines.begin(), lines.end());
    return first;
}

class builder_t {
public:
    builder_t(action_t& action, act_context_t& context)
        : action_(action), context_(context), facade_(*context.facade), user_(action.user) {}

    node_ptr build() {
        number_warp();
        const node_ptr base = start_node();
        Interface::stage_timeline_t tracks(facade_, base, make_latch(base));
        action_.tracks = &tracks;
        tracks_ = &tracks;
        performance_token_ = std::make_shared<int>(0);
        list_hit_targets();
        note_effect_area();
        entry_ = find_motion(action_.motion, user_.data_id);
        paired_ = action_.motion == paired_skill;
        show_user();
        action_camera_t camera(action_, context_, tracks);
        camera.frame_start();
        if (action_.warp) {
            context_.add_counted(stage_base(), user_.id, action_.warp);
        }
        place_user();
        play_preamble();
        time_attack_motion();
        play_contact_sounds();
        play_attack_motion();
        if (hooks_) {
            // A thrower stays where it stands: the motion's own steps are left out.
            perform_motion(*entry_, tracks, facade_, action_, variant_, timing_, second_ != nullptr);
        }
        camera.frame_reaction(timing_);
        speak_attack_line();
        speak_participants();
        play_thrown_object();
        schedule_results();
        run_suborders();
        place_moved_units();
        collect_results();
        log_downs();
        speak_hostile_down();
        hold_and_end();
        action_.tracks = nullptr;
        return tracks.actor_track().origin();
    }

private:
    [[nodiscard]] push_point_t stage_base() const { return tracks_->stage_track().origin(); }
    [[nodiscard]] push_point_t actor_base() const { return tracks_->actor_track().origin(); }

    void number_warp() {
        if (action_.warp) {
            action_.warp->serial = warp_serial_counter()++;
        } else {
            warp_serial_counter() = 0;
        }
    }

    /// The node after which the user may start: behind its previous action, the previous focus and its targets.
    node_ptr start_node() {
        const std::int32_t wait =
            user_.data != nullptr && user_.data->has(unit_flag_t::knocked_out_not_killed) ? action_.extra : 0;
        const push_point_t point =
            context_.begin_action_step(user_.id, target_units(action_), wait, action_.warp != nullptr);
        auto node = std::dynamic_pointer_cast<driver::node_t>(point);
        return node ? node : point->push(nullptr);
    }

    /// The stage track starts when the actor track's base has finished: a watch on a token that only a release
    /// behind that base holds.
    node_ptr make_latch(const node_ptr& base) {
        auto latch = std::make_shared<int>(0);
        node_ptr watch = facade_.front_driver()->push(facade_.wait_watch(latch));
        base->push(facade_.release(std::move(latch)));
        return watch;
    }

    void show_user() {
        if (user_.present) {
            stage_base()->push(facade_.show_actor(user_.id, performance_token_, {}, {}, 0));
        }
    }

    void place_user() {
        if (paired_) {
            return;
        }
        const bool lean = (user_.shape & side_dp_panel) == 0;
        stage_base()->push(facade_.turn_actor(user_.id, user_.direction, lean, false));
        if (user_.pause_after_placing && user_.data != nullptr && user_.data->has(unit_flag_t::pauses_after_placing)) {
            tracks_->advance(placing_pause);
        }
    }

    void play_preamble() {
        const info::skillinf_t& skill = action_.skill;
        if (thrown() != nullptr || skill.has(skill_flag_t::no_preamble) || context_.join_token) {
            return;
        }
        const std::int32_t kind = preamble_kind(skill);
        if (kind == 0) {
            return;
        }
        if (kind == announce_technique && skill.has(skill_flag_t::preamble_voice) && !user_.held) {
            stage_base()->push(facade_.voice(user_.id, user_.data_id, preamble_voice_line, {}));
        }
        stage_base()->push(facade_.rs_volume(kind, {user_.area}, user_.id, &user_.area));
        tracks_->advance(preamble_time);
    }

    [[nodiscard]] const thrown_item_t* thrown() const { return action_.use.thrown ? &*action_.use.thrown : nullptr; }

    void time_attack_motion() {
        const thrown_item_t* flying = thrown();
        if (flying != nullptr) {
            const std::int32_t key = paired_ ? paired_skill : flying->flight_flag ? trail_throw_motion : throw_motion;
            second_ = find_motion(key, user_.data_id);
        }
        const motion_t* named = second_ != nullptr ? second_ : entry_;
        name_ = named != nullptr ? os::to_utf8(named->name) : default_attack_motion;
        variant_number_ = named != nullptr && named->variant != -1           ? named->variant
                          : action_.skill.has(skill_flag_t::aims_at_friends) ? friendly_variant
                                                                             : default_variant;
        const puppet::timing_t motion =
            paired_ || name_.empty() ? puppet::timing_t{} : attack_motion_timing(facade_, user_, name_);
        fill_timing(timing_, motion);
        clear_nan(timing_);
        if (named != nullptr) {
            std::int32_t& serial = performance_serial_counter();
            if (++serial == 0) {
                serial = 1;
            }
            action_.performance_serial = serial;
        }
        if (second_ != nullptr) {
            add_flight(thrown_flight_time(*flying));
        }
        hooks_ = entry_ != nullptr && (second_ == nullptr || flying->outcome != thrown_item_t::landed);
        if ((action_.presentation_flags & impact_after_end) == 0) {
            timing_.at_impact = std::min(timing_.at_impact, timing_.at_end);
        }
        if (hooks_) {
            variant_ = motion_variant_of(action_);
            measure_motion(*entry_, facade_, action_, variant_, timing_);
            clear_nan(timing_);
        }
        timing_.at_impact =
            std::max(timing_.at_impact, std::nextafter(timing_.at_contact, std::numeric_limits<double>::infinity()));
        timing_.at_react = std::max(timing_.at_impact, timing_.at_contact);
        timing_.at_land =
            second_ != nullptr ? timing_.at_impact - timing_.at_contact + timing_.at_throw : timing_.at_impact;
    }

    /// The throw leaves at the motion's begin; everything that the object reaches waits for its flight.
    void add_flight(double flight) {
        const double landing = timing_.at_begin + flight;
        timing_.at_throw = timing_.at_begin;
        timing_.flight = flight;
        timing_.at_end = std::max(landing + std::numeric_limits<double>::epsilon(), timing_.at_end);
        timing_.at_begin = timing_.at_contact = timing_.at_impact = timing_.at_react = timing_.at_land = landing;
        timing_.at_settle = std::max(timing_.at_settle, timing_.at_end);
    }

    void play_thrown_object() {
        if (const thrown_item_t* flying = thrown()) {
            play_thrown_flight(facade_, tracks_->stage_track(), timing_, *flying, action_.serial);
        }
        if (action_.scatter) {
            play_scatter(facade_, tracks_->stage_track(), timing_, *action_.scatter, action_.serial);
        }
        if (!action_.popup_units.empty()) {
            const double first = action_.skill.has(skill_flag_t::deviltry) ? late_popups : early_popups;
            const node_ptr start = tracks_->stage_track().at(first);
            double delay = 0;
            for (const gameid::UNIT_ID unit : action_.popup_units) {
                start->push(facade_.wait_time(delay))->push(facade_.pop_image(unit, user_.area.origin(), 1));
                delay += popup_interval;
            }
        }
    }

    void play_contact_sounds() {
        if (!action_.sound_units.empty()) {
            std::vector<std::pair<gameid::UNIT_ID, math::rect_t>> units(action_.sound_units.begin(),
                                                                        action_.sound_units.end());
            tracks_->stage_track()
                .at(timing_.at_contact)
                ->push(facade_.rs_volume_units(contact_singly, user_.area, units))
                ->push(facade_.sound("ef228", full_volume));
        }
        if (paired_) {
            tracks_->stage_track().at(timing_.at_throw)->push(facade_.sound("ef014", full_volume));
        }
    }

    void play_attack_motion() {
        if (name_.empty()) {
            return;
        }
        const bool play = action_.use_outcome >= 2;
        const timing_t::delay_t* prelude = timing_.prelude.get();
        const double start = timing_.from_zero ? 0.0 : prelude != nullptr ? prelude->start : timing_.at_settle;
        const node_ptr main = facade_.motion(user_.id, name_, play, nullptr, variant_number_, start);
        if (prelude == nullptr) {
            actor_base()->push(main);
            return;
        }
        if (!prelude->motion.empty()) {
            actor_base()->push(
                facade_.motion(user_.id, prelude->motion, false, nullptr, prelude->kind, prelude->duration));
        }
        actor_base()->push(facade_.wait_time(prelude->duration))->push(main);
    }

    void speak_attack_line() {
        if (!user_.held && (second_ != nullptr || action_.motion == plain_attack_skill)) {
            tracks_->stage_track()
                .at(timing_.at_throw)
                ->push(facade_.voice(user_.id, user_.data_id, attack_voice_line, {}));
        }
    }

    /// Every target, then the user, says what the use gave it to say, all at the start of the stage track.
    void speak_participants() {
        for (const subject_t& subject : action_.subjects) {
            speak_participant(subject);
        }
        speak_participant(user_);
    }

    void speak_participant(const unit_t& unit) {
        const bool speaks = unit.data != nullptr && unit.data->has(unit_flag_t::speaks);
        if (unit.held || !speaks || unit.voice_lines.empty()) {
            return;
        }
        const auto start = tracks_->stage_track().at(0);
        for (const std::int32_t line : spoken_order(unit.voice_lines, action_.presentation_flags)) {
            auto lines = std::make_shared<Interface::voices_t>();
            lines->push_back({.id = unit.data_id, .sub = 0, .category = line});
            start->push(facade_.voices(std::move(lines), {}));
        }
    }

    /// Each target's, then the user's result; when every target was missed, the user says so.
    void schedule_results() {
        std::int32_t shown = 0;
        std::int32_t missed = 0;
        for (const subject_t& subject : action_.subjects) {
            ++(schedule_subject(facade_, *tracks_, timing_, action_, subject) ? shown : missed);
        }
        schedule_unit(facade_, *tracks_, timing_, action_, user_);
        const bool speaks = user_.data != nullptr && user_.data->has(unit_flag_t::speaks);
        const bool any_missed = std::any_of(action_.subjects.begin(), action_.subjects.end(),
                                            [](const subject_t& subject) { return subject.hit_grade <= 1; });
        if (missed > 0 && shown == 0 && speaks && any_missed && !user_.held) {
            auto lines = std::make_shared<Interface::voices_t>();
            lines->push_back({.id = user_.data_id, .sub = 0, .category = missed_line});
            tracks_->stage_track().at(timing_.at_end)->push(facade_.voices(std::move(lines), {}));
        }
    }

    /// The targets that went down, each once, then the user when it went down itself.
    void collect_results() {
        results_.reserve(action_.subjects.size() + 1);
        std::set<gameid::UNIT_ID> related;
        for (const subject_t& subject : action_.subjects) {
            if (subject.link) {
                related.insert(subject.link->id);
            }
            for (const pileup_t* next = subject.pileups.get(); next != nullptr; next = next->pileups.get()) {
                related.insert(next->id);
            }
        }
        const std::int32_t user_down = down_of(user_.fate, &action_.use.user_marks);
        std::set<gameid::UNIT_ID> logged;
        if (user_down != 0) {
            logged.insert(user_.id);
        }
        for (const subject_t& subject : action_.subjects) {
            const auto marks = action_.use.marks.find(subject.id);
            const std::int32_t down =
                down_of(subject.fate, marks != action_.use.marks.end() ? &marks->second : nullptr);
            // A unit listed twice, or the user among its own targets, is logged once.
            if (down == 0 || !logged.insert(subject.id).second) {
                continue;
            }
            results_.push_back({.source = &subject,
                                .unit = subject.id,
                                .kind = subject.data_id,
                                .data = subject.data,
                                .sides = subject.shape,
                                .down = down,
                                .reason = marks != action_.use.marks.end() ? marks->second.dead_reason : 0,
                                .linked = related.contains(subject.id) || subject.link || subject.pileups});
        }
        // A unit that a blown target crashed into and felled is no target of its own: its record in the chain names
        // it.
        for (const subject_t& subject : action_.subjects) {
            note_linked_down(subject.link.get(), logged);
            for (const pileup_t* next = subject.pileups.get(); next != nullptr; next = next->pileups.get()) {
                note_linked_down(next->link.get(), logged);
                note_linked_down(next->second_link.get(), logged);
            }
        }
        if (user_down != 0) {
            results_.push_back({.source = &user_,
                                .unit = user_.id,
                                .kind = user_.data_id,
                                .data = user_.data,
                                .sides = user_.shape,
                                .down = user_down,
                                .reason = action_.use.user_marks.dead_reason});
        }
    }

    /// The shown record of a unit among the targets and their pile-ups, or null.
    [[nodiscard]] const pre_unit_t* shown_unit(gameid::UNIT_ID id) const {
        for (const subject_t& subject : action_.subjects) {
            if (subject.id == id) {
                return &subject;
            }
            for (const pileup_t* next = subject.pileups.get(); next != nullptr; next = next->pileups.get()) {
                if (next->id == id) {
                    return next;
                }
            }
        }
        return nullptr;
    }

    void note_linked_down(const link_record_t* link, std::set<gameid::UNIT_ID>& logged) {
        if (link == nullptr || link->id == 0) {
            return;
        }
        const pre_unit_t* shown = shown_unit(link->id);
        const auto marks = action_.use.marks.find(link->id);
        const subject_marks_t* own = marks != action_.use.marks.end() ? &marks->second : nullptr;
        const std::int32_t down = down_of(link->fate, own);
        if (shown == nullptr || down == 0 || !logged.insert(link->id).second) {
            return;
        }
        results_.push_back({.source = shown,
                            .unit = link->id,
                            .kind = shown->data_id,
                            .data = shown->data,
                            .sides = shown->shape,
                            .down = down,
                            .reason = own != nullptr ? own->dead_reason : 0,
                            .linked = true});
    }

    /// The battle log's line for each unit that went down: party members at once, and they lie down one after the
    /// other once the action is over; the others' lines, whose fall the removal's own records play.
    void log_downs() {
        timeline_t& stage = tracks_->stage_track();
        push_point_t at_react = stage.at(timing_.at_react);
        push_point_t at_settle = stage.at(timing_.at_settle);
        push_point_t lying = tracks_->actor_track().at(std::max({timing_.at_settle, timing_.at_end, timing_.at_react}));
        const auto log = [&](const result_record_t& record, const std::u16string& text) {
            push_point_t& line = record.linked ? at_settle : at_react;
            line = line->push(facade_.push_log(action_.serial, text));
        };
        for (const result_record_t& record : results_) {
            if ((record.sides & side_dp_panel) == 0) {
                continue;
            }
            log(record, fallen_member_text(record));
            auto token = std::make_shared<int>(0);
            lying = lying->push(facade_.watched_motion(record.unit, dead_motion, token, nullptr, false))
                        ->push(facade_.keep_with_actor(record.unit, std::move(token)));
        }
        for (const result_record_t& record : results_) {
            if ((record.sides & side_dp_panel) != 0) {
                continue;
            }
            if (record.down == 1 && ((record.sides >> 8) & 0xffu) != 0) {
                hostile_down_ = true;
            }
            if (record.down == removed_now) {
                continue;
            }
            const push_point_t down = record.exits != 0 ? tracks_->actor_track().at(timing_.at_react) : at_react;
            if (record.exits == 0 &&
                (record.data == nullptr || !record.data->has(unit_flag_t::knocked_out_not_killed))) {
                log(record,
                    (record.sides & 0xffu) != 0 ? fallen_member_text(record) : down_log_text(record, user_.data_id));
            }
            if (record.kind == ringing_kind) {
                ring_out(down, record);
            }
            present_down(down, record);
        }
    }

    /// Whether the use recorded a presentation of the unit's leaving: its fall, or its actor's removal.
    [[nodiscard]] bool leaving_recorded(gameid::UNIT_ID unit) const {
        return std::any_of(action_.suborders.begin(), action_.suborders.end(), [unit](const auto& suborder) {
            if (const auto* dead = dynamic_cast<const dead_to_hide_like_so*>(suborder.get())) {
                return dead->unit == unit;
            }
            if (const auto* erased = dynamic_cast<const erase_actor_t*>(suborder.get())) {
                return erased->object == unit;
            }
            if (const auto* erased = dynamic_cast<const erase_actors_t*>(suborder.get())) {
                return std::find(erased->ids.begin(), erased->ids.end(), unit) != erased->ids.end();
            }
            return false;
        });
    }

    /// A target that the use took off the floor plays its death and leaves the stage, unless the use recorded how it
    /// leaves (a fallen enemy does). Either way the story hears of the fall of a unit that is not of the party's side,
    /// through the hook that the record's exit count chooses: "kill" for none, told the unit's hook bit. How the unit
    /// went down only words its line. The user's own fall is the rules' to settle.
    void present_down(const push_point_t& down, const result_record_t& record) {
        if (record.source == &user_) {
            return;
        }
        const removal_t removal{.unit = record.unit,
                                .data_id = record.kind,
                                .area = record.source->shown_area,
                                .no_hook = (record.sides & 0xffu) != 0,
                                .hook_result = ((record.sides >> 8) & hook_result_side_bit) != 0,
                                .reason = record.exits,
                                .wait_motion = record.exits == 0 && record.data != nullptr &&
                                               record.data->has(unit_flag_t::waits_for_death_motion),
                                .no_extra_wait =
                                    record.data != nullptr && record.data->has(unit_flag_t::no_extra_death_wait)};
        if (leaving_recorded(record.unit)) {
            std::ignore = ask_removal_hook(facade_, down, removal);
            return;
        }
        std::ignore = remove_unit(facade_, down, removal, std::make_shared<int>(0));
    }

    void ring_out(const push_point_t& down, const result_record_t& record) {
        const std::u16string name = bt_text_expand(ringing_sound_text);
        if (is_game_sound_name(name)) {
            const auto volume = static_cast<float>(config_double_or(ringing_volume_cell, 1.0));
            down->push(facade_.sound(os::to_utf8(name), volume));
        }
        if (record.source != nullptr) {
            down->push(facade_.wait_time(ringing_mark_wait))
                ->push(facade_.rs_volume(ringing_mark_singly, {record.source->area}, record.source->id,
                                         &record.source->area));
        }
    }

    /// A party user that downed a hostile unit says so once the action has settled.
    void speak_hostile_down() {
        const bool speaks = user_.data != nullptr && user_.data->has(unit_flag_t::speaks);
        if (hostile_down_ && (user_.shape & side_dp_panel) != 0 && speaks && !user_.held) {
            auto lines = std::make_shared<Interface::voices_t>();
            lines->push_back({.id = user_.data_id, .sub = 0, .category = downed_foe_line});
            tracks_->stage_track().at(timing_.at_settle)->push(facade_.voices(std::move(lines), {}));
        }
    }

    void run_suborders() {
        if (!recorded_player()) {
            recorded_player() = play_recorded;
        }
        for (const auto& suborder : action_.suborders) {
            if (suborder) {
                suborder->execute(facade_, action_, timing_);
            }
        }
    }

    /// Only the parts of a motion move bodies as a use moves units: a performance that plays none would leave each
    /// moved unit's body on the cell the unit left. So as the attack motion ends, every participant that the use
    /// moved is set on the cell where it now stands, turned the way it now faces.
    void place_moved_units() {
        if (hooks_) {
            return;
        }
        const push_point_t at_end = moment_of(action_, timing_.at_end);
        if (!at_end) {
            return;
        }
        const auto place = [&](const pre_unit_t& unit, std::int32_t facing) {
            const math::point_t from = unit.area.origin();
            const math::point_t to = unit.shown_area.origin();
            // A unit taken off the floor has no cell to stand on.
            if (from == to || to.x < 0 || to.y < 0) {
                return;
            }
            push_point_t point = at_end;
            if (facing >= 0 && facing < direction_count) {
                point = point->push(facade_.turn_actor(unit.id, facing, false, false));
            }
            point->push(facade_.set_cell(unit.id, to));
        };
        place(user_, user_.direction);
        for (const subject_t& subject : action_.subjects) {
            if (subject.id != user_.id) {
                place(subject, subject.facing);
            }
        }
    }

    void hold_and_end() {
        timeline_t& stage = tracks_->stage_track();
        timeline_t& actor = tracks_->actor_track();
        if (context_.join_token) {
            context_.flush_counted(stage.at(timing_.at_settle));
        }
        if (!battle_fast_forward()() && !action_.skill.has(skill_flag_t::no_turn_hold)) {
            auto hold = std::make_shared<int>(0);
            stage_base()->push(facade_.progress_hold(hold));
            stage.at(std::max(timing_.at_impact, timing_.at_settle) + turn_hold_tail)
                ->push(facade_.release(std::move(hold)));
        } else {
            stage_base()->push(facade_.release(performance_token_));
        }
        // The next action of the unit or of its targets waits for the main end.
        auto main_end = driver::make_driver_stopper();
        main_end->watch(actor_base()->push(facade_.unit_wait(user_.id, performance_token_)));
        for (const subject_t& subject : action_.subjects) {
            main_end->watch(actor_base()->push(facade_.unit_wait(subject.id, performance_token_)));
        }
        const node_ptr settled = actor.at(timing_.at_settle)->push(facade_.release(performance_token_));
        main_end->watch(settled);
        if ((user_.shape & 0xffu) != 0 && !name_.empty()) {
            const double at = action_.warp ? timing_.at_land + warped_lead_end
                                           : std::max(timing_.at_settle, timing_.at_land + lead_end);
            auto lead = driver::make_driver_stopper();
            lead->watch(actor.at(at)->push(facade_.call({})));
            context_.alt_follow = std::move(lead);
        }
        if (action_.skill.has(skill_flag_t::clears_player_panel) &&
            std::any_of(action_.show.hits.begin(), action_.show.hits.end(),
                        [](const subject_t* s) { return (s->shape & side_dp_panel) != 0; })) {
            settled->push(facade_.reset_radar_count(player_panel_slot));
        }
        if (!action_.show.hits.empty() && timing_.at_impact > timing_.at_settle) {
            auto reached = std::make_shared<int>(0);
            for (const subject_t* subject : action_.show.hits) {
                main_end->watch(actor_base()->push(facade_.unit_wait(subject->id, reached)));
            }
            main_end->watch(actor.at(timing_.at_impact)->push(facade_.release(std::move(reached))));
        }
        context_.follow = std::move(main_end);
        if (action_.extra_hold > 0) {
            auto busy = std::make_shared<int>(0);
            actor_base()->push(facade_.odd(busy));
            stage.at(timing_.at_settle + action_.extra_hold)->push(facade_.release(std::move(busy)));
        }
        if (action_.warp) {
            auto warping = std::make_shared<int>(0);
            facade_.front_driver()->push(facade_.wait_watch(warping));
            stage
                .at(std::max(timing_.at_impact + warp_watch_after_impact, timing_.at_settle - warp_watch_before_settle))
                ->push(facade_.release(std::move(warping)));
        }
        performance_token_.reset();
    }

    /// The hit list that the timed parts and the end of the performance read: the targets that were hit, in target
    /// order, less those that the use captured.
    void list_hit_targets() {
        action_.show.hits.clear();
        for (subject_t& subject : action_.subjects) {
            if (is_hit(subject) && subject.capture_result == 0) {
                action_.show.hits.push_back(&subject);
            }
        }
    }

    /// Where the use's effect lands, for the parts that play there: the area that the use focused on. A use without a
    /// focus leaves it without cells.
    void note_effect_area() {
        const math::rect_t& focus = action_.use.focus;
        if (focus.right > focus.left && focus.bottom > focus.top) {
            action_.show.effect_area = focus;
        }
    }

    /// The slot of the HUD's unit panel that a skill clearing the player's panel empties.
    static constexpr std::int32_t player_panel_slot = 13;

    action_t& action_;
    act_context_t& context_;
    Interface::interface_t& facade_;
    user_t& user_;
    Interface::stage_timeline_t* tracks_ = nullptr;
    std::shared_ptr<int> performance_token_;
    std::vector<result_record_t> results_;
    bool hostile_down_ = false;
    const motion_t* entry_ = nullptr;
    /// The thrower's motion, for an action that throws something.
    const motion_t* second_ = nullptr;
    bool paired_ = false;
    bool hooks_ = false;
    std::string name_;
    std::int32_t variant_number_ = default_variant;
    motion_variant_t variant_;
    timing_t timing_;
};

} // namespace

std::int32_t& warp_serial_counter() {
    static std::int32_t serial = 0;
    return serial;
}

std::int32_t& performance_serial_counter() {
    static std::int32_t serial = 0;
    return serial;
}

hook_t<bool()>& battle_fast_forward() {
    static hook_t<bool()> hook;
    return hook;
}

puppet::timing_t attack_motion_timing(Interface::interface_t& facade, const user_t& user, const std::string& name) {
    if (facade.informer(user.id) != nullptr || user.data == nullptr) {
        return facade.animation_timing(user.id, name);
    }
    const std::int32_t record = user.data->appearance_id == own_record ? user.data_id : user.data->appearance_id;
    return facade.record_animation_timing(record, name);
}

node_ptr build_order(action_t& action, act_context_t& context) {
    return builder_t(action, context).build();
}

} // namespace velmora::battle::act
