/*
 * Carries out the uses that change items, each doing its whole work in before_compute: one turns
 * the used item into another, one raises an item's level, one adds an ability to weapons and one
 * burns flammable stacks. They write straight into the shared pack list, or into a record that
 * lies on the floor or is carried by an enemy. Random picks start from the dungeon's stored words,
 * and results go to the order's log or through kind_services. Texts and old values needed for a
 * message are read before the record changes, so that order of steps must be kept.
 */
#include "battle/kinds/item_change_kinds.h"

#include "battle/act/action.h"
#include "battle/kinds/kind_services.h"
#include "battle/kinds/state_lines.h"
#include "battle/logic/use_request.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "data/config.h"
#include "data/random/draws.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "data/text/message.h"
#include "data/text/text_table.h"
#include "store/items/identification.h"
#include "store/items/item.h"
#include "store/items/text.h"
#include "store/state/derived.h"
#include "store/state/tables.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <map>
#include <set>
#include <vector>

namespace velmora::battle::kinds {

namespace {

constexpr std::int32_t flammable = info::appearance::flammable;
constexpr std::int32_t ability_sealed = 41;
constexpr std::int32_t ability_extra = 19;

const data::item_list_t& pack() {
    return data::item_list(data::item_container_t::items);
}
data::item_list_t& pack_for_update() {
    return data::edit_item_list(data::item_container_t::items);
}

// A unit without a record gives 0, and belongs_to compares that 0 with the owner like any other
// id.
std::int32_t race_id(const unit::unit_t& unit) {
    return unit.record() ? unit.record()->id : 0;
}

/// The record is a unique item that the unit wears (or holds as its own equipment).
bool belongs_to(const data::item_record_t& item, const unit::unit_t& unit) {
    return item.is_equipment() && item.owner == race_id(unit);
}

// A record without info is of no kind, so callers may test raw list entries without checking info
// first.
bool of_kind(const data::item_record_t& item, std::int32_t kind) {
    return item.info && static_cast<std::int32_t>(item.info->kind) == kind;
}

// Packs two flags into one number: 1 for unidentified, 2 for identified, 3 for both, 0 for
// neither. A test for >= 2 therefore asks for the identified flag, whatever the other one says.
std::int32_t identification_state(const data::item_record_t& item) {
    return (item.has(data::item_flag::unidentified) ? 1 : 0) | (item.has(data::item_flag::identified) ? 2 : 0);
}

void set_identified(data::item_record_t& item) {
    item.set(data::item_flag::unidentified, false);
    item.set(data::item_flag::identified);
}

/// Every record of the id is identified, and so is the id for the dungeon; an id that is news to it joins the use's
/// newly identified ids.
void mark_identified(std::int32_t id, logic::footer_ids_t& newly) {
    // Does not stop at the first match, since several records may hold the same id.
    for (auto& item : pack_for_update().records) {
        if (item.id == id) {
            set_identified(item);
        }
    }
    if (data::identify_item_kind(id)) {
        newly.insert(id);
    }
}

/// A draw in [0, 1) scaled by the total: the first entry whose running sum reaches it.
template <class Entry, class Weight>
const Entry* pick_by_running_sum(const std::vector<Entry>& entries, double draw, Weight&& weight) {
    // Adding up the total first means that the weights need no fixed scale. Weights 1 and 3 with a
    // draw of 0.5 give a total of 4 and a wanted value of 2; the sums run 1, 4, so the second
    // entry is picked.
    double total = 0;
    for (const auto& entry : entries) {
        total += weight(entry);
    }
    const double wanted = draw * total;
    double sum = 0;
    for (const auto& entry : entries) {
        sum += weight(entry);
        if (sum >= wanted) {
            return &entry;
        }
    }
    // An empty list ends here with null, so callers check for that first. The last entry is the
    // fallback should no sum reach the wanted value.
    return entries.empty() ? nullptr : &entries.back();
}

// A stack of 0 or less does not count as burnable; otherwise it would enter the pools below with
// no weight to draw by.
bool burnable(const data::item_record_t& item) {
    return item.info && item.info->appearance_id == flammable && !item.is_equipment() && item.stack > 0;
}

/// Which burnt kinds the player did not know: a kind of which any burnt copy was known is told by its name.
class known_burnt_t {
public:
    // Needs the record with its id and flags intact, so it has to be called before the record is
    // erased from the list.
    void burnt(const data::item_record_t& item) {
        (data::item_is_identified(item) ? known_ : unknown_).insert(item.id);
    }
    // An id found in both sets drops out: burning one known and one unknown copy of id 7 leaves 7
    // out of the result. set_difference needs sorted ranges, which std::set provides.
    [[nodiscard]] std::set<std::int32_t> unknown() const {
        std::set<std::int32_t> ids;
        std::ranges::set_difference(unknown_, known_, std::inserter(ids, ids.end()));
        return ids;
    }

private:
    std::set<std::int32_t> known_;
    std::set<std::int32_t> unknown_;
};

} // namespace

bool sweets_t::before_compute(const logic::snapshots_t&) {
    // 1 and 2. The used item's record.
    const std::int32_t id = use->item_id;
    if (id == 0) {
        return false;
    }
    // An item used where it lies is the one that turns: a like item of the pack is not the one used.
    if (use->item_slot == std::numeric_limits<std::int32_t>::min()) {
        // The weak pointer may have expired and the object may be of another type; both give null
        // here. Then, or when the ids differ, the search goes on in the pack.
        const auto lying = std::dynamic_pointer_cast<unit::litem_t>(use->held_item.lock());
        if (lying && lying->item.id == id) {
            return turn_into_sweets(lying->item);
        }
    }
    auto& records = pack_for_update().records;
    std::optional<std::size_t> found;
    // A negative slot becomes a huge index, but the next test looks at the sign first. The slot is
    // only a hint: the record there must carry the id, or the searches below take over.
    const auto hint = static_cast<std::size_t>(use->item_slot);
    if (use->item_slot >= 0 && hint < records.size() && records[hint].id == id) {
        found = hint;
    }
    // Second choice: the first copy that counts as known, either by its identified flag or, with
    // neither flag set, by a kind that is identified by default. A copy in state 1 is passed over.
    for (std::size_t i = 0; !found && i < records.size(); ++i) {
        const auto& item = records[i];
        const std::int32_t state = identification_state(item);
        if (item.id == id &&
            (state >= 2 || (state == 0 && item.info && item.info->has(info::unit_flag_t::identified_by_default)))) {
            found = i;
        }
    }
    // Last choice: the first record with the id, known or not.
    for (std::size_t i = 0; !found && i < records.size(); ++i) {
        if (records[i].id == id) {
            found = i;
        }
    }
    if (!found) {
        return false;
    }
    return turn_into_sweets(records[*found]);
}

// Takes a reference, so the same steps serve a pack record and one lying on the floor. Only the
// flags, info and id are written; other fields such as the stack carry over to the new item.
bool sweets_t::turn_into_sweets(data::item_record_t& item) {
    // 3 and 4. What it becomes.
    std::vector<const info::unitinf_t*> candidates;
    for (const auto& record : info::unit_table.records()) {
        if (record.has(info::unit_flag_t::comes_from_sweets)) {
            candidates.push_back(&record);
        }
    }
    // Must come before the draw: it keeps the modulo below from dividing by zero and leaves the
    // stored word unmoved.
    if (candidates.empty()) {
        return false;
    }
    // One step of the stored word decides. With 5 candidates and a word of 13, 13 % 5 is 3, which
    // takes the fourth candidate in table order.
    const std::uint32_t x = data::dungeon_word(data::dungeon_word_t::sweets).next();
    const info::unitinf_t* made = candidates[x % candidates.size()];

    // 5 to 7. Both ids become known, and the record turns into the new item.
    const data::item_record_t before = item;
    // The record is marked by itself too, because mark_identified walks only the pack and this one
    // may lie on the floor. Its flags survive the change of id below, so the new item is known as
    // well.
    if (before.id != 0) {
        set_identified(item);
        mark_identified(before.id, *footer_ids);
    }
    if (made->id != 0) {
        mark_identified(made->id, *footer_ids);
    }
    item.info = made;
    item.id = made->id;
    use->used_item_turned = true;

    // 8. The message.
    bt_message_t line{bt_text_expand(before.info ? 253 : 252)};
    // The old name goes in before the new item's text, both for the item placeholder, so these two
    // calls must keep their order.
    if (before.info) {
        append_coloured_text(line, placeholder_t::item, bt_text(text_group::names, before.info->id), text_colour::item);
    }
    append_coloured_text(line, placeholder_t::item, data::item_view_text_counted(item));
    log_line(*order, 4, std::move(line.text));
    return true;
}

bool refine_t::before_compute(const logic::snapshots_t&) {
    // The menu has tempered the weapon that the player chose; the worn one is not tempered a second time.
    if (use && use->chosen_item_worked) {
        return true;
    }
    const std::int32_t kind = definition->params[1];
    auto& records = pack_for_update().records;
    // Only the first matching record is refined, even if the user wears several of that kind.
    const auto found = std::find_if(records.begin(), records.end(), [&](const data::item_record_t& item) {
        return of_kind(item, kind) && belongs_to(item, *user->raw);
    });
    if (found == records.end()) {
        return false;
    }
    // A copy, because the message shows the item as it was before the level is written.
    const data::item_record_t before = *found;
    const bool unique = found->is_equipment();
    const std::int32_t old_value = unique ? found->level : 0;
    // Added in 64 bits so that the sum cannot overflow before the clamp. With an upper bound of
    // 99, a gain of 3 on level 98 gives 101, is cut to 99, and the message reports a raise of 1.
    const std::int64_t raised = std::int64_t{definition->params[0]} + old_value;
    const auto new_value = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(raised, std::numeric_limits<std::int32_t>::min(), config_int_or(10, 99)));
    found->level = new_value;
    const std::int32_t effective = unique ? new_value : 0;
    // A refined weapon strikes harder: what was worked out from the old value is stale.
    if (effective != old_value) {
        data::store_changed();
    }
    // A level that did not rise gets no message, yet the use still returns true.
    if (effective > old_value) {
        bt_message_t line{bt_text_expand(104)};
        append_coloured_text(line, placeholder_t::item, data::item_view_text_counted(before));
        put_number_text(line, effective - old_value);
        log_line(*order, 4, std::move(line.text));
    }
    return true;
}

bool append_t::before_compute(const logic::snapshots_t&) {
    if (definition->params[1] == 0) {
        return true;
    }
    // The menu has given the chosen weapon its ability; the worn ones are left as they are.
    if (use && use->chosen_item_worked) {
        return true;
    }
    const std::int32_t ability = definition->params[0];
    auto& records = pack_for_update().records;
    // Unlike refine_t, this visits each worn weapon of the user and logs one line for each that
    // takes the ability.
    for (auto& item : records) {
        if (!of_kind(item, static_cast<std::int32_t>(info::unit_kind_t::weapon)) || !belongs_to(item, *user->raw)) {
            continue;
        }
        // Read before apply_item_passives, which may change how the item reads.
        const std::u16string before = data::item_view_text_counted(item);
        if (!kind_services().apply_item_passives(item, ability)) {
            continue;
        }
        data::store_changed();
        // Texts 86 and 105 take the weapon once. Text 106 takes a second item text, so the wording
        // after the change is added for that one alone.
        bt_message_t line{bt_text_expand(ability == ability_sealed ? 86 : ability == ability_extra ? 105 : 106)};
        append_coloured_text(line, placeholder_t::item, before);
        if (ability != ability_sealed && ability != ability_extra) {
            append_coloured_text(line, placeholder_t::item, data::item_view_text_counted(item));
        }
        log_line(*order, 4, std::move(line.text));
    }
    return true;
}

std::int32_t cremation_count(Xorshift::xorshift_t<32>& engine, const info::skillinf_t& definition) {
    const double a = definition.scale;
    // A chance of 1 or more, or of 0 or less, is settled without a draw, so the engine's steps
    // depend on the definition. The negated form also sends a NaN to 0.
    if (!(a >= 1 || (a > 0 && a > uniform_real_53(engine)))) {
        return 0;
    }
    if (definition.params[0] != 0) {
        return 1;
    }
    const double b = double{definition.bias} + definition.ratio;
    // Testing b <= 0 first also keeps the division below away from a zero divisor.
    if (b <= 0 || !(b >= 1 || b > uniform_real_53(engine))) {
        return 1;
    }
    const double c = definition.ratio / b;
    return c >= 1 || (c > 0 && c > uniform_real_53(engine)) ? 3 : 2;
}

bool cremation_t::before_compute(const logic::snapshots_t& targets) {
    // 1. Whose items burn.
    unit::unit_t* pack_owner = nullptr;
    std::vector<unit::enemy_unit_t*> enemies;
    // With params[0] at 0 the targets' items burn; otherwise it is the user's own pack, and only
    // if the user is a player.
    if (definition->params[0] == 0) {
        for (auto* target : targets) {
            if (!target || !target->raw) {
                continue;
            }
            if ((target->raw->type & unit::type_bit::player) != 0) {
                pack_owner = target->raw;
            } else if (auto* enemy = dynamic_cast<unit::enemy_unit_t*>(target->raw);
                       enemy && !enemy->record_view().carried.empty()) {
                enemies.push_back(enemy);
            }
        }
    } else if ((user->raw->type & unit::type_bit::player) != 0) {
        pack_owner = user->raw;
    }

    // 2. All draws of the use come from a copy; the word itself moves one step.
    auto& stored = data::dungeon_word(data::dungeon_word_t::cremation);
    // The copy must be taken before the stored word steps. The word then ends up in the same state
    // however many items burn.
    auto engine = stored;
    (void)stored.next();

    // 4. The pack.
    if (pack_owner) {
        std::map<std::int32_t, std::int32_t> burned;
        known_burnt_t knowledge;
        const std::int32_t n = cremation_count(engine, *definition);
        const bool by_player = (user->raw->type & unit::type_bit::player) != 0;
        // An item used from the floor carries the smallest int32 as its slot; then no pack copy is
        // held back.
        const bool names_used = use->item_id != 0 && use->item_slot != std::numeric_limits<std::int32_t>::min();
        for (std::int32_t i = 0; i < n; ++i) {
            struct group_t {
                std::int32_t id = 0;
                std::int32_t total = 0;
            };
            // Rebuilt in each round, since the round before may have shrunk a stack or erased a
            // record and so shifted the indices.
            std::vector<group_t> groups;
            std::vector<std::size_t> pool;
            const auto& records = pack().records;
            for (std::size_t k = 0; k < records.size(); ++k) {
                if (!burnable(records[k])) {
                    continue;
                }
                auto group =
                    std::find_if(groups.begin(), groups.end(), [&](const group_t& g) { return g.id == records[k].id; });
                if (group == groups.end()) {
                    groups.push_back({records[k].id, 0});
                    group = groups.end() - 1;
                }
                // Totals run over all stacks of an id: two stacks of one make 2, so both stay in
                // the draw even for the item being used.
                group->total += records[k].stack;
            }
            // The last copy of the item being used is never burned.
            std::erase_if(groups, [&](const group_t& g) {
                return by_player && names_used && g.id == use->item_id && g.total < 2;
            });
            for (const auto& group : groups) {
                for (std::size_t k = 0; k < records.size(); ++k) {
                    if (burnable(records[k]) && records[k].id == group.id) {
                        pool.push_back(k);
                    }
                }
            }
            if (pool.empty()) {
                break;
            }
            const auto* picked = pick_by_running_sum(
                pool, uniform_real_53(engine), [&](std::size_t k) { return static_cast<double>(records[k].stack); });
            auto& list = pack_for_update().records;
            // Counted and noted first, because after the erase below this index would point at
            // another record.
            ++burned[list[*picked].id];
            knowledge.burnt(list[*picked]);
            if (list[*picked].stack > 1) {
                --list[*picked].stack;
            } else {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(*picked));
            }
        }
        // Called even when nothing was burnable, with an empty map; only a count of 0 skips it.
        if (n > 0) {
            kind_services().cremation_results(*order, *pack_owner, burned, knowledge.unknown());
        }
    }

    // 5. What the enemies carry: one item at a time, never a whole stack for one.
    for (auto* enemy : enemies) {
        std::map<std::int32_t, std::int32_t> burned;
        known_burnt_t knowledge;
        const std::int32_t n = cremation_count(engine, *definition);
        for (std::int32_t i = 0; i < n; ++i) {
            // A position in this pool equals the position among the enemy's burnable records,
            // which is what the two walks below count to.
            std::vector<std::pair<std::int32_t, std::int32_t>> pool;
            (void)enemy->any_carried([&](const data::item_record_t& item) {
                if (burnable(item)) {
                    pool.push_back({item.id, item.stack});
                }
                return false;
            });
            if (pool.empty()) {
                break;
            }
            // The pick points into the pool, so subtracting the pool's start gives the position.
            // The empty check above rules out null.
            const std::size_t chosen =
                pick_by_running_sum(pool, uniform_real_53(engine), [](const auto& e) { return double(e.second); }) -
                pool.data();
            // The chosen record is the chosen-th burnable one of the walk.
            std::size_t seen = 0;
            bool removed = false;
            (void)enemy->any_carried_for_update([&](data::item_record_t& item) {
                // The short circuit matters: seen moves on only for burnable records and so keeps
                // step with the pool.
                if (!burnable(item) || seen++ != chosen) {
                    return false;
                }
                // A stack of 1 is left alone here, though the walk stops; take_carried removes the
                // whole record afterwards, outside this walk.
                if (item.stack > 1) {
                    knowledge.burnt(item);
                    --item.stack;
                    removed = true;
                }
                return true;
            });
            if (!removed) {
                std::size_t walked = 0;
                const auto taken = enemy->take_carried(
                    [&](const data::item_record_t& item) { return burnable(item) && walked++ == chosen; });
                // A returned record with id 0 is read as nothing taken, and then neither the count
                // nor the knowledge changes.
                removed = taken.id != 0;
                if (removed) {
                    knowledge.burnt(taken);
                }
            }
            if (removed) {
                ++burned[pool[chosen].first];
            }
        }
        if (n > 0) {
            kind_services().cremation_results(*order, *enemy, burned, knowledge.unknown());
        }
    }
    return true;
}

} // namespace velmora::battle::kinds
