#pragma once

#include "battle/unit/order_key.h"
#include "battle/unit/player_rules.h"
#include "battle/unit/unit.h"
#include "store/passives/holders.h"
#include "store/records/item_record.h"

#include <array>
#include <deque>
#include <functional>
#include <limits>
#include <optional>
#include <set>

namespace velmora::battle::act {
class order_t;
}

namespace velmora::battle::unit {

/// The player. Hit points, conditions and level live in the store, so they outlast the battle.
class player_unit_t final : public unit_t {
public:
    explicit player_unit_t(unit_params_t&& params);
    ~player_unit_t() override;

    void attach_to_actor() override;
    [[nodiscard]] std::vector<speech_entry_t> speech(std::int32_t kind, std::int32_t arg) const override;
    void append_speech(std::vector<speech_entry_t>& list, std::int32_t kind, std::int32_t arg) const override;
    [[nodiscard]] std::int32_t level() const override;
    [[nodiscard]] std::int32_t shown_level() const override;
    [[nodiscard]] std::int32_t max_level() const override;
    [[nodiscard]] std::int32_t level_cap() const override;
    info::level_result_t set_level(std::int32_t level) override;
    info::level_result_t add_experience(std::int32_t amount) override;
    void fix_experience(bool reset) override;
    [[nodiscard]] std::int32_t kind() const override;
    [[nodiscard]] double hp() const override;
    bool set_hp(double value, bool clamp, double maximum) override;
    bool set_hp(double value, bool clamp) override;
    void normal_attack(attack_desc_t& out, std::int32_t& extra) override;
    [[nodiscard]] bool attack_overridden() const override;
    [[nodiscard]] turn_allowance_t turn_allowance() override;
    std::unique_ptr<advance_conditions_result_t> advance_conditions() override;
    void passive_stat_bonus(stat_block_t& out, const stat_block_t& base) const override;
    void equipment_stats(stat_block_t& out, const stat_block_t& base) const override;
    void add_equipment_stats(stat_block_t& inout, const stat_block_t& base) const override;
    bool change_race(const info::unitinf_t* race, bool kind_flag, bool forced, std::int32_t arg) override;
    [[nodiscard]] const data::passive_map_t& passive_holder() const override;
    data::timed_passive_map& conditions_for_update() override;
    void immunities(std::vector<gameid::CONDITION_ID>& out) const override;
    [[nodiscard]] const data::timed_passive_map& conditions() const override;
    void clear_caches() override;

    /// Sets the level directly, for the debug commands; `set_level` leaves the player's level alone.
    info::level_result_t force_level(std::int32_t level);
    /// The OR of the values of the player's passive 16 entries, kept in the store until its next change.
    [[nodiscard]] std::int32_t status_flags() const;
    /// Works out again what the player's passives give it, its turn allowance and status flags, and refreshes what
    /// its equipment gives when either came out different. True when something changed.
    bool refresh_entry_state();

    /// Ids that skill resolution records while the player acts.
    std::set<std::int32_t> used_ids;

private:
    mutable worn_stats_cache_t equipment_cache_;
};

/// What the player keeps in the store during a battle.
void player_set_mp(std::int32_t value);
void player_set_tp(std::int32_t value);
void player_set_deviltry(float value);
[[nodiscard]] std::int32_t player_mp();
[[nodiscard]] std::int32_t player_tp();
[[nodiscard]] float player_deviltry();
[[nodiscard]] std::int32_t player_max_mp();
/// min(btConfig 4, max(0, btConfig 3 + the dungeon's TP bonus)); both cells default to 1.
[[nodiscard]] std::int32_t player_tp_cap();
[[nodiscard]] std::int32_t player_mp_capped();
[[nodiscard]] std::int32_t player_tp_capped();
/// The highest DP cost of the deviltry skills.
[[nodiscard]] float player_max_deviltry();
/// The maxima of the player's four gauges: hit points, MP, TP and DP.
struct gauge_maxima_t {
    double hp = 0;
    std::int32_t mp = 0;
    std::int32_t tp = 0;
    float dp = 0;
};
[[nodiscard]] gauge_maxima_t player_gauge_maxima(const player_unit_t& player);

class npc_unit_t;

/// What the races of one group resist: for each race of the group, the values of its kind 3 and kind 5 passive rows
/// by which of the row's three rates is at least 1. Shared by the npc units of the group.
class complete_resist_passives_t {
public:
    struct result_t {
        std::array<std::set<std::int32_t>, 3> kind3;
        std::array<std::set<std::int32_t>, 3> kind5;
    };

    explicit complete_resist_passives_t(std::int32_t group) : group(group) {}

    /// Null for a race of another group or without such rows. Worked out on first use.
    [[nodiscard]] const result_t* entry(gameid::RACE_ID race);

    const std::int32_t group;

private:
    struct slot_t {
        std::unique_ptr<result_t> result;
        bool computed = false;
    };
    std::array<slot_t, 20> entries_{};
};

/// The table of the unit's race group; null for races outside 110 to 199 and 310 to 399.
[[nodiscard]] std::shared_ptr<complete_resist_passives_t> complete_resist_passives(npc_unit_t& unit);

/// A non-player unit. It owns an ai controller.
class npc_unit_t : public unit_t {
public:
    ~npc_unit_t() override;

    /// 0 nothing to do, 1 refresh the unit's alpha, 2 show or hide it.
    [[nodiscard]] virtual std::int32_t controller_mode(bool forced) = 0;
    [[nodiscard]] virtual double stealth_alpha() { return 0; }

    void register_stealth();
    /// Lets the controller show or hide a stealthy unit, adding the orders.
    void act_by_controller(std::vector<std::shared_ptr<act::order_t>>& orders, bool forced, void* context);
    void hide_by_controller(std::vector<std::shared_ptr<act::order_t>>& orders, void* context);

    /// Driven by its controller: it may hide and show itself.
    [[nodiscard]] bool stealthy() const { return stealth_; }

    /// A stealthy npc is held, out of play and off the floor, while its controller keeps it hidden.
    [[nodiscard]] bool is_held() const override;
    [[nodiscard]] bool is_on_floor() const override { return !is_held(); }

    bool refresh_request = false;
    /// Its presence is asked again at the next step, whatever the floor run is doing.
    bool recheck = false;
    /// The target alpha of its last hiding, and what keeps that hiding on the stage.
    double last_hide_value = 0;
    std::shared_ptr<int> hiding_handle;
    /// The unit a companion last hid from.
    std::weak_ptr<unit_t> remembered_target;
    /// Set while its appearance waits to be shown; what waits for it watches the token.
    std::shared_ptr<const void> appear_token;
    /// 1 once its appearance was shown.
    double appear_alpha = 0;
    std::shared_ptr<std::int32_t> alpha_cell;
    std::shared_ptr<complete_resist_passives_t> resist_table;
    std::int32_t resist_group = -1;

    /// An npc wears nothing.
    void equipment_stats(stat_block_t& out, const stat_block_t& base) const override;
    void add_equipment_stats(stat_block_t& inout, const stat_block_t& base) const override;

protected:
    explicit npc_unit_t(unit_params_t&& params);
    /// The kinds call it once their part is built: a unit that holds passive 91 registers when it first acts.
    void init_stealth();
    /// Without limit while the unit holds passive 29; else what `count` gives, worked out once and kept until
    /// `forget_turn_allowance`.
    [[nodiscard]] turn_allowance_t kept_turn_allowance(const std::function<std::int32_t()>& count);
    void forget_turn_allowance() { turn_allowance_cache_ = 0; }
    /// The turn allowance that the configuration gives enemies and companions.
    [[nodiscard]] static std::int32_t configured_turn_allowance();

    /// How a kind makes its passives from its record and passive sources; `extra` while its shape is changed.
    using holder_builder_t = const data::passive_map_t& (*)(data::passive_map_ptr& holder, const info::unitinf_t& unit,
                                                            data::passive_sources_t sources, bool extra);
    /// The passives that `build` makes, worked out once and kept until `forget_passives`; none without a record.
    [[nodiscard]] const data::passive_map_t& kept_passives(holder_builder_t build) const;
    void forget_passives() const { holder_cache_.reset(); }

    double last_stealth_alpha_ = 0;
    /// -1 a stealthy unit not yet registered, 1 registered or not stealthy, 0 as constructed.
    std::int32_t registration_ = 0;
    bool stealth_ = false;

private:
    std::int32_t turn_allowance_cache_ = 0;
    mutable std::shared_ptr<data::passive_map_t> holder_cache_;
};

/// The npcs whose controllers show and hide them, in the order they first acted.
[[nodiscard]] std::vector<std::weak_ptr<npc_unit_t>>& stealth_units();
/// Lets every listed npc that is still there and that `here` accepts (every one without it) show or hide itself
/// through its controller, adding the orders; the gone ones leave the list.
void notify_watchers(std::vector<std::shared_ptr<act::order_t>>& orders, void* context,
                     const std::function<bool(const npc_unit_t&)>& here = {});

/// A companion on the floor. Its hit points and conditions live in its status entry in the store.
class valet_unit_t final : public npc_unit_t {
public:
    valet_unit_t(unit_params_t&& params, order_key_t key, std::int32_t serial);
    ~valet_unit_t() override;

    void save(kdl_writer_t& writer) const override;
    /// Clears all conditions and latches the down state; runs only when the actor joins the stage.
    void attach_to_actor() override;
    [[nodiscard]] std::int32_t level() const override;
    [[nodiscard]] std::int32_t shown_level() const override;
    [[nodiscard]] std::int32_t max_level() const override;
    [[nodiscard]] std::int32_t max_level_for_attack() const override;
    [[nodiscard]] std::int32_t level_cap() const override;
    info::level_result_t set_level(std::int32_t level) override;
    info::level_result_t add_experience(std::int32_t amount) override;
    void fix_experience(bool reset) override;
    [[nodiscard]] double hp() const override;
    bool set_hp(double value, bool clamp, double maximum) override;
    bool set_hp(double value, bool clamp) override;
    [[nodiscard]] turn_allowance_t turn_allowance() override;
    bool change_race(const info::unitinf_t* race, bool kind_flag, bool forced, std::int32_t arg) override;
    [[nodiscard]] const data::passive_map_t& passive_holder() const override;
    data::timed_passive_map& conditions_for_update() override;
    [[nodiscard]] const data::timed_passive_map& conditions() const override;
    void clear_caches() override;
    [[nodiscard]] std::int32_t passive_level_value() const override;
    [[nodiscard]] std::int32_t controller_mode(bool forced) override;
    [[nodiscard]] double stealth_alpha() override;

    /// The first field of its race record: the key of its store entries.
    [[nodiscard]] std::int32_t store_id() const;
    /// Latches the down state, drops the transformation and leaves the active party when down.
    void release_state();

    /// The skill whose effect called it onto the floor; 0 none.
    std::int32_t valet_serial = 0;
    /// Its place in the battle's companion order. Its tie flag is set for a companion that an effect called onto
    /// the floor, which comes after the party's own.
    order_key_t order_key;
    bool race_flag = false;
    bool down_check_pending = true;
    bool down_latch = false;
    std::weak_ptr<unit_t> follow_target;

private:
};

/// An enemy, with its state in one record saved as a kdl block.
class enemy_unit_t final : public npc_unit_t {
public:
    struct record_t {
        info::level_record_t level;
        std::int32_t reward_level = 1;
        double hp = std::numeric_limits<double>::max();
        data::timed_passive_map conditions;
        std::deque<data::item_record_t> carried;
        std::optional<std::int32_t> carried_amount;
        gameid::RACE_ID transformed_race = 0;
    };

    ~enemy_unit_t() override;

    void save(kdl_writer_t& writer) const override;
    [[nodiscard]] bool is_on_floor() const override;
    void stir() override;
    [[nodiscard]] std::int32_t level() const override;
    [[nodiscard]] std::int32_t shown_level() const override;
    [[nodiscard]] std::int32_t max_level() const override;
    [[nodiscard]] std::int32_t level_cap() const override { return 32767; }
    info::level_result_t set_level(std::int32_t level) override;
    info::level_result_t add_experience(std::int32_t amount) override;
    void fix_experience(bool reset) override;
    [[nodiscard]] double hp() const override;
    [[nodiscard]] double max_hp() const override;
    [[nodiscard]] double base_max_hp() const override;
    bool set_hp(double value, bool clamp, double maximum) override;
    bool set_hp(double value, bool clamp) override;
    [[nodiscard]] bool in_pinch() const override;
    [[nodiscard]] turn_allowance_t turn_allowance() override;
    bool change_race(const info::unitinf_t* race, bool kind_flag, bool forced, std::int32_t arg) override;
    [[nodiscard]] bool is_inanimate() const override;
    [[nodiscard]] bool is_frozen() const override;
    [[nodiscard]] bool is_hidden() const override;
    [[nodiscard]] const data::passive_map_t& passive_holder() const override;
    data::timed_passive_map& conditions_for_update() override;
    [[nodiscard]] const data::timed_passive_map& conditions() const override;
    void clear_caches() override;
    [[nodiscard]] std::int32_t controller_mode(bool forced) override;

    /// The record, built from the defaults and the saved block on first use.
    [[nodiscard]] const record_t& record_view() const;
    /// The record for changing; the saved block is no longer valid.
    [[nodiscard]] record_t& record_for_update();
    /// A new enemy at a level, full of hit points; or a restored one, whose record comes from its saved block.
    enemy_unit_t(unit_params_t&& params, bool new_unit, std::int32_t level, std::vector<std::uint8_t> block);

    // What it carries.
    void carry_item(const data::item_record_t& item);
    bool any_carried(const std::function<bool(const data::item_record_t&)>& test) const;
    bool any_carried_for_update(const std::function<bool(data::item_record_t&)>& test);
    data::item_record_t take_carried(const std::function<bool(const data::item_record_t&)>& test);
    void drop_carried();
    [[nodiscard]] std::int32_t carried_amount(const info::skillinf_t* definition) const;
    std::int32_t add_carried_amount(std::int32_t n);
    std::int32_t take_carried_amount(const info::skillinf_t* definition, std::int32_t n);
    std::int32_t take_all_carried_amount();

    /// The saved block of the record, encoded again when the record changed.
    [[nodiscard]] const std::vector<std::uint8_t>& saved_block() const;

private:
    mutable record_t record_;
    mutable bool record_ready_ = false;
    mutable std::vector<std::uint8_t> saved_block_;
    mutable bool block_valid_ = false;
};

/// The record of an item that an enemy carries: equipment in the long form, anything else one of it.
[[nodiscard]] data::item_record_t carried_item_of(const info::unitinf_t& race);

/// The pursuer: it shares the player's level, hit points, passives and conditions.
class bogey_unit_t final : public npc_unit_t {
public:
    explicit bogey_unit_t(unit_params_t&& params);
    ~bogey_unit_t() override;

    void attach_to_actor() override;
    [[nodiscard]] std::int32_t level() const override;
    [[nodiscard]] std::int32_t shown_level() const override;
    [[nodiscard]] std::int32_t max_level() const override;
    [[nodiscard]] std::int32_t level_cap() const override;
    info::level_result_t set_level(std::int32_t level) override;
    info::level_result_t add_experience(std::int32_t amount) override;
    void fix_experience(bool reset) override;
    [[nodiscard]] std::int32_t kind() const override;
    [[nodiscard]] double hp() const override;
    bool set_hp(double value, bool clamp, double maximum) override;
    bool set_hp(double value, bool clamp) override;
    void normal_attack(attack_desc_t& out, std::int32_t& extra) override;
    [[nodiscard]] bool attack_overridden() const override;
    [[nodiscard]] turn_allowance_t turn_allowance() override;
    std::unique_ptr<advance_conditions_result_t> advance_conditions() override;
    void passive_stat_bonus(stat_block_t& out, const stat_block_t& base) const override;
    void equipment_stats(stat_block_t& out, const stat_block_t& base) const override;
    void add_equipment_stats(stat_block_t& inout, const stat_block_t& base) const override;
    [[nodiscard]] const data::passive_map_t& passive_holder() const override;
    data::timed_passive_map& conditions_for_update() override;
    void immunities(std::vector<gameid::CONDITION_ID>& out) const override;
    [[nodiscard]] const data::timed_passive_map& conditions() const override;
    [[nodiscard]] std::int32_t controller_mode(bool /*forced*/) override { return 0; }

    /// The npc phase empties these with the unit's caches.
    void reset_turn_caches();

private:
    gameid::ITEM_ID attack_item_ = 0;
    mutable worn_stats_cache_t equipment_cache_;
};

} // namespace velmora::battle::unit
