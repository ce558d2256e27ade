/*
 * Moves conditions, items and money from a target to the user of a skill. Each kind has an is_hit
 * that decides whether there is something to move and an apply that moves it, logs it and marks
 * the target; apply asks is_hit again, and steal and take keep their first finding per target in
 * hit_memo. Items and money of the player's side sit in one shared pack and purse, whichever unit
 * is robbed, while an enemy carries its own. The usefulness tests share the rule functions with
 * is_hit but leave the memo alone.
 */
#include "battle/kinds/taking_kinds.h"

#include "battle/act/action.h"
#include "battle/kinds/item_state_kinds.h"
#include "battle/kinds/kind_services.h"
#include "battle/kinds/state_lines.h"
#include "battle/kinds/use_view.h"
#include "battle/logic/controller.h"
#include "battle/logic/use_request.h"
#include "battle/unit/kinds.h"
#include "battle/unit/names.h"
#include "data/config.h"
#include "data/random/draws.h"
#include "data/tables/condition.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "data/text/message.h"
#include "data/text/text_table.h"
#include "store/items/identification.h"
#include "store/items/item.h"
#include "store/items/item_list.h"
#include "store/items/text.h"
#include "store/passives/timed.h"
#include "store/rules/scaled_count.h"
#include "store/state/derived.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

namespace velmora::battle::kinds {

using logic::unit_snapshot_t;

namespace {

// This passive protects the player's side from both theft of items and taking of money. It is
// tested in apply, not in is_hit, so the use hits and then ends with a refusal line.
constexpr std::int32_t theft_ward = 12;
constexpr std::int32_t food = info::appearance::food;
constexpr std::int32_t flee_turns = 10;

/// Weights of the party's items for a thief, by the kind of the item's record; kinds not listed weigh nothing.
constexpr std::array<std::pair<std::int32_t, double>, 12> theft_weights{{{0x21000020, 3.0},
                                                                         {0x21000021, 3.0},
                                                                         {0x21000022, 3.0},
                                                                         {0x21000023, 3.0},
                                                                         {0x21000024, 3.0},
                                                                         {0x21000030, 6.0},
                                                                         {0x21000050, 3.0},
                                                                         {0x21000060, 20.0},
                                                                         {0x21000061, 10.0},
                                                                         {0x21000062, 1.0},
                                                                         {0x21000063, 10.0},
                                                                         {0x21000040, 10.0}}};
// Being worn outweighs the kind of the item: a worn item of kind 0x21000030 weighs 20, not 6.
constexpr double worn_weight = 20.0;

/// The categories of an item made for a theft from an enemy, drawn evenly.
constexpr std::array<std::int32_t, 13> loot_categories{0x21000020, 0x21000021, 0x21000022, 0x21000023, 0x21000024,
                                                       0x21000030, 0x21000030, 0x21000040, 0x21000060, 0x21000061,
                                                       0x21000061, 0x21000062, 0x21000062};

// Reading goes through this const list and changes go through pack_for_update.
const data::item_list_t& pack() {
    return data::item_list(data::item_container_t::items);
}
data::item_list_t& pack_for_update() {
    return data::edit_item_list(data::item_container_t::items);
}

// Any bit in the low byte of the type puts the unit on the player's side.
bool player_side(const unit::unit_t& unit) {
    return (unit.type & 0xffu) != 0;
}

// Gives null for a unit that is not an enemy, so callers either test the result or have settled
// the side before.
unit::enemy_unit_t* as_enemy(unit::unit_t& unit) {
    return dynamic_cast<unit::enemy_unit_t*>(&unit);
}
const unit::enemy_unit_t* as_enemy(const unit::unit_t& unit) {
    return dynamic_cast<const unit::enemy_unit_t*>(&unit);
}

// A thief without a record counts as one that takes everything.
bool takes_food_only(const info::unitinf_t* thief) {
    return thief && thief->has(info::unit_flag_t::steals_food_only);
}

/// The thief filter: an item with a record, and only food for a thief that eats.
bool thief_takes(const data::item_record_t& item, const info::unitinf_t* thief) {
    // An entry without a record is refused for every thief, so the code behind this filter can
    // read the item's record.
    return item.info && (!takes_food_only(thief) || item.info->appearance_id == food);
}

// Both has_loot and steal_from_party leave such items out; the two must agree, or a theft could
// hit with nothing to choose from.
bool cursed_worn(const data::item_record_t& item) {
    return item.is_worn() && item.is_cursed();
}

double theft_weight(const data::item_record_t& item) {
    if (item.is_worn()) {
        return worn_weight;
    }
    for (const auto& [kind, weight] : theft_weights) {
        if (item.info && item.info->appearance_id == kind) {
            return weight;
        }
    }
    // Weight 0 keeps the item in the list of candidates, but pick_by_weight never picks it.
    return 0;
}

/// The first of the weighted entries whose weight exceeds what is left of a draw scaled by the total.
template <class Entry>
const Entry* pick_by_weight(const std::vector<Entry>& entries, double unit_draw) {
    double total = 0;
    for (const auto& entry : entries) {
        total += entry.first;
    }
    // With weights 3, 6 and 1 and a draw of 0.5, r starts at 5; 3 does not exceed it and leaves 2,
    // then 6 does, so the second entry is picked.
    double r = unit_draw * total;
    for (const auto& entry : entries) {
        // The comparison is strict, so an entry of weight 0 cannot win even when r is 0.
        if (entry.first > r) {
            return &entry;
        }
        r -= entry.first;
    }
    // Reached for an empty list, for a list of zero weights, or when rounding leaves a rest after
    // the last entry; callers must handle null.
    return nullptr;
}

void raise_flee(unit::unit_t& thief) {
    if (thief.ai) {
        // A longer flight already under way is kept: 4 becomes 10 and 15 stays 15.
        thief.ai->flee = std::max(thief.ai->flee, flee_turns);
    }
}

/// Settles what the pack makes of an item the player's side takes: an item whose id the dungeon knows is known.
void learn_if_known(data::item_record_t& item) {
    // Both flags are changed together, so the item does not end up marked as identified and
    // unidentified at once.
    if (unappraised(item) && data::item_kind_state(item.id).state == data::item_kind_state_t::state_t::known) {
        item.set(data::item_flag::unidentified, false);
        item.set(data::item_flag::identified);
    }
}

// Read anew at each call; a value kept across give_money would be out of date when the taker
// belongs to the party.
std::int32_t money() {
    return data::ivalue_at(data::ivalue::money);
}

std::int32_t money_cap() {
    return config_int_or(9, 99999999);
}

/// A new item of a drawn category, as a theft from an enemy makes it; empty when none.
data::item_record_t made_loot(Xorshift::xorshift_t<32>& loot) {
    // An entry that is listed twice, such as 0x21000030, has 2 chances in 13. All draws here come
    // from one stream in a fixed order (category, shuffle, pick), so another order would give
    // other items from the same state.
    const std::int32_t category = loot_categories[random_below(loot, loot_categories.size())];
    auto drops = kind_services().category_drops(category);
    if (drops.empty()) {
        // An empty record has id 0, which callers read as no item.
        return {};
    }
    random_shuffle(loot, drops);
    const auto* picked = pick_by_weight(drops, uniform_real_53(loot));
    const auto* record = picked ? info::find_unitinf(picked->second) : nullptr;
    if (!record) {
        return {};
    }
    data::item_record_t item = data::make_item_view(*record, data::identification_t::undecided);
    // These settings match what fits_pack asks for: the equipment flag on gear and a stack of at
    // least 1 on goods that stack.
    switch (record->kind) {
    case info::unit_kind_t::weapon:
    case info::unit_kind_t::protector:
    case info::unit_kind_t::accessory: item.set(data::item_flag::equipment); break;
    case info::unit_kind_t::consumable:
    case info::unit_kind_t::material:
    case info::unit_kind_t::valuable: item.stack = record->item.initial_stack; break;
    default: item.stack = 1; break;
    }
    data::apply_item_state(item, data::item_luck().engines);
    return item;
}

} // namespace

bool has_transferable(const unit::unit_t& user, const unit::unit_t& target) {
    if (target.is_inanimate()) {
        return false;
    }
    // A field companion does not take over conditions that are marked as sparing companions. The
    // same flag goes to the transfer in oust_t::apply, so test and transfer go by the same user.
    const bool companion = (user.type & unit::type_bit::field_companion) != 0;
    for (const auto& entry : target.conditions()) {
        const auto* record = entry.condition;
        if (record && record->has(info::condition_flag_t::transferable) &&
            !(companion && record->has(info::condition_flag_t::spares_companions))) {
            return true;
        }
    }
    return false;
}

// The condition test runs at each call, so the answer turns false once nothing transferable is
// left. The memo only notes that the target was hit, and an entry that exists keeps its value.
bool oust_t::is_hit(unit_snapshot_t& target) {
    if (!has_transferable(*user->raw, *target.raw)) {
        return false;
    }
    (void)hit_memo.try_emplace(target.raw->id(), 0);
    return true;
}

bool oust_t::apply(act::subject_t& subject, unit_snapshot_t& target) {
    unit::unit_t& unit = *target.raw;
    if (unit.hp() < 1.0) {
        return false;
    }
    // A grade below 2 ends the test before is_hit runs, so no memo entry is made. On failure grade
    // 0 is raised to 1, while 1 stays 1 and a higher grade is kept.
    if (subject.hit_grade < 2 || !is_hit(target)) {
        subject.hit_grade = subject.hit_grade == 0 ? 1 : subject.hit_grade;
        return false;
    }
    unit::unit_t& taker = *user->raw;
    // A user who is its own target counts as a success without any transfer, and no passive change
    // is marked.
    if (&taker == &unit) {
        return true;
    }
    const bool companion = (taker.type & unit::type_bit::field_companion) != 0;
    // The values must be read before the transfer, or nothing would look new afterwards. The
    // binary search below needs them in ascending order.
    const auto before = taker.condition_values();
    const auto moved =
        data::transfer_timed_passives(unit.conditions_for_update(), taker.conditions_for_update(), companion);
    if (moved.moved) {
        // Both units are changed, so both drop their caches, and this comes before the taker's
        // values are read again for the log.
        taker.clear_caches();
        unit.clear_caches();
        for (const auto id : taker.condition_values()) {
            // Only conditions new to the taker get a line; one that it had before passes silently,
            // as does one without a name.
            if (std::binary_search(before.begin(), before.end(), id)) {
                continue;
            }
            const auto& name = bt_text(text_group::names, id);
            if (name.empty()) {
                continue;
            }
            bt_message_t line{bt_text_expand(player_side(taker) ? 142 : 141)};
            unit::format_unit_name(line, taker);
            append_coloured_text(line, placeholder_t::str, name);
            log_line(*order, 4, std::move(line.text));
        }
        user->use.passive_change = true;
        target.use.passive_change = true;
    }
    // This is a success even when nothing moved; only the change marks depend on the transfer.
    return true;
}

bool can_steal(const unit::unit_t& user, const unit::unit_t& target) {
    // The player never steals and a field companion is never robbed, whatever the rest says.
    if (target.is_inanimate() || (user.type & unit::type_bit::player) != 0 ||
        (target.type & unit::type_bit::field_companion) != 0) {
        return false;
    }
    if (!player_side(user)) {
        const auto* enemy = as_enemy(user);
        // An ordinary enemy may steal only with empty hands, while a boss may go on stealing with
        // something already carried.
        return enemy && !((enemy->type & unit::type_bit::boss) == 0 && !enemy->record_view().carried.empty());
    }
    // On the player's side a free record is asked for in advance, even if the loot would later
    // join a stack.
    return pack().has_free_record();
}

bool has_loot(const unit::unit_t& target, const info::unitinf_t* thief) {
    if (!player_side(target)) {
        const auto* enemy = as_enemy(target);
        if (!enemy) {
            return false;
        }
        if (!takes_food_only(thief) || (enemy->ai && enemy->ai->robbed)) {
            return enemy->any_carried([&](const data::item_record_t& item) { return thief_takes(item, thief); });
        }
        return true;
    }
    // One item that passes is enough. The filters are those by which steal_from_party gathers its
    // candidates, without the weights.
    return std::any_of(pack().records.begin(), pack().records.end(),
                       [&](const data::item_record_t& item) { return thief_takes(item, thief) && !cursed_worn(item); });
}

bool steal_t::is_hit(unit_snapshot_t& target) {
    // This rule is checked before the memo, so a later call can fail although the first one hit:
    // an ordinary enemy that now carries its loot is refused.
    if (!can_steal(*user->raw, *target.raw)) {
        return false;
    }
    const auto id = target.raw->id();
    // The memo holds 0 for a hit and 1 for a miss. Repeated calls for a target thus give the first
    // finding even if the pack or the strike has changed since.
    if (const auto found = hit_memo.find(id); found != hit_memo.end()) {
        return found->second == 0;
    }
    // An evaded, avoided or covered strike steals nothing, and that is fixed in the memo together
    // with the question of loot.
    const bool warded = target.strike.evaded || target.avoided || target.strike.covered;
    const bool hit = !warded && has_loot(*target.raw, user->raw->record());
    hit_memo[id] = hit ? 0 : 1;
    return hit;
}

bool steal_t::apply(act::subject_t& subject, unit_snapshot_t& target) {
    if (subject.hit_grade < 2 || !is_hit(target)) {
        return false;
    }
    // The side of the victim, not that of the thief, chooses the path: the shared pack or the
    // enemy's own items.
    if (player_side(*target.raw)) {
        return steal_from_party(target);
    }
    if (as_enemy(*target.raw)) {
        return steal_from_enemy(target);
    }
    return false;
}

bool steal_t::steal_from_party(unit_snapshot_t& target) {
    unit::unit_t& victim = *target.raw;
    const auto refuse = [&] {
        log_line(*order, 4, named_line(179, victim));
        return false;
    };
    // The ward comes before any draw, so a warded theft leaves the loot word where it was.
    if (victim.has_passive(theft_ward)) {
        return refuse();
    }
    const auto* thief = user->raw->record();
    std::vector<std::pair<double, std::size_t>> candidates;
    const auto& records = pack().records;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (thief_takes(records[i], thief) && !cursed_worn(records[i])) {
            // A thief that takes only food chooses evenly among it; otherwise the weights decide.
            // The index goes along because the shuffle below loses the order of the pack.
            candidates.push_back({takes_food_only(thief) ? 1.0 : theft_weight(records[i]), i});
        }
    }
    auto& loot = data::dungeon_word(data::dungeon_word_t::loot);
    random_shuffle(loot, candidates);
    // An empty list takes no second draw from the loot word. A pack in which every candidate
    // weighs 0 gives null too and ends in the refusal line.
    const auto* picked = candidates.empty() ? nullptr : pick_by_weight(candidates, uniform_real_53(loot));
    if (!picked) {
        return refuse();
    }
    // What is taken: one of a stack, or the whole record.
    const std::size_t index = picked->second;
    // A copy, since the record in the pack may be erased before the thief receives it.
    data::item_record_t taken = records[index];
    // From a stack of 5 the thief gets 1 and the pack keeps 4. Equipment always goes as a whole
    // record.
    const bool one_of_stack = !taken.is_equipment() && taken.stack > 1;
    // Whether it was worn is noted before the owner is cleared below and before the record leaves
    // the pack.
    const bool was_worn = !one_of_stack && taken.is_worn();
    if (one_of_stack) {
        taken.stack = 1;
    } else {
        taken.owner = 0;
    }
    // The thief must be able to take it before it leaves the pack, or it would be lost.
    if (!can_give_stolen(taken)) {
        return refuse();
    }
    auto& list = pack_for_update();
    if (one_of_stack) {
        --list.records[index].stack;
    } else {
        // The index is still valid here, as nothing has been added or removed since the candidates
        // were gathered.
        list.records.erase(list.records.begin() + static_cast<std::ptrdiff_t>(index));
    }
    (void)give_stolen_item(target, taken, 92);
    // What the victim wore no longer gives it anything: its tables are worked out again without it.
    if (was_worn) {
        victim.clear_caches();
    }
    // The check for passive 79 is made for the player only, and after the pack has changed.
    if ((victim.type & unit::type_bit::player) != 0) {
        kind_services().passive_79_check(victim);
    }
    return true;
}

bool steal_t::steal_from_enemy(unit_snapshot_t& target) {
    // The cast is used without a test because apply comes here only for a target that is an enemy.
    auto& victim = *as_enemy(*target.raw);
    const auto* thief = user->raw->record();
    // 1. What it carries.
    data::item_record_t item =
        victim.take_carried([&](const data::item_record_t& carried) { return thief_takes(carried, thief); });
    // Remembered now, since later steps can fill the same variable with an item that the enemy
    // never carried.
    const bool carried = item.id != 0;
    // 2. A new item by chance.
    if (item.id == 0 && !takes_food_only(thief)) {
        // A reference to the stored word: the chance draw and the draws of made_loot move it on,
        // and a failed chance uses up its draw as well.
        auto& loot = data::dungeon_word(data::dungeon_word_t::loot);
        if (random_chance(loot, config_float_or(97, 0.1f))) {
            item = made_loot(loot);
        }
    }
    // 3. One of the configured items.
    if (item.id == 0) {
        // The kinds are tested as a range, so this depends on the order of the enumerators.
        if (const auto* record = info::find_unitinf(kind_services().config_loot());
            record && record->kind >= info::unit_kind_t::consumable && record->kind <= info::unit_kind_t::valuable) {
            item = data::make_item_view(*record, data::identification_t::undecided);
            data::apply_item_state(item, data::item_luck().engines);
        }
    }
    if (item.id == 0) {
        // Finding nothing is silent: no log line, and the target is not marked as stolen from.
        return false;
    }
    if (victim.ai) {
        victim.ai->robbed = true;
    }
    // 5. The giving; an item that does not fit goes back to the enemy rather than nowhere.
    if (!player_side(*user->raw)) {
        if (auto* enemy = as_enemy(*user->raw)) {
            // Equipment loses its owner when it passes to an enemy; for other items the field is
            // left as it is.
            item.owner = item.is_equipment() ? 0 : item.owner;
            enemy->carry_item(item);
            target.stolen = true;
            log_line(*order, 4, item_line(154, data::item_view_text_counted(item)));
            raise_flee(*enemy);
            return true;
        }
        return false;
    }
    if (!fits_pack(item)) {
        // Only a carried item has someone to go back to; a made or configured one is simply
        // dropped.
        if (carried) {
            victim.carry_item(item);
        }
        return false;
    }
    // The flags are settled before the item enters the pack and before its text is made for the
    // log.
    learn_if_known(item);
    (void)data::item_list_add(pack_for_update(), item);
    target.stolen = true;
    log_line(*order, 4, item_line(154, data::item_view_text_counted(item)));
    return true;
}

// Changes nothing, so steal_from_party can ask before it takes the item out of the pack;
// give_stolen_item asks the same question again before it gives.
bool steal_t::can_give_stolen(const data::item_record_t& item) const {
    if (item.id == 0) {
        return false;
    }
    if (!player_side(*user->raw)) {
        // An enemy has no limit here: any item with an id will do.
        return as_enemy(*user->raw) != nullptr;
    }
    return !item.is_worn() && data::item_list_can_add(pack(), item) == data::item_result::ok;
}

bool steal_t::give_stolen_item(unit_snapshot_t& target, data::item_record_t item, std::int32_t text) {
    if (!can_give_stolen(item)) {
        return false;
    }
    if (!player_side(*user->raw)) {
        // can_give_stolen has already established that a user off the player's side is an enemy,
        // so the cast is not tested again.
        auto& enemy = *as_enemy(*user->raw);
        enemy.carry_item(item);
        target.stolen = true;
        log_line(*order, 4, item_line(text, data::item_view_text_counted(item)));
        raise_flee(enemy);
        return true;
    }
    learn_if_known(item);
    (void)data::item_list_add(pack_for_update(), item);
    target.stolen = true;
    log_line(*order, 4, item_line(154, data::item_view_text_counted(item)));
    return true;
}

// Stricter than can_give_stolen: besides the room it checks that the record is well formed for its
// kind. A weapon without the equipment flag or a consumable with a stack of 0 is refused even when
// the pack has room.
bool fits_pack(const data::item_record_t& item) {
    if (item.id == 0 || item.is_worn()) {
        return false;
    }
    const auto kind = item.info ? item.info->kind : info::unit_kind_t::none;
    const bool equipment_kind = kind == info::unit_kind_t::weapon || kind == info::unit_kind_t::protector ||
                                kind == info::unit_kind_t::accessory;
    // An item without a record is treated as one that stacks, so it needs a stack of at least 1.
    const bool stack_kind = !item.info || kind == info::unit_kind_t::consumable ||
                            kind == info::unit_kind_t::material || kind == info::unit_kind_t::valuable;
    if ((equipment_kind && !item.is_equipment()) || (stack_kind && item.stack < 1) ||
        (!equipment_kind && !stack_kind)) {
        return false;
    }
    // A full pack still takes what its stacks can hold whole.
    return data::item_list_can_add(pack(), item) == data::item_result::ok;
}

std::int32_t money_room(const unit::unit_t& user) {
    if (player_side(user)) {
        // With a cap of 99999999 and a purse of 99999990 the room is 9. A purse above the cap
        // gives 0, not a negative room.
        return std::max(0, money_cap() - money());
    }
    if (const auto* enemy = as_enemy(user)) {
        const auto& amount = enemy->record_view().carried_amount;
        // The room is what can be added before the int range ends, which keeps the enemy's sum
        // from overflowing. A negative amount counts as 0, and no amount leaves the whole range.
        return amount ? std::numeric_limits<std::int32_t>::max() - std::max(0, *amount)
                      : std::numeric_limits<std::int32_t>::max();
    }
    // A unit that is neither on the player's side nor an enemy has no room, which makes can_take
    // refuse it.
    return 0;
}

bool can_take(const unit::unit_t& user, const unit::unit_t& target) {
    if (target.is_inanimate() || (user.type & unit::type_bit::player) != 0 ||
        (target.type & unit::type_bit::field_companion) != 0 || money_room(user) <= 0) {
        return false;
    }
    if (const auto* enemy = as_enemy(user)) {
        const auto& amount = enemy->record_view().carried_amount;
        // An enemy that already holds money takes no more, and unlike in can_steal a boss is no
        // exception.
        return !(amount && *amount > 0);
    }
    return true;
}

bool has_funds(const unit::unit_t& target, const info::skillinf_t& definition) {
    // The level of the target sets the sum, not that of the user. A sum below 1 is a miss, however
    // much money there is.
    if (data::scaled_count(definition.params, target.level()) < 1) {
        return false;
    }
    if (player_side(target)) {
        return money() >= 1;
    }
    const auto* enemy = as_enemy(target);
    return enemy && enemy->carried_amount(&definition) >= 1;
}

bool take_t::is_hit(unit_snapshot_t& target) {
    // As with stealing, this rule is checked before the memo, so an enemy that has just taken
    // money fails at the next target. Evasion plays no part in this test.
    if (!can_take(*user->raw, *target.raw)) {
        return false;
    }
    const auto id = target.raw->id();
    if (const auto found = hit_memo.find(id); found != hit_memo.end()) {
        return found->second == 0;
    }
    const bool hit = has_funds(*target.raw, *definition);
    hit_memo[id] = hit ? 0 : 1;
    return hit;
}

bool take_t::apply(act::subject_t& subject, unit_snapshot_t& target) {
    if (subject.hit_grade < 2 || !is_hit(target)) {
        return false;
    }
    unit::unit_t& victim = *target.raw;
    // The refusal names the taker, whereas the one for stolen items names the victim.
    const auto refuse = [&] {
        log_line(*order, 4, named_line(223, *user->raw));
        return false;
    };
    if (player_side(victim)) {
        if (victim.has_passive(theft_ward)) {
            return refuse();
        }
        // No more than the taker has room for, and the purse is read again after the giving: money that a
        // companion takes from the player stays with the party.
        const std::int32_t amount =
            std::min({money(), data::scaled_count(definition->params, victim.level()), money_room(*user->raw)});
        if (!give_money(target, amount)) {
            return refuse();
        }
        // When a companion takes 120 from a purse of 500, give_money raises it to 620 and this
        // brings it back to 500. An enemy's gain leaves the purse at 380.
        data::set_ivalue(data::ivalue::money, money() - amount);
        return true;
    }
    if (auto* enemy = as_enemy(victim)) {
        // The money leaves the enemy before it is given, so the taker's room is passed along to
        // limit what is removed.
        const std::int32_t amount = enemy->take_carried_amount(definition, money_room(*user->raw));
        return give_money(target, amount) || refuse();
    }
    return false;
}

bool take_t::give_money(unit_snapshot_t& target, std::int32_t amount) {
    // An amount of 0 or less is turned away here, so callers can pass on whatever they worked out
    // and refuse on false.
    if (amount <= 0) {
        return false;
    }
    unit::unit_t& taker = *user->raw;
    if (auto* enemy = as_enemy(taker)) {
        // The log shows how much the sum really grew, which is also what decides success.
        const std::int32_t growth = enemy->add_carried_amount(amount);
        if (growth <= 0) {
            return false;
        }
        target.taken = true;
        log_line(*order, 4, named_number_line(222, taker, growth));
        raise_flee(*enemy);
        return true;
    }
    if (!player_side(taker)) {
        return false;
    }
    const std::int32_t purse = money();
    // The addition is done in 64 bits, because two large ints could overflow before the cap is
    // applied.
    const std::int32_t now =
        static_cast<std::int32_t>(std::min<std::int64_t>(money_cap(), std::int64_t{purse} + amount));
    // A purse already at its cap gains nothing: no mark, no line, and the caller refuses.
    if (now - purse <= 0) {
        return false;
    }
    data::set_ivalue(data::ivalue::money, now);
    target.taken = true;
    log_line(*order, 4, named_number_line(221, taker, now - purse));
    return true;
}

// The same test as in oust_t::is_hit, so an npc finds the use worthwhile exactly when it could
// hit.
logic::usefulness_t oust_usefulness(const unit::unit_t& user, const unit::unit_t& target) {
    return has_transferable(user, target) ? logic::usefulness_t::useful : logic::usefulness_t::useless;
}

logic::usefulness_t steal_usefulness(const unit::unit_t& user, const unit::unit_t& target, const info::skillinf_t&,
                                     std::int32_t flag) {
    // The strike is not known yet at this point, so evasion and cover, which is_hit also looks at,
    // are left out.
    if (can_steal(user, target) && has_loot(target, user.record())) {
        return logic::usefulness_t::useful;
    }
    // Without loot the answer is usually fallback; only a boss asked with flag 1 gets useless.
    return (user.type & unit::type_bit::boss) != 0 && flag == 1 ? logic::usefulness_t::useless
                                                                : logic::usefulness_t::fallback;
}

logic::usefulness_t take_usefulness(const unit::unit_t& user, const unit::unit_t& target,
                                    const info::skillinf_t& definition) {
    // can_take covers the taker's side and has_funds the victim's. The ward is not looked at, so a
    // warded target can still count as useful.
    return can_take(user, target) && has_funds(target, definition) ? logic::usefulness_t::useful
                                                                   : logic::usefulness_t::fallback;
}

} // namespace velmora::battle::kinds
