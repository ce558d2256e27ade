/*
 * Reads the motion table and plays its entries on the timelines of a performance. Reading sorts
 * the parts of each motion into six maps by variant flags, keyed by anchor bits and offset. At
 * play time the variant picks three of these maps; measure_motion may first lengthen the timing
 * record, and perform_motion_events then turns each key into a time and lets the parts emit there.
 * The maps store anchors instead of finished times, so one table serves performances of different
 * timing. The table is shared, loaded on first use, and freed by reset_motion_table.
 */
#include "battle/act/motion.h"

#include "battle/act/action.h"
#include "klib/kdl_file.h"
#include "klib/kdl_reader.h"
#include "klib/load_once.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace velmora::battle::act {
namespace {

constexpr kdl_load_spec_t motion_file{.name = u"btMotion"};

constinit load_once_t once;
// Owned by this file: motion_table allocates it and reset_motion_table deletes it.
constinit motion_table_t* loaded = nullptr;

// A kind word holds the event kind in bits 0 to 7, the anchors in bits 8 to 12 and the flags in
// bits 16 to 27. So 0x00080003 is kind 3 for a user that moves.
constexpr std::uint32_t event_kind_mask = 0xffu;
constexpr std::uint32_t flag_mask = 0x0fff0000u;
constexpr std::int32_t length_kind = 0x80;
constexpr std::uint32_t any_affected_variant = motion_flag::global | motion_flag::unlisted | motion_flag::listed;
constexpr std::int32_t global_effect_state = 2;

/// The anchor bits in the order in which they are chosen as base and second.
constexpr std::array<std::int32_t, 5> anchor_order{anchor_bit::zero, anchor_bit::begin, anchor_bit::contact,
                                                   anchor_bit::react, anchor_bit::impact};

double reference_time(const timing_t& timing, std::int32_t bit) {
    switch (bit) {
    case anchor_bit::zero: return 0;
    case anchor_bit::begin: return timing.at_begin;
    case anchor_bit::contact: return timing.at_contact;
    case anchor_bit::react: return timing.at_react;
    case anchor_bit::impact: return timing.at_impact;
    default: return timing.at_end;
    }
}

// A head that fails this test counts as word 0, so a floating-point number is never cut down to a
// kind.
bool is_integer(const kdl_value_t& value) {
    const kdl_type_t type = value.type();
    return type == kdl_type_t::signed_int || type == kdl_type_t::unsigned_int;
}

/// A number, finite; anything else is the fallback.
double finite_or(const kdl_value_t& value, double fallback) {
    if (!value.is_number()) {
        return fallback;
    }
    const double read = value.to_double(fallback);
    return std::isfinite(read) ? read : fallback;
}

/// The state of one motion array while it is read: the time mark that the next events are placed at.
struct reading_t {
    // The mark stays in force until another anchor entry replaces it. Events in front of the first
    // one lie at time 0.
    std::int32_t anchor = anchor_bit::zero;
    double time = 0;
};

// Files one part under every affected variant that its flags name. The same shared part may then
// sit in several maps, but a performance plays only one of those three, so it does not emit twice.
void file_part(motion_t& motion, std::uint32_t flags, std::int32_t anchor, double time, part_ptr part) {
    if (part->needs_measure()) {
        motion.needs_measure = true;
    }
    if (part->hits()) {
        motion.has_hits = true;
    }
    if (part->flashes_valets()) {
        motion.flashes_valets = true;
    }
    std::vector<event_map*> maps;
    if ((flags & motion_flag::global) != 0) {
        maps.push_back(&motion.events_global);
    }
    if ((flags & motion_flag::listed) != 0) {
        maps.push_back(&motion.events_listed);
    }
    if ((flags & motion_flag::unlisted) != 0) {
        maps.push_back(&motion.events_unlisted);
    }
    // The moving and still flags count only when no affected variant is named. A part with both
    // global and moving goes to the global map alone and plays whether or not the user moves.
    if (maps.empty()) {
        if ((flags & motion_flag::moving) != 0) {
            maps.push_back(&motion.events_moving);
        } else if ((flags & motion_flag::still) != 0) {
            maps.push_back(&motion.events_still);
        } else {
            maps.push_back(&motion.events);
        }
    }
    for (event_map* map : maps) {
        (*map)[anchor][time].push_back(part);
    }
}

void read_entry(motion_t& motion, reading_t& reading, const kdl_value_t& entry) {
    kdl_cursor_t cursor(entry);
    const kdl_value_t& head = cursor.next();
    // The kind word is 32 bits wide whatever width the document stored it in.
    const auto word = is_integer(head) ? static_cast<std::uint32_t>(head.to_uint64(0)) : 0u;
    const auto anchors = static_cast<std::int32_t>(word & anchor_bit::all);
    const auto kind = static_cast<std::int32_t>(word & event_kind_mask);
    const std::uint32_t flags = word & flag_mask;
    // A word with any anchor bit only sets the mark, and its kind and flags are ignored. Several
    // bits may be set at once; motion_time sorts out which is the base.
    if (anchors != 0) {
        reading.anchor = anchors;
        reading.time = finite_or(cursor.next(), 0);
        return;
    }
    // The length is the current mark, so this entry must come after the anchor entry that gives
    // its time. A later length entry replaces an earlier one.
    if (kind == length_kind) {
        motion.flags = flags;
        motion.length_time = reading.time;
        motion.length_anchor = reading.anchor;
        return;
    }
    const auto& makers = part_makers();
    const auto maker = makers.find(kind);
    // Makers are looked up while the table is read. One that is added afterwards has no effect on
    // a table already loaded until that table is reset.
    if (maker == makers.end() || !maker->second) {
        return;
    }
    if (part_ptr part = maker->second(cursor, flags)) {
        file_part(motion, flags, reading.anchor, reading.time, std::move(part));
    }
}

void read_motion(motion_t& motion, const kdl_value_t& array) {
    const auto elements = array.elements();
    std::size_t at = 0;
    // Both leading values are optional: a number, then a name. Whatever is not an array after them
    // is passed over.
    if (at < elements.size() && elements[at].is_number()) {
        motion.lead = elements[at].to_int(0);
        ++at;
    }
    if (at < elements.size() && !elements[at].is_array()) {
        motion.name = elements[at].to_wstring();
        ++at;
    }
    reading_t reading;
    for (; at < elements.size(); ++at) {
        if (elements[at].is_array()) {
            read_entry(motion, reading, elements[at]);
        }
    }
}

/// The maps that a variant plays, in playing order.
std::array<const event_map*, 3> played_maps(const motion_t& motion, const motion_variant_t& variant) {
    // The global state is tested first, so at 2 or more neither the listed nor the unlisted events
    // play, whatever was affected.
    const event_map* affected = nullptr;
    if (variant.global_state >= global_effect_state) {
        affected = &motion.events_global;
    } else if (variant.affected_empty) {
        affected = &motion.events_unlisted;
    } else {
        affected = &motion.events_listed;
    }
    return {&motion.events, affected, variant.user_moves ? &motion.events_moving : &motion.events_still};
}

} // namespace

std::uint64_t motion_key(std::int32_t action_id, std::int32_t character_id) {
    // Each id goes through 32 unsigned bits first; a negative action id would otherwise spread its
    // sign into the character's half. Action 5 for character 2 gives 0x0000000200000005.
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(character_id)) << 32u) |
           static_cast<std::uint32_t>(action_id);
}

motion_table_t read_motion_table(const kdl_value_t& root) {
    motion_table_t table;
    for (const kdl_member_t& action : root.members()) {
        if (!action.value.is_object()) {
            continue;
        }
        const std::int32_t action_id = kdl_text_to_int(action.key);
        for (const kdl_member_t& character : action.value.members()) {
            // An empty array makes no entry, so the lookup can still fall back to the action's
            // motion for character 0.
            if (!character.value.is_array() || character.value.elements().empty()) {
                continue;
            }
            // Keys that convert to the same ids share one motion: their events add up, while a
            // later lead, name or length replaces the earlier one.
            read_motion(table[motion_key(action_id, kdl_text_to_int(character.key))], character.value);
        }
    }
    return table;
}

const motion_table_t& motion_table() {
    once.ensure([] {
        auto* table = new motion_table_t;
        // Published before the read, so a document that fails to load is reported and leaves an
        // empty table instead of a null pointer.
        loaded = table;
        try {
            const kdl_document_t document = load_kdl_document(motion_file);
            *table = read_motion_table(document.root());
        } catch (const std::exception& error) {
            kdl_report_load_error(motion_file, error);
        }
    });
    return *loaded;
}

void reset_motion_table() {
    // Frees every motion, so references from motion_table and pointers from find_motion must not
    // be kept across this call.
    once.reset([] {
        delete loaded;
        loaded = nullptr;
    });
}

const motion_t* find_motion(const motion_table_t& table, std::int32_t action_id, std::int32_t character_id) {
    auto found = table.find(motion_key(action_id, character_id));
    if (found == table.end() && character_id != 0) {
        found = table.find(motion_key(action_id, 0));
    }
    return found == table.end() ? nullptr : &found->second;
}

const motion_t* find_motion(std::int32_t action_id, std::int32_t character_id) {
    return find_motion(motion_table(), action_id, character_id);
}

double motion_time(const timing_t& timing, std::int32_t anchors, double offset) {
    // Picks the first set bit in the fixed order, not the earliest time. Without a set bit the
    // offset counts from at_end.
    const auto base =
        std::find_if(anchor_order.begin(), anchor_order.end(), [&](std::int32_t bit) { return (anchors & bit) != 0; });
    if (base == anchor_order.end()) {
        return timing.at_end + offset;
    }
    const double b = reference_time(timing, *base);
    const auto second =
        std::find_if(std::next(base), anchor_order.end(), [&](std::int32_t bit) { return (anchors & bit) != 0; });
    if (second == anchor_order.end()) {
        return b + offset;
    }
    // The second anchor scales the offset about its own time by the base; an offset equal to it stays put.
    const double e = reference_time(timing, *second);
    // With begin at 0.5, contact at 2.0 and an offset of 3.0 this gives 2.0 + 1.0 * 0.5 = 2.5. A
    // base of zero makes the factor 0, so the result is the second anchor's time whatever the
    // offset.
    return e == offset ? e : e + (offset - e) * b;
}

double finite_argument(const kdl_value_t& value, double fallback) {
    return finite_or(value, fallback);
}

std::map<std::int32_t, part_maker_t>& part_makers() {
    // Built on the first call, so makers can be added during static initialisation in any order.
    static std::map<std::int32_t, part_maker_t> makers;
    return makers;
}

motion_variant_t motion_variant_of(const action_t& performance) {
    const user_t& user = performance.user;
    // Only the left and top edges are compared, so a change of size alone does not count as a
    // move.
    return {.global_state = performance.use_outcome,
            .affected_empty = user.affected.empty(),
            .user_moves = user.area.left != user.shown_area.left || user.area.top != user.shown_area.top};
}

void measure_motion(const motion_t& motion, Interface::interface_t& facade, action_t& performance,
                    const motion_variant_t& variant, timing_t& timing) {
    if (motion.needs_measure) {
        for (const event_map* map : played_maps(motion, variant)) {
            for (const auto& [anchor, groups] : *map) {
                for (const auto& [offset, parts] : groups) {
                    // Worked out anew for each group, because a part measured earlier may have
                    // moved the reference times. Groups come in order of anchor bits and then
                    // offset, which need not be the order of their times.
                    const double time = motion_time(timing, anchor, offset);
                    for (const part_ptr& part : parts) {
                        part->measure(facade, performance, time, timing);
                    }
                }
            }
        }
    }
    // Taken after the parts have measured, so it rests on the extended times. A motion without a
    // length entry has anchor 0 and offset 0, which gives at_end itself and stretches nothing.
    const double length = motion_time(timing, motion.length_anchor, motion.length_time);
    if (length > timing.at_end) {
        timing.at_end = length;
        const bool plain = (motion.flags & any_affected_variant) == 0;
        const bool variant_plays =
            variant.global_state >= global_effect_state &&
            ((motion.flags & motion_flag::global) != 0 ||
             (!variant.affected_empty && (motion.flags & (motion_flag::listed | motion_flag::unlisted)) != 0));
        // The later reference times move only with a length that applies to this variant, and
        // never backwards. With at_end 2.0, at_impact 1.0 and a plain length of 2.5, both become
        // 2.5; otherwise at_end alone does.
        if (plain || variant_plays) {
            timing.at_impact = std::max(timing.at_impact, length);
            timing.at_settle = std::max(timing.at_settle, length);
        }
    }
}

void perform_motion(const motion_t& motion, Interface::stage_timeline_t& points, Interface::interface_t& facade,
                    action_t& performance, const motion_variant_t& variant, timing_t& timing, bool skip) {
    // Parts are placed by the timing as it stands now, so measure_motion has to run first for its
    // longer times to count.
    for (const event_map* map : played_maps(motion, variant)) {
        perform_motion_events(points, *map, facade, performance, timing, motion.lead, skip);
    }
}

void perform_motion_events(Interface::stage_timeline_t& points, const event_map& events, Interface::interface_t& facade,
                           action_t& performance, timing_t& timing, std::int32_t motion, bool skip) {
    // Index 0 is the actor track and index 1 the stage track; the parts rely on this order.
    std::array<push_point_t, 2> roots{points.actor_track().origin(), points.stage_track().origin()};
    std::array<push_point_t, 2> current = roots;
    double last = 0;
    for (const auto& [anchor, groups] : events) {
        for (const auto& [offset, parts] : groups) {
            if (parts.empty()) {
                continue;
            }
            double time = motion_time(timing, anchor, offset);
            // A NaN in the timing record must not become a place on the timelines.
            if (std::isnan(time)) {
                time = 0;
            }
            // Groups in a row that fall on the same time share their points, even under different
            // anchors. Since last begins at 0, events at time 0 use the origins without a lookup.
            if (time != last) {
                last = time;
                // A time before the start, such as an offset of -0.2 from a begin at 0.1, is
                // placed at the origins too.
                current = time <= 0 ? roots
                                    : std::array<push_point_t, 2>{points.actor_track().at(time),
                                                                  points.stage_track().at(time)};
            }
            // Parts emit in document order within a group. They get the points and the timing by
            // reference, so what one changes there is seen by those after it.
            for (const part_ptr& part : parts) {
                part->emit(current, facade, performance, time, timing, motion, skip);
            }
        }
    }
}

} // namespace velmora::battle::act
