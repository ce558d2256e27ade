/*
 * Carries out the effects that clear floor objects, make the map or the items forgotten and turn
 * an npc's cell log round, and logs burnt items. Work on the whole floor is done in
 * before_compute, work on a hit unit in apply, which first checks the hit grade and the hit
 * points. The floor or the item list is changed directly, while suborders and log lines added to
 * the action show the change. Item effects draw from the dungeon's item word, so the number and
 * order of draws are part of the result.
 */
#include "battle/kinds/floor_object_kinds.h"

#include "battle/act/action.h"
#include "battle/act/records.h"
#include "battle/act/value_orders.h"
#include "battle/kinds/kind_floor.h"
#include "battle/kinds/kind_lines.h"
#include "battle/kinds/kind_records.h"
#include "battle/logic/controller.h"
#include "battle/logic/use_request.h"
#include "battle/resolve/hooks.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "data/random/draws.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "store/items/item.h"
#include "store/items/text.h"
#include "store/state/tables.h"

#include <algorithm>
#include <set>

namespace velmora::battle::logic {

namespace {

constexpr std::int32_t zone_class = 5;
constexpr std::int32_t trap_event_code = 13;
constexpr std::int32_t forbidden_event_code = 14;
constexpr std::int32_t target_remove_bit = 2;
constexpr std::int32_t line_kind = 4;
constexpr std::int32_t closing_line_kind = 5;

enum message : std::int32_t { burnt_line = 91, items_forgotten = 108, map_forgotten = 117, reveal_lost = 118 };

// Tells whether the parameter bits let this object be removed. Kinds 3 and 12 never go; 4, 5 and 6
// to 11 each need their bit, and any other kind, or an object without a record, goes without one.
// With bits 0x28, kinds 4 and 6 to 11 go and kind 5 stays.
bool qualifies(const unit::lower_t& object, std::int32_t bits) {
    const auto kind = object.record() ? static_cast<std::int32_t>(object.record()->kind) : 0;
    switch (kind) {
    case 3:
    case 12: return false;
    case 4: return (bits & 0x08) != 0;
    case 5: return (bits & 0x10) != 0;
    default: return kind >= 6 && kind <= 11 ? (bits & 0x20) != 0 : true;
    }
}

// A zone is a trap whose effect class is 5; the class is read only once the record is known to be
// a trap's.
bool is_zone(const unit::lower_t& object) {
    return object.record() && info::is_trap(object.record()->kind) && object.record()->trap.effect_class == zone_class;
}

bool speaks(const unit::unit_t& unit) {
    return unit.record() && unit.record()->has(info::unit_flag_t::speaks);
}

// A use set off by a trap passes only when its force is not 0; a use without a trap source is
// never refused here.
bool refused_for_trap(const level_result_ctx_t& request) {
    return request.trap_source != nullptr && request.force == 0;
}

} // namespace

// Only a unit of one cell can stand in a zone: a 2 by 2 unit gets false even with a zone under it,
// and so does a unit without a floor.
bool stands_in_zone(const unit::unit_t& unit) {
    kind_floor_t* floor = kind_floor_of()(unit);
    if (!floor || unit.rect.width() != 1 || unit.rect.height() != 1) {
        return false;
    }
    const cell_t cell = cell_of(unit);
    return std::ranges::any_of(floor->objects(), [cell](const auto& object) {
        return object && is_zone(*object) && object->position() == cell;
    });
}

// Clears objects before any target is computed. Targets themselves are dealt with in apply.
bool remove_t::before_compute(const snapshots_t&) {
    kind_floor_t* floor = kind_floor_of()(*user->raw);
    if (!floor) {
        return true;
    }
    // The answer is kept with the cell it was found for: a user that moved earlier in the use is asked again.
    const cell_t own = cell_of(*user->raw);
    if (!user->use.in_zone || user->use.in_zone_cell != own) {
        user->use.in_zone = use_hooks().stands_in_zone(*user->raw);
        user->use.in_zone_cell = own;
    }
    const bool in_zone = *user->use.in_zone;
    const auto objects = floor->objects();
    const auto zone_at = [&objects](cell_t cell) {
        return std::ranges::any_of(
            objects, [cell](const auto& object) { return object && is_zone(*object) && object->position() == cell; });
    };
    std::vector<gameid::UNIT_ID> removed;
    for (const auto& object : objects) {
        if (!object || !qualifies(*object, definition->params[0])) {
            continue;
        }
        // A zone splits the floor in two. A user inside one clears only its own cell; a user
        // outside clears everything that qualifies except on cells with a zone. So with a zone at
        // (3, 4), an object there stays unless the user stands on (3, 4) too.
        const bool goes = in_zone ? object->position() == own : !zone_at(object->position());
        if (goes) {
            removed.push_back(object->id());
            floor->remove_object(object->id());
        }
    }
    // All ids go into one suborder, and the floor is told of the change once, after the last
    // removal.
    if (!removed.empty()) {
        order->suborders.push_back(std::make_unique<act::erase_actors_t>(std::move(removed)));
        floor->objects_changed();
    }
    // The closing text is logged even when nothing was removed; 0 means no text.
    if (definition->params[1] != 0) {
        log_line(*order, closing_line_kind, bt_text_expand(definition->params[1]));
    }
    return true;
}

bool remove_t::apply(act::subject_t& subject, unit_snapshot_t& target) {
    const unit::unit_t& unit = *target.raw;
    // Bit 2 of the first parameter extends the effect to units. It takes only live ones whose side
    // byte is 0 and whose second side byte has bit 2 clear.
    if (subject.hit_grade < 2 || (definition->params[0] & target_remove_bit) == 0 || unit.hp() < 1.0 ||
        side_byte(unit) != 0 || (second_side_byte(unit) & 2u) != 0) {
        return false;
    }
    order->use.marks[unit.id()].doa = act::removed_now;
    // Hidden for as long as the order lives: resolution removes the unit.
    auto hidden = std::make_unique<act::hide_actor_t>();
    hidden->id = unit.id();
    hidden->flag_a = true;
    hidden->own_token = true;
    order->suborders.push_back(std::move(hidden));
    return true;
}

// Lets the floor forget its map, then hides the traps and rebuilds the markers. Nothing is changed
// when the use is refused, when there is no floor or when the floor forbids it.
bool forget_map_t::before_compute(const snapshots_t&) {
    kind_floor_t* floor = kind_floor_of()(*user->raw);
    if (refused_for_trap(*use) || !floor) {
        return false;
    }
    const bool players_side = (side_byte(*user->raw) & 1u) != 0;
    // Bit 0 of the floor flags forbids forgetting. The event code is added only if a trap hit a
    // unit of the player's side.
    if ((floor->floor_flags() & 1u) != 0) {
        if (use->trap_source != nullptr && players_side) {
            order->use.event_codes.push_back(forbidden_event_code);
        }
        return false;
    }
    // Has to run before the suborders below are built, since they carry the knowledge that is left
    // afterwards.
    const kind_floor_t::forgotten_map_t map = floor->forget_map();

    // Collects the ids of all objects and of the inanimate units for the marker reset. Hidden
    // traps stay in this set as well; their fading is ordered separately.
    std::set<gameid::UNIT_ID> kept;
    std::vector<gameid::UNIT_ID> hidden;
    for (const auto& object : floor->objects()) {
        kept.insert(object->id());
        auto* trap = dynamic_cast<unit::ltrap_t*>(object.get());
        if (!trap) {
            continue;
        }
        // The trap that set this off stays in sight.
        const bool source =
            use->trap_source != nullptr &&
            (use->trap_object != 0 ? trap->id() == use->trap_object
                                   : trap->record() == use->trap_source && user->raw->rect.contains(trap->position()));
        // The source test comes first, so hide_trap is not even called for the trap that set this
        // off. That trap is known by its id or, when the use has none, by its record and by lying
        // under the user.
        if (!source && floor->hide_trap(*trap)) {
            hidden.push_back(trap->id());
        }
    }
    for (const auto& unit : floor->units()) {
        if (unit->is_inanimate()) {
            kept.insert(unit->id());
        }
    }
    // With no ids to keep, only the detect value is updated; otherwise the marker reset carries
    // the same value along.
    if (kept.empty()) {
        auto detect = std::make_unique<act::update_detect_so>();
        detect->detect = static_cast<std::int32_t>(map.knowledge);
        order->suborders.push_back(std::move(detect));
    } else {
        auto reset = std::make_unique<act::reset_marker_t>();
        reset->with_detect = true;
        reset->detect = static_cast<std::int32_t>(map.knowledge);
        reset->units = std::move(kept);
        order->suborders.push_back(std::move(reset));
    }
    // The same record as a trap that is set off, with both flags clear: the actor fades out.
    for (const gameid::UNIT_ID id : hidden) {
        auto hide = std::make_unique<act::ignite_actor_t>(id);
        hide->first = false;
        hide->second = false;
        order->suborders.push_back(std::move(hide));
    }
    log_line(*order, line_kind, bt_text_expand(map_forgotten));
    // The second line appears only when this use took the reveal away, not when the map was
    // unrevealed before.
    if (map.was_revealed && !map.revealed) {
        log_line(*order, line_kind, bt_text_expand(reveal_lost));
    }
    floor->queue_view_refresh(user->unit);
    if (use->trap_source != nullptr && players_side) {
        order->use.event_codes.push_back(trap_event_code);
    }
    return true;
}

// An item counts when it is not worn, is not known by default and passes the flag test. The two
// masked flags are compared as a number, so the test depends on the values of both bits.
bool can_forget(const data::item_record_t& item) {
    return item.info && !item.info->has(info::unit_flag_t::identified_by_default) && !item.is_worn() && item.id != 0 &&
           (item.flags & (data::item_flag::unidentified | data::item_flag::identified)) >= data::item_flag::identified;
}

std::int32_t forgettable_count() {
    const auto& records = data::item_list(data::item_container_t::items).records;
    return static_cast<std::int32_t>(std::ranges::count_if(records, can_forget));
}

// The target only decides whether the effect happens. The items come from the one shared item
// list, not from the unit.
bool forget_item_t::apply(act::subject_t& subject, unit_snapshot_t& target) {
    unit::unit_t& unit = *target.raw;
    if (subject.hit_grade < 2 || unit.hp() < 1.0 || unit.is_inanimate() || (side_byte(unit) & 1u) == 0) {
        return false;
    }
    auto& records = data::edit_item_list(data::item_container_t::items).records;
    auto& engine = data::dungeon_word(data::dungeon_word_t::item);
    // Shuffles run on this copy, so the stored word moves only by the draws and discards made on
    // it directly, however long the list is.
    auto copy = engine;
    const bool reorder = definition->params[2] != 0;
    // Reordering has to come before the candidates are gathered, because they are kept as
    // positions in the list.
    if (reorder) {
        random_shuffle(copy, records);
    }
    std::vector<std::size_t> candidates;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (can_forget(records[i])) {
            candidates.push_back(i);
        }
    }
    const auto count = static_cast<std::int32_t>(candidates.size());
    std::int32_t n = definition->params[0];
    // A first parameter below the second gives a random count between them; otherwise the first is
    // the count itself.
    const bool drawn = n < definition->params[1];
    if (drawn) {
        n = random_int_between(engine, n, definition->params[1]);
    }
    // A negative count means half, rounded up: with 5 candidates, (5 + 1) / 2 gives 3. The clamp
    // then keeps the count between 0 and the number of candidates.
    if (n < 0) {
        n = (count + 1) / 2;
    }
    n = std::clamp(n, 0, count);
    const float chance = definition->scale;
    // With a sure chance and a fixed count, the word still moves n steps, though nothing is drawn.
    // Below 1.0 each of the n items gets its own draw, and the successes become the new count.
    if (chance >= 1.0f && !drawn) {
        engine.discard(static_cast<std::uint64_t>(n));
    } else if (chance < 1.0f) {
        std::int32_t successes = 0;
        for (std::int32_t i = 0; i < n; ++i) {
            successes += random_chance(engine, chance) ? 1 : 0;
        }
        // A trap makes at least one item forgotten even if every draw failed.
        n = successes == 0 && use->trap_source != nullptr ? 1 : successes;
    }

    const std::int32_t before = forgettable_count();
    const auto forget = [&records](std::size_t i) {
        records[i].set(data::item_flag::identified, false);
        records[i].set(data::item_flag::unidentified, true);
    };
    // The items are counted again before each step, and the loop stops once n have gone: with 5
    // candidates and n at 3, it ends when 2 are left.
    if (n < count) {
        random_shuffle(copy, candidates);
        for (const std::size_t i : candidates) {
            if (forgettable_count() <= count - n) {
                break;
            }
            forget(i);
        }
    } else {
        // When all are to go, no shuffle is needed. The flag test of can_forget is left out here,
        // so items that were not known get the same two flags set.
        for (std::size_t i = 0; i < records.size(); ++i) {
            const auto& item = records[i];
            if (item.info && !item.info->has(info::unit_flag_t::identified_by_default) && !item.is_worn() &&
                item.id != 0) {
                forget(i);
            }
        }
    }
    const std::int32_t after = forgettable_count();
    // A trap counts as having worked even when no item changed, so its message is still shown.
    const bool happened = after < before || use->trap_source != nullptr;
    if (happened && !reorder && speaks(unit) && (order->mark & 1) != 0) {
        subject.records.push_back(trap_event_code);
    }
    unit.clear_caches();
    if (happened) {
        log_line(*order, line_kind, bt_text_expand(items_forgotten));
        if (use->trap_source != nullptr) {
            subject.records.push_back(trap_event_code);
        }
    }
    return true;
}

// Needs a live-kind target on the player's side and at least one item to forget. The user plays no
// part in the answer.
usefulness_t forget_item_useful(const unit::unit_t&, const unit::unit_t& target) {
    if (!target.is_inanimate() && (side_byte(target) & 1u) != 0) {
        return forgettable_count() > 0 ? usefulness_t::useful : usefulness_t::useless;
    }
    return usefulness_t::useless;
}

// Only an npc with a floor has its log reversed, in the controller that ai_of gives. Any other
// live unit passes without a change and still returns true.
bool rev_log_t::apply(act::subject_t& subject, unit_snapshot_t& target) {
    unit::unit_t& unit = *target.raw;
    if (subject.hit_grade < 2 || unit.hp() < 1.0 || unit.is_inanimate()) {
        return false;
    }
    if (dynamic_cast<unit::npc_unit_t*>(&unit)) {
        if (kind_floor_t* floor = kind_floor_of()(unit)) {
            const floor_grid_t& grid = floor->grid();
            reverse_cell_logs(ai_of(unit), {grid.width(), grid.height()}, unit.rect.left, unit.rect.top,
                              floor->room_exits());
        }
    }
    return true;
}

// Writes one line per kind of item, then one burn record per kind, so that all lines stand before
// the records. The count shows only in the text: an id burnt 3 times gives one line with the
// number 3 and a single record. The map is emptied at the end, so a second call with it logs
// nothing.
void log_burnt_items(const unit::unit_t& unit, std::map<gameid::UNIT_ID, std::int32_t>& burnt, act::action_t& order,
                     bool front, const std::set<gameid::UNIT_ID>& unknown) {
    const std::int32_t kind = front ? 3 : 6;
    for (const auto& [id, count] : burnt) {
        bt_message_t line = unit_message(burnt_line, unit);
        // One of the kind, named as the player knew it: a burnt pot that was never made known keeps its secret.
        if (const info::unitinf_t* record = info::find_unitinf(id)) {
            data::item_record_t item =
                data::make_item_view(*record, unknown.contains(id) ? data::identification_t::unidentified
                                                                   : data::identification_t::identified);
            // The view is named as a single item, because the number is put into the line
            // separately.
            item.stack = 1;
            append_coloured_text(line, placeholder_t::item, data::item_view_text_counted(item));
        } else {
            // An id without a unit record is taken as a text id instead.
            put_name_by_text_id(line, static_cast<std::int32_t>(id));
        }
        put_number_text(line, count);
        log_line(order, kind, std::move(line.text));
    }
    for (const auto& [id, count] : burnt) {
        // The order kind is a template argument of the record as well as a value, so front and
        // back need a branch each.
        if (front) {
            order.suborders.push_back(
                std::make_unique<act::burn_item_t<3>>(3, cell_of(unit), static_cast<std::int32_t>(id)));
        } else {
            order.suborders.push_back(
                std::make_unique<act::burn_item_t<6>>(6, cell_of(unit), static_cast<std::int32_t>(id)));
        }
    }
    burnt.clear();
}

} // namespace velmora::battle::logic
