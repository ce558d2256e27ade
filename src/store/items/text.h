#pragma once

#include "store/records/item_record.h"

#include <cstddef>
#include <cstdint>
#include <string>

/// The names and descriptions of items. They may hold icon and colour tags.
namespace velmora::data {

struct item_text_options_t {
    std::size_t name_index = 0;
    // Which of a seal's texts goes before the name, and which after it for any further seal.
    std::size_t first_weapon_seal = 0;
    std::size_t first_protector_seal = 0;
    std::size_t next_weapon_seal = 0;
    std::size_t next_protector_seal = 0;
    bool icon = false; ///< Also shows a known curse by colour.
    bool level = false;
    bool as_identified = false;
};

namespace item_text {
inline constexpr item_text_options_t short_name{0, 3, 8, 3, 8};
inline constexpr item_text_options_t long_name{0, 5, 10, 3, 8};
// With icon and level.
inline constexpr item_text_options_t short_label{0, 3, 8, 3, 8, true, true};
inline constexpr item_text_options_t long_label{0, 5, 10, 3, 8, true, true};
} // namespace item_text

/// Its number in the icon sheet of texts.
[[nodiscard]] std::int32_t item_icon(const item_record_t& item);

/// Empty for an empty record.
[[nodiscard]] std::u16string item_view_text(const item_record_t& item, const item_text_options_t& options);
/// The long label with the size of the stack, highlighted for a log line.
[[nodiscard]] std::u16string item_view_text_counted(const item_record_t& item);

/// The long name, even of an item that is not identified.
[[nodiscard]] std::u16string item_true_name(const item_record_t& item);
/// The second name, for captions.
[[nodiscard]] std::u16string item_caption_name(const item_record_t& item);
/// The second name beside the name in a description; empty when the item has no second name.
[[nodiscard]] std::u16string item_name_note(const item_record_t& item);

/// What a seal makes of the item, or what a storage expansion adds. Else empty.
[[nodiscard]] std::u16string item_note(const item_record_t& item);
/// The note, or without one the item's own description.
[[nodiscard]] std::u16string item_description(const item_record_t& item);

} // namespace velmora::data
