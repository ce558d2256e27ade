#pragma once

#include "battle/act/order.h"
#include "battle/system/floor_records.h"
#include "battle/system/handover.h"
#include "battle/system/registry.h"
#include "battle/system/rewards.h"
#include "battle/turn/exclamation_sets.h"
#include "battle/unit/unit_map.h"
#include "core/scene/script_calls.h"
#include "core/scene/stepping_core.h"
#include "core/world/has_3d.h"
#include "data/game_id.h"
#include "data/random/xorshift.h"
#include "platform/math/geometry.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace velmora {
class kdl_value_t;
class kdl_writer_t;
} // namespace velmora
namespace velmora::info {
struct difficultyinf_t;
struct floorinf_t;
struct unitinf_t;
} // namespace velmora::info
namespace velmora::Interface {
class interface_t;
}
namespace velmora::stratum {
class stratum_t;
struct floor_cell_t;
} // namespace velmora::stratum
namespace velmora::battle::unit {
class object_t;
class unit_t;
class lower_t;
class player_unit_t;
class valet_unit_t;
class npc_unit_t;
class bogey_unit_t;
} // namespace velmora::battle::unit

namespace velmora::battle {

class main_t;
class race_distributer_t;

/// The turn counters of a battle. The floor run points at them.
struct turn_record_t {
    std::int32_t done_steps = 0;
    std::int32_t done_rounds = 0;
    std::int32_t target_steps = 1;
    std::int32_t turn_number = 0;
    std::int32_t target_rounds = 1;
    std::int32_t base_turn = 0;
    bool turn_flag_1 = true;
    bool turn_flag_2 = true;
    /// The automatic actions of the floor run's step are due while clear.
    bool auto_actions = false;
    /// x + floor width * y of the player's cell; -1 none.
    std::int32_t player_cell = -1;
    std::int32_t win_watch = 0;
    bool first_turn = true;
    bool debug_mode = false;

    [[nodiscard]] bool caught_up() const { return done_steps == target_steps && done_rounds == target_rounds; }
};

/// What is shared by every floor and unit builder of a battle.
struct stratum_ref_t {
    std::array<std::uint32_t, 4>* seeds = nullptr;
    std::shared_ptr<stratum::stratum_t>* floor = nullptr;
    std::int32_t* floor_serial = nullptr;
};

/// The battle's flags of the floor state, the alert and the like, saved under several keys.
struct global_state_t {
    /// A timed sense: the player turn starts it lasts, and its bits.
    struct condition_pair_t {
        std::int32_t turns = 0;
        std::uint32_t flags = 0;
    };
    struct alert_t {
        std::int32_t turns = 0;
        float level = 0;
        std::int32_t source = 0;
    };

    /// The word that the typed reveal words toggle: one source of the combined word, kept with the saved battle.
    static constexpr std::size_t debug_reveal_word = 2;

    /// Word 0 is the OR of words 1 to 4 and of every condition pair's flags.
    std::array<std::uint32_t, 5> flag_words{};
    std::vector<condition_pair_t> condition_pairs;
    bool state_flag = false;
    std::optional<alert_t> alert;
    std::optional<alert_t> anacoustic;
    std::optional<std::int32_t> loss;
    std::optional<std::array<float, 2>> dkfh;
    std::optional<std::int32_t> stop_watch;
    std::int32_t state_value_1 = 0;
    std::int32_t state_value_2 = 0;

    void combine_flag_words();
};

/// The scene of a battle: the core that the process "Battle" runs, with everything the battle keeps for its whole
/// length: the random engines, the units, the turn counters, the queues of pending work, the floor and the facade.
class system_t final : public core::stepping::core_t, public core::has_3d_t, public core::has_adv_t {
public:
    using unit_map_t = unit::unit_map_t;
    struct floor_object_entry_t {
        /// The object's number.
        gameid::UNIT_ID number = 0;
        std::shared_ptr<unit::lower_t> object;
    };

    /// `mp_restored` is false for a battle restored from a save; it also says whether level-ups are still due.
    system_t(bool debug, bool mp_restored);
    ~system_t() override;

    /// The core multiplies frame time by this while skip is held: 5, except 1 while the floor run waits for the
    /// player and "BtlSkipEnable" is off.
    [[nodiscard]] double boost_rate() const override;
    /// The end of the set-up from scripts: the floor starts and the player's cell is entered.
    void initialized();
    /// The scene stays alive through the floor's opening, until its floor run is made; once the floor run has ended
    /// and nothing else holds the scene, the battle hands the stack back to the scripts below it.
    void hold_opening();
    void release_opening() { present_token_.reset(); }
    void set_unit_watch(const std::shared_ptr<unit::npc_unit_t>& npc, bool on);
    void run_watched_npcs();
    [[nodiscard]] bool has_watched_npcs() const { return !watched_npcs_.empty(); }
    /// Writes the battle into the save's store chunk.
    void save(kdl_writer_t& writer) const;
    /// Puts the saved battle back, in the order of its keys.
    bool restore(const kdl_value_t& saved);
    /// Keeps the stage's loaded files alive past the end of the battle, in the scripts' global
    /// "btl_backuped_resource", until the scripts let go of it. Nothing without a script state.
    void backup_resources();

    // Units and floor objects.

    [[nodiscard]] std::shared_ptr<unit::player_unit_t> player() const;
    [[nodiscard]] gameid::UNIT_ID player_number() const;
    [[nodiscard]] const unit_map_t& units() const { return units_; }
    [[nodiscard]] std::shared_ptr<unit::unit_t> find_unit(gameid::UNIT_ID id) const;
    void add_unit(std::shared_ptr<unit::object_t> unit);
    void remove_unit(gameid::UNIT_ID id);
    /// Takes every unit with the player bit but the kept one off the floor and its actor off the stage. The unit
    /// that answers `player()` stays as well. Answers the units taken.
    std::vector<gameid::UNIT_ID> remove_flagged_units(gameid::UNIT_ID kept);
    [[nodiscard]] const std::vector<floor_object_entry_t>& floor_objects() const { return floor_objects_; }
    void append_floor_object(std::shared_ptr<unit::lower_t> object);
    void remove_floor_object(gameid::UNIT_ID id);
    /// Advanced on every change of the floor objects; 0 is skipped.
    [[nodiscard]] std::uint32_t floor_object_generation() const { return floor_object_generation_; }
    /// The serial counter from which new units take their ids.
    [[nodiscard]] std::int32_t& unit_serial() { return unit_serial_; }

    // The rules that clear the floor at once (its kind-4 objects, the massacre) work on these directly.
    [[nodiscard]] std::vector<floor_object_entry_t>& floor_objects_for_clearing() { return floor_objects_; }
    [[nodiscard]] std::uint32_t& floor_object_generation_for_clearing() { return floor_object_generation_; }
    [[nodiscard]] unit_map_t& units_for_clearing() { return units_; }

    [[nodiscard]] const std::shared_ptr<unit::bogey_unit_t>& bogey() const { return bogey_; }
    /// A new player answers `player()` from now on.
    void cache_player(const std::shared_ptr<unit::player_unit_t>& player) { player_cache_ = player; }

    // The companions' acting order.

    void enlist_valet(const std::shared_ptr<unit::valet_unit_t>& valet);
    void enlist_valets(std::vector<std::shared_ptr<unit::valet_unit_t>>& valets);
    void renumber_valets();
    /// The key of a companion that joins now: the highest position there is plus 1, or 0, with the devil flag as
    /// its group.
    [[nodiscard]] unit::order_key_t new_valet_key(bool devil) const;
    void for_each_valet(const std::function<void(unit::valet_unit_t&)>& visit) const;
    /// The key under which a companion was entered or last renumbered; none for a unit that is not in the order.
    [[nodiscard]] std::optional<unit::order_key_t> entered_order_key(gameid::UNIT_ID id) const;
    [[nodiscard]] std::int32_t count_living() const;
    [[nodiscard]] std::vector<std::shared_ptr<unit::valet_unit_t>> units_in_order(bool living_only) const;
    [[nodiscard]] std::shared_ptr<unit::unit_t> previous_member(const unit::unit_t& unit, bool living_player,
                                                                bool living_companions, bool allow_substitute) const;
    [[nodiscard]] std::shared_ptr<unit::unit_t> next_member(const unit::unit_t& unit, bool living_only) const;
    /// Whether the player holds passives 152 and 153, kept until the player's level record changes.
    struct player_passives_t {
        bool passive_152 = false;
        bool passive_153 = false;
    };
    [[nodiscard]] player_passives_t player_passive_flags() const;
    /// A new player unit asks for the passives again.
    void reset_player_passives();
    [[nodiscard]] bool has_kind(std::int32_t kind, bool living_only) const;
    [[nodiscard]] std::shared_ptr<unit::valet_unit_t> unit_of_kind(std::int32_t kind, bool living_only) const;
    /// The player {-1, clear}; a companion its entered key; every other unit {2147483647, clear}.
    [[nodiscard]] std::pair<std::int32_t, bool> order_key(const unit::unit_t& unit) const;
    /// The player and the record of a kind that no companion of the order has.
    struct stand_in_t {
        std::shared_ptr<unit::player_unit_t> player;
        const info::unitinf_t* record = nullptr;
    };
    [[nodiscard]] stand_in_t stand_in_for_kind(std::int32_t kind) const;
    [[nodiscard]] bool has_stand_in_for_kind(std::int32_t kind) const {
        return stand_in_for_kind(kind).record != nullptr;
    }

    // Placement.

    /// The candidate cells for something new on the floor, free ones at the back, in the order of `locate_rng`,
    /// which advances one step.
    [[nodiscard]] std::vector<std::int32_t> locate_candidates(std::int32_t margin, bool exclude_player_room,
                                                              bool corridors_only, bool rooms_only,
                                                              const math::rect_t* excluded);

    /// Takes the first candidate from the back that the placement test allows, after the room-balancing draw with
    /// probability `p` on floors of three rooms or more. An unset direction is drawn first; a set position is kept.
    bool locate_cell(const info::unitinf_t& info, math::point_t& position, std::int32_t& direction,
                     const std::vector<std::int32_t>& candidates, double p);
    /// The same over the candidates of every room, with the player's margin.
    bool locate_unit(const info::unitinf_t& info, math::point_t& position, std::int32_t& direction, std::int32_t margin,
                     bool exclude_player_room, double p);

    // The floor's load.

    /// Builds the current floor of the store's floor values: its layout by the floor's kind, then its field.
    bool load_stratum(bool flag);
    /// A fixed layout of a mode and a layout id.
    bool load_raw_stratum(std::int32_t mode, std::int32_t layout_id, const std::string& name, std::int32_t detail,
                          bool flag);
    /// A generated layout of so many blocks across and down.
    bool load_random_stratum(std::int32_t size_x, std::int32_t size_z, const std::string& name, std::int32_t detail,
                             bool flag);
    /// Loads the floor's field by name into the scene's world.
    bool start_field_load(const std::string& name, std::int32_t detail, bool flag);
    void clear_floor_marks();
    [[nodiscard]] const info::floorinf_t* current_floorinf() const { return floor_context.record; }

    /// What the standing floor was built from; a failed load leaves it as it was.
    std::optional<floor_source_t> floor_source;
    floor_context_t floor_context;
    /// The races of the floor still want preloading on the stage.
    bool preload_races = false;
    /// Four values of the floor, forgotten at every load.
    std::array<std::optional<std::int32_t>, 4> floor_marks;
    floor_event_t floor_event;

    // The floor and the presentation.

    [[nodiscard]] Interface::interface_t& facade() const { return *facade_; }
    [[nodiscard]] const std::shared_ptr<stratum::stratum_t>& floor() const { return floor_; }
    /// Where a floor builder puts the floor it builds.
    [[nodiscard]] std::shared_ptr<stratum::stratum_t>& floor_slot() { return floor_; }
    [[nodiscard]] stratum_ref_t stratum_ref() { return {&seeds, &floor_, &floor_serial_}; }
    [[nodiscard]] std::shared_ptr<main_t> run() const { return run_.lock(); }
    /// The scene that runs now, if any; a test may name one.
    [[nodiscard]] static system_t* current();
    static void set_current(system_t* system);
    [[nodiscard]] turn_record_t& turn() { return turn_; }
    [[nodiscard]] global_state_t& global_state() { return global_state_; }
    [[nodiscard]] const info::difficultyinf_t* difficulty() const { return difficulty_; }

    /// The companions on the floor by id, for the walks of the turn processing, the npcs and the effect kinds. The
    /// player and the other units are not in it: a companion enters with its place in the acting order and leaves
    /// with `remove_unit`.
    unit_registry_t registry;
    /// The battle's 128-bit state, saved as "seeds".
    std::array<std::uint32_t, 4> seeds{};
    Xorshift::xorshift_t<64> locate_rng{0};
    Xorshift::xorshift_t<64> trap_rng{0};
    Xorshift::xorshift_t<64> reloc_rng{0};
    Xorshift::xorshift_t<64> item_rng{0};
    std::array<Xorshift::xorshift_t<64>, 4> acquire_rngs{Xorshift::xorshift_t<64>{0}, Xorshift::xorshift_t<64>{0},
                                                         Xorshift::xorshift_t<64>{0}, Xorshift::xorshift_t<64>{0}};
    Xorshift::xorshift_t<64> bomb_rng{0};
    std::set<std::int32_t> lyki;
    std::set<std::int32_t> lyriki;
    /// Set by the script switches; all start set but the last.
    bool zako_kotodama_canceller = true;
    bool boss_grab_canceller = true;
    bool zako_youkon_canceller = true;
    bool boss_grab_canceller_2 = true;
    bool zako_youriki_canceller = true;
    bool switch_6 = true;
    bool finish_asap = false;
    bool player_intro_pending = true;
    bool levelup_pending = true;
    std::int32_t warned_turns = 0;
    std::int32_t next_warning_turns = 0;
    std::int32_t next_warning_stage = -1;

    /// The npc phase's view of this scene, with what the phase keeps between steps; made by the drivers.
    std::shared_ptr<void> phase_host_slot;

    // The floor run's pending work and its bookkeeping.

    /// Skills that uses handed over, performed by the player one a frame when the floor run is free.
    void push_handover(handover_entry_t entry);
    [[nodiscard]] bool has_handover() const { return !handovers_.empty(); }
    /// The entry with the smallest key. Below it, the hole moves to the child with the smaller key, the right one
    /// when both are equal.
    [[nodiscard]] handover_entry_t pop_handover();

    /// The units of the show presentation: the enemies that the player's sight lost and those it has just met
    /// unawares, with the guard that lives while their coming plays.
    turn::exclamation_sets_t exclamations;
    /// Released when the player's turn opens.
    std::shared_ptr<void> turn_start_record;
    /// The turn number at which the turn warnings last ran.
    std::int32_t turn_start_marker = -1;
    /// The first-round automatic actions are still due.
    bool single_round = true;
    /// The floor-objects step has looked at the floor since the flag was last cleared.
    bool lowers_looked_at = false;
    /// The direction that the scene asks for, after the input's and the held-back one.
    std::optional<std::pair<std::int32_t, double>> direction_request;
    /// The token that the move presentation holds while the step is shown.
    std::shared_ptr<int> move_token;
    /// A player kind that an action asks to switch to; 0 none.
    std::int32_t pending_player_id = 0;
    /// Counts removed traps; wraps from its maximum to 1.
    std::int32_t removed_traps = 0;
    bool battle_initialised = false;
    /// The floor kind of the floor context: 1 shows the floor's notice when the floor run starts.
    std::int32_t floor_mode = 0;

    // What the save keeps of the floor run beside the turn counters.

    std::int32_t general_value_2 = 0;
    bool general_flag_5 = false;
    /// Kept as 0 or 1: the save writes it as a truth value.
    std::int32_t general_value_3 = 0;
    bool general_flag_6 = false;
    /// Unit numbers saved as "hi" and renumbered by the restore; null when there are none.
    std::unique_ptr<std::deque<std::int32_t>> hi;
    /// The units that carried a floor marker when the battle was restored; null before.
    std::unique_ptr<std::set<gameid::UNIT_ID>> marked_units;
    /// Sorted cells of the flagged units and of the special floor objects, made on the first question.
    std::unique_ptr<std::vector<std::int32_t>> flagged_cells;
    std::unique_ptr<std::vector<std::int32_t>> special_cells;
    /// The key enemies made or restored on this floor, whose entrance the floor waits for, and the longest entrance
    /// motion among them in seconds (NaN while none had one).
    std::vector<std::shared_ptr<unit::unit_t>> pending_units;
    double longest_entrance = std::numeric_limits<double>::quiet_NaN();
    // The battle's start and run as scripts drive them.

    /// The floor run's pending result, dropped whenever the floor opens.
    std::shared_ptr<int> pending_result;
    /// The floor has been opened at least once.
    bool run_opened = false;
    /// Saving is not allowed during this battle (`BTL_DisableSave`): the set-up's end leaves the save image alone,
    /// and save points and the camp's dungeon save build none.
    bool save_disabled = false;
    /// The answers that the rule code reads of this scene (`scene_views_t`), made on first use.
    std::shared_ptr<void> views_slot;
    /// The pursuer has arrived.
    void set_bogey(std::shared_ptr<unit::bogey_unit_t> bogey) { bogey_ = std::move(bogey); }

    // Rewards, bosses, save points and the saved values' walks.

    reward_state_t rewards;
    /// What the debug words reveal of the floor map: all bits, or the map, units, portals, traps, founts and items.
    /// The floor map shows it once the flag words are combined again.
    [[nodiscard]] std::uint32_t& map_reveal_flags() {
        return global_state_.flag_words[global_state_t::debug_reveal_word];
    }
    /// The level-step words work without the Application key once one has been typed with it.
    bool level_step_mode = false;

    /// The random enemy kinds of the floor, made on the first request.
    [[nodiscard]] race_distributer_t& race_distributer();
    [[nodiscard]] bool has_race_distributer() const { return race_distributer_ != nullptr; }

    // What the scripts' set-up, floor queries and notifications keep for the battle.

    /// The time the floor may stand still, as a script reads it; NaN while unset.
    double dead_time = std::numeric_limits<double>::quiet_NaN();
    /// The floor records of the set-up kinds, found once for the battle (`battle_setup_floors.h`).
    std::shared_ptr<void> setup_floors_slot;
    /// The multiplier of the stop drop weighted by the floor's rare races; NaN until computed.
    double stop_bonus = std::numeric_limits<double>::quiet_NaN();
    /// The scenario's rank of the current stage; 0 while not asked.
    std::int32_t stage_rank = 0;
    /// The light that framing the bosses adds lives while this does.
    std::shared_ptr<void> light_token;
    /// Framing the bosses moved the camera's orbit; looking at the player moves it back.
    bool camera_reset_pending = false;
    /// The rule bits of the set-up: bit 1 skips the stop weighting, bit 2 the floor-start passives.
    std::uint8_t setup_rules = 0;
    bool zako_reserve = false;
    bool mutant_reserve = false;

private:
    friend std::shared_ptr<main_t> make_main(system_t& system);

    /// The floor markers of a restored battle, with the floor map as the floor's start reveals it.
    void show_restored_markers();
    /// What the battle leaves behind as it ends: the companions' standing in the store, and its loaded files.
    void leave_behind();
    /// Every companion in acting order settles what the store keeps of it: a companion that is down leaves the party.
    void write_back_companions();

    const info::difficultyinf_t* difficulty_ = nullptr;
    global_state_t global_state_;
    std::shared_ptr<stratum::stratum_t> floor_;
    std::int32_t floor_serial_ = 1;
    std::unique_ptr<Interface::interface_t> facade_;
    std::int32_t unit_serial_ = 0;
    std::shared_ptr<unit::bogey_unit_t> bogey_;
    std::weak_ptr<main_t> run_;
    mutable std::weak_ptr<unit::player_unit_t> player_cache_;
    mutable std::shared_ptr<void> idle_hold_;
    /// A binary min-heap by key.
    std::vector<handover_entry_t> handovers_;
    unit_map_t units_;
    std::vector<floor_object_entry_t> floor_objects_;
    std::uint32_t floor_object_generation_ = 1;
    turn_record_t turn_;
    std::shared_ptr<int> setup_token_ = std::make_shared<int>(0);
    std::shared_ptr<int> present_token_ = std::make_shared<int>(0);
    /// By unit number: no hash order reaches the order in which they act.
    std::map<gameid::UNIT_ID, std::weak_ptr<unit::npc_unit_t>> watched_npcs_;
    struct valet_registry_t;
    /// Made on first use; shared, so that the scene is complete without the registry's own definition.
    [[nodiscard]] valet_registry_t& valets() const;
    /// Puts each companion of the registry under the key that the acting order now gives it.
    void follow_acting_order();
    mutable std::shared_ptr<valet_registry_t> valets_;
    /// Shared, so that the scene is complete without the distributer's own definition.
    std::shared_ptr<race_distributer_t> race_distributer_;
};

/// Creates the floor run of the scene and remembers it there.
[[nodiscard]] std::shared_ptr<main_t> make_main(system_t& system);

} // namespace velmora::battle
