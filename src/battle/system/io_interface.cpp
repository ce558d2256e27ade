/*
 * Answers the camp screens' questions during a battle from the live floor, and from the stored
 * party data where the floor has no answer. Methods that need the floor call floor_of first and
 * then tell three cases apart: a player on the floor, a floor without a player, and a run that has
 * ended. Captions are the one state kept here besides the weak run, as a stack whose top is shown.
 * connect_battle_io installs the maker and the two scene hooks, so it has to run before
 * make_battle_io can give out an interface.
 */
#include "battle/resolve/treatment.h"
#include "battle/system/event_serial.h"
#include "battle/system/floor_queries.h"
#include "battle/system/io.h"
#include "battle/system/io_floor.h"
#include "battle/system/io_hooks.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/system.h"
#include "battle/system/unit_actors.h"
#include "battle/unit/kinds.h"
#include "core/driver/container.h"
#include "data/dungeon_selectors.h"
#include "data/tables/passive.h"
#include "device/sound/game_sound.h"
#include "interface/hud/message_boxes.h"
#include "interface/interface.h"
#include "store/io/camp_io.h"
#include "store/party/players.h"
#include "store/passives/holders.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"
#include "stratum/overlays.h"
#include "stratum/stratum.h"

#include <algorithm>

namespace velmora::battle {
namespace {

using namespace io_detail;

constexpr std::int32_t mp_maximum_value = 14;
constexpr std::int32_t shows_numbers_passive = 37;
constexpr std::int32_t lifts_curse_passive = 107;
constexpr gfx::color_t underfoot_colour = 0xffffff00;
constexpr double near_player_wait = 0.5;
constexpr std::int32_t near_player_mode = 2;
constexpr std::u16string_view decide_sound = u"se001";

/// A stored value clamped to [0, maximum]; a negative maximum reads as 0.
std::int32_t clamped(std::int32_t stored, std::int32_t maximum) {
    // The inner max keeps the bounds in order, since std::clamp is undefined when the upper one
    // lies below the lower. A stored 5 with a maximum of -3 becomes clamp(5, 0, 0), which is 0.
    return std::clamp(stored, 0, std::max(maximum, 0));
}

} // namespace

io_hooks_t& io_hooks() {
    static io_hooks_t hooks;
    return hooks;
}

std::function<void()> add_unit_near_player_later(std::weak_ptr<main_t> run, std::int32_t unit_id) {
    // The closure holds the run weakly, so a pending call does not keep an ended floor alive. Both
    // conditions are tested when the call is made, not when it is created.
    return [run = std::move(run), unit_id] {
        const auto live = run.lock();
        // The other one comes as the player's pursuer, which the floor has at most one of; it arrives after the wait.
        if (!live || live->system().bogey()) {
            return;
        }
        system_t& system = live->system();
        Interface::interface_t& facade = system.facade();
        // The wait is pushed first because its node is handed to bring_bogey, which ties the
        // arrival to it.
        const Interface::node_ptr wait = facade.driver()->push(facade.wait_time(near_player_wait));
        static_cast<void>(bring_bogey(system, unit_id, {}, wait, near_player_mode));
    };
}

io_t::io_t(std::weak_ptr<main_t> run) : run_(std::move(run)) {}

// The scene.

bool io_t::in_battle() const {
    // This stays true even after the floor run has ended, so it does not tell whether run() still
    // gives a floor.
    return true;
}

bool io_t::floor_list_empty() const {
    const floor_t floor = floor_of(run_);
    // An ended run counts as an empty list.
    return !floor || floor.system().floor_context.mode == 0;
}

bool io_t::player_has_passive_37() const {
    const floor_t floor = floor_of(run_);
    return floor.player && floor.player->has_passive(shows_numbers_passive);
}

bool io_t::selector_flag() const {
    return dungeon_selectors().flag;
}

bool io_t::menu_actions_enabled() const {
    const floor_t floor = floor_of(run_);
    if (!floor) {
        return false;
    }
    const auto& hooks = io_hooks();
    const bool overridden = hooks.save_override && hooks.save_override();
    // The override wins: when it holds, save_disabled is not even asked. With both hooks empty the
    // answer is true on a live floor.
    return overridden || !(hooks.save_disabled && hooks.save_disabled(floor.system()));
}

std::int32_t io_t::floor_value() const {
    const floor_t floor = floor_of(run_);
    return floor ? *floor.system().stratum_ref().floor_serial : 0;
}

void* io_t::floor_record_value() const {
    const floor_t floor = floor_of(run_);
    // The raw pointer owns nothing, so it does not keep the container alive once the run lets go
    // of it.
    return floor ? floor.run->facade().driver().get() : nullptr;
}

Interface::interface_t* io_t::floor_record() const {
    const floor_t floor = floor_of(run_);
    return floor ? &floor.run->facade() : nullptr;
}

// The player's numbers.

io_t::gauge_t<double> io_t::gauge_first() const {
    const floor_t floor = floor_of(run_);
    if (floor.player) {
        const double maximum = floor.player->max_hp();
        const double current = floor.player->hp();
        // Less than one whole point reads as 0, the same threshold companion_present uses. With a
        // maximum of 120, a current 0.4 gives 0 and a current 130 gives 120.
        return {current < 1 ? 0 : std::min(current, maximum), maximum};
    }
    const double stored = std::max(0.0, data::status_data().hp);
    // Without a player the stored points serve as the maximum too. With 80 stored, a live floor
    // gives 0 of 80, and an ended run gives 80 of 80.
    return {floor ? 0.0 : stored, stored};
}

io_t::gauge_t<std::int32_t> io_t::gauge_second() const {
    const std::int32_t maximum = data::ivalue_at(mp_maximum_value);
    // Clamped before the floor is looked at, so all three cases share the limit: 30 stored under a
    // maximum of 20 gives 20 of 20 with a player, and 0 of 20 on a floor without one.
    const std::int32_t stored = clamped(data::status_data().mp, maximum);
    const floor_t floor = floor_of(run_);
    if (floor.player) {
        return {stored, maximum};
    }
    return {floor ? 0 : stored, stored};
}

io_t::gauge_t<std::int32_t> io_t::gauge_third() const {
    const floor_t floor = floor_of(run_);
    if (floor.player) {
        const std::int32_t cap = unit::player_tp_cap();
        // The cap comes from the unit side only while a player stands on the floor; otherwise the
        // stored count below is its own maximum.
        return {clamped(data::status_data().tp, cap), cap};
    }
    const std::int32_t stored = data::status_count_clamped();
    return {floor ? 0 : stored, stored};
}

data::parameters_t io_t::player_parameters() const {
    const floor_t floor = floor_of(run_);
    if (!floor.player) {
        // unit_parameters looks the floor up again, finds no player either, and so ends in the
        // base class's answer for the active party member.
        return unit_parameters(data::active_player());
    }
    data::parameters_t stats{};
    floor.player->base_stats(stats);
    return stats;
}

data::parameters_t io_t::unit_parameters(std::int32_t unit_id) const {
    const floor_t floor = floor_of(run_);
    // The id is compared with the player's current record. Any other unit, companions on the floor
    // included, is answered by the base class.
    if (floor.player && unit_id_of(*floor.player) == unit_id) {
        data::parameters_t stats{};
        floor.player->base_stats(stats);
        return stats;
    }
    return data::io_t::unit_parameters(unit_id);
}

data::parameters_t io_t::unit_passive_parameters(std::int32_t unit_id, const data::parameters_t& base) const {
    const floor_t floor = floor_of(run_);
    if (floor.player && unit_id_of(*floor.player) == unit_id) {
        data::parameters_t bonus{};
        floor.player->passive_stat_bonus(bonus, base);
        // The bonus alone is returned, starting from zero; base is only read, so adding the two is
        // left to the caller.
        return bonus;
    }
    return data::io_t::unit_passive_parameters(unit_id, base);
}

data::parameters_t io_t::player_passive_parameters(const data::parameters_t& base) const {
    const floor_t floor = floor_of(run_);
    if (!floor.player) {
        return unit_passive_parameters(data::active_player(), base);
    }
    data::parameters_t bonus{};
    floor.player->passive_stat_bonus(bonus, base);
    return bonus;
}

bool io_t::player_has_passive_107() const {
    const floor_t floor = floor_of(run_);
    return floor.player && floor.player->has_passive(lifts_curse_passive);
}

bool io_t::has_passive_107(std::int32_t unit_id) const {
    const floor_t floor = floor_of(run_);
    // The match here is on the origin record, while unit_parameters matches on the current one.
    // Where the two records differ, the same id can be answered from the unit in one method and
    // from the store in the other.
    if (floor.player && floor.player->origin_record() && floor.player->origin_record()->id == unit_id) {
        return floor.player->has_passive(lifts_curse_passive);
    }
    const data::passive_map_ptr map = data::player_passives(unit_id);
    // A unit without a passive map has no such passive.
    return map && std::ranges::any_of(
                      *map, [](const data::passive_entry_t& entry) { return entry.kind == lifts_curse_passive; });
}

// The companions on the floor.

std::vector<std::int32_t> io_t::valets_present() const {
    std::vector<std::int32_t> ids;
    const floor_t floor = floor_of(run_);
    if (!floor) {
        return ids;
    }
    for (const auto& [id, object] : floor.system().units()) {
        const auto valet = std::dynamic_pointer_cast<unit::valet_unit_t>(object);
        // Hit points are not looked at, so a companion below one point is listed and counted here
        // although valet_present answers false for it.
        if (valet && (valet->type & unit::type_bit::field_companion) != 0) {
            ids.push_back(valet->store_id());
        }
    }
    return ids;
}

std::int32_t io_t::valets_present_count() const {
    return static_cast<std::int32_t>(valets_present().size());
}

std::vector<io_t::valet_entry_t> io_t::valet_entries() const {
    std::vector<valet_entry_t> entries;
    const floor_t floor = floor_of(run_);
    if (!floor) {
        return entries;
    }
    const data::valet_map_t& valets = data::dvalet_table();
    for (const auto& [id, record] : valets) {
        const std::int32_t level = id != 0 ? record.level.level : 0;
        // An entry under id 0 is still listed, with level 0 and as not present, because
        // find_companion refuses that id.
        entries.push_back({id, level, companion_present(floor.system(), id)});
    }
    return entries;
}

bool io_t::valet_present(std::int32_t unit_id) const {
    const floor_t floor = floor_of(run_);
    return floor && companion_present(floor.system(), unit_id);
}

bool io_t::post_message(std::u16string_view text, const handle_t& owner, bool replace) {
    const floor_t floor = floor_of(run_);
    if (!floor) {
        return false;
    }
    // The stack is emptied before the owner is tested, so a replacing call without an owner drops
    // the captions, shows nothing new and returns false.
    if (replace) {
        captions_.clear();
    }
    if (!owner) {
        return false;
    }
    // Only expired captions on top are dropped. One lying under a live caption stays until it
    // reaches the top itself.
    while (!captions_.empty() && captions_.back().holder.expired()) {
        captions_.pop_back();
    }
    // An empty text without replace adds no caption and just brings back the one beneath. With "A"
    // under "B" and B's holder gone, such a call removes "B" and shows "A" with A's holder. A
    // replacing call stores even an empty text.
    if (replace || !text.empty()) {
        captions_.push_back({std::u16string(text), owner});
    }
    std::u16string shown(text);
    handle_t holder = owner;
    // The top is either the caption just added or one whose holder was found alive above. With an
    // empty stack the given text and owner are shown as they came.
    if (!captions_.empty()) {
        shown = captions_.back().text;
        holder = captions_.back().holder.lock();
    }
    // The wide band names the floor above the text; the floor's title band of the same name gives way to it.
    const std::u16string floor_name = floor_name_of(data::ivalue_at(data::ivalue::floor_id));
    Interface::interface_t& facade = floor.run->facade();
    facade.driver()->push(facade.show_captions(floor_name, shown, std::move(holder)));
    return true;
}

// The floor.

bool io_t::player_present() const {
    return floor_of(run_).player != nullptr;
}

bool io_t::can_summon(std::int32_t unit_id) const {
    const floor_t floor = floor_of(run_);
    // A companion on the floor with less than one hit point does not count as present, so it does
    // not stop the summon here.
    if (!floor.player || companion_present(floor.system(), unit_id)) {
        return false;
    }
    const info::unitinf_t* const record = info::find_unitinf(unit_id);
    // Both are required: a static record of the unit kind, and an entry in the companion table.
    return record && record->kind == info::unit_kind_t::unit && data::dvalet_table().contains(unit_id);
}

io_t::handle_t io_t::player_area() {
    const floor_t floor = floor_of(run_);
    // The run is tested first because system() dereferences it. The conditional makes a new value,
    // which the const reference keeps alive until the method returns.
    const auto& stratum = floor ? floor.system().floor() : nullptr;
    if (!floor.player || !stratum) {
        return {};
    }
    return stratum->overlays().cell_outlines({floor.player->position()}, underfoot_colour);
}

io_t::handle_t io_t::treatment_paths() {
    const floor_t floor = floor_of(run_);
    if (!floor || !floor.system().floor()) {
        return {};
    }
    // The player keeps no cells of units out of play, as an npc keeps those of the units that struck it: while the
    // shortcut screen asks, every unit out of play stays out of reach.
    return logic::treatment_path_of({});
}

// The floor's own displays.

void io_t::notice(std::u16string_view text) {
    const floor_t floor = floor_of(run_);
    if (floor) {
        floor.run->add_blocker(Interface::make_notice_msgbox(floor.system(), text, {}));
    }
}

void io_t::push_presentation(std::u16string_view text) {
    const floor_t floor = floor_of(run_);
    if (floor) {
        push_log(*floor.run, std::u16string(text));
    }
}

io_t::result_id io_t::apply_setting(input_t&, bool /*by_mouse*/) {
    const floor_t floor = floor_of(run_);
    if (!floor) {
        // Once the run has ended the setting is refused without a sound, and the tree is not asked
        // to close.
        return result_refused;
    }
    // Leaving the settings ends the menu: the whole tree closes on the answer, with the decide sound.
    sound::play(decide_sound, 1);
    return result_close_tree;
}

void connect_battle_io() {
    set_battle_io_maker([](std::weak_ptr<main_t> run) { return std::make_shared<io_t>(std::move(run)); });
    auto& hooks = scene_hooks();
    hooks.use_skill = [](main_t& run, inputter::state_t& state, std::int32_t skill_id) -> std::int32_t {
        // The door is made for the current system's run, which need not be the one passed in.
        const auto door = make_battle_io();
        const info::skillinf_t* const skill = info::skillinf_lookup(skill_id);
        const auto live = door ? door->run() : nullptr;
        // This also covers a missing door, since a null pointer never equals the address of run.
        // Without the comparison, the skill could be used on another floor than the caller's.
        if (!skill || live.get() != &run) {
            return io_t::result_refused;
        }
        return door->skill_ready(skill) ? door->use_skill(skill, state) : io_t::result_refused;
    };
    hooks.can_use_item = [](main_t& run, std::int32_t index) {
        // Built directly on the given run, not through the maker, so this question neither depends
        // on the current system nor advances the event serial by itself.
        const io_t door(run.weak_from_this());
        // The sign is tested before the cast, as -1 would turn into a huge unsigned index. Only
        // the answer "now" counts as usable; every other one gives false.
        return index >= 0 && door.usable(static_cast<std::size_t>(index)) == io_t::usability_t::now;
    };
}

} // namespace velmora::battle
