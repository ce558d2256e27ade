#pragma once

#include "camp/text/description_text.h"
#include "store/records/item_record.h"

#include <cstdint>
#include <string>

/// The help balloon's description of an item: title, description, price, stat line and, for equipment, short phrases
/// for the passive effects that it carries.
namespace velmora::camp {

/// `comparison` is the change of the stat that wearing the item would make (0 for none); `footer_text` is a general
/// text shown at the bottom, or 0.
[[nodiscard]] description_t item_description(balloon_viewer_t& viewer, const data::item_record_t& item,
                                             std::int32_t comparison = 0, std::int32_t footer_text = 0);

/// The stat line of weapons, protectors, consumables and other equipment at line 13. Gives the line below it, or 13
/// when it writes nothing.
std::int32_t equipment_stat_line(balloon_viewer_t& viewer, const entry_handle_t& handle,
                                 const data::item_record_t& item, std::int32_t comparison);

/// What the item adds to the four parameters and to the three resistances, each followed by a space.
[[nodiscard]] std::u16string parameter_bonus_text(const data::item_record_t& item);

/// The sell price, right-aligned under its label at line 17; "----" for an item that has none.
void price_row(balloon_viewer_t& viewer, const entry_handle_t& handle, const data::item_record_t& item);

/// The phrases of the item's passive effects, in their fixed order, counted.
[[nodiscard]] tally_text_t passive_phrases(const data::item_record_t& item);
/// The phrases in one text, each as often as it came.
[[nodiscard]] std::u16string join_phrases(const tally_text_t& phrases);

/// The description of an item command row: the command's label for the unit it acts on (0 for none) and its text,
/// and, for the commands that use an identified item up, what the item does then.
[[nodiscard]] description_t command_description(balloon_viewer_t& viewer, std::int32_t command_text,
                                                const data::item_record_t& item, std::int32_t unit = 0);

} // namespace velmora::camp
