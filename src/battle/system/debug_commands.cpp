/*
 * Carries out the debug words typed during a battle, and the quick exit by key, mouse or pad.
 * check_debug_words is the entry: it builds one words_t for the frame, tries the words against the
 * shared typed text, runs a requested cure and then tries the quick exit. Words that end the floor
 * fill in the result table and then end the run; the others change units, stored records or map
 * flags, push the interface nodes that redraw them, and mostly answer with a sound. The functions
 * after the unnamed namespace also serve callers outside, among them the formatters of the floor
 * lines in the log.
 */
#include "battle/system/debug_commands.h"

#include "battle/logic/controller.h"
#include "battle/system/battle_setup.h"
#include "battle/system/companion_display.h"
#include "battle/system/debug_lines.h"
#include "battle/system/debug_words.h"
#include "battle/system/floor_items.h"
#include "battle/system/floor_makers.h"
#include "battle/system/main.h"
#include "battle/system/notifications.h"
#include "battle/system/run_orderings.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/scene_views.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "core/driver/container.h"
#include "data/config.h"
#include "data/tables/difficulty.h"
#include "data/tables/drops.h"
#include "data/tables/floor.h"
#include "data/tables/level.h"
#include "data/text/id_text.h"
#include "data/text/text_table.h"
#include "device/input/di_application.h"
#include "device/sound/game_sound.h"
#include "foundation/system/log.h"
#include "foundation/util/grid.h"
#include "foundation/util/numeric.h"
#include "interface/hud/cockpit.h"
#include "interface/interface.h"
#include "platform/math/convert.h"
#include "process/typed_text.h"
#include "store/items/item.h"
#include "store/items/text.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"
#include "store/valets/valets.h"
#include "stratum/stratum.h"

#include <array>
#include <cctype>
#include <limits>
#include <regex>
#include <string>

namespace velmora::battle {

namespace {

constexpr std::uint8_t command_key = 0x5D;
constexpr std::uint8_t escape_key = 0x1B;
constexpr std::size_t pad_button_2 = 1;
// Codes from here up sit just over the smallest 32-bit number (this one is -2147483647, the next
// -2147483646), far from any floor id or small count that could share the field.
constexpr std::int32_t next_value = std::numeric_limits<std::int32_t>::min() + 1;
constexpr std::int32_t skip_value = std::numeric_limits<std::int32_t>::min() + 2;
constexpr std::int32_t jump_target_value = 33;
// A floor id is the dungeon's number times this plus the floor's place in it, so id 3012 belongs
// to dungeon 3.
constexpr std::int32_t floors_per_dungeon = 1000;
constexpr std::uint32_t floor_flag_31 = 1u << 31;
constexpr std::int32_t max_level_id = 6;
constexpr std::int32_t default_max_level = 99;
constexpr std::int32_t companion_max_level = 99;
constexpr std::int32_t deviltry_full = 32767;
// Full is asked for as the largest number of the type, not as the unit's own maximum; cure passes
// these numbers on without looking up a maximum first.
constexpr std::int32_t gauge_full = std::numeric_limits<std::int32_t>::max();
constexpr double hp_full = std::numeric_limits<double>::max();
constexpr std::int32_t sweetfruit_id = 0x6000004;
constexpr std::int32_t difficulty_text_group = 10;
constexpr std::u16string_view rule = u"-------------------------";
constexpr data::item_text_options_t as_identified_name{0, 5, 10, 3, 8, false, false, true};

// The values for the result field of the result table. The words pass them on as they are, so a
// changed number changes what every reader of that table sees.
enum result_kind : std::int32_t { escaped = 1, left = 2, lost = 3, next_floor = 4 };

void play(std::u16string_view name) {
    static_cast<void>(sound::play(name, 1));
}

void log_line(std::u16string_view text) {
    WriteLogLine(text);
}

/// One word's context: the floor run, its scene and the frame's input.
struct words_t {
    main_t& run;
    system_t& system;
    // A reference to the caller's state, so what consume clears stays cleared after the check
    // returns.
    inputter::state_t& state;

    [[nodiscard]] bool typed(std::string_view word) const { return typed_text().take(word); }
    // check_debug_words does nothing without fresh input, so a consumed press can't start a second
    // word if the same state is checked again.
    void consume() { state.fresh_input = false; }
    [[nodiscard]] std::shared_ptr<unit::player_unit_t> player() const { return system.player(); }
    void push(const Interface::node_ptr& node) const {
        // The facade may answer with no node; dropping it here spares every caller the test.
        if (node) {
            system.facade().driver()->push(node);
        }
    }
    void label(std::u16string_view text) const { log_floor_state_line(system, u"@" + std::u16string{text}); }
    // Without a difficulty record the levels count as free.
    [[nodiscard]] bool levels_fixed() const {
        const info::difficultyinf_t* difficulty = system.difficulty();
        return difficulty != nullptr && difficulty->has(info::difficulty_flag_t::no_experience);
    }
};

// Widens byte by byte with no decoding, so it holds for plain ASCII only: words, digits and the
// floor's dump rows.
std::u16string ascii(std::string_view text) {
    return {text.begin(), text.end()};
}

std::u16string number(std::int64_t value) {
    return ascii(std::to_string(value));
}

// floor_jump, win and quick_exit write the result table before they come here. Keep that order in
// a new word, so that the outcome is already in place when the run is told to end.
void end_run(words_t& words) {
    static_cast<void>(words.run.suicide());
}

// The end of battle words.

bool end_word(words_t& words, const char* word, std::u16string_view label, debug_result_t result) {
    // The matcher works on a copy of the flag, and the copy is written back only after a match. A
    // word that doesn't match therefore leaves the input as it was for the words tried after it.
    bool pending = words.state.fresh_input;
    if (!match_debug_word(pending, words.system.units().entries(), word, result)) {
        return false;
    }
    words.state.fresh_input = pending;
    words.label(label);
    return true;
}

// The floor jump.

enum class jump_t { not_typed, done, failed };

// Reads text such as "12f" as a floor of the current dungeon and takes the first record whose id
// is over the one before it. In dungeon 3 that is the first id over 3 * 1000 + 12 - 1 = 3011:
// floor 3012, or the next higher one if the table has no 3012. The search stops at the first hit,
// so it relies on records in rising order of id.
jump_t floor_jump(words_t& words) {
    const std::string& text = typed_text().text();
    // A cheap test of the last letter, so that the pattern search runs only for text that can be a
    // jump.
    if (text.empty() || std::tolower(static_cast<unsigned char>(text.back())) != 'f') {
        return jump_t::not_typed;
    }
    const std::optional<std::int32_t> n = typed_floor_number(text);
    if (!n) {
        return jump_t::not_typed;
    }
    // Cleared before the jump is judged, so a refused number is not read again on the next check.
    typed_text().clear();
    const floor_context_t& floor = words.system.floor_context;
    const std::int32_t dungeon = floor.floor_id / floors_per_dungeon;
    const info::floorinf_t* target = nullptr;
    // A number that overflows a floor reaches no floor.
    const bool possible = *n > 0 && floor.kind() == 0 && (floor.state_word & floor_flag_31) == 0 && dungeon >= 0;
    if (possible) {
        // Computed in 64 bits, because the typed number may be as large as a 32-bit integer allows
        // and the dungeon's share comes on top.
        const std::int64_t after = std::int64_t{dungeon} * floors_per_dungeon + *n - 1;
        for (const info::floorinf_t& record : info::floor_table.records()) {
            if (record.id > after) {
                target = &record;
                break;
            }
        }
    }
    // The first higher id may already belong to the next dungeon: with ten floors in dungeon 3,
    // "12f" finds 4001, and 4001 / 1000 is 4, so the jump is refused. It is also refused while the
    // table's value holds the skip code.
    if (target == nullptr || target->id / floors_per_dungeon != dungeon || data::result_table().value == skip_value) {
        play(u"se003");
        return jump_t::failed;
    }
    log_line(u"@" + number(*n) + u"F");
    log_floor_state_line(words.system, u"before");
    log_line(format_floor_line(u"after ", target->id, target->level, target->word));
    data::result_record_t& result = data::edit_result_table();
    result.result = next_floor;
    result.value = next_value;
    // The result says only that a next floor follows; which floor it is travels in this script
    // value.
    data::set_ivalue(jump_target_value, target->id);
    words.consume();
    play(u"se001");
    end_run(words);
    return jump_t::done;
}

// The state dump.

std::u16string cell_text(std::int32_t x, std::int32_t y) {
    return u"(" + number(x) + u"," + number(y) + u")";
}

std::u16string float_text(double value) {
    std::string text = std::to_string(value);
    return ascii(text);
}

// Names the codes it knows, prints nothing for 0, and shows the rest in hexadecimal: the smallest
// number plus 4, which has no name here, gives " no:80000004".
std::u16string trap_code_text(std::int32_t code) {
    switch (code) {
    case next_value: return u" next";
    case skip_value: return u" skip";
    case std::numeric_limits<std::int32_t>::min() + 3: return u" exit";
    case std::numeric_limits<std::int32_t>::min() + 5: return u" exit2";
    case std::numeric_limits<std::int32_t>::min() + 7: return u" retreat";
    case std::numeric_limits<std::int32_t>::min() + 8: return u" rescue";
    case 0: return {};
    default: {
        // Eight digits and the closing zero are the most that a 32-bit number needs.
        char hex[16];
        std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(code));
        return u" no:" + ascii(hex);
    }
    }
}

/// A bonus as a whole number, rounded away from zero over the error of the sums that made it.
std::int64_t whole_bonus(double bonus) {
    // One step away from zero before the conversion: a sum that came out as 2.9999999999999996
    // becomes 3.0 and is shown as 3. Zero has no direction and stays as it is.
    const double nudged = bonus > 0 ? next_double_up(bonus) : bonus < 0 ? next_double_down(bonus) : bonus;
    return math::to_int64(nudged);
}

// A negative number brings its own minus, and zero reads "+0", so two of these can stand side by
// side without a separator.
std::u16string signed_number(std::int64_t value) {
    return (value >= 0 ? u"+" : u"") + number(value);
}

/// The equipment's and the passives' share of each stat that has any.
std::u16string stat_bonus_text(const unit::unit_t& unit) {
    static constexpr std::array<char16_t, 4> letters{u'L', u'A', u'D', u'M'};
    // The base stats must be filled in first, since both the equipment's and the passives' calls
    // take them as input.
    unit::stat_block_t base{};
    unit.base_stats(base);
    unit::stat_block_t equipment{};
    unit.equipment_stats(equipment, base);
    unit::stat_block_t passives{};
    unit.passive_stat_bonus(passives, base);
    std::u16string text;
    for (std::size_t i = 0; i < letters.size(); ++i) {
        const std::int64_t from_equipment = whole_bonus(equipment[i]);
        const std::int64_t from_passives = whole_bonus(passives[i]);
        // The two shares are printed next to each other, not added: 5 from equipment and -2 from
        // passives on the second stat gives " A:+5-2". A stat where both are zero is left out, but
        // one zero beside a non-zero share is shown.
        if (from_equipment != 0 || from_passives != 0) {
            text += u' ';
            text += letters[i];
            text += u":" + signed_number(from_equipment) + signed_number(from_passives);
        }
    }
    return text;
}

// Builds one unit's line from parts that all units share and parts for its kind, found by casting.
// The order of the appends is the order in the log, which is why the same cast is made more than
// once.
std::u16string unit_line(const system_t& system, const unit::unit_t& unit) {
    std::u16string line;
    unit.display_name(line);
    line += u" Pos:" + cell_text(unit.rect.left, unit.rect.top) + u"," + direction_name(unit.dir);
    line += u" Lv:" + number(unit.level());
    line += u" HP:" + float_text(unit.effective_hp()) + u"/" + float_text(unit.max_hp());
    line += stat_bonus_text(unit);
    if (dynamic_cast<const unit::player_unit_t*>(&unit) != nullptr) {
        line += u" MP:" + number(unit::player_mp_capped()) + u"/" + number(unit::player_max_mp());
        line += u" TP:" + number(unit::player_tp_capped());
        const float top = unit::player_max_deviltry();
        // The upper bound is raised to 0 when the maximum is negative, because std::clamp needs
        // its bounds in order. The maximum printed after the slash is the raw one.
        const float dp = std::clamp(unit::player_deviltry(), 0.0f, std::max(top, 0.0f));
        line += u" DP:" + float_text(dp) + u"/" + float_text(top);
    }
    if (const auto* valet = dynamic_cast<const unit::valet_unit_t*>(&unit)) {
        line += u" order:" + number(valet->order_key.position);
        if (valet->order_key.tie) {
            line += u".devil";
        }
    }
    if (const auto* enemy = dynamic_cast<const unit::enemy_unit_t*>(&unit)) {
        const auto& carried = enemy->record_view().carried;
        if (!carried.empty()) {
            line += u" item:";
            for (std::size_t i = 0; i < carried.size(); ++i) {
                line += (i == 0 ? u"" : u",") + data::item_view_text(carried[i], as_identified_name);
            }
        }
    }
    if (const auto& conditions = unit.conditions(); !conditions.empty()) {
        line += u" condition:";
        for (std::size_t i = 0; i < conditions.size(); ++i) {
            line += (i == 0 ? u"" : u",") + bt_text(text_group::names, conditions[i].passive.id);
        }
    }
    // The log pointer may be null, and an empty log prints no heading.
    if (unit.log && !unit.log->cells.empty()) {
        line += u" history:";
        for (std::size_t i = 0; i < unit.log->cells.size(); ++i) {
            const math::point_t cell = grid_cell_point(unit.log->cells[i]);
            line += (i == 0 ? u"" : u",") + cell_text(cell.x, cell.y);
        }
    }
    if (dynamic_cast<const unit::player_unit_t*>(&unit) != nullptr) {
        line += u" Money:" + number(data::ivalue_at(data::ivalue::money));
    }
    if (const auto* enemy = dynamic_cast<const unit::enemy_unit_t*>(&unit)) {
        if (const auto amount = enemy->record_view().carried_amount; amount && *amount > 0) {
            line += u" Money:" + number(*amount);
        }
    }
    constexpr std::uint32_t mutant_bits =
        unit::type_bit::player_transformed | unit::type_bit::companion_transformed | unit::type_bit::enemy_transformed;
    // The marks are nested: "(f)" and "(i)" are looked at only when one of the three transformed
    // bits is set, so the stat flag alone prints nothing.
    if ((unit.type & mutant_bits) != 0) {
        line += u" mutant";
        if ((unit.type & (unit::type_bit::player_transformed | unit::type_bit::companion_transformed)) != 0) {
            line += u"(f)";
        }
        if ((unit.type & unit::type_bit::stat_flag) != 0) {
            line += u"(i)";
        }
    }
    if ((unit.type & unit::type_bit::boss) != 0) {
        line += u" boss";
    }
    if (const auto* valet = dynamic_cast<const unit::valet_unit_t*>(&unit)) {
        const std::int32_t id = valet->store_id();
        const auto& entries = data::status_data().entries;
        const auto entry = entries.find(id);
        // Active needs a known id, a place in the first table and at least 1 hit point in the
        // status entry. A companion that fails one of these can still be found in the second table
        // and read as inactive; the order of the tests matters for those in both.
        if (id != 0 && data::avalet_table().contains(id) && entry != entries.end() && entry->second.hp >= 1.0) {
            line += u" active";
        } else if (id != 0 && data::dvalet_table().contains(id)) {
            line += u" inactive";
        } else {
            line += u" ungained";
        }
    }
    static_cast<void>(system);
    return line;
}

/// The items that act while carried, and the player's own equipment.
void dump_items(const words_t& words) {
    const auto player = words.player();
    const std::int32_t race = player && player->record() != nullptr ? player->record()->id : 0;
    for (const data::item_record_t& item : data::item_list(data::item_container_t::items).records) {
        const bool acts = item.info != nullptr && item.info->has(info::unit_flag_t::passives_while_carried);
        // An equipment item names its wearer by unit record id, so it counts as the player's own
        // when that id equals the player's.
        const bool worn = player && item.is_equipment() && item.owner == race;
        if (acts || worn) {
            log_line(data::item_view_text(item, data::item_text::long_name));
        }
    }
}

/// An item's name in the drop lists: its battle name, or the id in hexadecimal.
std::u16string item_drop_name(std::int32_t id) {
    const std::u16string& name = bt_text(text_group::names, id);
    return name.empty() ? id_hex_text(id) : name;
}

/// One kind of drop: the ids laid whatever the draw, and the weighted ones that a draw picks from.
struct drop_kind_t {
    // Only a view, so the text must outlive the record, as the literals in dump_drops do.
    std::u16string_view heading;
    // Lets each kind choose how its ids become text: items by battle name, the other three kinds
    // through id_text.
    std::u16string (*name)(std::int32_t id);
    info::drop_ids_t fixed;
    info::drop_weights_t weighted;
};

/// The floor's drop tables kind by kind: a line of the fixed ids after the kind's heading, then the weighted ids as
/// running text, a line sent whenever it passes the width.
void dump_drops(const words_t& words) {
    constexpr std::size_t running_width = 150;
    const info::floorinf_t* floor = words.system.current_floorinf();
    if (floor == nullptr) {
        return;
    }
    const std::int32_t x = floor->level;
    const std::int32_t d = words.system.difficulty() != nullptr ? words.system.difficulty()->id : 0;
    // Read once, so that the fixed and the weighted list of the stoppers are built for the same
    // sign.
    const std::int32_t sign = stop_drop_sign();
    info::drop_ids_t extra_fixed;
    // Fills the list through the reference, so it has to run before the array below moves the list
    // into its second row.
    info::visit_drops_class0(x, d, extra_fixed);
    const std::array<drop_kind_t, 4> kinds{{
        {u"item", item_drop_name, info::collect_other_drops(x, d), info::build_drop_list(x, d)},
        {u"extra", id_text, std::move(extra_fixed), info::build_drop_list_class0(x, d)},
        {u"trap", id_text, info::collect_drops(x, d), info::build_drop_list_class1(x, d)},
        {u"stopper", id_text, info::collect_drops_by_sign(x, d, sign), info::collect_drop_weights(x, d, sign)},
    }};
    for (const drop_kind_t& kind : kinds) {
        std::u16string line{kind.heading};
        for (const std::int32_t id : kind.fixed) {
            line += u' ' + kind.name(id);
        }
        log_line(line);
        line.clear();
        for (const auto& entry : kind.weighted.entries) {
            // Entries whose weight is zero or negative are not listed.
            if (!(entry.weight > 0)) {
                continue;
            }
            line += u' ' + kind.name(entry.value);
            // Tested after the name is added, so names are never cut and a line may pass the width
            // by one name: 148 characters plus a name that takes 7 with its space are sent as a
            // line of 155.
            if (line.size() > running_width) {
                log_line(line);
                line.clear();
            }
        }
        // Sends the rest that stayed under the width. A kind without weighted entries gets no
        // empty line.
        if (!line.empty()) {
            log_line(line);
        }
    }
}

/// The lines that the HUD's log has shown, in the order of their keys, as one line.
void dump_history(const words_t& words) {
    const auto& cockpit = scene_hooks().cockpit;
    // Both the hook and its answer may be empty; the history is then logged as an empty line,
    // which keeps the dump's layout the same.
    Interface::cockpit_t* hud = cockpit ? cockpit(words.system) : nullptr;
    std::u16string history;
    if (hud != nullptr) {
        hud->write_log(history);
    }
    log_line(history);
}

// Writes the whole dump in one go, its sections set apart by rules: carried items, units, objects
// on the floor, the floor's rows, then drops and history together. Units and objects are gathered
// into lists of shared pointers first, so that sorting them leaves the system's own containers
// untouched.
void dump_state(words_t& words) {
    words.label(u"LOG");
    log_line(rule);
    dump_items(words);
    log_line(rule);
    std::vector<std::shared_ptr<unit::unit_t>> units;
    for (const auto& [id, object] : words.system.units()) {
        units.push_back(std::dynamic_pointer_cast<unit::unit_t>(object));
    }
    sort_units_for_dump(units);
    for (const auto& unit : units) {
        log_line(unit_line(words.system, *unit));
    }
    std::vector<std::shared_ptr<unit::lower_t>> objects;
    for (const auto& entry : words.system.floor_objects()) {
        objects.push_back(entry.object);
    }
    sort_lowers_for_dump(objects);
    for (const auto& object : objects) {
        std::u16string line;
        object->display_name(line);
        line += u" Pos:" + cell_text(object->position().x, object->position().y);
        if (const auto* trap = dynamic_cast<const unit::ltrap_t*>(object.get())) {
            line += trap_code_text(trap->no);
            // A count at or over this bound stands for no limit and is not printed.
            if (trap->rem < unit::ltrap_t::no_remaining) {
                line += u" remain:" + number(trap->rem);
            }
            if (trap->ext) {
                line += u" hide";
            }
        }
        log_line(line);
    }
    log_line(rule);
    if (const auto& floor = words.system.floor()) {
        for (const std::string& row : floor->dump_lines()) {
            log_line(ascii(row));
        }
    }
    log_line(rule);
    dump_drops(words);
    dump_history(words);
    log_line(rule);
    play(u"se001");
}

// Win, save and the floor map.

enum class win_t { not_typed, done, massacre, failed };

// Tries two ways to win in turn: the floor's exit, if it has one, and otherwise the massacre hook.
// The typed word is asked for once, before either, so the caller learns from the answer whether it
// was typed at all.
win_t win(words_t& words) {
    if (!words.typed("win")) {
        return win_t::not_typed;
    }
    if (const floor_exit_t exit = exit_result(words.system); exit.kind != -1) {
        data::result_record_t& result = data::edit_result_table();
        result.result = exit.kind;
        result.value = exit.code;
        result.flag = false;
        words.label(u"WIN");
        words.consume();
        play(u"se001");
        end_run(words);
        return win_t::done;
    }
    // Unlike the exit, this way neither consumes the input nor ends the run here, which is why it
    // has an answer of its own.
    if (const auto& massacre = debug_command_hooks().massacre; massacre && massacre(words.system)) {
        words.label(u"WIN massacre");
        play(u"se001");
        return win_t::massacre;
    }
    play(u"se003");
    return win_t::failed;
}

void toggle_save(words_t& words) {
    // A floor where the script forbade saving keeps its refusal.
    if (words.system.save_disabled) {
        play(u"se003");
        return;
    }
    // A reference to the one shared word, so the change outlasts this call and the floor.
    std::int32_t& word = save_override_word();
    word = word == 0 ? 1 : 0;
    // The space after "on" makes both labels eight characters long, so what follows them lines up
    // in the log.
    words.label(word != 0 ? u"SAVE on " : u"SAVE off");
    play(word != 0 ? u"se001" : u"se002");
}

// Flips one reveal bit, or all of them, and then brings the map and its markers up to date. At
// most one word is handled per call, because the first match returns.
bool toggle_reveal(words_t& words) {
    struct reveal_word_t {
        const char* word;
        std::uint32_t bits;
    };
    static constexpr std::array<reveal_word_t, 7> reveal_words{{{"opm", ~0u},
                                                                {"rmap", 1u << 0},
                                                                {"runit", 1u << 1},
                                                                {"rportal", 1u << 2},
                                                                {"rtrap", 1u << 3},
                                                                {"rfount", 1u << 4},
                                                                {"ritem", 1u << 5}}};
    for (const reveal_word_t& entry : reveal_words) {
        if (!words.typed(entry.word)) {
            continue;
        }
        std::uint32_t& flags = words.system.map_reveal_flags();
        bool on = false;
        if (entry.bits == ~0u) {
            // All or nothing: only an empty word turns to all ones, while a single bit left on by
            // another word makes this clear everything.
            flags = flags == 0 ? ~0u : 0;
            on = flags != 0;
        } else {
            // Flips its own bit and leaves the others: with flags at 1, "rtrap" gives 9 and is on;
            // typed again it gives 1 and is off.
            flags ^= entry.bits;
            on = (flags & entry.bits) != 0;
        }
        words.label(ascii(entry.word) + u" " + (on ? u"on " : u"off"));
        words.consume();
        play(on ? u"se001" : u"se002");
        // The floor map and its markers follow the new combined word; a map that the floor's start reveals stays
        // revealed. Then what the floor's start reveals is shown again.
        sync_floor_state(words.system);
        global_state_t& state = words.system.global_state();
        state.combine_flag_words();
        sync_floor_state(words.system);
        Interface::interface_t& facade = words.system.facade();
        // Read after combine_flag_words has run, so the markers get the word that includes this
        // change.
        words.push(facade.set_marker_mode(static_cast<std::int32_t>(state.flag_words[0])));
        words.push(
            facade.reveal_floor((data::dungeon_data().floor_start_word & data::dungeon_data_t::reveals_map) != 0));
        apply_floor_reveal(words.system);
        return true;
    }
    return false;
}

// The party's gauges and levels.

void update_player_gauges(const words_t& words, const unit::player_unit_t& player) {
    Interface::interface_t& facade = words.system.facade();
    words.push(facade.update_player_hp(player.effective_hp(), player.max_hp(), false));
    words.push(facade.update_mp(unit::player_mp_capped(), unit::player_max_mp()));
    words.push(facade.update_tp(player.id(), unit::player_tp_capped(), unit::player_tp_cap(), false));
    // The gauge takes whole points, and the cast drops the fraction: 12.7 is shown as 12.
    words.push(facade.change_dp(static_cast<std::int32_t>(unit::player_deviltry()), false));
}

void set_valet_hp(const words_t& words, unit::valet_unit_t& valet, double hp) {
    valet.set_hp(hp, false);
    valet_show_hp(words.system, valet);
}

void cure(words_t& words) {
    if (const auto player = words.player()) {
        player->set_hp(hp_full, false);
        unit::player_set_mp(gauge_full);
        unit::player_set_tp(gauge_full);
        unit::player_set_deviltry(deviltry_full);
        update_player_gauges(words, *player);
    }
    // Remembers who was healed through a unit, so that the pass over the store below leaves those
    // entries alone.
    std::set<std::int32_t> on_floor;
    words.system.for_each_valet([&](unit::valet_unit_t& valet) {
        set_valet_hp(words, valet, hp_full);
        on_floor.insert(valet.store_id());
    });
    // Companions of the party who are not on this floor are healed in the store.
    for (auto& [id, entry] : data::edit_status_data().entries) {
        // An entry under 1 hit point is passed over, so the cure does not bring back a fallen
        // companion who is off the floor.
        if (entry.hp >= 1.0 && !on_floor.contains(id)) {
            entry.hp = hp_full;
        }
    }
    words.consume();
    play(u"se001");
}

// Raises the player first, then the companions on the floor, then every stored companion record. A
// difficulty without experience stops all of it.
void raise_levels(words_t& words) {
    if (words.levels_fixed()) {
        return;
    }
    const std::int32_t level = config_int_or(max_level_id, default_max_level);
    const auto player = words.player();
    bool changed = player && player->force_level(level).kind != info::level_result_t::kind_t::unchanged;
    // Reached when there is no player on the floor or when forcing the level changed nothing; the
    // stored record of the player's level is then raised instead.
    if (!changed) {
        changed =
            data::edit_pc_level_record().update(level, info::level_cap_for_kind(info::level_cap_kind_t::player)).kind !=
            info::level_result_t::kind_t::unchanged;
    }
    if (changed) {
        // Shows the unit's level if there is a unit, and the stored one otherwise, since either
        // branch above may have made the change.
        words.push(words.system.facade().update_player_lv(player ? player->level() : data::pc_level_record().level));
    }
    // The lower of the two limits holds: a cap of 60 gives 60, a cap of 120 gives 99.
    const std::int32_t companion_level = std::min(companion_max_level, data::level_cap());
    // Companions on the floor go first, because valet_sync_level also clears their caches and
    // shows the new level; the loop after it touches only records and draws nothing.
    words.system.for_each_valet([&](unit::valet_unit_t& valet) { valet_sync_level(words.system, valet); });
    for (auto& [id, valet] : data::edit_dvalet_table()) {
        if (data::set_valet_level(valet, companion_level).kind != info::level_result_t::kind_t::unchanged) {
            data::raise_best_exp(valet);
        }
    }
}

/// True when the cure step is to follow.
bool level_step(words_t& words, std::int32_t step, std::u16string_view label) {
    if (words.levels_fixed()) {
        return false;
    }
    words.label(label);
    if (const auto player = words.player()) {
        // Added in 64 bits and then clamped, so a step up at the largest level can't wrap around
        // and a step down at level 1 gives 0 and comes back as 1.
        const std::int32_t level =
            std::clamp<std::int64_t>(std::int64_t{player->level()} + step, 1, std::numeric_limits<std::int32_t>::max());
        if (player->force_level(level).kind != info::level_result_t::kind_t::unchanged) {
            words.push(words.system.facade().update_player_lv(player->level()));
        }
    }
    // True even when there is no player or the level stayed the same; only fixed levels withhold
    // the cure.
    return true;
}

void change_max_mp(words_t& words, std::int32_t step, std::u16string_view label) {
    words.label(label);
    // Without a player the label is logged, but the input is not consumed and no sound plays.
    if (!words.player()) {
        return;
    }
    // Read before the maximum changes and set again afterwards, so the setter and the gauge work
    // against the new maximum.
    const std::int32_t mp = unit::player_mp_capped();
    const std::int32_t now = data::ivalue_at(data::ivalue::max_mp);
    const std::int64_t changed = std::int64_t{now} + step;
    // A step down stops at 2: from 3 it computes 1 and stores 2. A step up is held only by the
    // range of the type, for which the sum is made in 64 bits.
    data::set_ivalue(data::ivalue::max_mp, static_cast<std::int32_t>(std::clamp<std::int64_t>(
                                               changed, step < 0 ? 2 : std::numeric_limits<std::int32_t>::min(),
                                               std::numeric_limits<std::int32_t>::max())));
    unit::player_set_mp(mp);
    words.push(words.system.facade().update_mp(unit::player_mp_capped(), unit::player_max_mp()));
    words.consume();
    play(u"se001");
}

/// The words that change one of the player's values and redraw its gauge.
bool gauge_word(words_t& words) {
    struct gauge_word_t {
        const char* word;
        std::u16string_view label;
        // A plain function pointer: the entries capture nothing, which is what allows the table to
        // be a compile-time constant. Each one gets what it needs through its two arguments.
        void (*apply)(const words_t&, unit::player_unit_t&);
    };
    static constexpr std::array<gauge_word_t, 4> gauge_words{{
        {"dying", u"DYING",
         [](const words_t& words, unit::player_unit_t& player) {
             player.set_hp(1.0, false);
             words.push(words.system.facade().update_player_hp(player.effective_hp(), player.max_hp(), false));
         }},
        {"flabby", u"FLABBY",
         [](const words_t& words, unit::player_unit_t&) {
             unit::player_set_mp(0);
             words.push(words.system.facade().update_mp(unit::player_mp_capped(), unit::player_max_mp()));
         }},
        {"denied", u"DENIED",
         [](const words_t& words, unit::player_unit_t&) {
             // Only a value over zero is set down; one that is already zero or less is kept, while
             // the gauge is drawn as 0 in both cases.
             if (unit::player_deviltry() > 0) {
                 unit::player_set_deviltry(0);
             }
             words.push(words.system.facade().change_dp(0, false));
         }},
        {"hungry", u"HUNGRY",
         [](const words_t& words, unit::player_unit_t& player) {
             unit::player_set_tp(0);
             words.push(
                 words.system.facade().update_tp(player.id(), unit::player_tp_capped(), unit::player_tp_cap(), false));
         }},
    }};
    for (const gauge_word_t& entry : gauge_words) {
        if (!words.typed(entry.word)) {
            continue;
        }
        words.label(entry.label);
        // Without a player the word still counts as handled: it is labelled, consumed and answered
        // with the sound.
        if (const auto player = words.player()) {
            entry.apply(words, *player);
        }
        words.consume();
        play(u"se001");
        return true;
    }
    return false;
}

void sweetfruit(words_t& words) {
    words.label(u"SWEETFRUIT");
    const auto player = words.player();
    const info::unitinf_t* record = info::find_unitinf(sweetfruit_id);
    // The tests run from left to right, so the player's place and the record are read only once
    // both are known to exist. The item goes to the cell where the player stands.
    const bool placed = player && record != nullptr &&
                        make_floor_item(words.system, record, {player->rect.left, player->rect.top}, 0,
                                        data::make_item_view(*record), nullptr)
                            .object;
    // A failed placement leaves the input fresh and the map alone.
    if (!placed) {
        play(u"se003");
        return;
    }
    words.consume();
    play(u"se001");
    // The hook makes the map decide its markers again, so it has to follow the placement for the
    // new item to be counted.
    if (const auto& reveal = scene_hooks().reveal_floor) {
        reveal(words.system);
    }
}

void place_drops(words_t& words, const char* label, bool traps) {
    words.label(ascii(label));
    if (traps) {
        // The hook may be unset; the word is then consumed and answered with the same sound
        // although nothing was placed.
        if (const auto& place = debug_command_hooks().place_initial_traps) {
            static_cast<void>(place(words.system));
        }
    } else {
        static_cast<void>(add_initial_items(words.system, true));
    }
    words.consume();
    play(u"se001");
    if (const auto& reveal = scene_hooks().reveal_floor) {
        reveal(words.system);
    }
}

/// The table checked while the Application key is held. True when the input step is to stop.
std::optional<bool> command_words(words_t& words, bool& cure_requested) {
    switch (floor_jump(words)) {
    case jump_t::done: return true;
    case jump_t::failed: return false;
    case jump_t::not_typed: break;
    }
    if (words.typed("log")) {
        dump_state(words);
        return false;
    }
    struct end_word_t {
        const char* word;
        std::u16string_view label;
        debug_result_t result;
    };
    // The rows' results go to match_debug_word together with the word; the branch for lost below
    // adds the one value that differs from its row.
    static constexpr std::array<end_word_t, 4> end_words{{{"lose", u"LOSE", {lost, 0}},
                                                          {"esc", u"ESC", {escaped, 0}},
                                                          {"out", u"OUT", {left, 0}},
                                                          {"next", u"NEXT", {next_floor, next_value}}}};
    for (const end_word_t& entry : end_words) {
        if (end_word(words, entry.word, entry.label, entry.result)) {
            // A loss is matched with the value 0 and gets the next code here, before the run is
            // ended.
            if (entry.result.code == lost) {
                data::edit_result_table().value = next_value;
            }
            end_run(words);
            return true;
        }
    }
    switch (win(words)) {
    case win_t::done: return true;
    case win_t::massacre: return false;
    // A refused win does not end the check: the words below are still tried, and so is the quick
    // exit.
    case win_t::failed:
    case win_t::not_typed: break;
    }
    if (words.typed("save")) {
        toggle_save(words);
        return std::nullopt;
    }
    if (toggle_reveal(words)) {
        return std::nullopt;
    }
    if (words.typed("refresh")) {
        words.label(u"REFRESH");
        if (const auto& refresh = debug_command_hooks().refresh_passives) {
            refresh(words.system);
        }
        play(u"se001");
        return std::nullopt;
    }
    if (words.typed("cure")) {
        words.label(u"CURE");
        // Only a request; check_debug_words carries it out once, after the words.
        cure_requested = true;
        return std::nullopt;
    }
    if (words.typed("full")) {
        words.label(u"FULL");
        // Does nothing under fixed levels, but the cure is requested all the same.
        raise_levels(words);
        cure_requested = true;
        return std::nullopt;
    }
    if (gauge_word(words)) {
        return std::nullopt;
    }
    if (words.typed("barely")) {
        words.label(u"BARELY");
        words.system.for_each_valet([&](unit::valet_unit_t& valet) { set_valet_hp(words, valet, 1.0); });
        words.consume();
        play(u"se001");
        return std::nullopt;
    }
    if (words.typed("spup")) {
        change_max_mp(words, 2, u"SPUP");
        return std::nullopt;
    }
    if (words.typed("spdn")) {
        change_max_mp(words, -2, u"SPDN");
        return std::nullopt;
    }
    if (words.typed("sweetfruit")) {
        sweetfruit(words);
        return std::nullopt;
    }
    if (words.typed("itm")) {
        place_drops(words, "ITM", false);
        return std::nullopt;
    }
    if (words.typed("trp")) {
        place_drops(words, "TRP", true);
        return std::nullopt;
    }
    if (words.typed("route")) {
        if (words.player()) {
            words.label(u"ROUTE");
            words.consume();
            play(u"se001");
        }
        return std::nullopt;
    }
    struct step_word_t {
        const char* word;
        std::u16string_view label;
        std::int32_t step;
    };
    static constexpr std::array<step_word_t, 2> step_words{{{"lvu", u"LVU", 1}, {"lvd", u"LVD", -1}}};
    for (const step_word_t& entry : step_words) {
        if (words.typed(entry.word)) {
            // Stays set once the key is released, which is what lets check_debug_words take "uu"
            // and "nn" without it.
            words.system.level_step_mode = true;
            // The step must stand on the left of the operator: with the flag first, a cure that
            // was already requested would skip the step.
            cure_requested = level_step(words, entry.step, entry.label) || cure_requested;
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// Leaves the battle as an escape, but only where the system has finish_asap set. The keys come
// from a reading of their own and not from the typed text, so this works without any word.
bool quick_exit(words_t& words, const debug_keys_t& keys) {
    const bool asked =
        keys.escape_pressed || keys.second_button_pressed || (keys.pad_button_2_pressed && !keys.pad_trigger_held);
    if (!words.system.finish_asap || !asked) {
        return false;
    }
    words.consume();
    play(u"se002");
    // Sets the result alone and leaves the table's value as it was.
    data::edit_result_table().result = escaped;
    end_run(words);
    return true;
}

} // namespace

// One set of hooks for the whole program, made at the first call. The words here test each hook
// before they call it, so it may stay unset; a new use must do the same.
debug_command_hooks_t& debug_command_hooks() {
    static debug_command_hooks_t hooks;
    return hooks;
}

// Starts at 0, which is off; toggle_save treats any other number as on and writes 1 for it.
std::int32_t& save_override_word() {
    static std::int32_t word = 0;
    return word;
}

debug_keys_t read_debug_keys() {
    // With no input application the default record is returned and no device is read.
    const DIApplication* input = DIApplication::get();
    if (input == nullptr) {
        return {};
    }
    // The command key is read as held, since words are typed while it is down. Escape and the two
    // buttons are read as fresh presses, so holding one of them does not ask for the exit again
    // and again.
    return {.command_key_held = input->keys().down(command_key),
            .escape_pressed = input->keys().pressed(escape_key),
            .second_button_pressed = input->mouse_buttons().pressed(DIApplication::right_button),
            .pad_button_2_pressed = input->pad().buttons().pressed(pad_button_2),
            .pad_trigger_held = input_info::trigger_state() != 0};
}

// Takes the digits directly before a closing f or F, whatever stands in front: "log12F" gives 12,
// and "1 2f" gives 2. No value means that the text is not a floor number, and -1 that it is one
// but too large.
std::optional<std::int32_t> typed_floor_number(std::string_view text) {
    // Static, so that the pattern is compiled once and not at each key press.
    static const std::regex pattern{R"((\d+)[fF]$)"};
    std::match_results<std::string_view::const_iterator> match;
    if (!std::regex_search(text.begin(), text.end(), match, pattern) || !match[1].matched) {
        return std::nullopt;
    }
    std::int64_t n = 0;
    for (const char digit : std::string_view{match[1].first, match[1].second}) {
        n = n * 10 + (digit - '0');
        // Tested after each digit, so the 64-bit sum stops at ten digits and can't overflow
        // however long the text is: 2147483647 passes, 2147483648 does not.
        if (n > std::numeric_limits<std::int32_t>::max()) {
            // Differs from no value on purpose for the caller: floor_jump clears the text and
            // plays the refusal for -1, but leaves the text alone when there is no value.
            return -1;
        }
    }
    // "0f" and "000f" count as ordinary text, which the other words may still match.
    if (n == 0) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(n);
}

bool check_debug_words(main_t& run, inputter::state_t& state, const debug_keys_t& keys) {
    // The words work only in a battle that the script started with them enabled.
    if (!run.system().turn().debug_mode || !run.ready || !state.fresh_input ||
        data::result_table().result != data::result_record_t::undecided) {
        return false;
    }
    words_t words{run, run.system(), state};
    bool cure_requested = false;
    // The full table needs the key. Without it only the two level words are open, and only after
    // "lvu" or "lvd" has switched the step mode on.
    if (keys.command_key_held) {
        if (const std::optional<bool> answer = command_words(words, cure_requested)) {
            return *answer;
        }
    } else if (words.system.level_step_mode) {
        if (words.typed("uu")) {
            cure_requested = level_step(words, 1, u"UU");
        } else if (words.typed("nn")) {
            cure_requested = level_step(words, -1, u"NN");
        }
    }
    // Comes after the level words, so that the party is healed and the gauges are redrawn with the
    // new levels in force.
    if (cure_requested) {
        cure(words);
    }
    return quick_exit(words, keys);
}

// Unpacks the floor word: the low 16 bits are the floor, the next 8 the type, and bits 24 to 28
// the suffixes. For 0x05020007 the floor is 7, the type is 2, "rest", and bits 24 and 26 are set,
// so the line ends in " type:rest:no_rest:last".
std::u16string format_floor_line(std::u16string_view label, std::int32_t serial, std::int32_t level,
                                 std::uint32_t word) {
    std::u16string line;
    if (!label.empty()) {
        line += label;
        line += u'\t';
    }
    line += u"serial:" + number(serial) + u" floor:" + number(word & 0xFFFFu) + u" level:" + number(level);
    static constexpr std::array<std::u16string_view, 6> kinds{u"normal", u"monster", u"rest",
                                                              u"boss",   u"event",   u"rescue"};
    const std::uint32_t kind = word >> 16 & 0xFFu;
    line += u" type:";
    // A type past the end of the table is shown as its number: 9 gives "(9)".
    line += kind < kinds.size() ? std::u16string{kinds[kind]} : u"(" + number(kind) + u")";
    struct suffix_t {
        std::uint32_t bit;
        std::u16string_view text;
    };
    // The rows stand in the order of printing, not of the bits, so sorting them would change the
    // line.
    static constexpr std::array<suffix_t, 5> suffixes{
        {{26, u":no_rest"}, {28, u":pre_rest"}, {25, u":pre_boss"}, {24, u":last"}, {27, u":all_last"}}};
    for (const suffix_t& suffix : suffixes) {
        if ((word >> suffix.bit & 1u) != 0) {
            line += suffix.text;
        }
    }
    return line;
}

void log_floor_state_line(system_t& system, std::u16string_view label) {
    const floor_context_t& floor = system.floor_context;
    std::u16string line = format_floor_line(label, floor.floor_id, floor.level, floor.state_word);
    static constexpr std::array<std::u16string_view, 4> styles{u"Normal", u"Kaerazu", u"_rouge", u"Kodoku"};
    line += u" style:";
    // The range is tested before the cast to an index; a mode outside 0 to 3, negative ones
    // included, is printed as its number.
    line += floor.mode >= 0 && floor.mode < 4 ? std::u16string{styles[static_cast<std::size_t>(floor.mode)]}
                                              : number(floor.mode);
    const info::difficultyinf_t* difficulty = system.difficulty();
    // Without a difficulty record the text for id 0 is used.
    line += u" difficulty:" + bt_text(difficulty_text_group, difficulty != nullptr ? difficulty->id : 0);
    const turn_record_t& turn = system.turn();
    line +=
        u" turn:pc" + number(turn.turn_number) + u":ex" + number(turn.done_steps) + u":en" + number(turn.done_rounds);
    // The last counter is left out while it is 0, so a line without ":tw" means zero and not a
    // lost value.
    if (turn.base_turn != 0) {
        line += u":tw" + number(turn.base_turn);
    }
    log_line(line);
}

// With an exit trap on the floor the answer carries next_floor and the trap state's marker.
// Without one it is the default record, and win tells the two apart by comparing the kind with -1.
floor_exit_t exit_result(const system_t& system) {
    const trap_state_t exit = trap_state(system);
    if (!exit.trap) {
        return {};
    }
    return {exit.trap, next_floor, exit.marker};
}

} // namespace velmora::battle
