/*
 * Gives the turn builders a battle whose state lies in public fields, which a test sets before a
 * turn and reads after it. Some overrides return a copy of a field, some hand out a reference so
 * that the builders write straight into the fixture, and others record or count the call. Values
 * are not derived from one another, so a test keeps related fields in agreement itself.
 */
#pragma once

#include "battle/act/screen_suborders.h"
#include "battle/turn/turn_battle.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace test {

/// The battle as the turn builders see it, made of plain values. It connects the turn hooks' battle to itself while
/// it lives.
class turn_battle_fixture_t : public velmora::battle::turn::turn_battle_t {
public:
    using unit_ptr = velmora::battle::turn::unit_ptr;

    // Takes over the shared turn hooks, dropping what was connected before. Keep one fixture alive
    // at a time: a second one takes the hook, and the first to go empties it for both.
    turn_battle_fixture_t();
    ~turn_battle_fixture_t() override;

    [[nodiscard]] std::shared_ptr<velmora::battle::unit::player_unit_t> player() override { return player_unit; }
    [[nodiscard]] std::vector<unit_ptr> units() override;
    void remove_unit(velmora::gameid::UNIT_ID id) override;
    // Holds the companions that add() put in; a unit written straight into unit_map is not in it.
    [[nodiscard]] velmora::battle::unit_registry_t& registry() override { return members; }
    // Null until a test sets stage.
    [[nodiscard]] velmora::Interface::interface_t* facade() override { return stage; }
    // Handed out by reference, so changes that the builders make to the list show up in objects.
    [[nodiscard]] std::vector<std::shared_ptr<velmora::battle::unit::lower_t>>& floor_objects() override {
        return objects;
    }
    // Counts the notices of a change; the list itself is changed through floor_objects().
    void floor_objects_changed() override { ++object_serial; }
    [[nodiscard]] velmora::battle::turn::floor_state_t& floor() override { return floor_state; }
    // The caller gets a weak pointer, so a test can reset world to act out a holder that has gone.
    [[nodiscard]] std::weak_ptr<velmora::battle::act::world_holder_t> world_holder() override { return world; }
    [[nodiscard]] std::uint8_t floor_flags() override { return floor_flag_byte; }
    // A reference, so a caller can advance the serial in place and the test can read the result.
    [[nodiscard]] std::uint64_t& display_serial() override { return serial; }
    std::uint32_t advance_effect_serial() override;
    [[nodiscard]] std::int32_t& tp_counter() override { return tp; }
    [[nodiscard]] std::int32_t difficulty_min_tp() override { return min_tp; }
    [[nodiscard]] float difficulty_tp_factor() override { return tp_factor; }
    [[nodiscard]] std::uint32_t difficulty_flags() override { return flags; }
    [[nodiscard]] bool tp_scale_switch() override { return scale_switch; }
    [[nodiscard]] bool drain_switch() override { return drain; }
    [[nodiscard]] std::int32_t turn_dp_gain() override { return dp_gain; }
    [[nodiscard]] std::int32_t current_deviltry_max() override { return deviltry_max; }
    // Returns the test's list as it stands, without checking that its units are in unit_map or
    // still alive.
    [[nodiscard]] std::vector<unit_ptr> standing_supporters() override { return supporters; }
    // Keeps one answer for both flags: set_fresh(true, false) stores false, and so does a call
    // with both off.
    void set_fresh(bool valets, bool enemies) override { fresh = valets && enemies; }
    // Moves the unit out, so the first call gets it and later calls get null until the test sets
    // another.
    std::shared_ptr<velmora::battle::unit::bogey_unit_t> take_partner_bogey() override { return std::move(bogey); }
    added_bogey_t add_partner_bogey(velmora::gameid::UNIT_ID race) override;
    void place_traps(std::int32_t count, const std::shared_ptr<int>& token) override;
    // Width and height are not compared with the rooms, so a test with rooms beyond 16 by 16 sets
    // them as well.
    [[nodiscard]] std::int32_t grid_width() override { return width; }
    [[nodiscard]] std::int32_t grid_height() override { return height; }
    [[nodiscard]] bool passive79_everywhere() override { return aura_everywhere; }
    [[nodiscard]] std::int32_t room_of(math::point_t cell) override;
    [[nodiscard]] std::vector<std::int32_t> room_entrances(std::int32_t room) override;
    [[nodiscard]] bool in_sight_reach(velmora::battle::unit::unit_t& enemy, velmora::battle::unit::unit_t& other,
                                      std::int32_t room) override;
    // Kept weakly, so watching does not lengthen the token's life and a test can see when it
    // expires.
    void watch_token(std::weak_ptr<const void> token) override { watched.push_back(std::move(token)); }
    [[nodiscard]] velmora::battle::turn::exclamation_sets_t& exclamations() override { return marks; }
    [[nodiscard]] std::uint32_t step_count() override { return steps; }
    void set_waiting(velmora::battle::unit::unit_t& unit, bool waiting) override;
    [[nodiscard]] bool idle_test() override { return idle; }
    [[nodiscard]] std::array<bool, 2> alert_options() override { return reach_options; }
    [[nodiscard]] sight_info_t sight_info(velmora::battle::unit::player_unit_t& /*player*/) override { return sight; }
    void mark_seen(math::point_t cell, std::int32_t room, bool inside_room) override;
    [[nodiscard]] unit_ptr attached_unit() override { return attached; }
    void drop_chase_record() override { ++chase_drops; }
    void stepped_on(velmora::gameid::UNIT_ID unit) override { trodden.push_back(unit); }
    [[nodiscard]] std::int32_t turn_count() override { return turns; }
    [[nodiscard]] std::int32_t player_marker_word(velmora::battle::unit::player_unit_t&) override {
        return marker_word;
    }
    // Separate from marker_word, which player_marker_word() returns by value: a write through this
    // reference does not change that answer.
    [[nodiscard]] std::int32_t& stored_marker_word() override { return stored_marker; }
    // Combines nothing; it reports the result that the test chose.
    bool combine_flag_words() override { return combined_changes; }
    // Gives the same result at every call and takes nothing from objects.
    pick_up_t pick_up_under_unit(velmora::battle::unit::unit_t& /*unit*/) override { return pick_up; }

    /// Puts a unit into the unit map, and a companion into the registry too.
    void add(const unit_ptr& unit);
    /// Moves a unit's area to the cell, keeping its size.
    static void move(velmora::battle::unit::unit_t& unit, math::point_t cell);

    // Set by add() and cleared by remove_unit(). A test that assigns it directly must also put the
    // player into unit_map, or units() leaves the player out.
    std::shared_ptr<velmora::battle::unit::player_unit_t> player_unit;
    // Ordered by id, which gives units() its order.
    std::map<velmora::gameid::UNIT_ID, unit_ptr> unit_map;
    velmora::battle::unit_registry_t members;
    // Not owned: the test keeps the facade alive while the fixture may hand it out.
    velmora::Interface::interface_t* stage = nullptr;
    std::vector<std::shared_ptr<velmora::battle::unit::lower_t>> objects;
    int object_serial = 0;
    velmora::battle::turn::floor_state_t floor_state;
    // Made at once, so world_holder() can be locked without any set-up.
    std::shared_ptr<velmora::battle::act::world_holder_t> world =
        std::make_shared<velmora::battle::act::world_holder_t>();
    std::uint8_t floor_flag_byte = 0;
    std::uint64_t serial = 1;
    // Raised before it is handed out, so the first serial given is 1.
    std::uint32_t effect_serial = 0;
    std::int32_t tp = 0;
    std::int32_t min_tp = 0;
    float tp_factor = 0;
    std::uint32_t flags = 0;
    bool scale_switch = false;
    bool drain = false;
    std::int32_t dp_gain = 0;
    std::int32_t deviltry_max = 0;
    std::vector<unit_ptr> supporters;
    bool fresh = false;
    std::shared_ptr<velmora::battle::unit::bogey_unit_t> bogey;
    // The answer to every add_partner_bogey() call, whatever the race; the races asked for are
    // kept in added_bogeys in call order.
    added_bogey_t next_bogey;
    std::vector<velmora::gameid::UNIT_ID> added_bogeys;
    // One count for each place_traps() call; no trap is put into objects.
    std::vector<std::int32_t> placed_traps;
    std::int32_t width = 16;
    std::int32_t height = 16;
    bool aura_everywhere = false;
    /// Rooms as rectangles, by index, with their entrance cells.
    std::vector<math::rect_t> rooms;
    // Uses the same index as rooms, and may be shorter: a room past its end has no entrances.
    std::vector<std::vector<std::int32_t>> entrances;
    /// The units that an enemy sees in its room.
    std::set<velmora::gameid::UNIT_ID> seen;
    std::vector<std::weak_ptr<const void>> watched;
    velmora::battle::turn::exclamation_sets_t marks;
    std::uint32_t steps = 0;
    // Ids of the units waiting now; switching a unit on twice still leaves one entry, and
    // switching it off once removes it.
    std::set<velmora::gameid::UNIT_ID> waiting;
    bool idle = false;
    std::array<bool, 2> reach_options{};
    sight_info_t sight{1, true};
    // One line of text for each mark_seen() call, in call order and with repeats kept, so a test
    // can compare the whole list.
    std::vector<std::string> seen_cells;
    unit_ptr attached;
    int chase_drops = 0;
    // Ids in the order of the steps; a unit that steps twice is listed twice.
    std::vector<velmora::gameid::UNIT_ID> trodden;
    std::int32_t turns = 0;
    std::int32_t marker_word = 0;
    std::int32_t stored_marker = 0;
    bool combined_changes = false;
    pick_up_t pick_up;
};

} // namespace test
