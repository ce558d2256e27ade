/*
 * Answers questions about the player's level and items and carries out the item changes that are
 * asked for. Questions read the lists through item_list, while changes go through edit_item_list.
 * The checks and the changes are mostly separate calls: a caller asks with a const method first,
 * then acts, and some of the actions repeat the check and refuse. Previews are worked out from
 * parameters, passives and worn items without touching the store.
 */
#include "store/io/store_io.h"

#include "data/config.h"
#include "foundation/util/numeric.h"
#include "platform/os/format.h"
#include "store/items/item_list.h"
#include "store/items/text.h"
#include "store/party/players.h"
#include "store/passives/parameters.h"
#include "store/state/tables.h"
#include "store/valets/growth.h"

#include <algorithm>
#include <limits>

namespace velmora::data {
namespace {

using camp::equip_offer_t;

constexpr auto carried = item_container_t::items;

constexpr std::int32_t player_level_cap_cell = 6;
constexpr std::int32_t refine_cap_cell = 10;
constexpr std::int32_t default_refine_cap = 99;

std::int32_t refine_cap() {
    return config_int_or(refine_cap_cell, default_refine_cap);
}

// Only a curse can be waved through by despite_curse; any other refusal stands whatever the caller
// passes.
bool allows(item_result check, bool despite_curse) {
    return check == item_result::ok || (despite_curse && check == item_result::cursed);
}

std::u16string worn_name(const item_record_t& worn, const equip_offer_t& offer) {
    // True when the offered piece has the same id as the worn one. The normal level text is then
    // left out, and the offered piece's level follows in brackets instead: a marker of 0xff8000
    // and a level of 3 add " [ff8000]+3[]".
    const bool marked =
        offer.item && offer.marker != 0 && offer.compare && offer.item->is_equipment() && offer.item->id == worn.id;
    item_text_options_t options = item_text::short_label;
    options.level = !marked;
    std::u16string name = item_view_text(worn, options);
    if (marked) {
        name += os::format(u" [%02x%02x%02x]%+d[]", offer.marker >> 16 & 0xff, offer.marker >> 8 & 0xff,
                           offer.marker & 0xff, offer.item->level);
    }
    return name;
}

} // namespace

camp::level_summary_t io_t::level_summary() const {
    const info::level_record_t& pc = pc_level_record();
    camp::level_summary_t summary{.unit_id = active_player(), .level = pc.level, .max_level = pc.max_level};
    // At or past the cap both experience fields keep their defaults.
    if (pc.level < config_int_or(player_level_cap_cell, 1)) {
        summary.experience = pc.experience;
        // A level past the end of the level table has no next one for experience to reach: it reads as the cap.
        const std::int32_t next = info::exp_for_level(saturating_add(pc.level, 1));
        if (next != std::numeric_limits<std::int32_t>::max()) {
            // At least 1, even if the experience has already reached the threshold: 520 against a
            // threshold of 500 gives 1, not -20.
            summary.exp_to_next = std::max(1, math::wrapping_sub(next, pc.experience));
        }
    }
    return summary;
}

camp::equip_preview_t io_t::equip_preview(std::int32_t unit_id, const equip_offer_t& offer) const {
    const item_list_t& items = item_list(carried);
    // Both parts come from virtual methods, so a subclass that overrides them changes the preview
    // too. The passive part is worked out from the base, which must therefore come first.
    const parameters_t base = unit_parameters(unit_id);
    const parameters_t passive = unit_passive_parameters(unit_id, base);
    const auto values_with = [&](const item_record_t* candidate, bool replace) {
        // Truncating once, after all parts are added, lets their fractions count together: 1.6 and
        // 0.6 make 2, where truncating each first would make 1.
        return truncate_values(
            add_values(add_values(base, passive_value_sum(base, unit_id, items, candidate, replace)), passive));
    };

    camp::equip_preview_t preview;
    preview.values = values_with(nullptr, true);
    if (offer.item) {
        // A change is the value with the offer less the value now, so 45 against 42 gives 3 and a
        // loss is negative. Without an offered item the changes keep their defaults.
        std::ranges::transform(values_with(offer.item, offer.compare), preview.values, preview.changes.begin(),
                               math::wrapping_sub);
    }
    // No candidate is passed, so the names are those of the pieces worn now, never that of the
    // offer as a new piece. A slot with nothing worn in it keeps its default name.
    for_each_worn_item(items, unit_id, nullptr, true, [&](const item_record_t& worn) {
        if (const std::optional<std::size_t> slot = worn_slot(worn)) {
            preview.names[*slot] = worn_name(worn, offer);
        }
    });
    return preview;
}

camp::equip_preview_t io_t::player_equip_preview(const equip_offer_t& offer) const {
    return equip_preview(active_player(), offer);
}

bool io_t::can_take_item(const item_t& item) const {
    return !item.is_worn() && item_list_can_add(item_list(carried), item) == item_result::ok;
}

io_t::result_id io_t::take_item(const item_t& item) {
    // The check comes before the list is opened for editing, so a refusal leaves it as it was.
    if (item_list_can_add(item_list(carried), item) != item_result::ok) {
        return result_refused;
    }
    item_list_add(edit_item_list(carried), item);
    return result_close;
}

bool io_t::item_free(list_t list, std::size_t index) const {
    return item_list_equipped_state(item_list(list), index) == item_result::ok;
}

io_t::count_result_t io_t::remove_item(list_t list, std::size_t index, std::int32_t count) {
    // The count is what the list reports as removed, which the caller should read instead of
    // assuming its own number.
    return {result_close, item_list_remove_units(edit_item_list(list), index, count)};
}

bool io_t::can_refine(list_t list, std::size_t index, std::int32_t change) const {
    const item_t* const item = item_at(list, index);
    if (!item || !item->is_equipment() || !info::is_equipment(item_kind(*item))) {
        return false;
    }
    // The limits are exclusive: with a cap of 99 a piece at 98 can still go up and one at 99
    // cannot. The cap is widened before it is negated because the lowest 32-bit value has no
    // positive counterpart.
    return change < 0 ? item->level > -std::int64_t{refine_cap()} : item->level < refine_cap();
}

io_t::count_result_t io_t::refine(list_t list, std::size_t index, std::int32_t change) {
    if (change == 0) {
        return {};
    }
    if (change < 0 || !can_refine(list, index, change)) {
        return {result_close, 0};
    }
    // can_refine has found a record at this index, so indexing without a further test is in range.
    std::int32_t& level = edit_item_list(list).records[index].level;
    // Returns the levels really gained, not those asked for: from 97, a change of 5 under a cap of
    // 99 stops at 99 and counts 2. The saturating sum keeps a huge change from wrapping below the
    // cap.
    const std::int32_t old = std::exchange(level, std::min(saturating_add(level, change), refine_cap()));
    return {result_close, level - old};
}

bool io_t::can_move_item(list_t target, list_t source, std::size_t index) const {
    return item_list_can_move(item_list(target), item_list(source), index) == item_result::ok;
}

io_t::result_id io_t::move_item(list_t target, list_t source, std::size_t index, bool whole_stack) {
    if (!can_move_item(target, source, index)) {
        return result_refused;
    }
    item_list_move(edit_item_list(target), edit_item_list(source), index, whole_stack);
    return result_rebuild;
}

std::pair<bool, bool> io_t::equippable_by_pair(std::size_t index, bool despite_curse) const {
    return {can_equip({first_player_id, index}, despite_curse), can_equip({second_player_id, index}, despite_curse)};
}

bool io_t::can_equip(camp::item_slot_t slot, bool despite_curse) const {
    const item_t* const item = item_at(carried, slot.index);
    // The null test must stay in front, since the check takes the item by reference. A piece that
    // the unit cannot wear at all is refused even with despite_curse.
    return item && allows(item_equip_check_exclusive(item_list(carried), *item, slot.unit_id), despite_curse);
}

bool io_t::can_unequip(camp::item_slot_t slot, bool despite_curse) const {
    // Only the index matters here; the unit in the slot is not looked at.
    return allows(item_list_state(item_list(carried), slot.index), despite_curse);
}

parameters_t io_t::unit_parameters(std::int32_t unit_id) const {
    const info::unitinf_t* const unit = info::find_unitinf(unit_id);
    // The level is that of the one player level record, whichever unit is asked about.
    return unit ? unit_growth_values(*unit, pc_level_record().level) : parameters_t{};
}

parameters_t io_t::unit_passive_parameters(std::int32_t unit_id, const parameters_t& base) const {
    return player_parameter_bonus(unit_id, base);
}

parameters_t io_t::player_passive_parameters(const parameters_t& base) const {
    return unit_passive_parameters(active_player(), base);
}

const item_record_t* io_t::item_at(list_t list, std::size_t index) {
    const std::vector<item_record_t>& records = item_list(list).records;
    // The pointer goes into the list's vector, so it must not be kept across anything that adds or
    // removes records.
    return index < records.size() ? &records[index] : nullptr;
}

std::optional<equip_result_t> io_t::equip_by_request(camp::item_slot_t slot) {
    const item_t* const item = item_at(carried, slot.index);
    if (!item || !item->is_equipment()) {
        return std::nullopt;
    }
    // Whether a battle is on decides reveal. The passive is asked through a callback, because
    // equip_item needs the answer only if a curse is about to take hold, and only after the piece
    // has its new owner.
    return equip_item(edit_item_list(carried), slot.index, slot.unit_id, in_battle(),
                      [&] { return has_passive_107(slot.unit_id); });
}

bool io_t::unequip_by_request(camp::item_slot_t slot) {
    if (!item_at(carried, slot.index)) {
        return false;
    }
    // No curse is checked here; can_unequip answers that separately. A record that nobody wears is
    // left alone and still gives true.
    unequip_item(edit_item_list(carried).records[slot.index]);
    return true;
}

} // namespace velmora::data
