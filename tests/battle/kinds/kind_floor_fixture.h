/*
 * Gives the tests of the kinds a small battle without the battle system: a world that implements
 * the floor interface in memory, and a test base that connects it through the global hooks. The
 * base makes units, each of which is added to the world, and its use helper bundles a skill line,
 * an order, a request and snapshots so that a kind can be built and run. Kinds reach the world
 * through kind_floor_of, and the world either acts on its own maps and lists or notes the call in
 * a public field. Tests set those fields beforehand and read them afterwards.
 */
#pragma once

#include "battle/act/action.h"
#include "battle/act/records.h"
#include "battle/act/screen_suborders.h"
#include "battle/kinds/kind_floor.h"
#include "battle/logic/use_request.h"
#include "battle/resolve/hooks.h"
#include "battle/support/floor_picture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/saved.h"
#include "battle/unit/unit_hooks.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "store/support/store_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <vector>

namespace test {

namespace logic = velmora::battle::logic;
namespace unit = velmora::battle::unit;
namespace info = velmora::info;
namespace act = velmora::battle::act;
using math::point_t;
using velmora::gameid::UNIT_ID;

/// A small fixed floor with real units on it, standing in for the battle: walls and open room cells from a picture,
/// units that block each other, and a list of floor objects.
class kind_world_t final : public logic::kind_floor_t {
public:
    explicit kind_world_t(logic::plain_floor_t floor) : floor_(std::move(floor)) {}

    // The result is a separate list in ascending id order, so a caller can erase or insert units
    // while walking it.
    std::vector<std::shared_ptr<unit::unit_t>> units() override {
        std::vector<std::shared_ptr<unit::unit_t>> in_map;
        for (const auto& [id, unit] : map_) {
            in_map.push_back(unit);
        }
        return in_map;
    }
    std::vector<std::shared_ptr<unit::unit_t>> registered_units() override {
        std::vector<std::shared_ptr<unit::unit_t>> companions;
        for (const auto& unit : order_) {
            // Bit 2 of type marks a companion. The order is that in which the units were added.
            if ((unit->type & 2u) != 0) {
                companions.push_back(unit);
            }
        }
        return companions;
    }
    std::shared_ptr<unit::unit_t> player() override { return player_; }
    bool in_unit_map(UNIT_ID id) override { return map_.contains(id); }
    // Removes the unit from the map only. order_ and player_ keep it, so an erased companion still
    // appears in registered_units.
    void erase_unit(UNIT_ID id) override { map_.erase(id); }
    // Unlike add, this leaves the acting order and the player alone; it can put back a unit that
    // erase_unit took out.
    void insert_unit(const std::shared_ptr<unit::unit_t>& unit) override { map_[unit->id()] = unit; }
    std::shared_ptr<unit::unit_t> make_enemy(const info::unitinf_t& record, point_t cell, std::int32_t facing,
                                             std::int32_t level, std::uint32_t type) override {
        auto made = unit::make_enemy_unit(
            unit::unit_params_t::make(nullptr, serial, &record, cell, facing, type, {9, 8, 7, 6}, nullptr), true,
            level);
        // The type is set again after construction and before add, because add reads its bits to
        // decide whether the unit is the player.
        made->type = type;
        add(made);
        return made;
    }

    const logic::floor_grid_t& grid() override { return floor_; }
    /// Mode 1, the player's side, passes through companions; mode 2 asks for open floor only.
    bool unit_fits_at(const unit::unit_t& unit, logic::cell_t cell, std::int32_t mode) override {
        // The area is a square as wide as the unit, and a rect without width still takes one cell.
        const std::int32_t size = std::max(unit.rect.width(), 1);
        // The unit itself is handed on so that it does not block its own move. In any mode other
        // than 1 and 2, every other unit blocks.
        return fits(math::rect_t::at(cell, {size, size}), &unit, mode != 2, mode == 1);
    }
    // There is no unit to leave out yet, so everyone on the floor blocks, companions included. The
    // record itself is not consulted.
    bool can_place_at(const info::unitinf_t&, std::int32_t size, std::int32_t, logic::cell_t cell) override {
        return fits(math::rect_t::at(cell, {size, size}), nullptr, true, false);
    }

    std::vector<logic::cell_t> area_cells(const info::skillinf_t& area, const unit::unit_t&) override {
        // The area is not worked out: the question is kept for the test to inspect, and the answer
        // is whatever the test put into area_result.
        asked_area = area;
        return area_result;
    }

    std::vector<std::shared_ptr<unit::lower_t>> objects() override { return lowers; }
    void remove_object(UNIT_ID id) override {
        // An id that matches no object leaves the list as it was.
        std::erase_if(lowers, [id](const auto& object) { return object->id() == id; });
    }
    // The counter skips 0 when it wraps: after 0xffffffff the next value is 1.
    void objects_changed() override { generation = generation + 1 == 0 ? 1 : generation + 1; }
    std::shared_ptr<unit::ltrap_t> place_trap(const info::unitinf_t& record, logic::cell_t cell, bool ignite,
                                              const std::shared_ptr<int>&, bool last) override {
        // Item records are refused before an object id is taken or anything is noted.
        if (info::is_item(record.kind)) {
            return nullptr;
        }
        auto trap = unit::make_ltrap(nullptr, next_object++, &record, cell, false, unit::ltrap_t::no_remaining, 0);
        placed_traps.push_back({record.id, cell, ignite, last});
        // A trap that can burn but was not lit when placed counts as dormant; is_dormant looks its
        // id up here.
        if (!ignite && record.has(info::unit_flag_t::ignitable)) {
            dormant.insert(trap->id());
        }
        lowers.push_back(trap);
        return trap;
    }
    // Neither the cell nor the objects already on it are checked, so choosing a free cell is up to
    // the caller. The object's unit record comes from item.info, which has to be set.
    std::shared_ptr<unit::litem_t> place_item(const velmora::data::item_record_t& item, logic::cell_t cell,
                                              std::int32_t, const std::shared_ptr<int>&) override {
        // Lets a test act out a floor that takes no items; no object id is used up.
        if (refuse_items) {
            return nullptr;
        }
        auto object = unit::make_litem(nullptr, next_object++, item.info, cell, item);
        lowers.push_back(object);
        return object;
    }

    velmora::battle::global_state_t& states() override { return states_; }
    std::weak_ptr<act::world_holder_t> world_holder() override { return holder; }
    std::int32_t turn_counter() override { return turn; }
    // Returned by reference, so a draw made by a kind advances the engine that the test can see.
    std::uint64_t& floor_engine() override { return engine; }
    std::uint8_t floor_flags() override { return flags; }
    std::uint32_t floor_rule_flags() override { return rule_flags; }
    bool is_dormant(const unit::ltrap_t& trap) override { return dormant.contains(trap.id()); }
    bool hide_trap(unit::ltrap_t& trap) override {
        // A trap without a record, or whose record lacks the flag, is not hidden. A hidden one is
        // only noted by id and stays in lowers.
        if (!trap.record() || !trap.record()->has(info::unit_flag_t::hidden_until_triggered)) {
            return false;
        }
        hidden.push_back(trap.id());
        return true;
    }
    std::vector<std::vector<std::int32_t>> room_exits() override { return exits; }
    forgotten_map_t forget_map() override {
        // The map itself is not modelled: the call is noted and the three values set by the test
        // are handed back.
        forgotten = true;
        return {knowledge, was_revealed, still_revealed};
    }
    // The field starts at 0, so -1 shows that the call was made.
    void mark_sacrifice() override { sacrifice_mark = -1; }
    bool skill_reaches(const unit::unit_t& user, const unit::unit_t& target, const info::skillinf_t&) override {
        // Reach means touching rects whatever the skill, so its range plays no part here.
        return logic::rects_adjacent(user.rect, target.rect);
    }
    void queue_view_refresh(const std::shared_ptr<unit::unit_t>& unit) override { refreshed.push_back(unit->id()); }

    /// Into the unit map; companions also join the acting order.
    void add(const std::shared_ptr<unit::unit_t>& unit) {
        map_[unit->id()] = unit;
        // Every unit joins this list, enemies too; registered_units picks the companions out of
        // it.
        order_.push_back(unit);
        // Bit 1 marks the player. If a test adds two player units, player() returns the later one.
        if ((unit->type & 1u) != 0) {
            player_ = unit;
        }
    }

    // One place_trap call in comparable form, so a test can check a whole list of placements with
    // ==.
    struct placed_trap_t {
        std::int32_t record = 0;
        logic::cell_t cell;
        bool ignite = false;
        bool last = false;
        friend bool operator==(const placed_trap_t&, const placed_trap_t&) = default;
    };

    std::int32_t serial = 100;
    // Ids only count upwards and a removed object's id is not given out again, so an old id left
    // in dormant cannot match a new trap.
    UNIT_ID next_object = 0x02000001;
    // Public so that tests can put objects on the floor directly as well as read what landed.
    std::vector<std::shared_ptr<unit::lower_t>> lowers;
    std::vector<placed_trap_t> placed_traps;
    // Starts at 1, in keeping with objects_changed, which never sets it to 0.
    std::uint32_t generation = 1;
    std::int32_t turn = 1;
    // A fixed starting state keeps draws from this engine repeatable.
    std::uint64_t engine = 0x0123456789abcdefull;
    std::uint8_t flags = 0;
    std::uint32_t rule_flags = 0;
    bool refuse_items = false;
    std::vector<UNIT_ID> refreshed;
    std::int32_t sacrifice_mark = 0;
    std::vector<UNIT_ID> hidden;
    std::vector<logic::cell_t> area_result;
    info::skillinf_t asked_area;
    std::set<UNIT_ID> dormant;
    std::vector<std::vector<std::int32_t>> exits;
    bool forgotten = false;
    std::uint32_t knowledge = 0x30;
    bool was_revealed = false;
    bool still_revealed = false;
    /// Keeps the time-stop token that a stopped time hands over.
    std::shared_ptr<act::world_holder_t> holder = std::make_shared<act::world_holder_t>();

private:
    // Solid cells decide first, and units matter only if free_of_units is set. The right and
    // bottom edges are exclusive: a 2 by 2 area at {1, 1} tests x 1 and 2 and y 1 and 2, so one
    // wall among those four cells refuses it.
    bool fits(const math::rect_t& area, const unit::unit_t* self, bool free_of_units, bool past_companions) {
        for (std::int32_t y = area.top; y < area.bottom; ++y) {
            for (std::int32_t x = area.left; x < area.right; ++x) {
                if (floor_.at(logic::cell_t{x, y}).kind == logic::floor_cell_view_t::solid_kind) {
                    return false;
                }
            }
        }
        if (!free_of_units) {
            return true;
        }
        return std::ranges::none_of(map_, [&](const auto& entry) {
            const auto& other = entry.second;
            // With a null self no unit is exempt. Companions are exempt only when past_companions
            // is set.
            return other.get() != self && !(past_companions && (other->type & 2u) != 0) &&
                   logic::rect_overlaps(other->rect, area);
        });
    }

    logic::plain_floor_t floor_;
    // Keyed by id, so adding a unit with an id already present replaces the earlier one here.
    std::map<UNIT_ID, std::shared_ptr<unit::unit_t>> map_;
    std::vector<std::shared_ptr<unit::unit_t>> order_;
    std::shared_ptr<unit::unit_t> player_;
    velmora::battle::global_state_t states_;
};

// The values run on from 0x100, so fox is 0x101, or 257 in decimal, the form in which the tests'
// name texts use it as a key.
enum race_t : std::int32_t { hero = 0x100, fox, slime, statue, giant, chatter };

/// The unit table of the kinds' tests, the floor hook pointed at a world, and makers of units and uses.
class kinds_test_t : public testing::Test {
protected:
    // The unit table has to be in the store before a maker below is called, since each looks its
    // record up there. The hooks are global, so they are emptied before this fixture installs its
    // own.
    explicit kinds_test_t(std::initializer_list<std::string_view> picture) : world(floor_picture(picture)) {
        store.data.put_table(info::unit_table, standard_units());
        unit::unit_hooks() = {};
        logic::use_hooks() = {};
        // The hook gives the same world for any unit. It captures this, so it is valid only as
        // long as the fixture lives.
        logic::kind_floor_of() = [this](const unit::unit_t&) -> logic::kind_floor_t* { return &world; };
    }
    // Runs before the members are destroyed, so the global hook no longer leads to this world once
    // it is gone.
    ~kinds_test_t() override {
        logic::kind_floor_of() = {};
        logic::use_hooks() = {};
        unit::unit_hooks() = {};
    }

    /// The units of every test; a test that needs floor objects adds their records to these.
    static std::vector<info::unitinf_t> standard_units() {
        return {{.id = hero, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {100, 10, 8, 20}}},
                {.id = fox, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {100, 10, 8, 20}}},
                {.id = slime, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {100, 10, 8, 20}}},
                {.id = statue,
                 .kind = info::unit_kind_t::unit,
                 .size = 1,
                 .unit = {.growth_base = {100, 1, 1, 1}},
                 .flags = {info::unit_flag_t::inanimate}},
                {.id = giant, .kind = info::unit_kind_t::unit, .size = 2, .unit = {.growth_base = {100, 1, 1, 1}}},
                {.id = chatter,
                 .kind = info::unit_kind_t::unit,
                 .size = 1,
                 .unit = {.growth_base = {100, 10, 8, 20}},
                 .flags = {info::unit_flag_t::speaks}}};
    }

    // Type 1 makes add take the unit as the player.
    std::shared_ptr<unit::player_unit_t> player(point_t at, std::int32_t facing) {
        auto made = unit::make_player_unit(unit::unit_params_t::make(nullptr, world.serial, info::find_unitinf(hero),
                                                                     at, facing, 1, {1, 2, 3, 4}, nullptr));
        world.add(made);
        return made;
    }
    // Type 2 sets the bit that registered_units looks for and that mode 1 of unit_fits_at passes
    // through.
    std::shared_ptr<unit::valet_unit_t> companion(point_t at, std::int32_t facing = 0) {
        auto made = unit::make_valet_unit(unit::unit_params_t::make(nullptr, world.serial, info::find_unitinf(fox), at,
                                                                    facing, 2, {1, 2, 3, 4}, nullptr),
                                          {static_cast<std::uint32_t>(world.serial), false}, 0);
        world.add(made);
        return made;
    }
    // Type 0x100 has neither the player bit nor the companion bit. Another race, such as giant,
    // can be asked for if the unit table has it.
    std::shared_ptr<unit::enemy_unit_t> enemy(point_t at, std::int32_t facing = 0, std::int32_t race = slime) {
        auto made = unit::make_enemy_unit(unit::unit_params_t::make(nullptr, world.serial, info::find_unitinf(race), at,
                                                                    facing, 0x100, {5, 6, 7, 8}, nullptr),
                                          true, 1);
        made->type = 0x100;
        world.add(made);
        return made;
    }

    /// One use of a line by a unit: its order, the request and the snapshots of the user and of the targets.
    struct use_t {
        // The request is given the address of this object's own definition, so a use should stay
        // where it was made and outlive the kinds built from it.
        use_t(const std::shared_ptr<unit::unit_t>& by, const info::skillinf_t& line)
            : definition(line),
              order(std::make_shared<act::action_t>(act::user_t(*by, false, false, 0), 0, false, nullptr, 1, line, 0)),
              request(&definition, 0, nullptr, 0), user(by) {}

        // Every kind is built from the same six arguments, so a class tested this way must have a
        // matching constructor.
        template <class Kind>
        std::unique_ptr<Kind> make() {
            return std::make_unique<Kind>(*order, user, footer_ids, request, definition, nullptr);
        }
        logic::unit_snapshot_t& target(const std::shared_ptr<unit::unit_t>& unit) {
            // Each snapshot has its own allocation, so the pointers in targets and the references
            // returned earlier stay valid as owned grows.
            owned.push_back(std::make_unique<logic::unit_snapshot_t>(unit));
            targets.push_back(owned.back().get());
            return *owned.back();
        }
        act::subject_t& subject(const unit::unit_t& unit, std::int32_t grade = 2) {
            // The index is noted before the subject is appended, so it equals the new position: 0
            // for the first, 1 for the second.
            order->use.subject_index[unit.id()] = order->subjects.size();
            auto& made = order->subjects.emplace_back(unit);
            // The tests use 2 for a hit and 1 for a miss.
            made.hit_grade = grade;
            return made;
        }
        /// The texts of the log lines, in order.
        [[nodiscard]] std::vector<std::u16string> lines() const;

        info::skillinf_t definition;
        std::shared_ptr<act::action_t> order;
        logic::level_result_ctx_t request;
        logic::unit_snapshot_t user;
        logic::footer_ids_t footer_ids;
        std::vector<std::unique_ptr<logic::unit_snapshot_t>> owned;
        logic::snapshots_t targets;
    };

    // Declared before world, so it is destroyed after it: the units in the world were made from
    // records looked up in this store.
    test::fresh_store_t store;
    kind_world_t world;
};

inline std::vector<std::u16string> kinds_test_t::use_t::lines() const {
    std::vector<std::u16string> texts;
    for (const auto& suborder : order->suborders) {
        // Suborders of other types are skipped, so the position of a text counts log lines only.
        if (const auto* line = dynamic_cast<const act::log_line_t*>(suborder.get())) {
            texts.push_back(line->text);
        }
    }
    return texts;
}

/// The suborders of one type in the order.
template <class Record>
std::vector<const Record*> records_of(const act::action_t& order) {
    // The pointers lead into the order's own suborders, so they are good only while the order
    // keeps those.
    std::vector<const Record*> found;
    for (const auto& suborder : order.suborders) {
        // The cast also accepts types derived from Record.
        if (const auto* record = dynamic_cast<const Record*>(suborder.get())) {
            found.push_back(record);
        }
    }
    return found;
}

} // namespace test
