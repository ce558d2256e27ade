/*
 * Writes the balloon texts for an item and for a command that may use one. Both entry points open
 * an entry in the viewer and add texts to it at fixed lines, except that equipment_stat_line
 * returns the line where the next text goes, so the phrases or the stack note must come after it.
 * The phrases about an item's passives are first collected in a tally by passive_phrases and then
 * turned into one text by join_phrases. An item that is not identified shows its title and, if
 * asked for, the footer, but no values.
 */
#include "camp/text/description_item.h"

#include "camp/scene/system.h"
#include "camp/text/description_skill.h"
#include "camp/text/description_text.h"
#include "data/tables/passive.h"
#include "data/tables/skill.h"
#include "data/text/text_table.h"
#include "platform/os/format.h"
#include "store/io/io.h"
#include "store/items/item.h"
#include "store/items/prices.h"
#include "store/items/stats.h"
#include "store/items/text.h"
#include "store/passives/holders.h"

#include <array>
#include <cmath>
#include <map>
#include <vector>

namespace velmora::camp {
namespace {

using info::unit_kind_t;

// The text group whose texts 0 to 2 name the three resistances.
constexpr std::int32_t resistance_group = 3;
constexpr std::int32_t resistance_count = 3;
/// A resistance to damage of the kind named by the target, 0 to 2.
constexpr std::int32_t resistance_kind = 5;

// Texts of the general group.
enum item_text : std::int32_t {
    name_note_format = 139,
    stack_note = 209,
    fuel_stack_note = 210,
    stat_plain = 211,
    stat_compared = 212,
    attack_label = 213,
    defence_label = 214,
    magic_label = 215,
    resistance_suffix = 216,
    // The name of parameter i is text 293 + i, so the four parameters use 293 to 296.
    first_parameter = 293,
    phrase_first = 222,
    phrase_next = 223,
    price_label = 224,
};

constexpr std::int32_t stat_line = 13;
constexpr std::int32_t footer_line = 17;

/// Supplies of this kind are fuel: their stack note and some phrases name it.
constexpr std::int32_t fuel = 0x21000062;

const std::u16string& general(std::int32_t id) {
    return bt_text(text_group::general, id);
}

const std::u16string& name_of(std::int32_t id) {
    return bt_text(text_group::names, id);
}

unit_kind_t kind_of(const data::item_record_t& item) {
    return item.info ? item.info->kind : unit_kind_t::none;
}

float flat_of(const info::passiveinf_t& record) {
    return record.values[0];
}

// A fraction: 0.25 stands for 25 percent.
float rate_of(const info::passiveinf_t& record) {
    return record.values[1];
}

// The passive map of an item, by kind.

class passives_t {
public:
    explicit passives_t(const data::item_record_t& item) : map_(data::passive_map_build(item)) {}

    // Entries without a record are left out, so callers can use the pointers unchecked. The
    // records keep the order of the map.
    [[nodiscard]] std::vector<const info::passiveinf_t*> of(std::int32_t kind) const {
        std::vector<const info::passiveinf_t*> records;
        for (const data::passive_entry_t& entry : map_) {
            if (entry.kind == kind && entry.passive.record) {
                records.push_back(entry.passive.record);
            }
        }
        return records;
    }
    [[nodiscard]] bool has(std::int32_t kind) const { return !of(kind).empty(); }

    /// The records of a kind summed by target, in ascending target order. The integer fields are the first record's.
    struct sum_t {
        double flat = 0;
        double rate = 0;
        std::array<std::int32_t, 3> values{};
    };
    [[nodiscard]] std::map<std::int32_t, sum_t> sums(std::int32_t kind) const {
        std::map<std::int32_t, sum_t> sums;
        for (const info::passiveinf_t* record : of(kind)) {
            const auto [at, added] = sums.try_emplace(record->params[0]);
            // The integer fields are taken once per target, while the flat and rate values of
            // later records are added. Rates of 0.25 and -0.25 for one target thus sum to 0.
            if (added) {
                at->second.values = {record->params[1], record->params[2], record->params[3]};
            }
            at->second.flat += flat_of(*record);
            at->second.rate += rate_of(*record);
        }
        return sums;
    }

private:
    data::passive_map_t map_;
};

/// Every colour tag of the text turned red.
std::u16string all_red(std::u16string_view text) {
    std::u16string out;
    std::size_t at = 0;
    while (at < text.size()) {
        // A tag needs a closing bracket and at least one character inside; anything else is copied
        // as it stands. "[00ff00]a[]" becomes "[ff0000]a[]".
        const std::size_t close = text[at] == u'[' ? text.find(u']', at + 1) : std::u16string_view::npos;
        if (close != std::u16string_view::npos && close > at + 1) {
            out += u"[ff0000]";
            at = close + 1;
        } else {
            out += text[at++];
        }
    }
    return out;
}

struct condition_phrase_t {
    std::int32_t condition;
    std::int32_t text;
};

// The order here is the order in which the phrases are added. A condition that is not listed gets
// no phrase.
constexpr condition_phrase_t condition_phrases[] = {
    {0x24000014, 266}, {0x24000001, 267}, {0x24000002, 268}, {0x24000003, 269}, {0x24000004, 270}, {0x24000006, 271},
    {0x24000005, 272}, {0x24000008, 273}, {0x2400000B, 274}, {0x2400000D, 275}, {0x2400000F, 276},
};

// Goes through the table on the outside and the records on the inside, so the order of the records
// does not matter between conditions. Two records with the same condition add the phrase twice,
// which the tally counts. The element picks one of the texts stored under the same id.
void condition_phrases_of(const passives_t& passives, std::int32_t kind, std::size_t element, bool red,
                          tally_text_t& phrases) {
    const auto records = passives.of(kind);
    for (const condition_phrase_t& pair : condition_phrases) {
        for (const info::passiveinf_t* record : records) {
            if (record->params[0] == pair.condition) {
                const std::u16string& text = bt_text(text_group::general, pair.text, element);
                phrases.add(red ? all_red(text) : text);
            }
        }
    }
}

/// Raises or lowers: a parameter by a rate and an amount.
void parameter_phrase(const info::passiveinf_t& record, tally_text_t& phrases) {
    constexpr std::int32_t up_text = 239;
    constexpr std::int32_t down_text = 240;
    // Records with another value in this field add no phrase.
    if (record.params[1] != 1) {
        return;
    }
    // Rounds, because a float rate can lie just below the whole percent: 0.29 is stored as
    // slightly less, and cutting it off would give 28.
    const auto percent = static_cast<std::int32_t>(std::lround(double{rate_of(record)} * 100));
    const auto amount = static_cast<std::int32_t>(std::lround(double{flat_of(record)}));
    const auto both = [](std::int32_t p, std::int32_t a) {
        return a != 0 ? os::format(u"%d%%%-d", p, a) : os::format(u"%d%%", p);
    };
    // The percentage decides between up and down, and the amount decides when the percentage
    // rounds to 0, as for a rate of 0.004.
    if (percent > 0) {
        phrases.add(os::format(general(up_text), both(percent, amount)));
    } else if (percent < 0) {
        // The down text already says that the value falls, so the signs are turned: a rate of -0.2
        // is written as 20%.
        phrases.add(os::format(general(down_text), both(-percent, -amount)));
    } else if (amount > 0) {
        phrases.add(os::format(general(up_text), os::format(u"%d%%", amount)));
    } else if (amount < 0) {
        phrases.add(os::format(general(down_text), os::format(u"%d%%", -amount)));
    }
}

/// Up when either value is above 0, down when either is below, each formatted with the name.
void up_down_phrase(const info::passiveinf_t& record, std::int32_t up, std::int32_t down, const std::u16string& name,
                    tally_text_t& phrases) {
    const float flat = flat_of(record);
    const float rate = rate_of(record);
    if (flat > 0 || rate > 0) {
        phrases.add(os::format(general(up), name));
    }
    // Not an else: an amount of 5 with a rate of -0.1 adds both the up and the down phrase.
    if (flat < 0 || rate < 0) {
        phrases.add(os::format(general(down), name));
    }
}

/// A rate against a named target, when the target has a name.
void target_rate_phrase(const info::passiveinf_t& record, std::int32_t up, std::int32_t down, tally_text_t& phrases) {
    constexpr std::int32_t any_target = static_cast<std::int32_t>(0x80000000);
    constexpr std::int32_t anyone_text = 217;
    const float rate = rate_of(record);
    if (rate == 0) {
        return;
    }
    // The value for any target is not looked up among the names but has a general text of its own.
    const std::u16string& name = record.params[0] == any_target ? general(anyone_text) : name_of(record.params[0]);
    if (!name.empty()) {
        phrases.add(os::format(general(rate > 0 ? up : down), name));
    }
}

// Turns one record into phrases by its kind. The kinds read different fields, and the sign of the
// value mostly chooses the text; a record whose fields for its kind are all 0 adds nothing.
void predicate_phrase(std::int32_t kind, const info::passiveinf_t& record, tally_text_t& phrases) {
    const float flat = flat_of(record);
    const float rate = rate_of(record);
    const auto add = [&](std::int32_t text) { phrases.add(general(text)); };
    switch (kind) {
    case 8: parameter_phrase(record, phrases); break;
    case 97:
        if (flat != 0 || rate != 0) {
            // Here the first integer field chooses between the name of fuel and a general text;
            // kind 115 below looks at the third field and otherwise passes an empty name.
            up_down_phrase(record, 239, 240, record.params[0] == 1 ? name_of(fuel) : general(221), phrases);
        }
        break;
    case 9:
        if (rate > 0) {
            add(241);
        } else if (rate < 0) {
            add(242);
        }
        break;
    case 63: target_rate_phrase(record, 243, 244, phrases); break;
    case 72: target_rate_phrase(record, 245, 246, phrases); break;
    case 115:
        if (flat != 0 || rate != 0) {
            up_down_phrase(record, 251, 252, record.params[2] == 1 ? name_of(fuel) : std::u16string(), phrases);
        }
        break;
    case 10:
        if (record.params[1] > 0) {
            add(237);
        } else if (record.params[1] < 0) {
            add(238);
        }
        break;
    case 15:
        if (flat > 0) {
            add(236);
        }
        break;
    // The amount and the rate speak of two different things here, named by texts 218 and 219, so
    // one record can add two phrases.
    case 105:
        if (flat > 0) {
            phrases.add(os::format(general(249), general(218)));
        } else if (flat < 0) {
            phrases.add(os::format(general(250), general(218)));
        }
        if (rate > 0) {
            phrases.add(os::format(general(249), general(219)));
        } else if (rate < 0) {
            phrases.add(os::format(general(250), general(219)));
        }
        break;
    case 13:
        // A negative amount takes the first of the two texts, while in kinds 9 and 10 a positive
        // value does.
        if (flat < 0) {
            add(247);
        } else if (flat > 0) {
            add(248);
        }
        break;
    case 79:
        // Needs an amount of 0 or more and a rate of 0 or less, not both 0: an amount of 1 with a
        // rate of 0 qualifies, an amount of -1 does not.
        if (flat >= 0 && rate <= 0 && (flat != 0 || rate != 0)) {
            add(253);
        }
        break;
    default: break;
    }
}

// The order in which passive_phrases handles these kinds. A kind added here also needs a case in
// predicate_phrase, or it falls to the default and says nothing.
constexpr std::int32_t predicate_kinds[] = {8, 97, 9, 63, 72, 115, 10, 15, 105, 13, 79};

struct presence_phrase_t {
    std::int32_t kind;
    std::int32_t text;
};
constexpr presence_phrase_t presence_phrases[] = {{12, 235}, {16, 233}, {65, 232}, {14, 234}, {107, 231}};

} // namespace

std::u16string parameter_bonus_text(const data::item_record_t& item) {
    std::u16string text;
    if (!item.info) {
        return text;
    }
    std::array<double, 4> flats{};
    std::array<double, 4> rates{};
    // The item has four slots, and a slot names the parameter it changes, so several slots can add
    // to the same one. Amounts and rates are summed apart.
    for (std::size_t slot = 0; slot < flats.size(); ++slot) {
        const auto change = item.info->item.parameter(slot);
        if (change.used) {
            (change.is_rate ? rates : flats)[static_cast<std::size_t>(change.index)] += change.value;
        }
    }
    bool wrote_slot = false;
    for (std::size_t i = 0; i < flats.size(); ++i) {
        // Fractions are cut off after the summing: two amounts of 0.5 show as 1, and a single one
        // is not shown.
        const auto flat = static_cast<std::int64_t>(flats[i]);
        const auto percent = static_cast<std::int64_t>(rates[i] * 100);
        if (flat == 0 && percent == 0) {
            continue;
        }
        wrote_slot = true;
        text += general(first_parameter + static_cast<std::int32_t>(i));
        // The percentage comes before the amount, so 0.25 and 5 give "+25%+5" after the
        // parameter's name.
        if (percent != 0) {
            text += signed_text(percent) + u'%';
        }
        if (flat != 0) {
            text += signed_text(flat);
        }
        text += u' ';
    }
    std::array<std::int64_t, resistance_count> resist{};
    for (const info::passiveinf_t* record : passives_t(item).of(resistance_kind)) {
        const std::int32_t target = record->params[0];
        // The range check keeps the target usable as an index into resist.
        if (record->params[1] == 1 && target >= 0 && target < resistance_count) {
            // Here each record is cut to a whole percent before it is added, so two rates of 0.125
            // give 12 + 12 = 24.
            resist[static_cast<std::size_t>(target)] += static_cast<std::int64_t>(double{rate_of(*record)} * 100);
        }
    }
    // Leaves before the comparison below, where three zeros would count as equal and be written
    // out.
    if (resist == std::array<std::int64_t, resistance_count>{}) {
        return text;
    }
    const auto resistance = [&](std::u16string names, std::int64_t sum) {
        text += names + general(resistance_suffix) + signed_text(sum) + u"% ";
    };
    // After a parameter text, three equal resistances share one entry with all three names in
    // front of one value. Without a parameter text, or with different values, every resistance
    // that is not 0 gets its own entry.
    if (wrote_slot && resist[0] == resist[1] && resist[1] == resist[2]) {
        std::u16string names;
        for (std::int32_t i = 0; i < resistance_count; ++i) {
            names += bt_text(resistance_group, i);
        }
        resistance(names, resist[0]);
    } else {
        for (std::int32_t i = 0; i < resistance_count; ++i) {
            if (resist[static_cast<std::size_t>(i)] != 0) {
                resistance(bt_text(resistance_group, i), resist[static_cast<std::size_t>(i)]);
            }
        }
    }
    return text;
}

// Returns the line for the text that follows, which is stat_line itself when nothing was written.
// A comparison of 0 means that there is nothing to compare with; any other value is the difference
// to show.
std::int32_t equipment_stat_line(balloon_viewer_t& viewer, const entry_handle_t& handle,
                                 const data::item_record_t& item, std::int32_t comparison) {
    const unit_kind_t kind = kind_of(item);
    if (kind == unit_kind_t::weapon || kind == unit_kind_t::protector) {
        std::int32_t label = defence_label;
        if (kind == unit_kind_t::weapon) {
            label = (item.info->item.equipment_mask() & info::magical_weapon_bit) != 0 ? magic_label : attack_label;
        }
        const std::array<double, 4> stats = data::item_stats(item, viewer.scene().io().player_parameters());
        // The parts are the level, the passive factors, the own parameter and the strength.
        const auto own = static_cast<std::int32_t>(stats[3]);
        // The two parts are added before the fraction is cut off. With stats[0] = 3, stats[1] = 2
        // and stats[3] = 10 the bonus is 5 and the shown total 15.
        const auto bonus = static_cast<std::int32_t>(stats[1] + stats[0]);
        std::u16string line = general(label);
        if (comparison == 0) {
            // The sign is passed as a text of its own, so the number beside it is the absolute
            // value.
            line += os::format(general(stat_plain), own + bonus, bonus, own >= 0 ? u"+" : u"-", std::abs(own));
        } else {
            // A loss is red and a gain blue. The total includes the difference: an own value of
            // 10, a bonus of 5 and a comparison of -3 show 12.
            const std::u16string colour = comparison < 0 ? colour_tag(0xFF, 0x3F, 0x3F) : colour_tag(0x3F, 0x7F, 0xFF);
            line +=
                os::format(general(stat_compared), colour, own + bonus + comparison, bonus, own, colour, comparison);
        }
        line += parameter_bonus_text(item);
        return viewer.add_text(2, handle, stat_line, wstring_t(line), true);
    }
    if (kind == unit_kind_t::consumable) {
        // Only supplies that strike when thrown have an attack; food and potions say nothing of one.
        const auto base = static_cast<std::int32_t>(item.info->item.level_base);
        if (base == 0) {
            return stat_line;
        }
        return viewer.add_text(2, handle, stat_line, wstring_t(os::format(u"%s%d", general(attack_label), base)), true);
    }
    // Equipment that is neither weapon nor protector has just its parameter and resistance
    // bonuses. The blank keeps the text from being empty when there are none.
    if (item.is_equipment()) {
        return viewer.add_text(2, handle, stat_line, wstring_t(parameter_bonus_text(item) + u" "), true);
    }
    return stat_line;
}

// The label and the value are two right-aligned texts on the same line, at columns 81 and 89, so
// values of different lengths end at the same place.
void price_row(balloon_viewer_t& viewer, const entry_handle_t& handle, const data::item_record_t& item) {
    viewer.add_text_right(81, handle, footer_line, wstring_t(colour_tag(0x3F, 0x7F, 0x3F) + general(price_label)),
                          true);
    // An item without info counts as priceless as well, which keeps the next line from
    // dereferencing a null pointer.
    const bool priceless = !item.info || item.info->has(info::unit_flag_t::dungeon_only);
    const std::u16string value = priceless ? u"----" : os::format(u"%d", data::item_scaled_price(*item.info, &item));
    viewer.add_text_right(89, handle, footer_line, wstring_t(value), true);
}

// Collects the phrases in a fixed order. Some kinds add a phrase for every record, so repeats are
// counted; others are tested with has() and add theirs once, however many records there are; kinds
// 57 and 94 are first summed by target.
tally_text_t passive_phrases(const data::item_record_t& item) {
    tally_text_t phrases;
    const passives_t passives(item);
    for ([[maybe_unused]] const info::passiveinf_t* record : passives.of(21)) {
        phrases.add(general(229));
    }
    condition_phrases_of(passives, 2, 7, false, phrases);
    condition_phrases_of(passives, 62, 7, true, phrases);
    condition_phrases_of(passives, 3, 12, false, phrases);
    if (passives.has(19)) {
        phrases.add(general(226));
    }
    for (const auto& [target, sum] : passives.sums(57)) {
        // Works on the sum, so records that cancel each other out say nothing. A target without a
        // name is skipped because the phrase is built around it.
        if ((sum.flat > 0 || sum.rate > 0) && bt_text_find(text_group::names, target)) {
            phrases.add(os::format(general(227), name_of(target)));
        }
    }
    for (const auto& [target, sum] : passives.sums(94)) {
        // The integer fields are themselves ids of general texts, taken from the first record of
        // each target. 0 and 0x80000000 mark a field without a text.
        for (const std::int32_t text : sum.values) {
            if (text != 0 && text != static_cast<std::int32_t>(0x80000000)) {
                phrases.add(general(text));
            }
        }
    }
    if (passives.has(20)) {
        phrases.add(general(228));
    }
    if (passives.has(82)) {
        phrases.add(general(255));
    }
    for (const std::int32_t kind : predicate_kinds) {
        for (const info::passiveinf_t* record : passives.of(kind)) {
            predicate_phrase(kind, *record, phrases);
        }
    }
    for (const presence_phrase_t& phrase : presence_phrases) {
        if (passives.has(phrase.kind)) {
            phrases.add(general(phrase.text));
        }
    }
    if (item.info && item.info->has(info::unit_flag_t::always_cursed)) {
        phrases.add(general(225));
    }
    // This looks at the state of the piece itself, while the flag above belongs to the item's
    // info; an item can get both phrases.
    if (item.is_equipment() && item.is_cursed()) {
        phrases.add(general(230));
    }
    return phrases;
}

// Writes a phrase as often as it was counted. The first one overall gets its own lead-in and the
// others the second: A twice and B once give first A, next A, next B. An empty tally gives an
// empty text, which item_description uses to leave the line out.
std::u16string join_phrases(const tally_text_t& phrases) {
    std::u16string text;
    bool first = true;
    for (const auto& [phrase, count] : phrases.entries()) {
        for (std::int32_t n = 0; n < count; ++n) {
            text += general(first ? phrase_first : phrase_next) + phrase;
            first = false;
        }
    }
    return text;
}

description_t item_description(balloon_viewer_t& viewer, const data::item_record_t& item, std::int32_t comparison,
                               std::int32_t footer_text) {
    const entry_handle_t handle = viewer.open_entry();
    const bool identified = data::item_is_identified(item);
    std::u16string title = data::item_view_text(item, data::item_text::long_name);
    if (identified) {
        if (const std::u16string note = data::item_name_note(item); !note.empty()) {
            title += os::format(general(name_note_format), note);
        }
        // The level takes part in the shortcut lookup for equipment; other items are looked up
        // with 0.
        title += shortcut_keys_text({item.id, item.is_equipment() ? item.level : 0});
    }
    viewer.add_text(0, handle, 1, wstring_t(title), true);
    if (identified) {
        viewer.add_text(2, handle, 5, wstring_t(data::item_description(item)), true);
    }
    if (identified && item.info) {
        if (item.info->kind == unit_kind_t::material) {
            // A material is matched to a skill by its own id; without such a skill there is no
            // effect summary.
            if (const info::skillinf_t* skill = info::skillinf_lookup(item.id)) {
                effect_summary(viewer, handle, *skill, false);
            }
        }
        price_row(viewer, handle, item);
        // Keep the returned line: the phrases or the stack note must start there so that they do
        // not land on the stat text.
        const std::int32_t line = equipment_stat_line(viewer, handle, item, comparison);
        if (item.is_equipment()) {
            if (const std::u16string joined = join_phrases(passive_phrases(item)); !joined.empty()) {
                viewer.add_text(2, handle, line, wstring_t(joined), true);
            }
        } else if (const std::int32_t stack = item.info->item.stack_limit; stack > 1) {
            // Reached by items that are not equipment and that stack to 2 or more; a limit of 1
            // gets no note.
            const std::int32_t note = item.info->item.sub_kind == fuel ? fuel_stack_note : stack_note;
            viewer.add_text(2, handle, line, wstring_t(os::format(general(note), stack)), true);
        }
    }
    // Outside the check for identification, so an unidentified item can have a footer too. It
    // shares its line with the price, which stands at the right.
    if (footer_text != 0) {
        viewer.add_text(2, handle, footer_line, wstring_t(general(footer_text)), true);
    }
    return handle.owner;
}

description_t command_description(balloon_viewer_t& viewer, std::int32_t command_text, const data::item_record_t& item,
                                  std::int32_t unit) {
    constexpr std::int32_t breath_text = 98;
    constexpr std::int32_t sealed_text = 99;
    constexpr std::int32_t fuel_text = 100;
    constexpr std::int32_t supply_condition_text = 101;
    constexpr std::int32_t supply_sleep_text = 102;
    constexpr std::int32_t sleep_condition = 0x24000014;
    constexpr std::int32_t give_condition = 4;
    // Supplies by their sub-kind.
    constexpr std::int32_t food = 0x21000060;
    constexpr std::int32_t breakable = 0x21000061;
    constexpr std::int32_t last_supply = 0x21000063;

    const entry_handle_t handle = viewer.open_entry();
    viewer.add_text(0, handle, 1, wstring_t(command_title(command_text, unit)), true);
    viewer.add_text(0, handle, 5, wstring_t(bt_text(text_group::general, command_text, 1)), true);
    // The commands 86 to 88 speak about the item. The others, and items without info or not
    // identified, end after the title and the explanation.
    const bool uses_item = command_text >= 86 && command_text <= 88;
    if (!uses_item || !item.info || !data::item_is_identified(item)) {
        return handle.owner;
    }
    // The texts written this way lose their marks first, unlike the stat line, which goes to the
    // viewer as it is.
    const auto marks = [&](std::int32_t line, const std::u16string& text) {
        viewer.add_text(2, handle, line, wstring_t(strip_marks(text)), true);
    };
    switch (item.info->kind) {
    case unit_kind_t::consumable:
    // No comparison is wanted, hence 0. The returned line is dropped because no text follows the
    // stat line here.
    case unit_kind_t::weapon: (void)equipment_stat_line(viewer, handle, item, 0); break;
    case unit_kind_t::protector:
        (void)equipment_stat_line(viewer, handle, item, 0);
        // The stat line is already taken by the protector's values, so this note goes to the
        // footer line.
        marks(footer_line, general(breath_text));
        break;
    case unit_kind_t::accessory: marks(stat_line, general(sealed_text)); break;
    case unit_kind_t::material: {
        const std::int32_t sub_kind = item.info->item.sub_kind;
        if (sub_kind == last_supply) {
            // Builds the skill's id from the low 16 bits of the item's id, with bit 0x40 set in
            // every case: 0x0012 and 0x0052 both lead to 0x10000052.
            const std::int32_t skill_id = ((item.id & 0xFFFF) & ~0x40) | 0x10000040;
            const info::skillinf_t* skill = info::skillinf_lookup(skill_id);
            // Both the lookup and the skill's kind must fit, or the supply gets no text.
            if (skill && skill->kind == give_condition) {
                // This condition has a complete sentence of its own. Other conditions are put by
                // name into a common one, and a condition without a name adds nothing.
                if (skill->params[0] == sleep_condition) {
                    marks(stat_line, general(supply_sleep_text));
                } else if (const bt_text_t* name = bt_text_find(text_group::names, skill->params[0])) {
                    marks(stat_line, os::format(general(supply_condition_text), bt_text_wide(name)));
                }
            }
        } else if (sub_kind == fuel) {
            marks(stat_line, general(fuel_text));
        } else if (sub_kind == food || sub_kind == breakable) {
            // These two sub-kinds show the item's own description on the stat line; a sub-kind not
            // tested here leaves that line empty.
            marks(stat_line, data::item_description(item));
        }
        break;
    }
    default: break;
    }
    return handle.owner;
}

} // namespace velmora::camp
