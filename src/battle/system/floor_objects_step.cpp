/*
 * Deals with the objects under the player after a move: it collects them, handles them one per
 * call, runs the turn and then saves. The phase and the pending list live in main_t and carry this
 * work from one call of the step to the next. An object's log lines are gathered in a batch and
 * pushed after its presentation, and a trap's strike follows the lines. Items go into the
 * inventory either through the step, with a presentation, or through auto_pick_up, which takes
 * them at once and returns what it passed and picked.
 */
#include "battle/system/auto_save.h"
#include "battle/system/event_serial.h"
#include "battle/system/floor_objects.h"
#include "battle/system/io_floor.h"
#include "battle/system/io_hooks.h"
#include "battle/system/lowers.h"
#include "battle/system/run_orderings.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/system.h"
#include "battle/system/trap_activation.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/names.h"
#include "battle/unit/orderings.h"
#include "core/driver/container.h"
#include "core/scene/skip_input.h"
#include "data/tables/unit.h"
#include "data/text/message.h"
#include "foundation/util/grid.h"
#include "foundation/util/points.h"
#include "interface/interface.h"
#include "store/items/item_list.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"

#include <algorithm>
#include <cmath>

namespace velmora::battle {

namespace {

/// Script value 40 suppresses the next step's rectangle once.
constexpr std::uint32_t suppress_step_value = 40;
constexpr std::int32_t stop_lines_text = 115;
constexpr std::int32_t trap_lines_text = 116;
constexpr std::int32_t item_lines_text = 114;
constexpr std::int32_t pick_up_text = 9;
constexpr std::int32_t stop_kind = 3;
constexpr std::int32_t trap_kind = 4;
constexpr std::int32_t fixture_kind = 5;

// An object without a record counts as not inert.
bool inert(const unit::lower_t& object) {
    return object.record() != nullptr && object.record()->has(info::unit_flag_t::inert);
}

/// Each variant of the line about the object, which is named as the battle's lines name floor objects; a taker's name
/// goes where the line names a unit. The variants are those of the message that is expanded; a message missing from
/// the data gives no line, since an empty one would tell the player nothing.
std::vector<std::u16string> variants_of(std::int32_t text, const unit::lower_t& object,
                                        const unit::unit_t* taker = nullptr) {
    std::vector<std::u16string> out;
    // A negative count is raised to 0 before the conversion, since as an unsigned number it would
    // make the loop run almost without end.
    const auto count = static_cast<std::size_t>(std::max(0, bt_text_variant_count(text)));
    for (std::size_t index = 0; index < count; ++index) {
        bt_message_t line{bt_text_expand(text, index)};
        if (taker != nullptr) {
            unit::format_unit_name(line, *taker);
        }
        out.push_back(std::move(unit::format_object_name(line, object).text));
    }
    return out;
}

/// Adds the item to the inventory when it may; where it went, or nothing.
std::optional<std::size_t> take_into_inventory(unit::litem_t& item) {
    if (item.item.is_worn()) {
        return std::nullopt;
    }
    data::item_list_t& list = data::edit_item_list(data::item_container_t::items);
    // Asked before adding, so that a refusal leaves the list unchanged.
    if (data::item_list_can_add(list, item.item) != data::item_result::ok) {
        return std::nullopt;
    }
    return data::item_list_add(list, item.item);
}

/// A player who knows items on sight knows the one just taken, and the line about taking it names it so.
void identify_on_taking(system_t& system, unit::litem_t& item, std::size_t index) {
    const auto player = system.player();
    if (!player || !io_detail::needs_identification(item.item)) {
        return;
    }
    data::item_record_t& taken = data::edit_item_list(data::item_container_t::items).records[index];
    identify_picked_items(std::span(&taken, 1), *player);
    if (data::item_is_identified(taken)) {
        // The inventory's record and the floor object's are marked separately. The pick-up line is
        // built from the floor object, so without this it would still use the unidentified name.
        data::set_item_identified(item.item);
    }
}

} // namespace

std::int32_t object_kind(const unit::lower_t& object) {
    // An object without a record gives 0, for which add_object_lines adds nothing.
    return object.record() != nullptr ? static_cast<std::int32_t>(object.record()->kind) : 0;
}

main_t::pending_lowers_t::pending_lowers_t(const std::vector<entry_t>& from) {
    for (const entry_t& entry : from) {
        if (!entry.object.expired()) {
            entries.push_back(entry);
        }
    }
    // Overlay traps (12) come first, then items (11 to 6), fixtures (5), traps (4) and stops (3).
    sort_lowers_by_kind(entries);
}

// The event serial is read once here, so the batch's lines share it whenever they are pushed. The
// step advances the serial before it makes a batch.
log_batch_t::log_batch_t(system_t& system) : system_(&system), serial_(event_serial()) {}

void log_batch_t::add_object_lines(const unit::lower_t& object) {
    const std::int32_t kind = object_kind(object);
    std::int32_t text = 0;
    if (kind == stop_kind || kind == fixture_kind || kind == 12) {
        text = stop_lines_text;
    } else if (kind == trap_kind) {
        text = trap_lines_text;
    } else if (kind >= 6 && kind <= 11) {
        text = item_lines_text;
    } else {
        return;
    }
    bool first = true;
    for (std::u16string& line : variants_of(text, object)) {
        lines.push_back({std::move(line), first});
        first = false;
    }
}

std::shared_ptr<driver::node_t> log_batch_t::flush(std::shared_ptr<driver::node_t> position) {
    auto& facade = system_->facade();
    for (log_line_t& line : lines) {
        // Each line is pushed onto the node of the one before it, which keeps them in order. The
        // position must not be null here; flush_to_stage takes that case.
        position = position->push(facade.push_log(serial_, line.text));
    }
    lines.clear();
    return position;
}

void log_batch_t::flush_to_stage(std::shared_ptr<driver::node_t> position) {
    if (!position) {
        auto driver = system_->facade().driver();
        auto& facade = system_->facade();
        for (log_line_t& line : lines) {
            driver->push(facade.push_log(serial_, line.text));
        }
        lines.clear();
        return;
    }
    static_cast<void>(flush(std::move(position)));
}

// Without a position nothing was presented, so the strike runs at once, after the lines have been
// pushed. With one it is queued behind the last line and runs when playback reaches it.
void log_batch_t::flush_result(step_result_t& result) {
    if (!result.position) {
        flush_to_stage(nullptr);
        if (!result.strike.empty()) {
            act::run_orders(system_->facade(), result.strike);
        }
        return;
    }
    const std::shared_ptr<driver::node_t> after = flush(result.position);
    if (!result.strike.empty()) {
        Interface::interface_t& facade = system_->facade();
        // The orders are moved into the call because the result may be gone by the time it runs.
        // The facade is held by reference and has to outlive the queued call.
        after->push(facade.call([&facade, strike = std::move(result.strike)] { act::run_orders(facade, strike); }));
        result.strike.clear();
    }
}

// When the item is refused, the log keeps the object's own lines and the result stays empty with
// index -1.
step_result_t pick_up_floor_item(system_t& system, unit::litem_t& item, std::vector<log_line_t>& log) {
    step_result_t result;
    const std::optional<std::size_t> index = take_into_inventory(item);
    if (!index) {
        return result;
    }
    result.index = static_cast<std::int32_t>(*index);
    identify_on_taking(system, item, *index);
    auto& facade = system.facade();
    const gameid::UNIT_ID id = item.id();
    // The object leaves the floor only when the queued chain gets past erasing its actor, so it is
    // still among the floor objects when this returns. The chain holds the id and not the item,
    // which need not exist any more by then.
    result.position = facade.driver()
                          ->push(facade.erase_actor(id))
                          ->push(facade.call([&system, id] { system.remove_floor_object(id); }))
                          ->push(facade.sound("sb050", 1));
    // What add_object_lines gathered gives way here to the pick-up text.
    log.clear();
    // Whoever takes a lying item through the floor's step or the menus is the player.
    const auto taker = system.player();
    for (std::u16string& line : variants_of(pick_up_text, item, taker.get())) {
        log.push_back({std::move(line), false});
    }
    return result;
}

auto_pick_up_t auto_pick_up(system_t& system, unit::unit_t& unit) {
    auto_pick_up_t result;
    const auto run = system.run();
    if (!run) {
        result.blocked = true;
        return result;
    }
    // Items are only gathered during the visit. An object that is neither inert nor an item blocks
    // the whole pick-up, and as nothing has been taken yet, there is nothing to undo.
    std::vector<std::shared_ptr<unit::litem_t>> found;
    run->lowers().visit_rect(unit.rect, [&](unit::lower_t& object) {
        if (inert(object)) {
            return false;
        }
        if (auto item = std::dynamic_pointer_cast<unit::litem_t>(object.shared_from_this())) {
            found.push_back(std::move(item));
            return false;
        }
        result.blocked = true;
        return true;
    });
    if (result.blocked) {
        return {.blocked = true};
    }
    const std::int32_t cell = grid_cell_index(unit.position());
    if (found.empty() || cell == system.turn().player_cell) {
        return {};
    }
    // With the cell noted here, phase 0 of the step sees no change of cell and does not add this
    // rectangle to the trail again. If no item was found the cell is left alone and the step still
    // handles the move.
    system.turn().player_cell = cell;
    const bool skip = core::skip_input_held();
    const bool player = system.player().get() == &unit;
    for (const auto& item : found) {
        // While skip is held nothing is taken and the items are reported only as passed. Picked
        // items are in both lists.
        const std::optional<std::size_t> index = skip ? std::nullopt : take_into_inventory(*item);
        if (index) {
            if (player) {
                identify_on_taking(system, *item, *index);
            }
            system.remove_floor_object(item->id());
            result.picked.push_back(item);
        }
        result.passed.push_back(item);
    }
    return result;
}

// One call does one phase, except that phase 2 may run on into phase 3. Phase 1 repeats until no
// pending object is left to handle, and from phase 4 on no phase has work to do.
void main_t::step_floor_objects() {
    advance_event_serial();
    system_->lowers_looked_at = true;
    bool advance = lower_phase < 4;
    // The destructor moves the phase on at whichever return is taken. It reads the flag by
    // reference, so phase 1 can still hold the phase back by clearing it later.
    struct advance_at_end_t {
        main_t& run;
        bool& advance;
        ~advance_at_end_t() {
            if (advance) {
                ++run.lower_phase;
            }
        }
    } at_end{*this, advance};

    const auto reveal = [this] {
        if (const auto& reveal_floor = scene_hooks().reveal_floor) {
            reveal_floor(*system_);
        }
    };

    if (lower_phase == 0) {
        reveal();
        const auto unit = player();
        if (!unit) {
            trail.clear();
            return;
        }
        const std::int32_t cell = grid_cell_index(unit->position());
        if (cell != turn_->player_cell) {
            turn_->player_cell = cell;
            // The rectangle is left out once, but the cell is already noted, so standing still
            // does not bring it back in the next step.
            if (data::ivalue_at(suppress_step_value) != 0) {
                data::set_ivalue(suppress_step_value, 0);
            } else {
                // An older entry with the same rectangle is removed first, so the rectangle stands
                // once in the trail, at its end and marked as stepped on.
                std::erase_if(trail, [&](const trail_entry_t& entry) { return entry.rect == unit->rect; });
                trail.push_back({unit->rect, true});
            }
        }
        std::vector<pending_lowers_t::entry_t> entries;
        for (const trail_entry_t& entry : trail) {
            std::vector<lowers_t::object_ptr> objects;
            lowers().collect_in_rect(entry.rect, objects);
            for (auto& object : objects) {
                entries.push_back({object, entry.stepped});
            }
        }
        trail.clear();
        if (!entries.empty()) {
            const math::vec2_t centre = rect_center(unit->rect);
            sort_lowers_by_distance(entries, centre);
            const auto same = [](const auto& a, const auto& b) {
                return a.stepped == b.stepped && a.object.lock() == b.object.lock();
            };
            // std::unique removes only neighbours, so the sorting has to come first. Entries for
            // one object merge only if they also agree on whether it was stepped on.
            entries.erase(std::unique(entries.begin(), entries.end(), same), entries.end());
            pending_lowers_ = std::make_shared<pending_lowers_t>(entries);
            if (pending_lowers_->entries.empty()) {
                pending_lowers_.reset();
            }
        }
        return;
    }
    if (lower_phase == 1) {
        if (!pending_lowers_) {
            return;
        }
        const auto unit = player();
        if (!unit) {
            pending_lowers_.reset();
            return;
        }
        auto& entries = pending_lowers_->entries;
        const bool world_stopped = system_->global_state().stop_watch.value_or(0) != 0;
        while (!entries.empty()) {
            const pending_lowers_t::entry_t entry = entries.front();
            // The entry is taken out before it is handled, so the next call goes on with the one
            // after it.
            entries.erase(entries.begin());
            const auto object = entry.object.lock();
            const std::int32_t kind = object ? object_kind(*object) : 0;
            const bool trap = std::dynamic_pointer_cast<unit::ltrap_t>(object) != nullptr;
            // Skipped entries do not end the call; the loop goes on to the next. While the world
            // is stopped, traps are passed over unless their kind is 3.
            if (!object || inert(*object) || (trap && world_stopped && kind != stop_kind)) {
                continue;
            }
            // An object is being handled, so the phase stays at 1 and the next call looks for
            // another. If every entry is skipped the flag stays set and the phase moves to 2.
            advance = false;
            log_batch_t batch(*system_);
            batch.add_object_lines(*object);
            step_result_t result;
            // An item that was not stepped on, or is met while skip is held, stays on the floor
            // and only its lines are shown.
            if (const auto item = std::dynamic_pointer_cast<unit::litem_t>(object);
                item && entry.stepped && !core::skip_input_held()) {
                result = pick_up_floor_item(*system_, *item, batch.lines);
            } else if (const auto ltrap = std::dynamic_pointer_cast<unit::ltrap_t>(object);
                       ltrap && (entry.stepped || kind == trap_kind || kind == fixture_kind)) {
                result = activate_trap(*this, *ltrap, *unit, batch.lines, !entry.stepped);
            }
            batch.flush_result(result);
            // The remaining entries are dropped and phase 0 collects afresh in the next call; the
            // cleared flag keeps at_end from moving the phase past 0.
            if (result.stop) {
                pending_lowers_.reset();
                lower_phase = 0;
            }
            break;
        }
        // The pointer is tested again because a stop has just dropped the list, and the entries
        // reference with it.
        if (pending_lowers_ && pending_lowers_->entries.empty()) {
            pending_lowers_.reset();
        }
        return;
    }
    if (lower_phase == 2) {
        turn_step();
        // Leaving here still lets at_end move the phase on, so saving waits for a later call.
        // Otherwise phase 3 follows in this same call and the phase ends at 4.
        if (pending_lowers_ || (!turn_->caught_up() && !is_busy())) {
            return;
        }
        ++lower_phase;
    }
    if (lower_phase == 3) {
        // Clearing the value here keeps a suppression that was not used in this step from
        // swallowing the next move's rectangle. It comes before the save.
        data::set_ivalue(suppress_step_value, 0);
        auto_save(false);
        reveal();
    }
}

} // namespace velmora::battle
