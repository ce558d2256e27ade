#pragma once

#include "battle/act/order.h"
#include "battle/act/participant.h"
#include "battle/act/performance.h"
#include "battle/act/scatter.h"
#include "battle/act/suborder.h"
#include "battle/act/use_record.h"
#include "data/tables/skill.h"
#include "foundation/util/hook.h"

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace velmora::Interface {
struct warp_t;
}

namespace velmora::battle::act {

/// Where the player stood when an order was made: its id and area, or 0 and the "no cell" corners without a player.
struct player_at_t {
    gameid::UNIT_ID unit = 0;
    math::rect_t area;
};

[[nodiscard]] player_at_t player_snapshot(const system_t& system);

/// The presentation of one unit's use of a skill or item, and the performance that plays it. Skill resolution fills
/// its targets and suborders while it resolves; executing it builds and plays the performance.
class action_t final : public busiable_t {
public:
    action_t(const user_t& source, std::int32_t count, bool flag, std::shared_ptr<const void> shared_object,
             std::uint8_t mark, const info::skillinf_t& skill, std::int32_t extra);
    ~action_t() override;

    void execute(act_context_t& context) override;

    /// The corner of the player's area when the order was made; worked out, so that it never points elsewhere.
    [[nodiscard]] math::point_t origin() const { return player_at_start.area.origin(); }

    system_t* system = nullptr;
    player_at_t player_at_start;
    std::uint64_t serial = 0;
    info::skillinf_t skill;
    std::int32_t extra = 0;
    std::uint8_t mark = 0;
    user_t user;
    /// A deque, so that a subject stays where it is while more are added.
    std::deque<subject_t> subjects;
    std::int32_t count = 0;
    std::vector<gameid::UNIT_ID> unit_ids;
    std::shared_ptr<Interface::warp_t> warp;
    /// The performance motion, the key of its "btMotion" entry: the use's presentation id; 0x23000001 the plain
    /// attack.
    std::int32_t motion = 0;
    math::rect_t user_area;
    bool flag = false;
    suborder_list_t suborders;
    /// 0 nothing yet, 1 a counted before-hook ran, 2 something took effect, 3 a heavy hit. Only ever raised.
    std::int32_t use_outcome = 0;
    /// False keeps the camera where it is: the aims of this action become empty waits. The battle clears it for a
    /// player whose passive asks for a still stage.
    bool stage_flag = true;
    /// What skill resolution recorded beyond the subjects and suborders.
    use_record_t use;
    /// The object that the warp record keeps, as the maker gave it.
    std::shared_ptr<const void> shared;
    /// The performance's two timelines while it plays; null otherwise.
    Interface::stage_timeline_t* tracks = nullptr;
    /// What the timed parts read beside the user and the subjects.
    performance_t show;
    /// Bit 0: the user's lines 12 and 13 are spoken first; bit 1: lines 33 and 34, and the impact may come after
    /// the motion's end.
    std::uint8_t presentation_flags = 0;
    /// Seconds that the stage stays busy after the performance has settled; 0 none.
    double extra_hold = 0;
    /// The units that the contact's effect reaches, with their areas; the contact then sounds.
    std::map<gameid::UNIT_ID, math::rect_t> sound_units;
    /// Units that get a pop-up image over them, one every 0.5 s, in this order.
    std::vector<gameid::UNIT_ID> popup_units;
    /// The actors that the action scatters; null for none.
    std::unique_ptr<scatter_t> scatter;
    /// The number of the performance among those that played a motion; 0 until it plays one.
    std::int32_t performance_serial = 0;
};

/// The use took effect as a whole: a global effect of its skill answered true.
[[nodiscard]] inline bool has_global_effect(const action_t& performance) {
    return performance.use_outcome > 1;
}

/// The battle's share of an action's construction, run before the warp record is made: the system, the player's
/// place (`player_snapshot`), the still stage for a player with the passive that asks for it, and the units of a skill
/// that involves them all. The battle connects it; until then an action starts without a player.
[[nodiscard]] hook_t<void(action_t&)>& battle_construction();

/// How long the user walks: half a second for each cell between where it stood and where it is shown; 0 in place.
[[nodiscard]] double user_move_time(const action_t& performance);

/// Makes an action order in one allocation.
[[nodiscard]] std::shared_ptr<action_t> make_act_action(const user_t& source, std::int32_t count, bool flag,
                                                        std::shared_ptr<const void> shared_object, std::uint8_t mark,
                                                        const info::skillinf_t& skill, std::int32_t extra);

} // namespace velmora::battle::act
