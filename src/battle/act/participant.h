#pragma once

#include "data/game_id.h"
#include "platform/math/geometry.h"

#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace velmora::info {
struct unitinf_t;
}
namespace velmora::battle {
class main_t;
class system_t;
} // namespace velmora::battle
namespace velmora::battle::unit {
class unit_t;
}
namespace velmora::battle::logic {
class unit_snapshot_t;
}

/// What the orders know of a unit: copies of its shown state made when the order is built, so that later changes of
/// the battle unit never reach a presentation that is already queued.
namespace velmora::battle::act {

namespace detail {

class pre_unit_t {
public:
    pre_unit_t() = default;
    explicit pre_unit_t(const unit::unit_t& unit);
    virtual ~pre_unit_t() = default;

    gameid::UNIT_ID id = 0;
    /// The first word of the unit's record, its race.
    gameid::RACE_ID data_id = 0;
    const info::unitinf_t* data = nullptr;
    /// The unit's side bytes and the two after them, as one word.
    std::uint32_t shape = 0;
    /// The unit carries condition 0x24000005, which keeps it silent.
    bool held = false;
    /// Set for an npc that keeps itself hidden (its controller's shown byte): its actor shows while it is struck, and
    /// as a user it is faded in for the action's length before it acts. False for every other unit.
    bool present = false;
    bool reserved_a = false;
    bool was_present = false;
    /// The unit's own out-of-play flag.
    bool flag = false;
    bool reserved_b = false;
    /// True means out of play: present by either test, and no holder keeps it alive.
    bool active = false;
    bool reserved_c = false;
};

} // namespace detail

/// What the action order hangs on a participant beyond its shown state.
struct pre_unit_extra_t {
    virtual ~pre_unit_extra_t() = default;
};
struct subject_extra_t {
    virtual ~subject_extra_t() = default;
};

/// What a blown unit was blown into.
struct link_record_t {
    gameid::UNIT_ID id = 0;
    /// 1 when the unit it hit falls.
    std::int32_t fate = 0;
    math::point_t cell;
    bool blocked = false;
    std::weak_ptr<const void> object;
};

class pre_unit_t : public detail::pre_unit_t {
public:
    pre_unit_t();
    explicit pre_unit_t(const unit::unit_t& unit);
    pre_unit_t(pre_unit_t&& other) noexcept;
    ~pre_unit_t() override;

    /// Where the unit stood when the order was made, and where the orders have moved it since.
    math::rect_t area;
    math::rect_t shown_area;
    std::unique_ptr<pre_unit_extra_t> extra;
    std::vector<std::int32_t> records;
    std::map<std::int32_t, std::pair<std::int32_t, std::int32_t>> values;
    std::vector<std::int32_t> more_records;
    /// The effect part's cache of the unit's aim point.
    float aim_x = 0;
    float aim_y = 0;
    bool aim_valid = false;
};

/// The hit points that one act shows for a unit, shared by every copy made after it.
struct hp_ex {
    double before = 0;
    double after = 0;
    double maximum = 0;
    /// The sum of the recorded changes; negative for a loss.
    double total = 0;
    bool force = false;
    /// The HP-state flag shown in the footer.
    std::int32_t kind = 0;
};

/// The party's MP, TP and third value as one act shows them for a target: each from the value it had before the
/// use's first change to the latest, with the cap at that time and the sum of the changes.
struct gauge_changes_t {
    static constexpr std::int32_t absent = std::numeric_limits<std::int32_t>::min();
    struct entry_t {
        /// `absent` until the value first changes.
        std::int32_t before = absent;
        std::int32_t after = 0;
        std::int32_t maximum = 0;
        std::int32_t total = 0;
    };
    /// MP, TP, third value.
    std::array<entry_t, 3> entries;
};

class unit_t : public pre_unit_t {
public:
    unit_t();
    explicit unit_t(const unit::unit_t& unit);
    ~unit_t() override;
    /// Shares `hp` and copies `moves`; the extra record stays with the original.
    unit_t(const unit_t& other);
    unit_t(unit_t&& other) noexcept;
    unit_t& operator=(const unit_t&) = delete;

    /// 1 when the unit falls in this act.
    std::int32_t fate = 0;
    std::int32_t reserved_d = 0;
    /// The moment of the unit's reaction, from the timing record's ninth time; NaN until set.
    double react_time = std::numeric_limits<double>::quiet_NaN();
    std::int32_t reserved_e = 0;
    std::shared_ptr<hp_ex> hp;
    /// What the use healed the unit by.
    double heal_total = 0;
    /// The units that this one carries along: where each started and where it ends.
    std::map<gameid::UNIT_ID, std::pair<math::rect_t, math::rect_t>> moves;
    /// Does not react to a hit unless it was blown into something.
    bool quiet = false;
    /// The lines the unit is to say after the use, as the rules gave them: repeats and lines that others make
    /// redundant are dropped when they are spoken.
    std::vector<std::int32_t> voice_lines;
};

/// Records a change of hit points in the unit's shared record.
void record_hp_change(unit_t& unit, double change, double before, double after, double maximum, std::int32_t kind);

struct pileup_t;

/// How a target takes the blow.
class pre_subject_t {
public:
    pre_subject_t();
    pre_subject_t(pre_subject_t&& other) noexcept;
    virtual ~pre_subject_t();

    /// The whole record that this is part of. Found through the record's own type rather than a stored pointer,
    /// so that it stays right when the record moves.
    [[nodiscard]] virtual pre_unit_t& record() = 0;

    /// The direction it turns to when it reacts; -1 none.
    std::int32_t facing = -1;
    /// What it was blown into.
    std::unique_ptr<link_record_t> link;
    std::shared_ptr<pileup_t> pileups;
    bool reacted = false;
};

/// One target of an action.
class subject_t : public unit_t, public pre_subject_t {
public:
    explicit subject_t(const unit::unit_t& unit);
    /// An empty subject, for records that the action order fills itself.
    subject_t();
    subject_t(subject_t&&) noexcept;
    ~subject_t() override;

    [[nodiscard]] pre_unit_t& record() override { return *this; }

    [[nodiscard]] bool is_linked() const { return link != nullptr; }

    std::unique_ptr<subject_extra_t> subject_extra;
    /// What the use changed of the party's values for this target; null when nothing.
    std::unique_ptr<gauge_changes_t> gauges;
    bool strong = false;
    bool alone = false;
    bool reserved_g = false;
    /// 0 until tested; 2 or more is a hit, 3 or more a strong hit.
    std::int32_t hit_grade = 0;
    /// The race of a character that supports the target's shot; 0 none.
    gameid::RACE_ID supporter = 0;
    /// That supporter's unit when it stands on the floor; 0 none.
    gameid::UNIT_ID floor_supporter = 0;
    bool reserved_h = false;
    /// What a capture made of the target: 1 a new companion joined, 2 a companion of a kind already owned was
    /// captured, 3 a companion was taken back, 4 joined of its own accord; 0 none.
    std::int32_t capture_result = 0;
};

[[nodiscard]] inline bool is_hit(const subject_t& subject) {
    return subject.hit_grade > 1;
}
[[nodiscard]] inline bool is_strong_hit(const subject_t& subject) {
    return subject.hit_grade > 2;
}

/// When a blown unit crashes into the next of its pile-up.
struct crash_timing_t {
    double flight_time = 0;
    double crash_share = 0;
    double crash_time = 0;
    double blow_start = 0;
    /// What the unit was blown into in its own turn; its fall counts for the damage part.
    std::unique_ptr<link_record_t> second_link;
};

/// A unit that a blown target crashes into; `pileups` is the next one of the chain.
struct pileup_t final : pre_unit_t, pre_subject_t, crash_timing_t {
    pileup_t() = default;
    [[nodiscard]] pre_unit_t& record() override { return *this; }
    [[nodiscard]] bool is_linked() const { return link != nullptr; }
};

/// The acting unit of an action.
class user_t : public unit_t {
public:
    /// A user with nothing shown, for records made without a battle unit.
    user_t();
    /// `keep_passives` copies the unit's passive display for the presentation.
    user_t(const unit::unit_t& unit, bool confused, bool keep_passives, std::int32_t used_record);

    main_t* battle = nullptr;
    std::int32_t direction = 0;
    /// An npc's hit serial; 0 for other units.
    std::int32_t npc_hit_serial = 0;
    bool confused = false;
    std::map<std::int32_t, std::int32_t> range_modifiers;
    bool keep_passives = false;
    std::vector<std::int32_t> passive_ids;
    struct passive_entry_t {
        std::int32_t id = 0;
        std::int32_t a = 0;
        std::int32_t b = 0;
    };
    std::vector<passive_entry_t> passive_entries;
    std::set<gameid::UNIT_ID> affected;
    std::shared_ptr<const void> kept;
    /// A user whose record asks for it gets a pause after it has turned.
    bool pause_after_placing = false;
};

} // namespace velmora::battle::act
