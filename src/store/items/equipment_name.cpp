/*
 * Builds the line of text that describes a piece a unit wears. equipment_name finds the piece in
 * the bag and writes its name; on request it adds the level and the effects. The effects come from
 * a passive map built for that one item, and the helpers append their phrases to one shared string
 * in a fixed order. Since each phrase brings its own leading comma, the list can be joined
 * straight to the name.
 */
#include "store/items/equipment_name.h"

#include "data/tables/passive_kinds.h"
#include "data/text/text_table.h"
#include "foundation/strings/graphemes.h"
#include "platform/os/format.h"
#include "store/items/item.h"
#include "store/items/seals.h"
#include "store/items/text.h"
#include "store/passives/holders.h"
#include "store/passives/queries.h"
#include "store/state/tables.h"

#include <algorithm>
#include <map>

namespace velmora::data {
namespace {

namespace passive = info::passive;

constexpr std::int32_t always_cursed_text = 225;
constexpr std::int32_t drain_text = 226;
constexpr std::int32_t kin_bonus_text = 227;
constexpr std::int32_t critical_text = 228;
constexpr std::int32_t heavy_hit_text = 229;
constexpr std::int32_t cursed_text = 230;

// The entries of such a text. For a condition the first says that it is inflicted, the second that it is resisted.
constexpr std::size_t plain_form = 0;
constexpr std::size_t brief_form = 1;

const std::u16string& phrase(std::int32_t id, std::size_t form = brief_form) {
    return bt_text(text_group::general, id, form);
}

// An empty text adds nothing, not even its comma, and neither does a count of 0 or less. A count
// of 2 gives the phrase twice.
void add(std::u16string& list, const std::u16string& text, std::int32_t times = 1) {
    for (std::int32_t i = 0; i < times && !text.empty(); ++i) {
        list += u"," + text;
    }
}

void add_if(std::u16string& list, bool applies, std::int32_t text_id) {
    add(list, phrase(text_id), applies ? 1 : 0);
}

void add_conditions(std::u16string& list, const passive_map_t& passives) {
    passive_sums_t inflicted = passive_map_sum_by_kind(passive::inflicts, passives);
    passive_sums_t resisted = passive_map_sum_by_kind(passive::resists, passives);
    for (const seal_condition_t& condition : seal_conditions) {
        // That of the extra seal is named once, however often it is there.
        const auto times = [&](passive_sums_t& sums) {
            // The entry is recognised by its address, as the first of seal_conditions, so the loop
            // must bind by reference and that table must keep its order. A sum of 3 names this
            // condition once but any other three times.
            return &condition == seal_conditions ? std::min(sums[condition.id], 1) : sums[condition.id];
        };
        add(list, phrase(condition.text_id, plain_form), times(inflicted));
        add(list, phrase(condition.text_id, brief_form), times(resisted));
    }
}

/// Each character of the name stands for a kin.
void format_graphemes(std::u16string& list, std::u16string_view name) {
    // Going by grapheme keeps a character made of several code units whole. A name of two
    // characters gives two phrases.
    GRAPHEME::EnumGraphemes(name, [&](const GRAPHEME::SSEGMENT& segment) {
        add(list, os::format(phrase(kin_bonus_text), segment.of(name)));
        return true;
    });
}

void add_kin_bonuses(std::u16string& list, const passive_map_t& passives) {
    struct bonus_t {
        double amount = 0;
        double rate = 0;
    };
    // Records are added up per kin before anything is written, so a kin is judged by its total: 10
    // and -10 cancel out and it is not named. The map also fixes the order, by rising kin id.
    std::map<std::int32_t, bonus_t> by_kin;
    for (const auto& [record, count] : passive_records(passive::kin_bonus, passives)) {
        bonus_t& bonus = by_kin[record->params[0]];
        bonus.amount += double{record->amount()} * count;
        bonus.rate += double{record->rate()} * count;
    }
    for (const auto& [kin, bonus] : by_kin) {
        // Either total above zero is enough: an amount of 0 with a rate of 5 is named, while -5
        // with 0 is not.
        if (bonus.amount > 0 || bonus.rate > 0) {
            format_graphemes(list, bt_text(text_group::names, kin));
        }
    }
}

std::u16string effect_list(const item_record_t& item) {
    const passive_map_t passives = passive_map_build(item, item.owner, item.owner == 0);
    std::u16string list;
    // The order of these calls is the order of the phrases in the text.
    add_if(list, passive_map_contains(passive::heavy_hit, passives), heavy_hit_text);
    add_conditions(list, passives);
    add_if(list, passive_map_contains(passive::drain, passives), drain_text);
    add_kin_bonuses(list, passives);
    add_if(list, passive_map_contains(passive::critical, passives), critical_text);
    // The two curse phrases are independent: one goes by the item's kind of record, the other by
    // its present state. A piece can show both.
    add_if(list, item_info_has(item, info::unit_flag_t::always_cursed), always_cursed_text);
    add_if(list, is_worn_and_cursed(item), cursed_text);
    return list;
}

} // namespace

std::u16string equipment_name(std::int32_t owner, info::unit_kind_t kind, bool short_form, bool extra) {
    const std::vector<item_record_t>& bag = item_list(item_container_t::items).records;
    const auto item = std::ranges::find_if(bag, [&](const item_record_t& record) {
        // The info test must come before the kind is read through it. Since the search stops at
        // the first match, bag order decides if several match.
        return record.is_equipment() && record.owner == owner && record.info && record.info->kind == kind;
    });
    if (item == bag.end()) {
        return {};
    }
    std::u16string text = item_view_text(*item, short_form ? item_text::short_name : item_text::long_name);
    if (extra) {
        // Only kinds that take seals show a level, and a level of 0 is left out. The sign is
        // always written, as in +3 or -1, and the effects follow directly.
        text += takes_seals(kind) && item->level != 0 ? os::format(u"%+d", item->level) : u"";
        text += effect_list(*item);
    }
    return text;
}

} // namespace velmora::data
