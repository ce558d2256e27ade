#pragma once

#include "data/game_id.h"
#include "platform/math/geometry.h"
#include "platform/math/vector.h"
#include "store/records/item_record.h"

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace velmora::battle::unit {
class unit_t;
}

/// What skill resolution records in a use's presentation order beyond its targets and suborders.
namespace velmora::battle::act {

/// A thrown or held item's flight.
struct thrown_item_t {
    enum outcome_t : std::int32_t { landed = 0, struck = 1, no_room = 2, broke = 3 };

    gameid::UNIT_ID object = 0;
    float length = 0;
    math::point_t start;
    math::point_t aim;
    math::point_t end;
    std::shared_ptr<const void> counter;
    float value_a = 0;
    float value_b = 0;
    /// At most 1.
    double time = 1;
    std::int32_t outcome = landed;
    bool flight_flag = false;
    std::shared_ptr<const std::u16string> text;
};

/// What one use did to one of its targets, beside the target's subject.
struct subject_marks_t {
    bool excluded = false;
    /// 0 none; the lowest int32 makes the removal check remove the unit with removal kind 6.
    std::int32_t doa = 0;
    std::int32_t dead_reason = 0;
    /// Positive when an effect of the use defeated the target.
    std::int32_t defeat = 0;
    struct reaction_t {
        std::int32_t id = 0;
        std::int32_t value = 0;
        bool set = false;
    } reaction;
};

inline constexpr std::int32_t removed_now = std::numeric_limits<std::int32_t>::min();

struct use_record_t {
    math::rect_t focus;
    /// x + width * y.
    std::vector<std::int32_t> focus_cells;
    /// The targets were handed over by the caller, not collected from an area.
    bool preset = false;
    std::vector<std::int32_t> event_codes;
    std::optional<thrown_item_t> thrown;
    std::optional<std::vector<data::item_record_t>> consumed;
    /// The presentation asks to know the first target.
    bool wants_first_target = false;
    std::weak_ptr<unit::unit_t> first_target;
    /// Units whose follow-up the presentation shows after the use.
    std::vector<gameid::UNIT_ID> follow_ups;
    /// By the target's unit id: the order's subjects are searched by it.
    std::map<gameid::UNIT_ID, std::size_t> subject_index;
    std::map<gameid::UNIT_ID, subject_marks_t> marks;
    /// The user's own removal, when the use defeated it.
    subject_marks_t user_marks;
    /// The cells that the user passed one step at a time, in order.
    std::vector<math::rect_t> user_path;
    /// The user ended the use elsewhere.
    bool user_moved = false;
    /// A target evaded the attack by its passive.
    bool evaded = false;
    /// The units (by id and cell) whose reflection of the use is already logged: once each in an order.
    std::set<std::pair<gameid::UNIT_ID, std::int32_t>> reflections;
    /// Where the use aims; a dash stops before it. Empty until a kind sets it.
    std::optional<math::rect_t> aim;
    /// What landed or broke on the floor, shown from the origin cell.
    struct floor_event_t {
        /// 0 landed, 1 the whole object broke, 2 part of its stack broke.
        std::int32_t kind = 0;
        gameid::UNIT_ID object = 0;
        math::point_t cell;
        std::shared_ptr<int> counter;
        bool flag_a = false;
        bool flag_b = false;
        std::u16string text;
    };
    struct floor_events_t {
        math::vec2_t origin;
        std::vector<floor_event_t> events;
    };
    std::optional<floor_events_t> floor_events;
};

} // namespace velmora::battle::act
