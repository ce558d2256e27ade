/*
 * Builds a battle scene and keeps its units, floor objects, watched NPCs and queued handovers. The
 * constructor derives the seeds, has the facade made, seeds the engines and, as its last step,
 * makes itself the current battle. initialized then enters the floor once. Units live in one map
 * by id, floor objects in a list that the running main_t mirrors in its own index, and handovers
 * in a heap ordered by key. make_main supplies the one run that works on the system.
 */
#include "battle/system/system.h"

#include "battle/system/battle_setup.h"
#include "battle/system/event_serial.h"
#include "battle/system/lowers.h"
#include "battle/system/main.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/seeded_engines.h"
#include "battle/system/wiring_use_defeat.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "core/driver/container.h"
#include "data/tables/difficulty.h"
#include "data/tables/unit.h"
#include "device/input/di_application.h"
#include "interface/interface.h"
#include "script/host.h"
#include "script/variables.h"
#include "settings/settings.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"

#include <algorithm>
#include <limits>
#include <span>
#include <stdexcept>

namespace velmora::battle {

namespace {

/// Script values that the scene reads or sets when it is made.
namespace value {
constexpr std::uint32_t state_flag = 25;
constexpr std::uint32_t floor_item = 12;
constexpr std::uint32_t entry_x = 19;
constexpr std::uint32_t entry_z = 20;
constexpr std::uint32_t entry_mode = 21;
} // namespace value

// The lowest integer stands for "no coordinate", since 0 can be a real one.
constexpr std::int32_t no_coordinate = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t default_entry_mode = 4;
/// Floor items that make the floor of kind 1 or 3.
constexpr std::int32_t notice_floor_items[] = {0x25100008, 0x25100009};
constexpr std::int32_t closed_floor_item = 0x2510000A;
/// Flag word 1 reveals the whole floor on a difficulty that asks for it.
constexpr std::uint32_t revealing_flags = 0x7F;
/// What the camera starts from before the floor's field replaces it.
constexpr float placeholder_camera = 11.0f;
/// The races of the player characters whose bodies are preloaded when several players exist.
constexpr std::int32_t character_sets[] = {10, 20, 30};
constexpr double fast_rate = 5.0;
constexpr double player_rate = 1.0;
constexpr double living_hp = 1.0;

system_t* current_system = nullptr;

// Gives 1 for the two notice items, 3 for the closed floor item and 0 for anything else, also when
// the table is too short to hold the value. Item 0x2510000A gives 3.
std::int32_t floor_mode_of(const std::vector<std::int32_t>& values) {
    if (values.size() <= value::floor_item) {
        return 0;
    }
    const std::int32_t item = values[value::floor_item];
    if (std::ranges::find(notice_floor_items, item) != std::end(notice_floor_items)) {
        return 1;
    }
    return item == closed_floor_item ? 3 : 0;
}

// A maker has to be connected before the first battle is made; without one the constructor throws.
std::unique_ptr<Interface::interface_t> make_facade(system_t& system) {
    auto& maker = scene_hooks().make_facade;
    if (!maker) {
        throw std::runtime_error("the battle has no stage");
    }
    return maker(system);
}

} // namespace

// Word 0 is derived from words 1 to 4 and the condition pairs, so this must run after a change to
// any of them. It is built anew, not added to, so cleared bits disappear. With 0x7F in word 1 and
// a pair of 0x100, word 0 becomes 0x17F.
void global_state_t::combine_flag_words() {
    std::uint32_t combined = flag_words[1] | flag_words[2] | flag_words[3] | flag_words[4];
    for (const condition_pair_t& pair : condition_pairs) {
        combined |= pair.flags;
    }
    flag_words[0] = combined;
}

system_t::system_t(bool debug, bool mp_restored)
    : core::stepping::core_t(static_cast<core::part_3d_i*>(this), static_cast<core::has_adv_t*>(this)) {
    collect_script_garbage();
    keep_alive().insert(setup_token_);
    keep_alive().insert(present_token_);

    difficulty_ = &info::find_difficultyinf(get_named_int("Difficulty"));

    // The seeds and the floor mode read values 6 to 12. The constructor's own writes go to 19 to
    // 21 and 25, so they do not disturb either.
    const std::vector<std::int32_t>& values = data::ivalue_table();
    seeds = derive_battle_seeds(values);

    data::set_ivalue(value::state_flag, global_state_.state_value_1 != 0 ? 1 : 0);
    if (difficulty_->has(info::difficulty_flag_t::reveals_floors)) {
        global_state_.flag_words[1] |= revealing_flags;
        global_state_.combine_flag_words();
    }

    // The maker receives a system whose seeds and flag words are set but whose engines, floor mode
    // and camera are not, so it must not rely on those yet.
    facade_ = make_facade(*this);
    event_serial() = 1;

    floor_mode = floor_mode_of(values);
    const scene_engines_t engines = seed_scene_engines(seeds);
    locate_rng = engines.locate;
    trap_rng = engines.trap;
    reloc_rng = engines.reloc;
    item_rng = engines.item;
    acquire_rngs = engines.acquire;
    bomb_rng = engines.bomb;
    player_intro_pending = !debug;
    levelup_pending = mp_restored;
    turn_.debug_mode = debug;

    data::reset_result_record();
    static_cast<void>(data::edit_dungeon_data());
    data::set_ivalue(value::entry_x, no_coordinate);
    data::set_ivalue(value::entry_z, no_coordinate);
    data::set_ivalue(value::entry_mode, default_entry_mode);

    set_camera({placeholder_camera, placeholder_camera, placeholder_camera}, placeholder_camera);

    const std::size_t players = data::exist_table().size();
    if (players > 1) {
        std::vector<std::int32_t> bodies;
        // Two players preload the bodies of 10 and 20, three or more also that of 30. A race
        // without a record is skipped, and a lone player preloads nothing here.
        for (const std::int32_t race : std::span(character_sets).first(players > 2 ? 3 : 2)) {
            if (const info::unitinf_t* record = info::find_unitinf(race)) {
                bodies.push_back(actor_record_of(*record));
            }
        }
        preload_on_stage(*facade_, std::move(bodies));
    }
    // The 3D part joins the core's steps here: without it the camera, the field's animations and the effects stand
    // still.
    resume();
    DIApplication::ClearState(true);
    // Set last, so a constructor that throws does not leave the pointer on a system that was never
    // finished. Until here, current() still gives the earlier value.
    current_system = this;
}

system_t::~system_t() {
    leave_behind();
    release_nodes();
    forget_use_defeats();
}

system_t* system_t::current() {
    return current_system;
}

void system_t::set_current(system_t* system) {
    current_system = system;
}

// The skip setting gives the fast rate in every state. Without it, the rate drops to the player's
// pace while a run exists and is idle, and this also releases the idle hold, although the method
// is const. No run counts as fast.
double system_t::boost_rate() const {
    if (settings::battle().skip_enable) {
        return fast_rate;
    }
    if (const std::shared_ptr<main_t> run = run_.lock(); run && run->is_idle()) {
        idle_hold_.reset();
        return player_rate;
    }
    return fast_rate;
}

// Repeated calls change nothing while a token is held; after it has been released, a new one is
// made.
void system_t::hold_opening() {
    if (!present_token_) {
        present_token_ = keep_alive().insert(std::make_shared<int>(0));
    }
}

// Dropping the setup token makes the entry part run once; later calls only set battle_initialised.
// The token is dropped even when there is no player, so the floor entry is not tried again
// afterwards.
void system_t::initialized() {
    if (setup_token_) {
        setup_token_.reset();
        if (player()) {
            advance_event_serial();
            if (auto& enter = scene_hooks().enter_floor) {
                enter(*this);
            }
            show_restored_markers();
        }
    }
    battle_initialised = true;
}

void system_t::show_restored_markers() {
    if (!marked_units) {
        return;
    }
    // The floor map shows again the units it had remembered when the battle was saved; without them it would stay
    // empty until the next step looks around. The new stage knows nothing yet of the kept senses and reveals: they
    // mark the floor again at once, not only from their next change.
    const bool map_revealed = (data::dungeon_data().floor_start_word & data::dungeon_data_t::reveals_map) != 0;
    // The marker mode goes first, then the units and the map. The units are handed over as a copy,
    // so later changes to marked_units do not reach this command.
    static_cast<void>(facade_->driver()
                          ->push(facade_->set_marker_mode(static_cast<std::int32_t>(global_state_.flag_words[0])))
                          ->push(facade_->marker(std::make_shared<const Interface::unit_set_t>(*marked_units)))
                          ->push(facade_->reveal_floor(map_revealed)));
}

// Switching the watch on again for an id keeps the entry that is already there.
void system_t::set_unit_watch(const std::shared_ptr<unit::npc_unit_t>& npc, bool on) {
    if (!npc) {
        return;
    }
    if (on) {
        watched_npcs_.try_emplace(npc->id(), npc);
    } else {
        watched_npcs_.erase(npc->id());
    }
}

void system_t::run_watched_npcs() {
    // Strong references are collected before anyone acts, so an NPC cannot vanish during the round
    // and a change to the watch list does not disturb the loop.
    std::vector<std::shared_ptr<unit::npc_unit_t>> living;
    for (const auto& [id, watched] : watched_npcs_) {
        if (auto npc = watched.lock()) {
            living.push_back(std::move(npc));
        }
    }
    std::ranges::stable_sort(living, {}, [](const auto& npc) { return npc->id(); });
    auto& act = scene_hooks().act_by_controller;
    if (!act) {
        return;
    }
    // The orders of the whole round are gathered in order of unit id and run together once
    // everyone has acted.
    act::order_list_t orders;
    for (const auto& npc : living) {
        act(*this, *npc, orders);
    }
    if (!orders.empty() && facade_) {
        act::run_orders(*facade_, orders);
    }
}

// The cache is weak: the units are searched again once the cached player object is gone. A search
// without a result leaves it empty, so the next call searches again.
std::shared_ptr<unit::player_unit_t> system_t::player() const {
    if (auto cached = player_cache_.lock()) {
        return cached;
    }
    // Only the first unit with the player bit is asked: a later one is never taken for the player.
    std::shared_ptr<unit::player_unit_t> found;
    for (const auto& [id, object] : units_) {
        const auto* unit = dynamic_cast<const unit::unit_t*>(object.get());
        if (unit != nullptr && (unit->type & unit::type_bit::player) != 0) {
            found = std::dynamic_pointer_cast<unit::player_unit_t>(object);
            break;
        }
    }
    player_cache_ = found;
    return found;
}

// 0 stands for "no player".
gameid::UNIT_ID system_t::player_number() const {
    const auto found = player();
    return found ? found->id() : 0;
}

// An object that is stored under the id but is not a unit_t also gives null.
std::shared_ptr<unit::unit_t> system_t::find_unit(gameid::UNIT_ID id) const {
    const auto found = units_.find(id);
    return found != units_.end() ? std::dynamic_pointer_cast<unit::unit_t>(found->second) : nullptr;
}

void system_t::add_unit(std::shared_ptr<unit::object_t> unit) {
    if (unit) {
        // The id is read and the boss noted before the move, which empties the pointer. A unit
        // with the same id is replaced.
        const gameid::UNIT_ID id = unit->id();
        note_boss(*this, std::dynamic_pointer_cast<unit::unit_t>(unit));
        units_[id] = std::move(unit);
    }
}

void system_t::remove_unit(gameid::UNIT_ID id) {
    units_.erase(id);
    registry.remove(id);
}

std::vector<gameid::UNIT_ID> system_t::remove_flagged_units(gameid::UNIT_ID kept) {
    // The player that the floor answers now is never taken, even when the kept unit has been replaced meanwhile.
    const gameid::UNIT_ID current = player_number();
    // The ids are collected first because remove_unit erases from the map that this loop walks.
    // With flagged units 1, 5 and 9, kept 1 and current player 5, only 9 is taken.
    std::vector<gameid::UNIT_ID> taken;
    for (const auto& [id, object] : units_) {
        const auto* unit = dynamic_cast<const unit::unit_t*>(object.get());
        if (unit != nullptr && id != kept && id != current && (unit->type & unit::type_bit::player) != 0) {
            taken.push_back(id);
        }
    }
    for (const gameid::UNIT_ID id : taken) {
        remove_unit(id);
        static_cast<void>(facade().driver()->push(facade().erase_actor(id)));
    }
    return taken;
}

void system_t::append_floor_object(std::shared_ptr<unit::lower_t> object) {
    if (!object) {
        return;
    }
    floor_objects_.push_back({object->id(), object});
    // An index made later takes the object from the list.
    if (const auto run = run_.lock(); run && run->has_lowers()) {
        run->lowers().add(object);
    }
    // The count skips 0 when it wraps, so a change never leaves it at 0.
    if (++floor_object_generation_ == 0) {
        floor_object_generation_ = 1;
    }
}

void system_t::remove_floor_object(gameid::UNIT_ID id) {
    // Drops every entry with this id. The generation moves on even when none matched.
    std::erase_if(floor_objects_, [id](const floor_object_entry_t& entry) { return entry.number == id; });
    if (const auto run = run_.lock(); run && run->has_lowers()) {
        run->lowers().remove(id);
    }
    if (++floor_object_generation_ == 0) {
        floor_object_generation_ = 1;
    }
}

// Keeps the smallest key at the front of a binary heap. The new entry is lifted out and larger
// parents move down into the hole until it fits: pushing 3 onto 2, 5, 4 moves the 5 down and gives
// 2, 3, 4, 5.
void system_t::push_handover(handover_entry_t entry) {
    handovers_.push_back(std::move(entry));
    std::size_t hole = handovers_.size() - 1;
    handover_entry_t moving = std::move(handovers_[hole]);
    while (hole > 0) {
        const std::size_t parent = (hole - 1) / 2;
        if (!(handovers_[parent].key > moving.key)) {
            break;
        }
        handovers_[hole] = std::move(handovers_[parent]);
        hole = parent;
    }
    handovers_[hole] = std::move(moving);
}

// The queue must not be empty. The hole left by the smallest entry sinks to a leaf, then the
// former last entry rises from there to its place. Popping 2, 3, 4, 5 returns 2 and leaves 3, 5,
// 4.
handover_entry_t system_t::pop_handover() {
    handover_entry_t top = std::move(handovers_.front());
    handover_entry_t last = std::move(handovers_.back());
    handovers_.pop_back();
    const std::size_t n = handovers_.size();
    // With a single entry, front and back were the same object; top was moved out first and holds
    // its content.
    if (n == 0) {
        return top;
    }
    std::size_t hole = 0;
    while (2 * hole + 1 < n) {
        std::size_t child = 2 * hole + 1;
        // On equal keys the right child moves up, so entries with the same key do not leave in the
        // order they came.
        if (child + 1 < n && !(handovers_[child].key < handovers_[child + 1].key)) {
            ++child;
        }
        handovers_[hole] = std::move(handovers_[child]);
        hole = child;
    }
    while (hole > 0) {
        const std::size_t parent = (hole - 1) / 2;
        if (!(handovers_[parent].key > last.key)) {
            break;
        }
        handovers_[hole] = std::move(handovers_[parent]);
        hole = parent;
    }
    handovers_[hole] = std::move(last);
    return top;
}

// Returns the live run if there is one, so a system does not get two. The system holds it weakly:
// the caller must keep the result, and once it is gone the next call makes a new run.
std::shared_ptr<main_t> make_main(system_t& system) {
    if (auto running = system.run_.lock()) {
        return running;
    }
    auto run = pre_shared::make<main_t>(system, system.turn());
    system.run_ = run;
    return run;
}

} // namespace velmora::battle
