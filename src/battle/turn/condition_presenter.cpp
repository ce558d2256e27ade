/*
 * Compares a unit's condition lists from before and after a change and turns the difference into
 * callbacks. Control enters at present_condition_changes, which first asks whether expiry took the
 * unit over, then goes through the partner bogey, the body, the log lines, the hug, the passive
 * marks and last the lines for lost conditions. Membership is tested by binary search, so both
 * lists must be sorted. A body change runs through change_shape, which alters the unit first and
 * reports afterwards, so that the display values come from the new race.
 */
#include "battle/turn/condition_presenter.h"

#include "battle/logic/controller.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/names.h"
#include "data/config.h"
#include "data/tables/condition.h"
#include "data/tables/passive.h"
#include "data/tables/unit.h"
#include "data/text/message.h"
#include "data/text/text_table.h"
#include "interface/motion_params.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora::battle::turn {
namespace {

// These three are whole ids, looked up with has_id in the list after the change. Each one silences
// a single cause of a noted body change; the body itself still changes.
constexpr gameid::CONDITION_ID keep_body_suppressor = 0x24800001;
constexpr gameid::CONDITION_ID keep_look_suppressor = 0x24800002;
constexpr gameid::CONDITION_ID keep_size_suppressor = 0x24800003;
constexpr gameid::UNIT_ID first_form = 10;
constexpr gameid::UNIT_ID second_form = 20;
constexpr std::int32_t shape_rate_party_cell = 117;
constexpr std::int32_t shape_rate_other_cell = 118;
constexpr std::int32_t size_passive_kind = 159;
// The comparison with this limit is strict: a factor of exactly 10 is kept, and anything above it
// becomes default_size.
constexpr float largest_size = 10.0f;
constexpr float default_size = 0.5f;
constexpr std::int32_t aura_passive = 79;
constexpr std::int32_t aura_object_kind = 1014;
constexpr std::int32_t mark_source_condition = 4;
constexpr std::uint32_t mark_2_bit = 1u << 22;
constexpr std::uint32_t mark_4_bit = 1u << 23;

// Takes the short number and searches for the full id, so 25 looks for 0x24000019. An unsorted
// list would give wrong answers without any error.
bool has(const condition_list_t& list, std::int32_t n) {
    return std::binary_search(list.begin(), list.end(), condition(n));
}

bool has_id(const condition_list_t& list, gameid::CONDITION_ID id) {
    return std::binary_search(list.begin(), list.end(), id);
}

/// The transformed look: not disguised, and a transformed enemy or one under condition 18.
bool transformed_look(const unit::unit_t& unit, const condition_list_t& list) {
    // Condition 25 outweighs both other tests: a list with 18 and 25 gives false.
    return !has(list, 25) && ((second_side(unit) & 0x08u) != 0 || has(list, 18));
}

// Swaps 10 and 20; any other id, 0 included, comes back unchanged.
gameid::UNIT_ID other_form(gameid::UNIT_ID id) {
    if (id == first_form) {
        return second_form;
    }
    return id == second_form ? first_form : id;
}

std::u16string unit_line(std::int32_t text, const unit::unit_t& unit) {
    bt_message_t line{bt_text_expand(text)};
    return unit::format_unit_name(line, unit).text;
}

/// The body a unit takes under condition 17: the common frozen body, or for a key unit and a unit with a
/// transformed look of its own, the frozen body of its size.
const info::unitinf_t* frozen_body(const unit::unit_t& unit, bool has_25) {
    const std::uint32_t first = first_side(unit);
    const std::uint32_t second = second_side(unit);
    gameid::UNIT_ID id = 0;
    // Bit 0x02 always leads to a body by size. Without it, condition 25 is enough for the common
    // body, even where the other bits speak of a look of its own.
    if ((second & 0x02u) == 0 && (has_25 || ((second & 0x04u) == 0 && (first & 0x0cu) == 0))) {
        id = 290;
    } else {
        const info::unitinf_t* current = unit.record();
        const std::int32_t size = current != nullptr ? current->size : 0;
        // Sizes of 3 and more share 293, size 2 gives 292, and the rest, a missing record
        // included, gives 291. The size is that of the current body, as change_shape asks before
        // it changes the race.
        id = size >= 3 ? 293 : size == 2 ? 292 : 291;
    }
    return info::find_unitinf(id);
}

void swap_partner_bogey(unit::unit_t& unit, bool gained, const condition_callbacks_t& callbacks) {
    turn_battle_t* battle = battle_of(unit);
    // The old bogey is taken out before a new one is added, on gain and on loss alike, so the
    // battle is not asked to add one while the old is still in place.
    std::shared_ptr<unit::bogey_unit_t> old_bogey = battle != nullptr ? battle->take_partner_bogey() : nullptr;
    std::shared_ptr<unit::bogey_unit_t> new_bogey;
    std::shared_ptr<void> link;
    const info::unitinf_t* base = unit.origin_record();
    if (gained && battle != nullptr && base != nullptr && (base->id == first_form || base->id == second_form)) {
        turn_battle_t::added_bogey_t added = battle->add_partner_bogey(other_form(base->id));
        new_bogey = std::move(added.bogey);
        link = std::move(added.link);
    }
    // Reported even when nothing was added or removed, so the receiver must cope with empty
    // pointers. Ownership of all three passes to it.
    callbacks.on_bogey_swap(std::move(new_bogey), std::move(link), std::move(old_bogey));
}

// Picks the body in rising priority: the unit's origin, the disguise, the frost. It then changes
// the race, adjusts the hit points and reports the result.
void change_shape(unit::unit_t& unit, const condition_list_t& before, const condition_list_t& after, bool noted,
                  const condition_callbacks_t& callbacks) {
    const info::unitinf_t* record = nullptr;
    std::int32_t marker = footer_marker::none;
    shape_change_t change;
    // Only an enemy can take a disguise body. If none is found, the choice falls through to the
    // frost or the origin.
    if (has(after, 25) && dynamic_cast<unit::enemy_unit_t*>(&unit) != nullptr) {
        disguise_t disguise = disguise_of(unit);
        if (disguise.record != nullptr) {
            record = disguise.record;
            marker = footer_marker::disguised;
            change.footer.text = std::move(disguise.name);
            // Clearing this makes the report plain, whatever cause the caller found worth noting.
            noted = false;
        }
    }
    if (has(after, 17)) {
        if (const info::unitinf_t* frozen = frozen_body(unit, has(after, 25))) {
            record = frozen;
            marker = footer_marker::none;
        }
    }
    // With neither the frost nor the disguise asking for a body, the unit takes its own race back: keeping the body it
    // has would leave a thawed or revealed foe an ice block or its disguise for good.
    if (record == nullptr) {
        record = unit.origin_record();
    }
    if (record == nullptr) {
        return;
    }
    // These four values must be read before change_race, because the hit points below are worked
    // out from the old state and the new maximum.
    const double old_max = unit.max_hp();
    const double old_shown = unit.effective_hp();
    const bool look_before = transformed_look(unit, before);
    const bool look_after = transformed_look(unit, after);
    // A refused race change ends everything here: no hit points are set, and neither the shape nor
    // the aura is reported.
    if (!unit.change_race(record, look_after, has(after, 53), has(after, 17) ? 1 : 0)) {
        return;
    }
    const double new_max = unit.max_hp();
    if (second_side(unit) != 0 && look_before && !look_after) {
        // Losing the look keeps the current hit points but fits them into the new maximum: 80 with
        // a maximum of 50 becomes 50, and 0 would become 1. The inner max keeps the upper bound
        // from falling below the lower, which std::clamp requires.
        unit.set_hp(std::clamp(unit.hp(), 1.0, std::max(1.0, new_max)), false, new_max);
    } else if (std::floor(new_max) - std::floor(old_max) >= 1.0) {
        // A gain in whole points of maximum is added to the shown value: from 100.6 to 130.2 with
        // 60 shown gives 130 - 100 + 60 = 90. An equal or smaller maximum leaves the hit points to
        // change_race.
        unit.set_hp(std::floor(new_max) - std::floor(old_max) + old_shown, false, new_max);
    }
    // Read after set_hp, so the footer carries the adjusted values.
    change.footer.hp = unit.hp();
    change.footer.max = unit.max_hp();
    change.footer.flag = unit.in_pinch() ? 1 : 0;
    const shape_params_t params = shape_display_params(unit, has(after, 53), has(after, 25));
    change.shape = params.shape;
    change.rate = params.rate;
    change.scale = params.scale;
    // The same test that decides the rate in shape_display_params, not the one in
    // transformed_look: condition 18 has no say here.
    change.transformed_look = !has(after, 25) && ((second_side(unit) & 0x04u) != 0 || (first_side(unit) & 0x0cu) != 0);
    change.plain = !noted;
    change.marker = marker;
    callbacks.on_shape(change);

    // Asked after the race change, so the passive and the area are those of the unit as it now is.
    const passive79_result_t aura = passive79_state(logic::controller_of(unit), unit, unit.has_passive(aura_passive));
    if (aura.changed) {
        callbacks.on_aura(aura.positive);
    }
}

// Works from either side of the hug. The partner is locked before the hold is released, as the
// callback needs it afterwards.
void release_hug(unit::unit_t& unit, const condition_callbacks_t& callbacks) {
    std::shared_ptr<unit::hug_t> hug = unit.holding() ? unit.holding() : unit.held_by();
    if (!hug) {
        return;
    }
    const bool holder = hug->holder.id == unit.id();
    const unit_ptr partner = holder ? hug->held.lock() : hug->holder.lock();
    if (!partner) {
        return;
    }
    if (holder) {
        const math::point_t cell = hug->held_position();
        // The held unit gets a square at its held position: cell 4, 7 with size 2 gives the
        // rectangle 4, 7, 6, 9. The position is read while the hold still stands.
        partner->rect = {cell.x, cell.y, cell.x + partner->size, cell.y + partner->size};
    }
    // The hold lasts as long as its condition: left standing, the held unit would go on following its holder, and
    // neither could be held again, after the stage has shown it let go.
    if (holder) {
        // The hold is released through the holder in both branches, whichever side lost the
        // condition.
        static_cast<void>(unit.release_hold());
    } else if (const unit_ptr keeper = hug->holder.lock()) {
        static_cast<void>(keeper->release_hold());
    }
    callbacks.on_hug(*partner, true);
}

} // namespace

// Turns each list into flags and compares only the two mark bits. A unit whose origin record marks
// all conditions counts its whole list; for others only condition 4 counts.
std::vector<std::pair<std::int32_t, bool>>
passive_display_changes(const unit::unit_t& unit, const condition_list_t& before, const condition_list_t& after) {
    const info::unitinf_t* base = unit.origin_record();
    const bool all = base != nullptr && base->has(info::unit_flag_t::marks_all_conditions);
    const auto flags_of = [&](const condition_list_t& list) -> std::uint32_t {
        if (all) {
            return unit::unit_t::condition_flags(list);
        }
        return has(list, mark_source_condition) ? unit::unit_t::condition_flags({condition(mark_source_condition)})
                                                : 0u;
    };
    const std::uint32_t was = flags_of(before);
    const std::uint32_t now = flags_of(after);
    std::vector<std::pair<std::int32_t, bool>> changes;
    // The exclusive or leaves the bits that differ, and the new flags then tell the direction:
    // clear before and set now gives true.
    if (((was ^ now) & mark_2_bit) != 0) {
        changes.emplace_back(passive_mark::mark_2, (now & mark_2_bit) != 0);
    }
    if (((was ^ now) & mark_4_bit) != 0) {
        changes.emplace_back(passive_mark::mark_4, (now & mark_4_bit) != 0);
    }
    return changes;
}

shape_params_t shape_display_params(const unit::unit_t& unit, bool has_53, bool has_25) {
    shape_params_t params;
    // The body of the race the unit is now: a frozen unit shows the ice, a disguised one its disguise.
    if (const info::unitinf_t* race = unit.record() ? unit.record() : unit.origin_record()) {
        // A record without an appearance of its own is drawn by its id.
        params.shape = race->appearance_id == info::appearance::none ? race->id : race->appearance_id;
    }
    if (!has_25 && ((second_side(unit) & 0x04u) != 0 || (first_side(unit) & 0x0cu) != 0)) {
        // A missing config value falls back to 1, which is the default rate as well.
        params.rate = config_float_or(first_side(unit) != 0 ? shape_rate_party_cell : shape_rate_other_cell, 1.0f);
    }
    if (has_53) {
        // Starting at the largest float covers the case of no matching record: it exceeds
        // largest_size and ends as 0.5. Records of 0.8 and 0.6 give 0.6.
        float smallest = std::numeric_limits<float>::max();
        for (const info::passiveinf_t& record : info::passive_table.equal_range(condition(53))) {
            if (record.kind == size_passive_kind) {
                smallest = std::min(smallest, record.values[0]);
            }
        }
        params.scale = smallest > largest_size ? default_size : smallest;
    }
    return params;
}

disguise_t disguise_of(unit::unit_t& enemy) {
    const gameid::UNIT_ID id = turn_hooks().disguise(enemy);
    const info::unitinf_t* record = id != 0 ? info::find_unitinf(id) : nullptr;
    if (record == nullptr) {
        // The null record is what tells change_shape that there is no disguise.
        return {};
    }
    return {bt_text(text_group::names, record->id), footer_marker::disguised, record};
}

lost_line_t lost_condition_text(const unit::unit_t& unit, gameid::CONDITION_ID id, std::uint8_t variant) {
    struct row_t {
        std::int32_t n;
        std::int32_t text;
    };
    static constexpr row_t rows[] = {{1, 27},   {2, 30},  {3, 33},   {4, 36},   {5, 39},   {6, 42},  {8, 45},
                                     {9, 45},   {10, 53}, {11, 53},  {23, 53},  {12, 56},  {13, 56}, {14, 59},
                                     {15, 59},  {16, 68}, {17, 79},  {21, 50},  {26, 176}, {27, 71}, {31, 194},
                                     {33, 197}, {34, 82}, {35, 232}, {53, 279}, {54, 282}};
    lost_line_t line;
    const std::int32_t n = id - condition(0);
    if (n == 7) {
        // The variant selects among neighbouring texts: 2 gives text 161.
        line.text = unit_line(159 + variant, unit);
        return line;
    }
    if (n == 50) {
        bt_message_t message{bt_text_expand(273)};
        const info::unitinf_t* base = unit.origin_record();
        // This line names the other form, not the unit: an origin id of 10 brings in the name for
        // 20.
        coloured_text_by_id(message, other_form(base != nullptr ? base->id : 0));
        line.text = std::move(message.text);
        return line;
    }
    // A number without a row leaves the text empty, and the caller then reports no line.
    for (const row_t& row : rows) {
        if (row.n == n) {
            line.text = unit_line(row.text, unit);
            line.flag = n == 4;
            line.timing = n == 21 ? 2 : 0;
            return line;
        }
    }
    return line;
}

std::shared_ptr<const Interface::actor_shape_t> actor_shape_of(const shape_change_t& change) {
    // The fields are filled by position, with scale before rate. Both are floats, so swapping them
    // would still compile.
    return std::make_shared<const Interface::actor_shape_t>(Interface::actor_shape_t{
        change.shape, change.scale, change.rate, change.transformed_look, change.plain, change.marker});
}

passive79_result_t passive79_state(logic::log_t& controller, unit::unit_t& unit, bool holds) {
    std::int32_t state = -1;
    if (holds) {
        turn_battle_t* battle = battle_of(unit);
        if (battle != nullptr && battle->passive79_everywhere()) {
            state = 1;
        } else if (battle != nullptr) {
            const math::rect_t& area = unit.area();
            for (const std::shared_ptr<unit::lower_t>& object : battle->floor_objects()) {
                const math::point_t at = object->position();
                const info::unitinf_t* data = object->record();
                // The right and bottom edges are outside: an area from 3 to 5 takes x of 3 and 4.
                if (data != nullptr && data->id == aura_object_kind && at.x >= area.left && at.x < area.right &&
                    at.y >= area.top && at.y < area.bottom) {
                    state = 1;
                    break;
                }
            }
        }
    }
    // The state is kept in the controller, so repeated calls report a change once and then stay
    // quiet.
    if (controller.passive79_state == state) {
        return {};
    }
    controller.passive79_state = state;
    return {true, state > 0};
}

void present_condition_changes(unit::unit_t& unit, const condition_list_t& before, const condition_list_t& after,
                               const excluded_set_t& excluded, std::uint8_t variant, std::int32_t mode,
                               const condition_callbacks_t& callbacks) {
    // The callbacks may take the unit out of the battle; it stays alive until the end of the call.
    const auto keep = std::static_pointer_cast<unit::unit_t>(unit.shared_from_this());
    const auto b = [&](std::int32_t n) { return has(before, n); };
    const auto a = [&](std::int32_t n) { return has(after, n); };

    bool taken_over = false;
    // Losing condition 40 may hand the unit over. The hug, the passive marks and the lost lines
    // below are still reported then.
    if (b(40) && !a(40)) {
        taken_over = callbacks.on_expire();
    }
    if (!taken_over) {
        if ((first_side(unit) & 1u) != 0 && b(50) != a(50)) {
            swap_partner_bogey(unit, a(50), callbacks);
        }
        const bool look_before = transformed_look(unit, before);
        const bool look_after = transformed_look(unit, after);
        if (b(17) != a(17) || b(25) != a(25) || look_before != look_after || b(53) != a(53)) {
            // One cause that is not suppressed is enough: with 17 and 53 both lost and only the
            // body suppressor present, the change is still noted. Condition 25 counts only through
            // the look.
            const bool noted = (b(17) != a(17) && !has_id(after, keep_body_suppressor)) ||
                               (look_before != look_after && !has_id(after, keep_look_suppressor)) ||
                               (b(53) != a(53) && !has_id(after, keep_size_suppressor));
            change_shape(unit, before, after, noted, callbacks);
        }
        if (b(6) != a(6)) {
            callbacks.on_condition_6(a(6));
        }
        if ((first_side(unit) & 1u) == 0) {
            // At most one line comes from this chain. A change of 55 goes first, so losing 55 and
            // 45 together logs only the line for 55.
            if (a(55) && !b(55)) {
                callbacks.on_log(unit_line(84, unit));
            } else if (b(55) && !a(55)) {
                callbacks.on_log(unit_line(mode == 1 ? 21 : 23, unit));
            } else if (b(45) && !a(45)) {
                callbacks.on_log(unit_line(23, unit));
            }
        }
    }
    if (b(7) && !a(7)) {
        release_hug(unit, callbacks);
    } else if (a(7) && !b(7)) {
        // On a gain the hug must already be set up; it is only read here to find the partner.
        std::shared_ptr<unit::hug_t> hug = unit.holding() ? unit.holding() : unit.held_by();
        if (hug) {
            const unit_ptr partner = hug->holder.id == unit.id() ? hug->held.lock() : hug->holder.lock();
            if (partner) {
                callbacks.on_hug(*partner, false);
            }
        }
    }
    for (const auto& [mark, shown] : passive_display_changes(unit, before, after)) {
        callbacks.on_passive(mark, shown);
    }
    for (const gameid::CONDITION_ID id : before) {
        // Lines follow the sorted order of the old list. An excluded condition is passed over
        // without a line.
        if (has_id(after, id) || excluded.contains(id)) {
            continue;
        }
        const lost_line_t line = lost_condition_text(unit, id, variant);
        if (!line.text.empty()) {
            callbacks.on_lost_log(line.text, line.timing, line.flag);
        }
    }
}

} // namespace velmora::battle::turn
