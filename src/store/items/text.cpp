#include "store/items/text.h"

#include "data/tables/image.h"
#include "data/text/text_table.h"
#include "platform/os/format.h"
#include "store/items/item.h"
#include "store/state/storage_settings.h"

#include <iterator>
#include <vector>

namespace velmora::data {
namespace {

// Entries of an item's own texts.
constexpr std::size_t description_index = 1;
constexpr std::size_t caption_index = 2;
constexpr std::size_t noted_caption_index = 3;
// The note of a kind is at the kind plus 3, so kind 1 uses entry 4 and kind 9 entry 12. Entry 5
// would be that of the unused kind 2 and serves the extra seal.
constexpr std::size_t seal_note_offset = 3;
constexpr std::size_t extra_seal_note_index = 5;

constexpr std::int32_t unidentified_text_id = 105;
constexpr std::size_t unidentified_format_index = 4;

/// By seal kind; 0 for one that is not shown.
constexpr std::int32_t seal_text_ids[] = {0, 265, 0, 267, 268, 269, 270, 271, 272, 273};
// Fills the gap that kind 2 leaves in the table above, between 265 and 267.
constexpr std::int32_t extra_seal_text_id = 266;

// The reference leads into the text table. Do not hold it across a call that can run a script,
// since that may reload the texts.
const std::u16string& own_text(const item_record_t& item, std::size_t index) {
    return bt_text(text_group::names, item.id, index);
}

std::u16string unidentified_name(const item_record_t& item) {
    const std::int32_t appearance = item.info ? item.info->appearance_id : 0;
    if (appearance != 0 && appearance != info::appearance::none) {
        const std::u16string& format = bt_text(text_group::general, unidentified_text_id, unidentified_format_index);
        const std::u16string& name = bt_text(text_group::names, appearance);
        // The format needs a name to fill it. If either text is missing, the general text for
        // unidentified items is used instead.
        if (!format.empty() && !name.empty()) {
            return os::format(format, name);
        }
    }
    return bt_text(text_group::general, unidentified_text_id);
}

/// The extra seal is shown only in place of a slot that shows nothing.
std::vector<std::int32_t> shown_seals(const item_record_t& item) {
    std::vector<std::int32_t> ids;
    if (!takes_seals(item_kind(item))) {
        return ids;
    }
    for (const std::int32_t kind : item_seal_slots(item)) {
        // The bounds check comes before the lookup, so a kind beyond 9 shows nothing instead of
        // reading past the table.
        if (kind > 0 && kind < std::ssize(seal_text_ids) && seal_text_ids[kind] != 0) {
            ids.push_back(seal_text_ids[kind]);
        }
    }
    if (ids.size() < item_seal_slots(item).size() && item.has(item_flag::extra_seal)) {
        // Put in front, so that it becomes the prefix. Slots {3, 0} with the extra seal give 266,
        // 267; slots {3, 5} leave no room for it and give 267, 268.
        ids.insert(ids.begin(), extra_seal_text_id);
    }
    return ids;
}

std::u16string sealed_name(const item_record_t& item, const item_text_options_t& options) {
    const bool weapon = item_kind(item) == info::unit_kind_t::weapon;
    const std::size_t first = weapon ? options.first_weapon_seal : options.first_protector_seal;
    const std::size_t next = weapon ? options.next_weapon_seal : options.next_protector_seal;
    std::u16string prefix;
    std::u16string suffix;
    for (const std::int32_t id : shown_seals(item)) {
        // The choice depends on the prefix, not on the position, so a seal without a text leaves
        // the leading place to the next one.
        const std::u16string& seal = bt_text(text_group::general, id, prefix.empty() ? first : next);
        if (seal.empty()) {
            continue;
        }
        if (prefix.empty()) {
            // If both places use the same entry, a hyphen is added: seals X and Y around N give
            // X-N-Y. A separate entry for the first seal is joined as it is, giving XN-Y.
            prefix = seal + (first == next ? u"-" : u"");
        } else {
            suffix += u"-" + seal;
        }
    }
    return prefix + own_text(item, options.name_index) + suffix;
}

std::u16string name_and_level(const item_record_t& item, const item_text_options_t& options) {
    if (!options.as_identified && !item_is_identified(item)) {
        return unidentified_name(item);
    }
    // A level of 3 appends +3 and a level of -2 appends -2, each after a space. Level 0 is not
    // shown.
    const bool with_level = options.level && item.is_equipment() && item.level != 0;
    return sealed_name(item, options) + (with_level ? os::format(u" %+d", item.level) : u"");
}

std::u16string seal_note(const item_record_t& item) {
    // One note at most is used. The extra seal comes first, then the slots in order, and an empty
    // text passes the turn on.
    std::u16string note = item.has(item_flag::extra_seal) ? own_text(item, extra_seal_note_index) : u"";
    for (const std::int32_t kind : item_seal_slots(item)) {
        if (note.empty() && kind > 0) {
            note = own_text(item, seal_note_offset + static_cast<std::size_t>(kind));
        }
    }
    return note;
}

} // namespace

std::int32_t item_icon(const item_record_t& item) {
    if (!item.info) {
        return 0;
    }
    // The appearance has precedence over the item's own id. An id without an image gives icon 0.
    const imageinf_t* const image = find_imageinf(item.info->appearance_id != 0 ? item.info->appearance_id : item.id);
    return image ? image->icon : 0;
}

std::u16string item_view_text(const item_record_t& item, const item_text_options_t& options) {
    if (item.id == 0) {
        return {};
    }
    std::u16string name = name_and_level(item, options);
    if (!options.icon) {
        return name;
    }
    // The colour must not give away a curse that the player cannot know of, so the item has to be
    // worn or identified. The as_identified option does not count here.
    const bool known_curse = item.is_equipment() && item.is_cursed() && (item.is_worn() || item_is_identified(item));
    return os::format(known_curse ? u"{%02x}[ff8080]%s[]" : u"{%02x}%s", item_icon(item), name);
}

std::u16string item_view_text_counted(const item_record_t& item) {
    // With icon 26 and a stack of 5, a known curse nests its colour: [ffff40]{1a}[ff8080]Name[]
    // x5[].
    const std::u16string count = item_units(item) != 1 ? os::format(u" x%d", item.stack) : u"";
    return u"[ffff40]" + item_view_text(item, item_text::long_label) + count + u"[]";
}

std::u16string item_true_name(const item_record_t& item) {
    item_text_options_t options = item_text::long_name;
    options.as_identified = true;
    return item_view_text(item, options);
}

std::u16string item_caption_name(const item_record_t& item) {
    return item_view_text(item, {.name_index = item_note(item).empty() ? caption_index : noted_caption_index,
                                 .first_weapon_seal = 6,
                                 .first_protector_seal = 11,
                                 .next_weapon_seal = 4,
                                 .next_protector_seal = 9});
}

std::u16string item_name_note(const item_record_t& item) {
    // The entry is tested by itself, because item_caption_name would still return seal texts
    // around an empty name. The choice of entry must match the one made there.
    if (own_text(item, item_note(item).empty() ? caption_index : noted_caption_index).empty()) {
        return {};
    }
    return item_caption_name(item);
}

std::u16string item_note(const item_record_t& item) {
    if (item.is_equipment()) {
        return seal_note(item);
    }
    if (item.info && is_storage_expansion(*item.info)) {
        // Asking for the settings can run a script, which may reload the texts.
        const std::int32_t step = storage_settings().capacity_step;
        // The description of a storage expansion is a format that takes the capacity step, so
        // item_description shows this filled text instead of the raw entry.
        return os::format(own_text(item, description_index), step);
    }
    return {};
}

std::u16string item_description(const item_record_t& item) {
    const std::u16string note = item_note(item);
    return note.empty() ? own_text(item, description_index) : note;
}

} // namespace velmora::data
