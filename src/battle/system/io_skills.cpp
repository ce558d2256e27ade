/*
 * Answers the menus' questions about the player's skills, deviltries and items on a running floor,
 * and carries out their use. Members look the floor up from run_ at each call and give an empty or
 * refusing answer when the player it needs is absent. A use packs its skill, item or unit into a
 * level_result_ctx_t and hands it to perform_player_action, which passes it to the floor run; the
 * player's own attack goes through execute_move instead. Carried and floor items may first pass
 * prepare_item_use, which adds callbacks and data by use type. Lists that depend on the player's
 * level are kept in the run's io_caches.
 */
#include "battle/act/records.h"
#include "battle/ai/placement.h"
#include "battle/kinds/message_kinds.h"
#include "battle/logic/controller.h"
#include "battle/logic/strike.h"
#include "battle/logic/use_request.h"
#include "battle/system/io.h"
#include "battle/system/io_floor.h"
#include "battle/system/io_hooks.h"
#include "battle/system/player_actions.h"
#include "battle/system/run_callbacks.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "data/config.h"
#include "data/random/draws.h"
#include "data/tables/master.h"
#include "data/tables/passive_kinds.h"
#include "data/tables/skill.h"
#include "data/text/message.h"
#include "data/text/text_table.h"
#include "platform/os/format.h"
#include "store/items/item.h"
#include "store/items/text.h"
#include "store/state/tables.h"

#include <algorithm>
#include <iterator>
#include <set>

namespace velmora::battle {
namespace {

using namespace io_detail;

// Positions in the text list of an id: entry_name takes the fourth text while the summoned
// companion is on the floor, else the second.
constexpr std::size_t description_text = 1;
constexpr std::size_t companion_description_text = 3;
constexpr std::int32_t weapon_texts = 8;
constexpr std::int32_t deviltry_note_text = 136;
constexpr std::int32_t summoning_effect = 75;
// skill_ready turns this one skill id down while player_present() is false, even if its costs can
// be paid.
constexpr std::int32_t needs_player_skill = 0x1000002c;
// 0x37 is 55, the same number as gathering_kind in the previews, so the two have to change
// together. A skill waits for roll_call_complete only when its kind and its first parameter both
// match these constants.
constexpr std::int32_t roll_call_kind = 0x37;
constexpr std::int32_t roll_call_item = 0x220000fb;

// What an item's use does besides its own skill, by the sub-kind word of its record.
constexpr std::int32_t identifies_pack = 1;
constexpr std::int32_t exchanges_two = 3;
constexpr std::int32_t works_on_one = 6;
constexpr std::int32_t identify_chance_cell = 76;
constexpr std::int32_t identify_presentation = 0x23000009;
constexpr std::int32_t identified_line = 102;
constexpr std::int32_t identified_all_line = 260;
// Serves both to make the identification lines and to find where they go among the use's orders,
// so one value has to fit both.
constexpr std::int32_t item_log_kind = 4;

/// The level that the level caches follow.
std::int32_t player_level() {
    return data::pc_level_record().level;
}

/// The player unit may use the skill now, costs included.
bool can_use(const unit::player_unit_t& player, const info::skillinf_t& skill) {
    return ai::unit_can_afford(player, skill, false);
}

/// The player's own normal attack.
bool is_own_attack(const unit::player_unit_t& player, const info::skillinf_t& skill) {
    // Both tests count: a skill flagged as a normal attack but with another id than the current
    // attack entry goes the ordinary way, costs included.
    return skill.has(info::skill_flag_t::normal_attack) && skill.id == player.attack_entry().skill_id;
}

/// The formation that the dungeon remembers holds exactly the companions of the store's roll: the roll-call skill
/// puts each of them back in its remembered place, so it waits until that formation has been taken and fits the
/// party as it stands.
bool roll_call_complete() {
    // Equal sizes plus every roll id being found make the two sets equal. With a roll of {1, 2}, a
    // formation of {1, 2, 3} fails on size and {1, 3} fails on the missing 2. An empty formation
    // fails even when the roll is empty too.
    const data::placement_map_t& formation = data::dungeon_data().formation;
    const data::id_set_t& roll = data::avalet_table();
    return !formation.empty() && formation.size() == roll.size() &&
           std::ranges::all_of(roll, [&formation](std::int32_t id) { return formation.contains(id); });
}

/// One of the skill's effects, its main record or an effect line, is of the kind.
bool skill_has_kind(std::int32_t id, std::int32_t kind) {
    // An id without a skill record has no effects and gives false.
    const info::skillinf_t* const main = item_skill(id);
    return main && std::ranges::any_of(logic::skill_lines(*main),
                                       [kind](const info::skillinf_t* line) { return line->kind == kind; });
}

/// The identification that an item of use type 1 brings: the item it is used on, and by chance the whole pack. The
/// lines go into the use's presentation.
void prepare_pack_identification(logic::level_result_ctx_t& context, const data::item_record_t* target) {
    // Shared because the callback below reads the list after this function has returned. It holds
    // copies of the records, so later changes to the pack do not reach it.
    auto shown = std::make_shared<std::vector<data::item_record_t>>();
    if (target) {
        shown->push_back(*target);
        // A target with id 0 has nothing to identify, but it still gets its line.
        if (target->id != 0) {
            identify_id(target->id);
        }
    }
    const double chance = config_double_or(identify_chance_cell, 0);
    const bool all = random_chance(data::dungeon_word(data::dungeon_word_t::general), chance);
    if (all) {
        auto& records = data::edit_item_list(data::item_container_t::items).records;
        // The target has been identified before this loop, so the test sees the state after that.
        // Records with id 0 are listed without identification; others are listed only if they
        // still needed it, which is asked before identify_id runs for them.
        for (data::item_record_t& record : records) {
            if (record.id == 0) {
                shown->push_back(record);
            } else if (needs_identification(record)) {
                identify_id(record.id);
                shown->push_back(record);
            }
        }
        // An override already set on the context wins over the plain skill, so its other values
        // survive in the copy.
        const info::skillinf_t* const base = context.override_skill ? context.override_skill : context.skill;
        if (base) {
            // The record is const and not this use's own, so the changed presentation goes into a
            // copy. override_skill is a bare pointer; further is what keeps the copy alive. Moving
            // the shared pointer leaves the object where it is, so the pointer set just before
            // stays valid.
            auto copy = std::make_shared<info::skillinf_t>(*base);
            copy->singly_id = identify_presentation;
            context.override_skill = copy.get();
            context.further = std::move(copy);
        }
    }
    // Captures by value, since the locals are gone when it runs. The item texts are therefore made
    // at that time, after the identifications above.
    context.callback = [shown, all](act::suborder_list_t& suborders) {
        act::suborder_list_t told;
        for (const data::item_record_t& item : *shown) {
            bt_message_t line{bt_text_expand(identified_line)};
            append_coloured_text(line, placeholder_t::item, data::item_view_text_counted(item), text_colour::item);
            told.push_back(std::make_unique<act::log_line_t>(item_log_kind, std::move(line.text)));
        }
        // Follows the single item lines, so the whole-pack message closes the group.
        if (all) {
            told.push_back(std::make_unique<act::log_line_t>(item_log_kind, bt_text_expand(identified_all_line)));
        }
        // What the chosen item turned out to be comes before what the use's effects then found among the rest of the
        // bag ("no other line of the list fits"): those are the first item lines of the order.
        const auto effects_told = std::ranges::find_if(suborders, [](const std::unique_ptr<act::suborder_t>& order) {
            const auto* line = dynamic_cast<const act::log_line_t*>(order.get());
            return line && line->kind == item_log_kind;
        });
        // With orders [effect, item line A] and one new line T the result is [effect, T, A]. When
        // no item line exists, find_if gives the end and the new lines are appended. The move
        // iterators are needed because the orders are unique pointers and cannot be copied.
        suborders.insert(effects_told, std::make_move_iterator(told.begin()), std::make_move_iterator(told.end()));
    };
}

/// What an item's use needs before it is carried out, by its use type; then the use itself.
io_t::result_id prepare_item_use(const floor_t& floor, io_t::input_t& input, const data::item_record_t& view,
                                 logic::level_result_ctx_t context, const data::item_record_t* before,
                                 const data::item_record_t* target) {
    // A menu that hands over the item as it was has changed that item already.
    context.chosen_item_worked = before != nullptr;
    // Equipment and items without a record skip these preparations and go straight to the use. The
    // context's further is a single slot that each case fills with something different; only one
    // case runs, so they do not overwrite each other.
    if (view.info && !view.is_equipment()) {
        switch (view.info->item.sub_kind) {
        case identifies_pack: prepare_pack_identification(context, target); break;
        case exchanges_two:
            // Both items are needed for the exchange line; if either is missing, the use still
            // goes ahead without it.
            if (before && target) {
                context.further = std::make_shared<const menu_item_choice_t>(menu_item_choice_t{*before, *target});
                context.callback = make_exchange_log_line(*before, *target);
            }
            break;
        case works_on_one:
            if (target) {
                context.further = std::make_shared<const menu_item_choice_t>(menu_item_choice_t{std::nullopt, *target});
                context.callback = make_single_item_builder(*target);
            }
            break;
        default: break;
        }
    }
    // The item's own lines may name it: the message lines of the use fill their item from what the menu handed over.
    logic::remember_item_for_message(static_cast<std::uint32_t>(floor.player->id()),
                                     static_cast<std::uint32_t>(view.id), view);
    // Has to stay last: the context is moved away here, and the callback and the remembered item
    // must be in place before the run takes the action.
    perform_player_action(floor, input, std::move(context));
    return io_t::result_close_tree;
}

} // namespace

/// The level entries of the player's level, kept in the floor run while the level stays.
struct io_level_caches_t {
    // The lowest integer stands for "not filled yet", so the first query at an ordinary level
    // fills the cache. List and map carry separate levels because each is filled by its own query;
    // one shared level would make the second look current while still empty.
    std::int32_t shared_level = std::numeric_limits<std::int32_t>::min();
    data::ability_list_t shared;
    std::int32_t map_level = std::numeric_limits<std::int32_t>::min();
    data::ability_map_t map;
};

namespace {

// Creates the caches on first use. The run keeps them without their type, so the cast holds only
// while nothing else is stored in io_caches. The reference lasts as long as the run keeps that
// pointer.
io_level_caches_t& level_caches(main_t& run) {
    if (!run.io_caches) {
        run.io_caches = std::make_shared<io_level_caches_t>();
    }
    return *std::static_pointer_cast<io_level_caches_t>(run.io_caches);
}

} // namespace

// Skills.

data::ability_list_t io_t::ability_entries() const {
    const floor_t floor = floor_of(run_);
    if (!floor.player) {
        return {};
    }
    // The bonuses are added to this local list, which starts from the player's own records. It is
    // rebuilt on each call, not cached.
    data::ability_list_t list = floor.player->passive_records();
    data::valet_passive_bonus(list, info::passive::combined_ability, player_level(), true);
    return list;
}

data::ability_list_t io_t::live_ability_entries() const {
    const floor_t floor = floor_of(run_);
    // The hook may be unset; the list is then empty, and deviltry_ready answers false for every
    // skill.
    const auto& entries = io_hooks().deviltry_entries;
    return floor.player && entries ? entries(floor.system()) : data::ability_list_t{};
}

data::ability_list_t io_t::passive_ability_entries() const {
    const floor_t floor = floor_of(run_);
    if (!floor) {
        return {};
    }
    io_level_caches_t& caches = level_caches(*floor.run);
    // Only a change of level refills the list: going from 5 to 6 rebuilds it once, and further
    // calls at 6 return the stored one. The clear is needed because valet_passive_bonus adds to
    // the list it is given.
    if (caches.shared_level != player_level()) {
        caches.shared_level = player_level();
        caches.shared.clear();
        data::valet_passive_bonus(caches.shared, info::passive::shared_ability, player_level(), false);
    }
    return caches.shared;
}

data::ability_map_t io_t::passive_ability_map() const {
    const floor_t floor = floor_of(run_);
    if (!floor) {
        return {};
    }
    io_level_caches_t& caches = level_caches(*floor.run);
    // Works as in passive_ability_entries, but against the map's own level.
    if (caches.map_level != player_level()) {
        caches.map_level = player_level();
        caches.map.clear();
        data::apply_level_abilities(caches.map, player_level());
    }
    return caches.map;
}

// Tries three sources in turn: the weapon's text for a normal attack, the companion text, then the
// description. A set attack flag or an empty weapon text falls through to the id's own texts.
std::u16string io_t::entry_name(std::int32_t id, const skill_t* skill) const {
    const floor_t floor = floor_of(run_);
    if (skill && skill->has(info::skill_flag_t::normal_attack) && floor.player) {
        unit::attack_desc_t attack;
        static_cast<unit::unit_t&>(*floor.player).normal_attack(attack);
        if (!attack.flag) {
            if (const std::u16string& text = bt_text(weapon_texts, attack.item); !text.empty()) {
                return text;
            }
        }
    }
    const auto texts = bt_text_list(text_group::names, id);
    // The id is used here as text id, skill id and companion serial at once. The fourth text is
    // taken only if it exists, is not empty, the skill has a summoning effect and that companion
    // stands on the floor; the walk over the units comes after the cheaper tests.
    if (floor && texts.size() > companion_description_text && !texts[companion_description_text].wide().empty() &&
        skill_has_kind(id, summoning_effect)) {
        for (const auto& [unit_id, object] : floor.system().units()) {
            const auto valet = std::dynamic_pointer_cast<unit::valet_unit_t>(object);
            if (valet && valet->valet_serial == id) {
                return texts[companion_description_text].wide();
            }
        }
    }
    if (texts.size() > description_text) {
        return texts[description_text].wide();
    }
    // A single text is no list: the description is then missing.
    return std::u16string();
}

bool io_t::deviltry_ready(const skill_t* skill) const {
    const floor_t floor = floor_of(run_);
    if (!skill || !floor.player || !ai::unit_can_afford(*floor.player, *skill, false)) {
        return false;
    }
    // The first entry with the skill's id decides through its enabled flag; a skill that is not in
    // the live list is not ready, however affordable.
    for (const info::entry_ref_t& entry : live_ability_entries()) {
        if (entry.entry && entry.entry->id == skill->id) {
            return entry.enabled;
        }
    }
    return false;
}

io_t::result_id io_t::use_deviltry(const skill_t* skill, input_t& input) {
    const floor_t floor = floor_of(run_);
    if (!skill || !floor.player) {
        return result_refused;
    }
    // The first 0 takes the place where use_summon passes its unit id. Readiness is not asked
    // again here; that is deviltry_ready's answer.
    perform_player_action(floor, input, logic::level_result_ctx_t(skill, 0, nullptr, 0));
    return result_close_tree;
}

std::u16string io_t::entry_note(std::int32_t skill_id) const {
    const info::deviltryinf_t* const record = info::deviltry_table.find(skill_id);
    // The id is compared once more, so a record found under another id gives no note, and neither
    // does a count of 0.
    if (!record || record->id != skill_id || record->count == 0) {
        return {};
    }
    // The text comes from a data file: it is a format only for the one number it is given.
    return os::format(bt_text_expand(deviltry_note_text), std::int32_t{record->count}) + u"  ";
}

bool io_t::skill_ready(const skill_t* skill) const {
    const floor_t floor = floor_of(run_);
    if (!skill || !floor.player) {
        return false;
    }
    // Must come before the cost test: the own attack only asks whether the unit can act.
    if (is_own_attack(*floor.player, *skill)) {
        return ai::unit_can_act(*floor.player);
    }
    if (!can_use(*floor.player, *skill)) {
        return false;
    }
    if (skill->id == needs_player_skill && !player_present()) {
        return false;
    }
    // Other skills of the same kind, with a different first parameter, do not wait for the
    // formation.
    if (skill->kind == roll_call_kind && skill->params[0] == roll_call_item) {
        return roll_call_complete();
    }
    return true;
}

io_t::result_id io_t::use_summon(const skill_t* skill, std::int32_t unit_id, input_t& input) {
    const floor_t floor = floor_of(run_);
    if (!floor.player) {
        return result_refused;
    }
    perform_player_action(floor, input, logic::level_result_ctx_t(skill, unit_id, nullptr, 0));
    return result_close_tree;
}

io_t::result_id io_t::use_food(const skill_t* skill, std::size_t index, input_t& input) {
    const floor_t floor = floor_of(run_);
    if (!floor.player) {
        return result_refused;
    }
    const std::vector<data::item_record_t> pack = data::item_list(data::item_container_t::items).records;
    // A pack of three records accepts 0 to 2. The skill comes from the caller and not from the
    // record, so the record's id is put into the context separately.
    if (index >= pack.size()) {
        return result_refused;
    }
    logic::level_result_ctx_t context(static_cast<std::int32_t>(index), skill, 0);
    context.item_id = pack[index].id;
    perform_player_action(floor, input, std::move(context));
    return result_close_tree;
}

io_t::result_id io_t::use_skill(const skill_t* skill, input_t& input) {
    const floor_t floor = floor_of(run_);
    if (!skill || !floor.player) {
        return result_refused;
    }
    if (is_own_attack(*floor.player, *skill)) {
        perform_own_attack(floor, input);
        return result_close_tree;
    }
    perform_player_action(floor, input, logic::level_result_ctx_t(skill, 0, nullptr, 0));
    return result_close_tree;
}

// Carried items.

bool io_t::usable_in_camp(std::size_t index) const {
    // An item that is usable in kind but not at the moment counts as false here; usable() keeps
    // the two apart.
    return usable(index) == usability_t::now;
}

// "none" means the use is not on offer at all: no item, an unfit kind, no skill or no player.
// "not_now" means only that can_use turned the skill down.
io_t::usability_t io_t::usable(std::size_t index) const {
    const data::item_record_t* const item = pack_item(index);
    const info::skillinf_t* const skill = item ? item_skill(item->id) : nullptr;
    if (!item || !usable_kind(*item) || !skill) {
        return usability_t::none;
    }
    const floor_t floor = floor_of(run_);
    if (!floor.player) {
        return usability_t::none;
    }
    return can_use(*floor.player, *skill) ? usability_t::now : usability_t::not_now;
}

// The same conditions as usable(), for an item that need not have a pack index, with "none" and
// "not_now" both given as false.
bool io_t::skill_usable(const item_t& item) const {
    const info::skillinf_t* const skill = item_skill(item.id);
    const floor_t floor = floor_of(run_);
    return usable_kind(item) && skill && floor.player && can_use(*floor.player, *skill);
}

io_t::result_id io_t::use_item(std::size_t index, input_t& input, const item_t* before, const item_t* target) {
    const data::item_record_t* const item = pack_item(index);
    const info::skillinf_t* const skill = item ? item_skill(item->id) : nullptr;
    const floor_t floor = floor_of(run_);
    if (!skill || !floor.player) {
        return result_refused;
    }
    // Copied because pack_item points at the stored record, while the preparation may edit the
    // pack's list. A skill was found, so item cannot be null here.
    const data::item_record_t view = *item;
    return prepare_item_use(floor, input, view, logic::level_result_ctx_t(static_cast<std::int32_t>(index), skill, 0),
                            before, target);
}

io_t::result_id io_t::use_item_level(std::size_t index, std::int32_t value, input_t& input) {
    const data::item_record_t* const item = pack_item(index);
    const info::skillinf_t* const skill = item ? item_skill(item->id) : nullptr;
    const floor_t floor = floor_of(run_);
    if (!skill || !floor.player) {
        return result_refused;
    }
    // The chosen value goes where use_item passes 0. The steps by use type in prepare_item_use do
    // not run on this path.
    perform_player_action(floor, input, logic::level_result_ctx_t(static_cast<std::int32_t>(index), skill, value));
    return result_close_tree;
}

// What lies underfoot.

io_t::result_id io_t::use_floor_skill(const item_t& item, input_t& input, const item_t* before, const item_t* target) {
    const floor_t floor = floor_of(run_);
    const auto found = floor.player ? find_floor_item(floor, item) : nullptr;
    const info::skillinf_t* const skill = found ? item_skill(found->item.id) : nullptr;
    // A non-null skill implies that both the floor item and the player exist, which makes the
    // dereference in the second test valid.
    if (!skill || !can_use(*floor.player, *skill)) {
        return result_refused;
    }
    const data::item_record_t view = found->item;
    // The context is built from the floor item itself, where a carried item is given by its index.
    return prepare_item_use(floor, input, view, logic::level_result_ctx_t(found, skill, 0), before, target);
}

io_t::result_id io_t::use_floor_skill_level(const item_t& item, std::int32_t value, input_t& input) {
    const floor_t floor = floor_of(run_);
    const auto found = floor.player ? find_floor_item(floor, item) : nullptr;
    const info::skillinf_t* const skill = found ? item_skill(found->item.id) : nullptr;
    if (!skill || !can_use(*floor.player, *skill)) {
        return result_refused;
    }
    perform_player_action(floor, input, logic::level_result_ctx_t(found, skill, value));
    return result_close_tree;
}

namespace io_detail {

void perform_player_action(const floor_t& floor, io_t::input_t& input, logic::level_result_ctx_t context) {
    // The floor run reads the controller's step flag, and clears it unless the player keeps it.
    player_action_t action;
    // Skill and target are read before the context is moved into the action. info and id follow
    // context.skill even when an override is set; the override travels inside detail. A null skill
    // gives id 0, which matters because use_summon and use_food do not test theirs.
    const info::skillinf_t* const skill = context.skill;
    action.info = skill;
    action.id = skill ? skill->id : 0;
    action.has_target = !context.aimed_target.expired();
    action.detail = std::make_shared<logic::level_result_ctx_t>(std::move(context));
    floor.run->apply_action(*floor.player, input, action);
}

void perform_own_attack(const floor_t& floor, io_t::input_t& input) {
    // Attacks in the direction the player already faces; no context or skill record goes along.
    floor.run->execute_move(input, {.kind = 2, .direction = floor.player->dir, .confirm = true});
}

} // namespace io_detail

} // namespace velmora::battle
