#pragma once

#include "battle/unit/object.h"
#include "data/random/xorshift.h"
#include "data/tables/level.h"
#include "data/tables/master.h"
#include "store/passives/queries.h"
#include "store/records/passive_map.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace velmora::info {
struct captureinf_t;
struct skillinf_t;
} // namespace velmora::info
namespace velmora::battle::logic {
class log_t;
class ai_t;
class pc_t;
} // namespace velmora::battle::logic

namespace velmora::battle::unit {

class unit_t;

/// The four stat values; the first is the maximum hit points.
using stat_block_t = std::array<double, 4>;

/// The process-wide counter of unit serials; a unit's id keeps its low 24 bits.
[[nodiscard]] constexpr gameid::UNIT_ID unit_id_for_serial(std::int32_t serial) {
    return static_cast<gameid::UNIT_ID>((static_cast<std::uint32_t>(serial) & 0xffffffu) | 0x20000000u);
}

/// The 64-bit default state that stands in for a seed of two zero words.
inline constexpr std::uint64_t default_unit_seed = 88172645463325252ull;

/// A unit named by its id, with a weak reference for when it still exists.
struct unit_ref_t {
    gameid::UNIT_ID id = 0;
    std::weak_ptr<unit_t> unit;

    [[nodiscard]] static unit_ref_t of(const std::shared_ptr<unit_t>& unit);
    [[nodiscard]] std::shared_ptr<unit_t> lock() const { return unit.lock(); }
};

/// One unit holding another. The holder owns it; the held unit keeps a weak reference.
struct hug_t {
    unit_ref_t holder;
    unit_ref_t held;
    math::point_t holder_start;
    math::point_t holder_now;
    math::point_t held_at;
    /// From the holder's centre to the held unit's; 0 when the centres coincide.
    std::int32_t dir = 0;

    /// Where the held unit stands: where it was while the holder has not moved, else one step from the holder.
    [[nodiscard]] math::point_t held_position() const;
    /// That position with the held unit's size, or one cell once it is gone.
    [[nodiscard]] cell_rect_t held_area() const;
};

/// What a unit is built from. Every maker fills one with make().
struct unit_params_t {
    system_t* main = nullptr;
    gameid::UNIT_ID id = 0;
    const info::unitinf_t* race = nullptr;
    std::shared_ptr<void> attachment;
    math::point_t position;
    std::int32_t dir = 0;
    /// The 64-bit engine's state, low word first.
    std::array<std::uint32_t, 2> seeds{};
    std::uint32_t type = 0;
    std::shared_ptr<logic::log_t> log;
    std::shared_ptr<logic::ai_t> ai;
    std::shared_ptr<logic::pc_t> pc;
    std::int32_t general = 0;
    std::shared_ptr<hug_t> hold;

    /// Takes the next id from the serial counter and the seeds from the four-word source. A template unit lends its
    /// controllers, attachment, accumulator and held relation.
    [[nodiscard]] static unit_params_t make(system_t* main, std::int32_t& serial, const info::unitinf_t* race,
                                            math::point_t position, std::int32_t dir, std::uint32_t type,
                                            const std::array<std::uint32_t, 4>& seed_source,
                                            const unit_t* template_unit);
};

/// What a normal attack uses.
struct attack_desc_t {
    bool flag = false;
    gameid::ITEM_ID item = 0;
    data::passive_counts_t passives;
    bool flag2 = false;
    bool valid = false;
};

/// The attack skill entry that a unit caches, keyed by its answer for passive 94.
struct attack_entry_t {
    gameid::SKILL_ID skill_id = 0;
    const info::skillinf_t* skill = nullptr;
    /// The skill record's item id, or 0x22000001 without a record.
    gameid::ITEM_ID item = 0x22000001;
};

struct turn_allowance_t {
    std::int32_t count = 0;
    bool unlimited = false;
};

/// The skills and passives that a unit knows at its levels: the sources from which its passive holder is made.
using passive_records_t = std::vector<info::entry_ref_t>;

/// One entry of a unit's passive display: a record's first word and the two words that the asker adds to it.
struct passive_entry_t {
    std::int32_t id = 0;
    std::int32_t a = 0;
    std::int32_t b = 0;

    bool operator==(const passive_entry_t&) const = default;
};

/// What a unit's actor shows of its passives: the ids of its conditions, sorted and each once, and its auras.
struct passive_display_t {
    std::vector<gameid::CONDITION_ID> ids;
    std::vector<passive_entry_t> entries;
};

/// A filter for `unit_t::test_passive` that appends {first word, a, b} for each record whose first word is not 0. It
/// accepts no record, so that every record is offered.
[[nodiscard]] data::passive_filter_t entry_collector(std::vector<passive_entry_t>& out, std::int32_t a, std::int32_t b);

/// What a unit's conditions did in one turn; the turn code's result derives from it.
struct advance_conditions_result_t {
    virtual ~advance_conditions_result_t() = default;
};

/// Where the unit's own seeds come from; the enemy kind stirs them by the clock.
class has_seeds_t {
public:
    virtual ~has_seeds_t() = default;
    virtual void stir() = 0;

    Xorshift::xorshift_t<64> seeds{default_unit_seed};
};

class has_area_t {
public:
    std::int32_t size = 1;
    /// Right and bottom are outside: right = left + size.
    cell_rect_t rect;

    [[nodiscard]] math::point_t position() const { return {rect.left, rect.top}; }
};

class has_dir_t {
public:
    /// 0 to 7, clockwise from up.
    std::int32_t dir = 0;
};

/// The offset of one step in a direction; none outside 0 to 7.
[[nodiscard]] math::point_t direction_offset(std::int32_t dir);

/// Type word bits.
namespace type_bit {
inline constexpr std::uint32_t player = 1u << 0;
inline constexpr std::uint32_t field_companion = 1u << 1;
inline constexpr std::uint32_t player_transformed = 1u << 2;
inline constexpr std::uint32_t companion_transformed = 1u << 3;
inline constexpr std::uint32_t bogey = 1u << 4;
inline constexpr std::uint32_t on_floor_off_grid = 1u << 8;
inline constexpr std::uint32_t boss = 1u << 9;
inline constexpr std::uint32_t enemy_transformed = 1u << 10;
inline constexpr std::uint32_t stat_flag = 1u << 11;
} // namespace type_bit

/// An acting unit: the player, a companion, an enemy or another non-player unit.
class unit_t : public object_t, public has_seeds_t, public has_area_t, public has_dir_t {
public:
    ~unit_t() override;

    void save(kdl_writer_t& writer) const override;
    bool relink(const object_map_t& restored) override;
    [[nodiscard]] std::vector<speech_entry_t> speech(std::int32_t kind, std::int32_t arg) const override;
    void append_speech(std::vector<speech_entry_t>& list, std::int32_t kind, std::int32_t arg) const override;
    [[nodiscard]] bool can_speak(std::int32_t kind) const override;
    [[nodiscard]] const cell_rect_t& area() const override { return rect; }
    void stir() override {}

    // Levels and growth.
    [[nodiscard]] virtual std::int32_t level() const = 0;
    [[nodiscard]] virtual std::int32_t shown_level() const = 0;
    [[nodiscard]] virtual std::int32_t max_level() const = 0;
    [[nodiscard]] virtual std::int32_t level_cap() const = 0;
    virtual info::level_result_t set_level(std::int32_t level) = 0;
    virtual info::level_result_t add_experience(std::int32_t amount) = 0;
    virtual void fix_experience(bool reset) = 0;
    [[nodiscard]] virtual std::int32_t race_kind() const;
    [[nodiscard]] virtual std::int32_t kind() const { return race_kind(); }

    // Hit points.
    /// 0 below one hit point, else the hit points capped at the limit.
    [[nodiscard]] virtual double hp_capped(double limit) const;
    /// 0 below one hit point, else the hit points capped at the maximum.
    [[nodiscard]] virtual double effective_hp() const;
    [[nodiscard]] virtual double hp() const = 0;
    [[nodiscard]] virtual double max_hp() const;
    [[nodiscard]] virtual double base_max_hp() const { return max_hp(); }
    /// Stores hit points; true when the stored value exceeds the maximum.
    virtual bool set_hp(double value, bool clamp, double maximum) = 0;
    virtual bool set_hp(double value, bool clamp) = 0;
    [[nodiscard]] virtual bool in_pinch() const;

    // Attacks and turns.
    virtual void normal_attack(attack_desc_t& out, std::int32_t& extra);
    void normal_attack(attack_desc_t& out);
    [[nodiscard]] virtual bool attack_overridden() const { return false; }
    [[nodiscard]] virtual turn_allowance_t turn_allowance() = 0;
    virtual std::unique_ptr<advance_conditions_result_t> advance_conditions();

    // Stats.
    virtual void passive_stat_bonus(stat_block_t& out, const stat_block_t& base) const;
    virtual void equipment_stats(stat_block_t& out, const stat_block_t& base) const = 0;
    virtual void add_equipment_stats(stat_block_t& inout, const stat_block_t& base) const = 0;

    /// Sets the record and the forced-active flag; true, and the caches dropped, when either changed.
    virtual bool change_race(const info::unitinf_t* race, bool kind_flag, bool forced, std::int32_t arg);

    // Tests.
    [[nodiscard]] virtual bool is_inanimate() const;
    /// Held in place, so that it is no target for its own side: an enemy under the hiding condition.
    [[nodiscard]] virtual bool is_frozen() const { return false; }
    [[nodiscard]] virtual bool is_held() const { return false; }
    [[nodiscard]] virtual bool is_hidden() const { return false; }

    // Passives and conditions.
    [[nodiscard]] virtual const data::passive_map_t& passive_holder() const = 0;
    virtual data::timed_passive_map& conditions_for_update() = 0;
    /// The ids that the unit's passive-32 records name: the icons that its actor shows for its conditions.
    virtual void immunities(std::vector<gameid::CONDITION_ID>& out) const;
    [[nodiscard]] virtual const data::timed_passive_map& conditions() const = 0;
    /// Drops everything cached from the record, the level and the passives. Not a destructor.
    virtual void clear_caches();
    [[nodiscard]] virtual std::int32_t max_level_for_attack() const { return max_level(); }
    /// The second level value that selects the unit's passive records; the companion's best experience.
    [[nodiscard]] virtual std::int32_t passive_level_value() const { return 0; }

    // Non-virtual rules.
    void stats(stat_block_t& out) const;
    void base_stats(stat_block_t& out) const;
    [[nodiscard]] double capture_chance(const info::captureinf_t& capture, std::int32_t attempt, double hp_now,
                                        double hp_max) const;
    [[nodiscard]] std::shared_ptr<unsigned int> busy_token();
    [[nodiscard]] bool is_busy() const { return !busy_.expired(); }
    [[nodiscard]] cell_rect_t apparent_area();
    /// 1 held by another, -1 holding another, 0 neither.
    [[nodiscard]] std::int32_t hold_state() const;
    [[nodiscard]] bool in_hold() const;
    struct release_t {
        math::point_t position;
        std::shared_ptr<unit_t> holder;
        std::shared_ptr<unit_t> held;
        bool released = false;
    };
    static std::shared_ptr<hug_t> begin_hold(unit_t& holder, unit_t& held);
    /// The same, with the direction from the held unit back to the holder.
    static std::pair<std::shared_ptr<hug_t>, std::int32_t> begin_hold_facing_back(unit_t& holder, unit_t& held);
    release_t release_hold();
    [[nodiscard]] const std::shared_ptr<hug_t>& holding() const { return holding_; }
    [[nodiscard]] std::shared_ptr<hug_t> held_by() const { return held_by_.lock(); }
    /// Takes the whole units out of the accumulator, which keeps the rest; both keep its sign.
    [[nodiscard]] std::int32_t split_whole();
    /// Midway between the first and the last covered cell: a one-cell unit's centre is its cell.
    [[nodiscard]] math::vec2_t area_center() const;
    struct place_t {
        math::point_t position;
        bool found = false;
    };
    using can_stand_t = std::function<bool(const unit_t&, math::point_t)>;
    [[nodiscard]] place_t find_place_near(math::point_t wanted, const can_stand_t& can_stand) const;
    void push_position_source(std::weak_ptr<const math::point_t> source) { positions_.push_back(std::move(source)); }

    [[nodiscard]] bool has_passive(std::int32_t kind) const;
    [[nodiscard]] data::passive_counts_t passive_value(std::int32_t kind) const;
    bool test_passive(std::int32_t kind, const data::passive_filter_t& filter) const;
    [[nodiscard]] std::int32_t pair_state_27_28() const;
    [[nodiscard]] std::int32_t pair_state_28_27() const;
    [[nodiscard]] data::passive_counts_t attack_passives(const info::skillinf_t& skill) const;
    [[nodiscard]] data::passive_counts_t attack_passives() const;
    [[nodiscard]] bool has_condition(gameid::CONDITION_ID id) const;
    [[nodiscard]] std::vector<gameid::CONDITION_ID> condition_ids() const;
    /// The ids of the unit's conditions, sorted and each once.
    [[nodiscard]] std::vector<gameid::CONDITION_ID> condition_values() const;
    /// The icons over the unit's actor: the ids of `immunities`, sorted and each once. A condition shows an icon
    /// through a passive-32 row of its own; its id is not a picture.
    [[nodiscard]] std::vector<std::int32_t> condition_entries() const;
    [[nodiscard]] static std::uint32_t condition_flags(const std::vector<gameid::CONDITION_ID>& ids);
    [[nodiscard]] const attack_entry_t& attack_entry() const;
    [[nodiscard]] const passive_records_t& passive_records() const;
    [[nodiscard]] std::shared_ptr<const data::append_conditions_t> passive_set() const;
    /// The larger flat value and rate of passive 119; {1, 1} without it.
    [[nodiscard]] std::array<float, 2> passives_119() const;
    /// The entries of a passive through `entry_collector`; none without the passive.
    [[nodiscard]] std::vector<passive_entry_t> passive_entries(std::int32_t kind, std::int32_t a, std::int32_t b) const;
    /// The auras that its passive-95 records name, with both parameters 0.
    [[nodiscard]] std::vector<passive_entry_t> aura_entries() const;
    /// Its condition ids and its auras.
    [[nodiscard]] passive_display_t passive_display() const;
    static void reset_passive_set_cache();

    std::uint32_t type = 0;

    /// Moves whenever the unit's own stored record is written: an enemy's hit points among it. Whoever keeps an
    /// answer read from that record keeps it only while the stamp stays.
    [[nodiscard]] std::uint32_t change_stamp() const { return change_stamp_; }

protected:
    void note_change() { ++change_stamp_; }

private:
    // Beside the type word, which the npc phase reads of every unit anyway.
    std::uint32_t change_stamp_ = 0;

public:
    std::shared_ptr<logic::log_t> log;
    std::shared_ptr<logic::ai_t> ai;
    std::shared_ptr<logic::pc_t> pc;
    /// In units of 1 / btConfig 115.
    std::int32_t general = 0;
    bool forced_active = false;

protected:
    explicit unit_t(unit_params_t&& params);

private:
    struct passive_cache_t;

    std::shared_ptr<hug_t> holding_;
    std::weak_ptr<hug_t> held_by_;
    std::vector<std::weak_ptr<const math::point_t>> positions_;
    std::weak_ptr<unsigned int> busy_;
    mutable std::unique_ptr<passive_cache_t> passive_cache_;
};

/// The whole units of an accumulator kept in 1 / N, N = btConfig 115 (its default when the cell is 0 or missing).
[[nodiscard]] std::int32_t split_whole(std::int32_t& accumulator);

} // namespace velmora::battle::unit
