#pragma once

#include "battle/act/part.h"
#include "battle/act/suborder.h"
#include "foundation/util/hook.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace velmora {
class kdl_cursor_t;
class kdl_value_t;
} // namespace velmora

/// The motion timeline table "btMotion": for each action and character, the timed parts of its performance and the
/// reference times that they are placed at.
namespace velmora::battle::act {

/// Reference times of the timing record that a kind word names, in bits 8 to 12. The first set is the base.
namespace anchor_bit {
inline constexpr std::int32_t zero = 0x100;
inline constexpr std::int32_t begin = 0x200;
inline constexpr std::int32_t contact = 0x400;
inline constexpr std::int32_t react = 0x800;
inline constexpr std::int32_t impact = 0x1000;
inline constexpr std::int32_t all = 0x1f00;
} // namespace anchor_bit

/// Variant flags of a kind word, in bits 16 to 27.
namespace motion_flag {
/// Plays when the action has a global effect.
inline constexpr std::uint32_t global = 0x10000;
/// Plays without a global effect when nothing was affected.
inline constexpr std::uint32_t unlisted = 0x20000;
/// Plays when the user moves, or when it stays.
inline constexpr std::uint32_t moving = 0x80000;
inline constexpr std::uint32_t still = 0x100000;
/// Plays without a global effect when something was affected.
inline constexpr std::uint32_t listed = 0x4000000;
} // namespace motion_flag

using part_ptr = std::shared_ptr<part_t>;
/// Parts by anchor bits, then by time offset, each group in document order.
using event_map = std::map<std::int32_t, std::map<double, std::vector<part_ptr>>>;

struct motion_t {
    std::u16string name;
    /// The variant of the attack motion that the user plays; -1 leaves it to the skill.
    std::int32_t variant = -1;
    std::uint32_t flags = 0;
    double length_time = 0;
    std::int32_t length_anchor = 0;
    event_map events;
    event_map events_global;
    event_map events_listed;
    event_map events_unlisted;
    event_map events_moving;
    event_map events_still;
    bool needs_measure = false;
    bool has_hits = false;
    bool flashes_valets = false;
    /// The number that may lead the document entry; the blow part reads its bit 0.
    std::int32_t lead = 0;
};

/// The table's key: the action id in the low 32 bits, the character id in the high ones.
[[nodiscard]] std::uint64_t motion_key(std::int32_t action_id, std::int32_t character_id);

using motion_table_t = std::map<std::uint64_t, motion_t>;

/// Reads a "btMotion" document; what is not as the table expects is skipped.
[[nodiscard]] motion_table_t read_motion_table(const kdl_value_t& root);
/// The table of the game folder's "btMotion", read on first use.
[[nodiscard]] const motion_table_t& motion_table();
/// Forgets the table; the next use reads it again.
void reset_motion_table();

/// The motion of the action for the character, else the action's motion for any character (0); null when neither.
[[nodiscard]] const motion_t* find_motion(const motion_table_t& table, std::int32_t action_id,
                                          std::int32_t character_id);
[[nodiscard]] const motion_t* find_motion(std::int32_t action_id, std::int32_t character_id);

/// The moment of the performance that anchor bits and a time offset name.
[[nodiscard]] double motion_time(const timing_t& timing, std::int32_t anchors, double offset);

/// Makes the part of an event kind from the entry's remaining values; the flags are the kind word's bits 16 to 27.
/// Null for a kind without a part.
using part_maker_t = std::function<part_ptr(kdl_cursor_t& arguments, std::uint32_t flags)>;
/// A part's time or length argument: a finite number, else the part's default. An endless wait would hold the floor.
[[nodiscard]] double finite_argument(const kdl_value_t& value, double fallback);

/// The makers by event kind, 1 to 31. A kind whose part is not built yet has none, and its events make no part.
[[nodiscard]] std::map<std::int32_t, part_maker_t>& part_makers();

/// Which variant of a motion a performance plays.
struct motion_variant_t {
    /// 0 to 3; 2 or more when a global effect of the skill took effect.
    std::int32_t global_state = 0;
    bool affected_empty = true;
    /// The user moves in this performance, or holds a linked change.
    bool user_moves = false;
};

[[nodiscard]] motion_variant_t motion_variant_of(const action_t& performance);

/// Lets the parts that know their own length extend the timing record, then stretches it to the motion's length.
void measure_motion(const motion_t& motion, Interface::interface_t& facade, action_t& performance,
                    const motion_variant_t& variant, timing_t& timing);
/// Makes every part of the variant emit its commands at its moment of the two timelines.
void perform_motion(const motion_t& motion, Interface::stage_timeline_t& points, Interface::interface_t& facade,
                    action_t& performance, const motion_variant_t& variant, timing_t& timing, bool skip);
void perform_motion_events(Interface::stage_timeline_t& points, const event_map& events, Interface::interface_t& facade,
                           action_t& performance, timing_t& timing, std::int32_t motion, bool skip);

} // namespace velmora::battle::act
