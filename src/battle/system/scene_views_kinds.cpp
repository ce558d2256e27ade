#include "battle/act/screen_suborders.h"
#include "battle/kinds/kind_floor.h"
#include "battle/resolve/stratum_floor.h"
#include "battle/system/floor_makers.h"
#include "battle/system/lowers.h"
#include "battle/system/main.h"
#include "battle/system/npc_drivers.h"
#include "battle/system/play_floor_items.h"
#include "battle/system/scene_views.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "data/tables/difficulty.h"
#include "store/records/dungeon_record.h"
#include "store/records/item_record.h"
#include "store/state/tables.h"
#include "stratum/stratum.h"

#include <algorithm>

namespace velmora::battle {
namespace {

/// A floor without cells, for a scene that has none yet.
const logic::plain_floor_t& no_floor() {
    static const logic::plain_floor_t floor(0, 0);
    return floor;
}

/// How a unit's square is tested: its side decides between modes 0 and 1.
namespace fit_mode {
constexpr std::int32_t by_side = 0;
constexpr std::int32_t past_companions = 1;
constexpr std::int32_t open_floor = 2;
constexpr std::int32_t free_of_units = 3;
} // namespace fit_mode

/// The bit of the floor's combined flag word that shows the whole map; the stage reads the same bit.
constexpr std::uint32_t map_reveal_bit = 1u;

/// The low byte of the side word: the player's side.
constexpr std::uint32_t player_side_bits = 0xFFu;

/// The effect kinds' view of one battle scene.
class scene_kind_floor_t final : public logic::kind_floor_t {
public:
    explicit scene_kind_floor_t(system_t& system) : system_(system) {}

    std::vector<std::shared_ptr<unit::unit_t>> units() override {
        std::vector<std::shared_ptr<unit::unit_t>> units;
        for (const auto& [id, object] : system_.units()) {
            if (auto unit = std::dynamic_pointer_cast<unit::unit_t>(object)) {
                units.push_back(std::move(unit));
            }
        }
        return units;
    }

    /// Every companion that the registry holds, those that keep out of the party's lists too.
    std::vector<std::shared_ptr<unit::unit_t>> registered_units() override {
        std::vector<std::shared_ptr<unit::unit_t>> units;
        system_.registry.for_each_unit([&units](unit::unit_t& unit) {
            units.push_back(std::static_pointer_cast<unit::unit_t>(unit.shared_from_this()));
        });
        return units;
    }

    std::shared_ptr<unit::unit_t> player() override { return system_.player(); }
    bool in_unit_map(gameid::UNIT_ID id) override { return system_.units().contains(id); }
    void erase_unit(gameid::UNIT_ID id) override { system_.remove_unit(id); }
    void insert_unit(const std::shared_ptr<unit::unit_t>& unit) override { system_.add_unit(unit); }

    std::shared_ptr<unit::unit_t> make_enemy(const info::unitinf_t& record, math::point_t cell, std::int32_t facing,
                                             std::int32_t level, std::uint32_t type) override {
        enemy_request_t request;
        request.record = &record;
        request.position = cell;
        request.direction = facing;
        request.level = level;
        auto made = battle::make_enemy(system_, std::move(request)).object;
        if (made) {
            made->type = type;
        }
        return made;
    }

    const logic::floor_grid_t& grid() override {
        const auto& floor = system_.floor();
        if (!floor) {
            grid_.reset();
            grid_floor_ = nullptr;
            return no_floor();
        }
        if (floor.get() != grid_floor_) {
            grid_ = std::make_unique<logic::stratum_floor_t>(*floor);
            grid_floor_ = floor.get();
        }
        return *grid_;
    }

    bool unit_fits_at(const unit::unit_t& unit, logic::cell_t cell, std::int32_t mode) override {
        const std::int32_t size = std::max(unit.rect.width(), 1);
        if (mode == fit_mode::by_side) {
            mode = (unit.type & player_side_bits) != 0 ? fit_mode::past_companions : fit_mode::free_of_units;
        }
        return fits(math::rect_t::at(cell, {size, size}), &unit, mode != fit_mode::open_floor,
                    mode == fit_mode::past_companions);
    }

    /// The battle's placement rule decides: a unit keeps off other units, a floor object off other objects and
    /// inanimate units, while it may lie under an ordinary unit.
    bool can_place_at(const info::unitinf_t& record, std::int32_t size, std::int32_t mode,
                      logic::cell_t cell) override {
        return floor_placement_rule(system_, {.mode = mode, .size = size, .data = &record}, cell);
    }

    std::vector<logic::cell_t> area_cells(const info::skillinf_t& area, const unit::unit_t& around) override {
        return scene_view_hooks().area_cells(system_, area, around);
    }

    std::vector<std::shared_ptr<unit::lower_t>> objects() override {
        std::vector<std::shared_ptr<unit::lower_t>> objects;
        for (const auto& entry : system_.floor_objects()) {
            objects.push_back(entry.object);
        }
        return objects;
    }

    void remove_object(gameid::UNIT_ID id) override { system_.remove_floor_object(id); }

    void objects_changed() override {
        if (const auto run = system_.run(); run && run->has_lowers()) {
            run->lowers().touch();
        }
    }

    std::shared_ptr<unit::ltrap_t> place_trap(const info::unitinf_t& record, logic::cell_t cell, bool ignite,
                                              const std::shared_ptr<int>& counter, bool last) override {
        return scene_view_hooks().place_trap(system_, record, cell, ignite, counter, last);
    }

    std::shared_ptr<unit::litem_t> place_item(const data::item_record_t& item, logic::cell_t cell, std::int32_t mode,
                                              const std::shared_ptr<int>& counter) override {
        return scene_view_hooks().place_item(system_, item, cell, mode, counter);
    }

    bool is_dormant(const unit::ltrap_t& trap) override { return scene_view_hooks().is_dormant(system_, trap); }
    bool hide_trap(unit::ltrap_t& trap) override { return scene_view_hooks().hide_trap(system_, trap); }

    std::vector<std::vector<std::int32_t>> room_exits() override {
        std::vector<std::vector<std::int32_t>> exits;
        if (const auto& floor = system_.floor()) {
            for (std::int32_t room = 0; room < floor->room_count(); ++room) {
                const auto& cells = floor->room_exits(room);
                exits.emplace_back(cells.begin(), cells.end());
            }
        }
        return exits;
    }

    /// The map forgets every cell, then learns again what the player sees where it stands. Forgetting takes what was
    /// walked, not what a reveal shows: a reveal in force (the floor's combined word, or the whole map shown from the
    /// floor's start) holds, and the map is revealed again at once.
    forgotten_map_t forget_map() override {
        forgotten_map_t result;
        const auto& floor = system_.floor();
        if (!floor) {
            return result;
        }
        sync_floor_state(system_);
        result.knowledge = system_.global_state().flag_words[0];
        const bool revealed = (result.knowledge & map_reveal_bit) != 0 ||
                              (data::dungeon_data().floor_start_word & data::dungeon_data_t::reveals_map) != 0;
        result.was_revealed = revealed;
        result.revealed = revealed;
        floor->forget_map();
        if (revealed) {
            floor->reveal_floor_map();
        }
        if (const auto player = system_.player()) {
            const math::point_t cell = player->position();
            const std::int32_t room = floor->floor_cell_index(cell);
            turn_view(system_).mark_seen(cell, room, room != -1);
        }
        return result;
    }
    global_state_t& states() override {
        sync_floor_state(system_);
        return system_.global_state();
    }

    /// The time-stop token is held for one floor run: a new run starts without it. A restored floor whose time stands
    /// still asks before its run is made; that holder passes to the run that follows.
    std::weak_ptr<act::world_holder_t> world_holder() override {
        const auto run = system_.run();
        if (!run) {
            if (!awaits_run_) {
                holder_ = std::make_shared<act::world_holder_t>();
                holder_run_.reset();
                awaits_run_ = true;
            }
            return holder_;
        }
        if (awaits_run_ && holder_) {
            holder_run_ = run;
        } else if (!holder_ || holder_run_.lock() != run) {
            holder_ = std::make_shared<act::world_holder_t>();
            holder_run_ = run;
        }
        awaits_run_ = false;
        return holder_;
    }

    std::int32_t turn_counter() override { return phase_host(system_).state().turn_count; }

    std::uint64_t& floor_engine() override {
        // A value written through the answer since the last call becomes the trap engine's state.
        if (engine_word_ != engine_pulled_) {
            system_.trap_rng = Xorshift::xorshift_t<64>{engine_word_};
        }
        engine_word_ = engine_pulled_ = system_.trap_rng.state();
        return engine_word_;
    }

    // The floor's rule byte is the first flag byte of the battle's difficulty record: the one whose bit 1 spends no
    // MP holds the ban on forgetting in its bit 0.
    std::uint8_t floor_flags() override {
        const info::difficultyinf_t* rules = system_.difficulty();
        return rules != nullptr ? rules->flags.bytes[0] : std::uint8_t{0};
    }
    std::uint32_t floor_rule_flags() override { return scene_view_hooks().floor_rule_flags(system_); }

    void mark_sacrifice() override {
        sync_floor_state(system_);
        scene_views(system_).floor.sacrifice = -1;
    }

    bool skill_reaches(const unit::unit_t& user, const unit::unit_t& target, const info::skillinf_t& skill) override {
        return scene_view_hooks().skill_reaches(system_, user, target, skill);
    }

    // Nothing waits in a list: the floor-objects step that follows every action lets each actor's map marker decide
    // again and redraws the floor map.
    void queue_view_refresh(const std::shared_ptr<unit::unit_t>& /*unit*/) override {}

private:
    bool fits(const math::rect_t& area, const unit::unit_t* self, bool free_of_units, bool past_companions) {
        const logic::floor_grid_t& floor = grid();
        if (area.left < 0 || area.top < 0 || area.right > floor.width() || area.bottom > floor.height()) {
            return false;
        }
        for (std::int32_t y = area.top; y < area.bottom; ++y) {
            for (std::int32_t x = area.left; x < area.right; ++x) {
                if (floor.at(logic::cell_t{x, y}).kind == logic::floor_cell_view_t::solid_kind) {
                    return false;
                }
            }
        }
        if (!free_of_units) {
            return true;
        }
        return std::ranges::none_of(system_.units(), [&](const auto& entry) {
            const auto* other = dynamic_cast<const unit::unit_t*>(entry.second.get());
            return other != nullptr && other != self &&
                   !(past_companions && (other->type & unit::type_bit::field_companion) != 0) &&
                   logic::rect_overlaps(other->rect, area);
        });
    }

    system_t& system_;
    std::unique_ptr<logic::stratum_floor_t> grid_;
    const stratum::stratum_t* grid_floor_ = nullptr;
    std::shared_ptr<act::world_holder_t> holder_;
    std::weak_ptr<main_t> holder_run_;
    bool awaits_run_ = false;
    std::uint64_t engine_word_ = 0;
    std::uint64_t engine_pulled_ = 0;
};

} // namespace

std::shared_ptr<logic::kind_floor_t> make_kind_view(system_t& system) {
    return std::make_shared<scene_kind_floor_t>(system);
}

} // namespace velmora::battle
