/*
 * Writes a running battle into a keyed document, rebuilds a battle from one, and tests beforehand
 * whether a document can be rebuilt. Many values lie in arrays without names, so the order in
 * which save puts them is the index order that restore reads. Restore takes turn, state and
 * engines first, then lays out the floor, makes units and floor objects under new numbers, and
 * only then translates the references between them. The test lays the floor out on a holder of its
 * own, while the entry point for a stored document begins a battle through the hooks and releases
 * it when restoring fails.
 */
#include "battle/system/saved_battle.h"

#include "battle/system/battle_launch.h"
#include "battle/system/battle_setup.h"

#include "battle/system/floor_makers.h"
#include "battle/system/floor_records.h"
#include "battle/system/player_setup.h"
#include "battle/system/race_distributer.h"
#include "battle/system/rewards.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/saved.h"
#include "battle/unit/unit.h"
#include "core/driver/container.h"
#include "data/tables/floor.h"
#include "data/tables/unit.h"
#include "foundation/system/log_stream.h"
#include "foundation/util/grid.h"
#include "interface/interface.h"
#include "klib/kdl_reader.h"
#include "klib/kdl_value.h"
#include "klib/kdl_writer.h"
#include "scenario/save/snapshot.h"
#include "store/save/hooks.h"
#include "store/save/save_game.h"
#include "store/state/reset.h"
#include "store/state/script_values.h"
#include "store/state/store.h"
#include "store/state/tables.h"
#include "stratum/layout.h"
#include "stratum/stratum.h"

#include <algorithm>
#include <limits>

namespace velmora::battle {

namespace {

/// The darkness overlay's key, the one that the darkness in play takes.
constexpr std::int32_t restored_dark_key = 1;

/// The floor event as the save keeps it: its four bytes, the kind first and then the flags, the rest zero.
std::uint32_t floor_event_word(const floor_event_t& event) {
    // Kind 3 with flags 2 gives 3 | 2 << 8 = 515, which floor_event_of_word takes apart into 3 and
    // 2 again.
    return static_cast<std::uint32_t>(event.kind) | static_cast<std::uint32_t>(event.flags) << 8;
}

// Bits 16 and up are dropped. A save without the word is read as 0, which gives kind 0 and no
// flags.
floor_event_t floor_event_of_word(std::uint32_t word) {
    return {.kind = static_cast<std::uint8_t>(word & 0xFFu), .flags = static_cast<std::uint8_t>(word >> 8 & 0xFFu)};
}

/// Script values that the restore reads or sets.
namespace value {
constexpr std::uint32_t floor_state = 6;
constexpr std::uint32_t floor_id = 7;
constexpr std::uint32_t state_flag = 25;
} // namespace value

/// Bits 16 to 23 of the floor state word are the floor's kind; bit 29 says its races need no preloading.
constexpr std::uint32_t floor_kind_shift = 16;
// Applied after the shift: a state word of 0x20030000 becomes 0x2003 and then kind 3, with bit 29
// masked away.
constexpr std::uint32_t floor_kind_mask = 0xFF;
constexpr std::uint32_t races_loaded_bit = 1u << 29;
// Stands in when the save has no player cell; cast to the signed field it becomes -1, and save
// writes -1 back as this same value.
constexpr std::uint32_t no_cell = std::numeric_limits<std::uint32_t>::max();
// Caps how many saved states are read into acquire_rngs, however long the saved array is.
constexpr std::size_t acquire_engines = 4;

// An index past the table reads as 0, so a short table gives a floor state of kind 0 with no bits
// set.
std::int32_t script_value(std::uint32_t index) {
    const std::vector<std::int32_t>& values = data::ivalue_table();
    return index < values.size() ? values[index] : 0;
}

/// The generator entry that a floor of this kind is laid out with.
std::int32_t layout_mode_of_floor_kind(std::uint32_t kind) {
    // The restore and the test before it both take the mode from here, so that a floor is tested
    // with the entry it is later laid out with. Kinds 1 and 4 give 2, kind 3 gives 1, and kind 2
    // falls to 0.
    switch (kind) {
    case 1:
    case 4: return 2;
    case 3: return 1;
    default: return 0;
    }
}

// Keeps the engine's present state rather than its seed, so that the restored battle goes on with
// the draws that were still to come.
void put_engine(kdl_writer_t& root, const char* key, const Xorshift::xorshift_t<64>& engine) {
    root.key(key).put_uint(engine.state());
}

void read_engine(const kdl_value_t& root, const char* key, Xorshift::xorshift_t<64>& engine) {
    if (const kdl_value_t* saved = root.find(key)) {
        // A missing key or a value that is no number leaves the engine as it was.
        if (const auto state = saved->read<std::uint64_t>(); state.ok) {
            engine = Xorshift::xorshift_t<64>(state.value);
        }
    }
}

// An unset alert writes no key at all, and read_alert takes the missing key as nothing to set.
void put_alert(kdl_writer_t& root, const char* key, const std::optional<global_state_t::alert_t>& alert) {
    if (alert) {
        root.key(key).begin_array().put_int(alert->turns).put_float(alert->level).put_int(alert->source);
    }
}

void read_alert(const kdl_value_t& root, const char* key, std::optional<global_state_t::alert_t>& alert) {
    const kdl_value_t& saved = root[key];
    if (saved.is_array() && !saved.elements().empty()) {
        // Each position has its own fallback: 1 turn, level 1 and source 0.
        alert = global_state_t::alert_t{saved[0].to_int(1), saved[1].to_float(1.0f), saved[2].to_int(0)};
    }
}

void put_ids(kdl_writer_t& root, const char* key, const std::set<std::int32_t>& ids) {
    // An empty set leaves its key out; read_ids then finds no elements and adds nothing.
    if (!ids.empty()) {
        kdl_writer_t array = root.key(key).begin_array();
        for (const std::int32_t id : ids) {
            array.put_int(id);
        }
    }
}

void read_ids(const kdl_value_t& root, const char* key, std::set<std::int32_t>& ids) {
    for (const kdl_value_t& element : root[key].elements()) {
        // Zero is also what an unreadable element turns into, so it cannot serve as an id here and
        // is skipped.
        if (const std::int32_t id = element.to_int(0); id != 0) {
            ids.insert(id);
        }
    }
}

/// Building a floor sets the grid size that the running battle's cell queries read: a trial keeps it.
class grid_size_kept_t {
public:
    grid_size_kept_t() : size_(floor_grid_size()) {}
    // Not copyable, because the destructor of a copy would write the size back a second time,
    // perhaps after it had rightly changed.
    grid_size_kept_t(const grid_size_kept_t&) = delete;
    grid_size_kept_t& operator=(const grid_size_kept_t&) = delete;
    // Runs on every way out of the scope, so a test that refuses a save halfway still puts the
    // size back.
    ~grid_size_kept_t() { floor_grid_size() = size_; }

private:
    floor_grid_size_t size_;
};

/// Whether every saved object of the array is one that its reader can make, counting the players among them.
bool objects_readable(const kdl_value_t& saved, int* players) {
    // An empty value passes as a list without objects; a filled value that is no array is refused.
    if (!saved.empty() && !saved.is_array()) {
        return false;
    }
    for (const kdl_value_t& entry : saved.elements()) {
        // One bad entry refuses the whole list, whereas restore merely skips such an entry and
        // goes on.
        if (!entry.is_object() || info::find_unitinf(unit::saved_race(entry, 0)) == nullptr) {
            return false;
        }
        const auto type = entry["type"].read<std::uint32_t>().value_or(0);
        // The count is optional: the list of floor objects is tested with a null pointer. The
        // caller sets the count to zero, as it is only added to here.
        if (players != nullptr && (type & unit::type_bit::player) != 0) {
            ++*players;
        }
    }
    return true;
}

/// Whether the saved turn is one that the floor run can catch up with: a battle is saved while the player's turn is
/// free, or with the last command's passes still to run. Counters far apart, as a damaged number leaves them, would
/// hold the floor up for as many passes before the player could move again.
bool turn_within_reach(const kdl_value_t& turn) {
    constexpr std::uint32_t most_pending_passes = 4;
    kdl_cursor_t counters(turn);
    // The fallbacks are those of restore, 1 for the targets and 0 for the done counters. A save
    // without counters thus gives distances of 0, 1 and 1 and passes.
    const std::int32_t target_steps = counters.next().to_int(1);
    const std::int32_t target_rounds = counters.next().to_int(1);
    // Past the two flags and the turn's number.
    for (int skipped = 0; skipped < 3; ++skipped) {
        static_cast<void>(counters.next());
    }
    const std::int32_t done_steps = counters.next().to_int(0);
    const std::int32_t done_rounds = counters.next().to_int(0);
    // Unsigned subtraction also catches a counter that lies behind: 7 over 5 gives 2 and passes,
    // while 3 over 5 wraps to 4294967294 and is refused. It cannot overflow either, as a signed
    // difference of damaged numbers could.
    const auto apart = [](std::int32_t ahead, std::int32_t behind) {
        return static_cast<std::uint32_t>(ahead) - static_cast<std::uint32_t>(behind);
    };
    // Steps may lead rounds, and each target its done counter, by 0 to 4 passes.
    return apart(target_steps, target_rounds) <= most_pending_passes &&
           apart(target_steps, done_steps) <= most_pending_passes &&
           apart(target_rounds, done_rounds) <= most_pending_passes;
}

/// The saved player's cell.
std::optional<math::point_t> player_cell(const kdl_value_t& units) {
    // Takes the first player found, which is enough because the caller has already refused any
    // count other than one.
    for (const kdl_value_t& entry : units.elements()) {
        if ((entry["type"].read<std::uint32_t>().value_or(0) & unit::type_bit::player) != 0) {
            return unit::read_position(entry);
        }
    }
    return std::nullopt;
}

} // namespace

// Gives 0 for a number that no restored object had. Restore leaves out markers that come back as
// 0, but keeps such entries of hi as 0 in their places.
gameid::UNIT_ID renumbering_t::renumber(gameid::UNIT_ID old_number) const {
    const auto found = new_of_old.find(old_number);
    return found != new_of_old.end() ? found->second : 0;
}

saved_battle_hooks_t& saved_battle_hooks() {
    // Made on the first call, so it can be filled at start-up whatever the order in which other
    // statics are built. Each hook may be empty and is tested before its call.
    static saved_battle_hooks_t hooks;
    return hooks;
}

// Optional parts are written only when they are set, and restore reads a missing key as unset. The
// inner blocks end an array's writer before the next key is put into the root.
void system_t::save(kdl_writer_t& root) const {
    {
        kdl_writer_t turn = root.key("turn").begin_array();
        // Eight positions, read in this order by both restore and turn_within_reach. A value put
        // in the middle would shift all later ones in both readers and in saves already made.
        turn.put_int(turn_.target_steps).put_int(turn_.target_rounds).put_bool(turn_.turn_flag_1);
        turn.put_bool(turn_.turn_flag_2).put_int(turn_.turn_number).put_int(turn_.done_steps);
        turn.put_int(turn_.done_rounds).put_int(turn_.base_turn);
    }
    {
        kdl_writer_t general = root.key("general").begin_array();
        // Twelve positions, which restore reads by index 0 to 11. Of the flag words only 2 and 3
        // are written, at indices 4 and 9.
        general.put_uint(static_cast<std::uint32_t>(turn_.player_cell)).put_int(turn_.win_watch);
        general.put_int(general_value_2).put_bool(general_value_3 != 0).put_uint(global_state_.flag_words[2]);
        general.put_bool(general_flag_5).put_bool(general_flag_6).put_int(global_state_.state_value_1);
        general.put_bool(global_state_.state_flag).put_uint(global_state_.flag_words[3]);
        general.put_int(global_state_.state_value_2).put_uint(floor_event_word(floor_event));
    }
    if (!global_state_.condition_pairs.empty()) {
        // Two parallel arrays instead of an array of pairs: turns 5 and 3 with flags 1 and 2 are
        // written as [[5, 3], [1, 2]].
        kdl_writer_t pairs = root.key("gacnd").begin_array();
        {
            kdl_writer_t ids = pairs.begin_array();
            for (const auto& pair : global_state_.condition_pairs) {
                ids.put_int(pair.turns);
            }
        }
        kdl_writer_t flags = pairs.begin_array();
        for (const auto& pair : global_state_.condition_pairs) {
            // The flags go out as a signed number and are cast back on reading, so a set top bit
            // survives as a negative number.
            flags.put_int(static_cast<std::int32_t>(pair.flags));
        }
    }
    put_alert(root, "alert", global_state_.alert);
    put_alert(root, "anacoustic", global_state_.anacoustic);
    if (global_state_.loss) {
        root.key("loss").begin_array().put_int(*global_state_.loss);
    }
    if (hi && !hi->empty()) {
        kdl_writer_t numbers = root.key("hi").begin_array();
        for (const std::int32_t number : *hi) {
            numbers.put_int(number);
        }
    }
    if (floor_) {
        root.key(stratum::saved_key::radar).put_binary(floor_->save_map());
    }
    root.key("result").put_binary(data::store().result.blob());
    put_ids(root, "lyki", lyki);
    put_ids(root, "lyriki", lyriki);
    if (global_state_.dkfh) {
        root.key("dkfh").begin_array().put_float((*global_state_.dkfh)[0]).put_float((*global_state_.dkfh)[1]);
    }
    if (global_state_.stop_watch) {
        // Restore reads only the first position; the two zeros merely fill the array.
        root.key("stw").begin_array().put_int(*global_state_.stop_watch).put_int(0).put_int(0);
    }
    stratum::write_seeds(root, seeds);
    put_engine(root, "reloc", reloc_rng);
    put_engine(root, "rlocate", locate_rng);
    put_engine(root, "ritem", item_rng);
    put_engine(root, "rtrap", trap_rng);
    put_engine(root, "rbomb", bomb_rng);
    if (race_distributer_) {
        // Written only when a distributer exists; restore makes one when it finds this key and has
        // none.
        root.key("renemy")
            .begin_array()
            .put_uint(race_distributer_->engine.state())
            .put_uint(race_distributer_->check_engine.state());
    }
    {
        kdl_writer_t engines = root.key("racqs").begin_array();
        for (const auto& engine : acquire_rngs) {
            engines.put_uint(engine.state());
        }
    }
    const saved_battle_hooks_t& hooks = saved_battle_hooks();
    if (hooks.floor_source) {
        // Restore fails on a document from which it can read no recipe, so a battle whose source
        // is unknown here is written but cannot be taken up again.
        if (const std::optional<stratum::floor_recipe_t> source = hooks.floor_source(*this)) {
            stratum::write_recipe(root, *source);
        }
    }
    if (hooks.save_markers) {
        // Saving is const while the hook takes a system it may change, hence the cast.
        hooks.save_markers(const_cast<system_t&>(*this), root);
    }
    {
        kdl_writer_t saved_units = root.key("units").begin_array();
        // Objects are written with the numbers they have now, and references among them use the
        // same numbers; restore translates both.
        for (const auto& [number, object] : units_) {
            unit::save_object(*object, saved_units);
        }
    }
    kdl_writer_t lowers = root.key("lowers").begin_array();
    for (const floor_object_entry_t& entry : floor_objects_) {
        unit::save_object(*entry.object, lowers);
    }
}

// Returns false when the floor cannot be laid out. By then the turn, the state and the engines
// have already been overwritten, so after a failure the caller must give up this system rather
// than play on with it.
bool system_t::restore(const kdl_value_t& root) {
    renumbering_t numbers;
    const saved_battle_hooks_t& hooks = saved_battle_hooks();

    // The turn and the floor run.
    kdl_cursor_t turn(root["turn"]);
    turn_.target_steps = turn.next().to_int(1);
    turn_.target_rounds = turn.next().to_int(1);
    turn_.turn_flag_1 = turn.next().to_bool(true);
    turn_.turn_flag_2 = turn.next().to_bool(true);
    turn_.turn_number = turn.next().to_int(0);
    turn_.done_steps = turn.next().to_int(0);
    turn_.done_rounds = turn.next().to_int(0);
    turn_.base_turn = turn.next().to_int(0);
    // Not saved by itself but derived from the target just read.
    single_round = turn_.target_rounds == 1;

    const kdl_value_t& general = root["general"];
    turn_.player_cell = static_cast<std::int32_t>(general[0].to_uint(no_cell));
    turn_.win_watch = general[1].to_int(0);
    general_value_2 = general[2].to_int(0);
    general_value_3 = general[3].to_bool(false) ? 1 : 0;
    global_state_.flag_words[2] = general[4].to_uint(0);
    general_flag_5 = general[5].to_bool(false);
    general_flag_6 = general[6].to_bool(false);
    // Accepts a truth value as well as a number, true counting as 1. An empty position leaves the
    // present value alone, unlike the neighbouring fields, which fall back to a fixed one.
    if (const kdl_value_t& state = general[7]; !state.empty()) {
        global_state_.state_value_1 = state.is_bool() ? (state.to_bool() ? 1 : 0) : state.to_int(0);
    }
    global_state_.state_flag = general[8].to_bool(false);
    global_state_.flag_words[3] = general[9].to_uint(0);
    global_state_.state_value_2 = general[10].to_int(0);
    floor_event = floor_event_of_word(general[11].to_uint(0));
    // The script value only tells zero from non-zero: a state value of 3 sets it to 1.
    data::set_ivalue(value::state_flag, global_state_.state_value_1 != 0 ? 1 : 0);

    // The floor's conditions.
    const kdl_value_t& ids = root["gacnd"][0];
    const kdl_value_t& flags = root["gacnd"][1];
    // The shorter array decides: three turns with two flags give two pairs, and the third is
    // dropped.
    const std::size_t pairs = std::min(ids.elements().size(), flags.elements().size());
    global_state_.condition_pairs.reserve(global_state_.condition_pairs.size() + pairs);
    for (std::size_t i = 0; i < pairs; ++i) {
        global_state_.condition_pairs.push_back({ids[i].to_int(0), static_cast<std::uint32_t>(flags[i].to_int(0))});
    }
    read_alert(root, "alert", global_state_.alert);
    read_alert(root, "anacoustic", global_state_.anacoustic);
    if (const kdl_value_t& loss = root["loss"]; loss.is_array() && !loss.elements().empty()) {
        global_state_.loss = loss[0].to_int(1);
    }
    const kdl_value_t& stop_watch = root["stw"];
    // Remembered beyond this block because the stage is told of it once the units exist.
    const bool has_stop_watch = stop_watch.is_array() && !stop_watch.elements().empty();
    if (has_stop_watch) {
        global_state_.stop_watch = stop_watch[0].to_int(1);
    }
    // Comes after words 2 and 3 have been read, the only ones the document carries.
    global_state_.combine_flag_words();

    // Numbers, knowledge and engines.
    if (const kdl_value_t& saved_hi = root["hi"]; saved_hi.is_array() && !saved_hi.elements().empty()) {
        hi = std::make_unique<std::deque<std::int32_t>>();
        for (const kdl_value_t& element : saved_hi.elements()) {
            if (const std::int32_t number = element.to_int(0); number != 0) {
                hi->push_back(number);
            }
        }
        // The pointer is left null instead of pointing to an empty list when every element was
        // zero or unreadable.
        if (hi->empty()) {
            hi.reset();
        }
    }
    data::store().result.set_blob(root["result"].to_binary());
    read_ids(root, "lyki", lyki);
    read_ids(root, "lyriki", lyriki);
    if (const kdl_value_t& dkfh = root["dkfh"]; dkfh.is_array() && !dkfh.elements().empty()) {
        global_state_.dkfh = std::array<float, 2>{dkfh[0].to_float(0), dkfh[1].to_float(0)};
    }
    // Must come before the race distributer below, which is built from these seeds when there is
    // none yet.
    if (const std::optional<stratum::floor_seed_t> saved = stratum::read_seeds(root[stratum::saved_key::seeds])) {
        seeds = *saved;
    }
    read_engine(root, "reloc", reloc_rng);
    read_engine(root, "rlocate", locate_rng);
    read_engine(root, "ritem", item_rng);
    read_engine(root, "rtrap", trap_rng);
    read_engine(root, "rbomb", bomb_rng);
    if (const kdl_value_t* races = root.find("renemy")) {
        if (!race_distributer_) {
            race_distributer_ = std::make_shared<race_distributer_t>(seeds);
        }
        // The engine's own state is the fallback, so a missing or unreadable number leaves it
        // where it stood.
        race_distributer_->engine = Xorshift::xorshift_t<64>((*races)[0].to_uint64(race_distributer_->engine.state()));
        race_distributer_->check_engine =
            Xorshift::xorshift_t<64>((*races)[1].to_uint64(race_distributer_->check_engine.state()));
    }
    const kdl_value_t& acquire = root["racqs"];
    for (std::size_t i = 0; i < acquire_engines && i < acquire.elements().size(); ++i) {
        if (const auto state = acquire[i].read<std::uint64_t>(); state.ok) {
            acquire_rngs[i] = Xorshift::xorshift_t<64>(state.value);
        }
    }

    // The floor.
    const auto floor_state = static_cast<std::uint32_t>(script_value(value::floor_state));
    // The floor's id and state word come from the script values and not from this document, so
    // those values must be in place before restore is called.
    floor_context.record = info::find_floorinf_by_id(script_value(value::floor_id));
    // A state word with bit 29 set turns the preloading off.
    preload_races = (floor_state & races_loaded_bit) == 0;
    const kdl_value_t& source = root[stratum::saved_key::stratum];
    const std::optional<stratum::floor_recipe_t> recipe = stratum::read_recipe(source);
    if (!recipe) {
        log_error(u"The saved battle names no floor that can be laid out");
        return false;
    }
    const std::int32_t mode = layout_mode_of_floor_kind((floor_state >> floor_kind_shift) & floor_kind_mask);
    // This hook is required: left empty, it fails the restore, whereas the other hooks used here
    // are simply passed over.
    if (!hooks.load_floor || !hooks.load_floor(*this, *recipe, mode)) {
        log_error(u"The saved battle's floor could not be laid out again");
        return false;
    }
    std::set<gameid::UNIT_ID> saved_markers;
    if (hooks.take_saved_markers) {
        // These still carry the numbers of the save and wait here until the units have their new
        // ones.
        saved_markers = hooks.take_saved_markers(*this, root);
    }
    // A battle saved before its map was first drawn has none to lay over the floor.
    if (const os::byte_view_t radar = root[stratum::saved_key::radar].to_binary(); floor_ && !radar.empty()) {
        floor_->restore_map(radar);
    }

    // The units and floor objects, numbered anew.
    unit::object_map_t restored;
    std::vector<std::shared_ptr<unit::valet_unit_t>> valets;
    // Records an object under both numbers. If saved number 12 is made anew as 3, new_of_old[12]
    // is 3, old_of_new[3] is 12 and restored[12] is the object. The object map is keyed by old
    // numbers because references hold those until they are relinked.
    const auto remember = [&](const kdl_value_t& entry, const std::shared_ptr<unit::object_t>& object) {
        const gameid::UNIT_ID old_number = unit::saved_unit(entry, 0);
        numbers.new_of_old[old_number] = object->id();
        numbers.old_of_new[object->id()] = old_number;
        restored[old_number] = object;
    };
    for (const kdl_value_t& entry : root["units"].elements()) {
        const info::unitinf_t* race = info::find_unitinf(unit::saved_race(entry, 0));
        // An unreadable entry or an unknown race is skipped without failing the restore, so
        // success alone does not prove that a player was made.
        if (!entry.is_object() || race == nullptr) {
            continue;
        }
        const std::shared_ptr<unit::unit_t> made = unit::restore_unit({this, &unit_serial_, &entry}, race);
        if (!made) {
            continue;
        }
        remember(entry, made);
        if (auto player = std::dynamic_pointer_cast<unit::player_unit_t>(made)) {
            player_cache_ = player;
            reset_player_passives();
        }
        if (auto valet = std::dynamic_pointer_cast<unit::valet_unit_t>(made)) {
            valets.push_back(std::move(valet));
        }
        add_unit(made);
    }
    // Called once all units have been added, with the valets in the order of the save.
    if (hooks.enlist_valets) {
        hooks.enlist_valets(*this, valets);
    }
    for (const kdl_value_t& entry : root["lowers"].elements()) {
        const info::unitinf_t* race = info::find_unitinf(unit::saved_race(entry, 0));
        if (!entry.is_object() || race == nullptr) {
            continue;
        }
        // Units and floor objects number from one counter, so that one map renumbers both.
        const std::shared_ptr<unit::lower_t> made = unit::restore_floor_object({this, &unit_serial_, &entry}, race);
        if (!made) {
            continue;
        }
        remember(entry, made);
        append_floor_object(made);
    }

    // References between them.
    if (data::has_dung2_record()) {
        // Reservations live in a record outside the battle and still name their owners by old
        // numbers, so they are translated with the same map.
        for (auto& [kind, reservation] : data::dung2_record().reservations) {
            reservation.remap_owner(numbers.new_of_old);
        }
    }
    restored_floor_t shown{.stop_watch = has_stop_watch};
    for (const auto& [number, object] : units_) {
        // Relinking waits until every unit and floor object exists, because a reference may point
        // to one that stands later in the document.
        object->relink(restored);
        if (const auto carrier = std::dynamic_pointer_cast<unit::unit_t>(object)) {
            // Only the unit that is itself the holder adds the pair, so a hold known to both sides
            // is listed once. The numbers compared are new ones, which is why this follows the
            // relinking of that unit.
            if (const auto& hug = carrier->holding(); hug && hug->holder.id == carrier->id()) {
                shown.carried.emplace_back(hug->holder.id, hug->held.id);
            }
            note_pending_entrance(*this, carrier);
        }
    }
    for (const floor_object_entry_t& entry : floor_objects_) {
        entry.object->relink(restored);
    }
    marked_units = std::make_unique<std::set<gameid::UNIT_ID>>();
    for (const gameid::UNIT_ID old_number : saved_markers) {
        // A marker whose unit was not restored is dropped. The set itself is made even when no
        // marker remains, so it can be dereferenced below.
        if (const gameid::UNIT_ID number = numbers.renumber(old_number); number != 0) {
            marked_units->insert(number);
        }
    }
    // The map shows the markers only once the floor has started, but the save image built before then, the one that
    // keeps the floor as it was taken up, must hold what the map remembers.
    if (hooks.remember_markers) {
        hooks.remember_markers(*this, *marked_units);
    }
    if (hi) {
        for (std::int32_t& number : *hi) {
            number = numbers.renumber(number);
        }
    }

    // The stage.
    preload_floor_races(*this);
    if (hooks.present_restored) {
        hooks.present_restored(*this, shown);
    }
    // The cockpit of a new scene has no player panel yet: the restored player is introduced as on the floor's start,
    // without the level-up that belonged to that start.
    if (player_intro_pending) {
        // Both flags are cleared before anything is pushed, so the introduction is taken up once
        // and the level-up does not follow it.
        player_intro_pending = false;
        levelup_pending = false;
        const auto& introduce = player_setup_hooks().introduce_player;
        if (const auto restored_player = player(); restored_player && introduce) {
            introduce(*this, *restored_player);
        }
        if (global_state_.loss) {
            static_cast<void>(facade_->driver()->push(facade_->show_loss(true, true)));
        }
        // The darkness comes back as deep as the deeper of its two sources, as it was shown before the save.
        if (global_state_.dkfh) {
            const auto& [first, second] = *global_state_.dkfh;
            // Sources of 0.3 and 0.7 give one overlay of 0.7, not two laid over each other.
            static_cast<void>(facade_->driver()->push(facade_->show_dark(std::max(first, second), restored_dark_key)));
        }
    }
    // The restored turn counts as the one just begun, and the count of warned turns starts from
    // zero before the check below runs.
    turn_start_marker = turn_.turn_number;
    warned_turns = 0;
    if (const auto& check = scene_hooks().check_turn_warnings) {
        check(*this, true);
    }
    return true;
}

// Each step relies on the one before: the root is an object, its units are readable, exactly one
// is the player, and only then is the floor laid out, as the costliest step. Each refusal logs its
// reason.
bool saved_battle_restorable(const data::saved_battle_t& saved) {
    const auto refuse = [](std::u16string_view what) {
        log_error(std::u16string(u"The saved battle cannot be restored: ") + std::u16string(what));
        return false;
    };
    const kdl_value_t root = kdl_deserialize(saved.document);
    if (!root.is_object()) {
        return refuse(u"it is no record");
    }
    int players = 0;
    // The units must be there as an array, while a missing list of floor objects is accepted as
    // empty.
    if (!root["units"].is_array() || !objects_readable(root["units"], &players) ||
        !objects_readable(root["lowers"], nullptr)) {
        return refuse(u"a unit or a floor object is damaged");
    }
    if (players != 1) {
        return refuse(u"it holds no player, or more than one");
    }
    if (!turn_within_reach(root["turn"])) {
        return refuse(u"its turn counters are too far apart to catch up with");
    }
    // Taken from the save's own script values, since the table in play belongs to the game now
    // running. A save with fewer than seven values gives 0.
    const std::uint32_t floor_state =
        value::floor_state < saved.ivalues.size() ? static_cast<std::uint32_t>(saved.ivalues[value::floor_state]) : 0;
    // Declared before the floor, so it is destroyed after it, and the size goes back as the last
    // step.
    const grid_size_kept_t kept;
    stratum::stratum_holder_t floor;
    if (!stratum::restore_floor(floor, root, nullptr, nullptr,
                                layout_mode_of_floor_kind((floor_state >> floor_kind_shift) & floor_kind_mask))) {
        return refuse(u"its floor cannot be laid out again as it was saved");
    }
    const std::optional<math::point_t> cell = player_cell(root["units"]);
    // The cell is tested first because it is dereferenced next. A ground of 0 counts as outside
    // the floor.
    if (!cell || floor.floor()->cell(*cell).ground == 0) {
        return refuse(u"the player stands outside the floor");
    }
    return true;
}

void connect_saved_battle() {
    data::store_hooks().write_battle_state = [](kdl_writer_t& root) {
        // False tells the caller that no battle runs and that nothing was written.
        system_t* const system = system_t::current();
        if (system == nullptr) {
            return false;
        }
        system->save(root);
        return true;
    };
    data::save_hooks().battle_tables_sound = battle_tables_sound;
    data::save_hooks().battle_restorable = saved_battle_restorable;
}

bool restore_stored_battle() {
    os::bytes_t& stored = data::stored_battle_document();
    if (stored.empty()) {
        return false;
    }
    // The stored document is emptied before anything can fail, so one that cannot be restored is
    // not tried again on the next call.
    const os::bytes_t document = std::exchange(stored, {});
    const saved_battle_hooks_t& hooks = saved_battle_hooks();
    // Returns false so that each failure can clean up and leave in one statement.
    const auto release = [&] {
        if (hooks.release_battle) {
            hooks.release_battle();
        }
        return false;
    };
    if (system_t::current() != nullptr) {
        log_error(u"A saved battle cannot be restored while another battle runs");
        return release();
    }
    system_t* system = hooks.begin_battle ? hooks.begin_battle() : nullptr;
    if (system == nullptr) {
        return release();
    }
    const kdl_value_t root = kdl_deserialize(document);
    // A failed restore leaves a half-filled system behind, which is why it is released here.
    if (!root.is_object() || !system->restore(root)) {
        return release();
    }
    // A floor without the player could neither be played nor left.
    if (!system->player()) {
        log_error(u"The saved battle has no player");
        return release();
    }
    // The image still holds the game as the story's page before the battle left it: a save made on this floor is to
    // hold the floor taken up again, as one made on a floor that was laid out holds that floor.
    save_checkpoint(true, false, false);
    // Nor were its pages read again: the save's own text goes with its picture.
    scenario::continue_snapshot_text(data::loaded_save_text());
    return true;
}

} // namespace velmora::battle
