#include "battle/system/event_serial.h"
#include "battle/system/main.h"
#include "battle/system/npc_drivers.h"
#include "battle/system/rewards.h"
#include "battle/system/scene_views.h"
#include "battle/system/system.h"
#include "battle/system/unit_actors.h"
#include "battle/turn/registry_visits.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "data/tables/difficulty.h"
#include "data/tables/floor.h"
#include "data/tables/master.h"
#include "interface/interface.h"
#include "store/records/dungeon_record.h"
#include "store/state/tables.h"
#include "stratum/stratum.h"

#include <algorithm>

namespace velmora::battle {
namespace {

constexpr std::int32_t blind_passive = 29;
/// How far the player sees in a passage.
constexpr std::int32_t passage_sight = 1;
constexpr std::size_t player_senses_word = 4;
/// The floor's flag byte is the second byte of the dungeon's floor-start word, whose reveals start there.
constexpr unsigned floor_flag_shift = 8;
/// The floor state byte of a floor on which the last floor does not drain.
constexpr std::int32_t undrained_floor_kind = 2;
static_assert(data::dungeon_data_t::reveals_map >> floor_flag_shift == 1u);

/// The turn builders' view of one battle scene.
class scene_turn_battle_t final : public turn::turn_battle_t {
public:
    explicit scene_turn_battle_t(system_t& system) : system_(system) {}

    std::shared_ptr<unit::player_unit_t> player() override { return system_.player(); }

    std::vector<turn::unit_ptr> units() override {
        std::vector<turn::unit_ptr> units;
        for (const auto& [id, object] : system_.units()) {
            if (auto unit = std::dynamic_pointer_cast<unit::unit_t>(object)) {
                units.push_back(std::move(unit));
            }
        }
        return units;
    }

    void remove_unit(gameid::UNIT_ID id) override { system_.remove_unit(id); }
    unit_registry_t& registry() override { return system_.registry; }
    Interface::interface_t* facade() override { return &system_.facade(); }

    std::vector<std::shared_ptr<unit::lower_t>>& floor_objects() override {
        auto& objects = views().objects;
        objects.clear();
        for (const auto& entry : system_.floor_objects()) {
            objects.push_back(entry.object);
        }
        return objects;
    }

    /// What the turn code took out of its list leaves the floor.
    void floor_objects_changed() override {
        const auto& kept = views().objects;
        std::vector<gameid::UNIT_ID> gone;
        for (const auto& entry : system_.floor_objects()) {
            if (std::ranges::find(kept, entry.object) == kept.end()) {
                gone.push_back(entry.number);
            }
        }
        for (const gameid::UNIT_ID id : gone) {
            system_.remove_floor_object(id);
        }
    }

    turn::floor_state_t& floor() override {
        sync_floor_state(system_);
        return views().floor;
    }
    std::weak_ptr<act::world_holder_t> world_holder() override { return kind_view(system_).world_holder(); }

    std::uint8_t floor_flags() override {
        return static_cast<std::uint8_t>(data::dungeon_data().floor_start_word >> floor_flag_shift);
    }

    std::uint64_t& display_serial() override { return event_serial(); }

    std::uint32_t advance_effect_serial() override {
        std::uint32_t& serial = views().effect_serial;
        serial = serial == std::numeric_limits<std::uint32_t>::max() ? 1 : serial + 1;
        return serial;
    }

    std::int32_t& tp_counter() override { return views().tp_counter; }
    std::int32_t difficulty_min_tp() override { return difficulty() ? difficulty()->min_tp_increment : 0; }
    float difficulty_tp_factor() override { return difficulty() ? difficulty()->tp_factor : 0; }
    std::uint32_t difficulty_flags() override { return difficulty() ? difficulty()->flags.bytes[0] : 0; }
    bool tp_scale_switch() override { return floor_has(info::floor_flag_t::scaled_tp_clock); }

    // The last floor drains the player, unless its state byte is 2.
    bool drain_switch() override {
        const info::difficultyinf_t* rules = difficulty();
        const std::uint32_t word = system_.floor_context.state_word;
        const bool last = rules != nullptr && rules->floor_limit != 0 &&
                          std::int64_t{info::floor_word::number(word)} + 1 >= rules->floor_limit;
        return last && system_.floor_context.kind() != undrained_floor_kind;
    }

    // The turn's reward: 1, times the boss factor while a boss stands, the rate and the difficulty's reward factor.
    std::int32_t turn_dp_gain() override { return turn_reward_amount(system_); }

    std::int32_t current_deviltry_max() override {
        if (scene_view_hooks().current_deviltry_max) {
            return scene_view_hooks().current_deviltry_max(system_);
        }
        const auto unit = system_.player();
        return unit ? info::build_deviltry_view(unit->level()).top : 0;
    }

    std::vector<turn::unit_ptr> standing_supporters() override {
        std::vector<turn::unit_ptr> supporters;
        turn::collect_standing_supporters(system_.registry, supporters);
        return supporters;
    }

    void set_fresh(bool valets, bool enemies) override {
        turn::npc_phase_state_t& state = phase_host(system_).state();
        state.valets_fresh = valets;
        state.enemies_fresh = enemies;
    }

    // The player's partner is the bogey that follows it; taken out of its slot, it leaves the floor too, so that no
    // unit stays on it whose actor the change erases.
    std::shared_ptr<unit::bogey_unit_t> take_partner_bogey() override {
        std::shared_ptr<unit::bogey_unit_t> bogey = system_.bogey();
        system_.set_bogey(nullptr);
        if (bogey) {
            system_.remove_unit(bogey->id());
        }
        return bogey;
    }

    added_bogey_t add_partner_bogey(gameid::UNIT_ID race) override {
        brought_bogey_t brought = bring_bogey(system_, race, {}, nullptr, mid_floor_mode);
        return {std::move(brought.pursuer), std::move(brought.token)};
    }

    turn::exclamation_sets_t& exclamations() override { return system_.exclamations; }

    std::uint32_t step_count() override { return static_cast<std::uint32_t>(phase_host(system_).state().step_count); }

    // A hiding npc that cannot yet tell whether to show itself waits among the watched npcs, which act by their
    // controllers in the player's turn once the floor run is ready.
    void set_waiting(unit::unit_t& unit, bool waiting) override {
        system_.set_unit_watch(std::dynamic_pointer_cast<unit::npc_unit_t>(unit.shared_from_this()), waiting);
    }

    bool idle_test() override {
        const auto run = system_.run();
        return run && run->is_idle();
    }

    /// The reach searches of a move follow the player's passives 152 and 153, which the scene keeps cached.
    std::array<bool, 2> alert_options() override {
        const system_t::player_passives_t flags = system_.player_passive_flags();
        return {flags.passive_152, flags.passive_153};
    }

    sight_info_t sight_info(unit::player_unit_t& player) override {
        if (scene_view_hooks().sight_info) {
            return scene_view_hooks().sight_info(system_, player);
        }
        // Blindness shrinks the sight in the passages to the player's own cell.
        return {player.has_passive(blind_passive) ? 0 : passage_sight, true};
    }

    /// The floor's map learns the room the player entered, and the cells around the player's cell.
    void mark_seen(math::point_t cell, std::int32_t room, bool inside_room) override {
        if (scene_view_hooks().mark_seen) {
            scene_view_hooks().mark_seen(system_, cell, room, inside_room);
            return;
        }
        const auto& floor = system_.floor();
        if (!floor) {
            return;
        }
        if (inside_room && room >= 0) {
            floor->enter_room(room);
        }
        floor->visit_cell(cell, passage_sight);
    }

    turn::unit_ptr attached_unit() override { return phase_host(system_).state().attached; }
    void drop_chase_record() override { views().chase_record.reset(); }
    void stepped_on(gameid::UNIT_ID unit) override { views().stepped_on.push_back(unit); }
    std::int32_t turn_count() override { return phase_host(system_).state().turn_count; }

    std::int32_t player_marker_word(unit::player_unit_t& player) override {
        return scene_view_hooks().player_marker_word(system_, player);
    }
    std::int32_t& stored_marker_word() override { return views().stored_marker_word; }

    bool combine_flag_words() override {
        sync_floor_state(system_);
        global_state_t& state = system_.global_state();
        const std::uint32_t before = state.flag_words[0];
        // The player's own senses are one of the words the combined word is made from.
        state.flag_words[player_senses_word] = static_cast<std::uint32_t>(views().stored_marker_word);
        state.combine_flag_words();
        for (const turn::timed_mask_t& timed : views().floor.timed_masks) {
            state.flag_words[0] |= static_cast<std::uint32_t>(timed.mask);
        }
        sync_floor_state(system_);
        return state.flag_words[0] != before;
    }

    std::int32_t room_of(math::point_t cell) override {
        const auto& floor = system_.floor();
        if (!floor || cell.x < 0 || cell.y < 0 || cell.x >= floor->width() || cell.y >= floor->height()) {
            return -1;
        }
        return floor->floor_cell_index(cell);
    }

    std::vector<std::int32_t> room_entrances(std::int32_t room) override {
        const auto& floor = system_.floor();
        if (!floor || room < 0 || room >= floor->room_count()) {
            return {};
        }
        const auto& exits = floor->room_exits(room);
        return {exits.begin(), exits.end()};
    }

    bool in_sight_reach(unit::unit_t& enemy, unit::unit_t& other, std::int32_t room) override {
        return scene_view_hooks().in_sight_reach(system_, enemy, other, room);
    }

    void watch_token(std::weak_ptr<const void> token) override {
        if (const auto run = system_.run()) {
            run->add_blocker(std::move(token));
        }
    }

    pick_up_t pick_up_under_unit(unit::unit_t& unit) override {
        return scene_view_hooks().pick_up_under_unit(system_, unit);
    }

    void place_traps(std::int32_t count, const std::shared_ptr<int>& token) override {
        scene_view_hooks().place_traps(system_, count, token);
    }

    std::int32_t grid_width() override { return system_.floor() ? system_.floor()->width() : 0; }
    std::int32_t grid_height() override { return system_.floor() ? system_.floor()->height() : 0; }
    bool passive79_everywhere() override { return floor_has(info::floor_flag_t::passive_79_everywhere); }

private:
    [[nodiscard]] scene_views_t& views() { return scene_views(system_); }
    [[nodiscard]] const info::difficultyinf_t* difficulty() const { return system_.difficulty(); }
    [[nodiscard]] bool floor_has(info::floor_flag_t flag) const {
        const info::floorinf_t* floor = system_.current_floorinf();
        return floor != nullptr && floor->has(flag);
    }

    system_t& system_;
};

} // namespace

std::shared_ptr<turn::turn_battle_t> make_turn_view(system_t& system) {
    return std::make_shared<scene_turn_battle_t>(system);
}

} // namespace velmora::battle
