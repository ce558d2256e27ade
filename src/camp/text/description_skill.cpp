/*
 * Fills one help balloon entry for a skill or passive: a heading, a description and a right-hand
 * column of coloured effect lines. Table rows found under the skill's id go through
 * effect_line_text, which picks a label and formats the numbers, and the strings go to a writer
 * that folds equal neighbours into one counted line. The writer holds a line back until a
 * different one arrives, so the walk must end with a flush. An empty string means no line all
 * along this path.
 */
#include "camp/text/description_skill.h"

#include "camp/scene/system.h"
#include "data/tables/passive.h"
#include "data/tables/passive_kinds.h"
#include "data/tables/skill.h"
#include "data/text/text_table.h"
#include "foundation/util/numeric.h"
#include "platform/os/format.h"
#include "store/io/io.h"

#include <cmath>
#include <limits>

namespace velmora::camp {
namespace {

// Texts of the general group.
constexpr std::int32_t name_note_text = 139;
constexpr std::int32_t passive_source_text = 140;
constexpr std::int32_t party_source_text = 195;
constexpr std::int32_t conditional_text = 291;

constexpr std::int32_t passive_id_top = 0x13;
constexpr std::int32_t no_value_id = 0x7FFF;
constexpr std::size_t name_note_index = 2;

constexpr double summary_column = 89;
constexpr std::int32_t first_line = 1;
constexpr std::int32_t line_step = 4;

// Effect kinds of the rows.
constexpr std::int32_t change_by_flags = 2;
constexpr std::int32_t change_by_index = 3;
constexpr std::int32_t calls_skill = 84;
constexpr std::int32_t calls_skill_too = 86;

struct effect_label_t {
    std::int32_t text = 0; ///< 0: the row has no line.
    std::uint8_t red = 0, green = 0, blue = 0;
    // Writes the rate even when it is 1 beside an addend: with rate 1 and addend 20 a magic row
    // reads label, x100%, +20, an attack row just label, +20.
    bool always_rate = false;
};

constexpr effect_label_t green_label(std::int32_t text) {
    return {text, 0x3F, 0x7F, 0x3F, false};
}
constexpr effect_label_t attack_label{294, 0xFF, 0x40, 0x20, false};
constexpr effect_label_t magic_label{296, 0x40, 0x20, 0xFF, true};

constexpr bool bit(std::uint8_t byte, int n) {
    return (byte >> n & 1) != 0;
}

effect_label_t label_of(const info::skillinf_t& row) {
    const auto first = static_cast<std::uint8_t>(row.params.byte(0, 0));
    const auto second = static_cast<std::uint8_t>(row.params.byte(0, 1));
    if (row.kind == change_by_flags) {
        // Any of these bits suppresses the line whatever else is set, so this test has to come
        // first. The later tests also rank by order: 288 wins over 292 when both their bits are
        // set.
        if (bit(second, 3) || bit(first, 4) || bit(first, 5)) {
            return {};
        }
        if (bit(second, 4)) {
            return green_label(288);
        }
        if (bit(first, 2)) {
            return green_label(292);
        }
        if (bit(first, 3)) {
            return green_label(293);
        }
        if (bit(first, 1)) {
            return magic_label;
        }
        // Reached when none of the tested bits is set, so such a row still gets a line.
        return attack_label;
    }
    // Here params[2] is a plain number, not a set of bits; anything outside 1 to 4 gives no line.
    if (row.kind == change_by_index) {
        switch (row.params[2]) {
        case 1: return green_label(293);
        case 2: return attack_label;
        case 3: return green_label(295);
        case 4: return magic_label;
        default: return {};
        }
    }
    return {};
}

/// A rate or a factor: percent to the nearest even, or the plain factor.
std::u16string factor_text(double value, bool factor) {
    // Both forms are rounded to whole percent first: 1.234 becomes 123 and prints as 123% or 1.23.
    const double percent = round_half_even((std::isnan(value) ? 1.0 : value) * 100);
    return factor ? os::format(u"%g", percent / 100) : os::format(u"%g%%", percent);
}

/// The weight of a skill's lines: a skill that strikes twice counts them twice, unless it is a plain attack.
std::int32_t weight_of(const info::skillinf_t& skill) {
    return skill.has(info::skill_flag_t::strikes_twice) && !skill.has(info::skill_flag_t::normal_attack) ? 2 : 1;
}

// Keeps one text pending with its count. It holds references, so the viewer and the handle must
// outlive it, and its destruction writes nothing.
class summary_writer_t {
public:
    summary_writer_t(balloon_viewer_t& viewer, const entry_handle_t& handle) : viewer_(viewer), handle_(handle) {}

    /// Whether the text started a new line, which ends the walk that gave it.
    bool take(const std::u16string& text, std::int32_t weight) {
        if (text.empty()) {
            return false;
        }
        // Only the text directly before is compared, colour tags included: A, A, B, A with weight
        // 1 each gives (A)x2, B and A.
        if (!pending_.empty() && pending_ == text) {
            count_ += weight;
            return false;
        }
        // The old line has to go out before its text and count are overwritten. The first text
        // finds nothing to write, yet it too counts as a new line.
        flush();
        pending_ = text;
        count_ = weight;
        return true;
    }

    void flush() {
        if (count_ != 0 && !pending_.empty()) {
            const std::u16string line = count_ == 1 ? pending_ : os::format(u"(%s)x%d", pending_, count_);
            viewer_.add_text_right(summary_column, handle_, line_, wstring_t(line));
            // Lines land at 1, 5, 9 and so on; the position moves only when something was written.
            line_ += line_step;
        }
        pending_.clear();
        count_ = 0;
    }

private:
    balloon_viewer_t& viewer_;
    const entry_handle_t& handle_;
    std::int32_t line_ = first_line;
    std::u16string pending_;
    std::int32_t count_ = 0;
};

const std::u16string& general(std::int32_t id) {
    return bt_text(text_group::general, id);
}

/// The note that names the skill that gives a shared passive to the party, or empty.
std::u16string passive_source_note(std::int32_t id) {
    for (const info::passiveinf_t& record : info::find_passives(info::passive_set::party)) {
        // The first match wins. A record whose source is no_value_id is passed over and the search
        // goes on.
        if (record.kind != info::passive::shared_ability || record.params[0] != id || record.params[3] == no_value_id) {
            continue;
        }
        const std::int32_t source = record.params[3];
        const std::u16string& name = source == 0 ? general(party_source_text) : bt_text(text_group::names, source);
        return os::format(general(passive_source_text), name);
    }
    return {};
}

} // namespace

std::u16string effect_value_text(const std::u16string& label, std::u16string_view colour, double addend, double rate,
                                 double outer, bool always_rate, bool factor, bool marked) {
    // NaN compares unequal to 0 and to 1, so without the isnan tests a NaN addend or outer factor
    // would be printed.
    const bool has_addend = !std::isnan(addend) && addend != 0;
    const bool has_outer = !std::isnan(outer) && outer != 1;
    std::u16string text;
    if (has_outer) {
        text += u'(';
    }
    if (marked) {
        text += colour_tag(0x03, 0x72, 0x51) + general(conditional_text) + std::u16string(colour_end) + u'x';
    }
    // A rate of 0 drops the label along with the rate and leaves the addend alone, such as +30.
    if (std::isnan(rate) || rate != 0) {
        text += std::u16string(colour) + label + std::u16string(colour_end);
        // NaN also differs from 1, so it is written as x100% even beside an addend.
        if (always_rate || rate != 1 || !has_addend) {
            text += u'x' + factor_text(rate, factor);
        }
    }
    if (has_addend) {
        text += addend > 0 ? os::format(u"+%g", addend) : os::format(u"-%g", -addend);
    }
    // Rate 1.5, addend 10 and outer factor 2 give (label x150%+10)x200%.
    if (has_outer) {
        text += u")x" + factor_text(outer, factor);
    }
    return text;
}

std::u16string effect_line_text(bool hide_values, const info::skillinf_t& row) {
    const effect_label_t label = label_of(row);
    if (label.text == 0) {
        return {};
    }
    const auto third = static_cast<std::uint8_t>(row.params.byte(0, 2));
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    // Hidden values go in as addend 0 and NaN factors, which shrinks the line to its label and
    // x100%, or x1 when bit 7 is set.
    return effect_value_text(general(label.text), colour_tag(label.red, label.green, label.blue),
                             hide_values ? 0.0 : double{row.bias}, hide_values ? nan : double{row.scale},
                             hide_values ? nan : double{row.ratio}, label.always_rate, bit(third, 7), bit(third, 2));
}

void effect_summary(balloon_viewer_t& viewer, const entry_handle_t& handle, const info::skillinf_t& skill,
                    bool hide_values) {
    summary_writer_t writer(viewer, handle);
    const std::int32_t weight = weight_of(skill);
    for (const info::skillinf_t& row : info::skill_table.equal_range(skill.id | info::effect_line_bit)) {
        if (row.kind == calls_skill || row.kind == calls_skill_too) {
            const info::skillinf_t* called = info::skillinf_lookup(row.params[0]);
            if (!called) {
                continue;
            }
            // The called skill's own weight counts here, not the caller's.
            const std::int32_t inner_weight = weight_of(*called);
            // Calls are followed one level deep: a calling row met in here has no label, so its
            // text is empty and is ignored. Skills that call each other therefore cannot loop.
            for (const info::skillinf_t& inner : info::skill_table.equal_range(called->id | info::effect_line_bit)) {
                // This break leaves only the called skill's rows; the outer walk goes on with the
                // same writer, so an equal text from the next row still adds to the count.
                if (writer.take(effect_line_text(hide_values, inner), inner_weight)) {
                    break;
                }
            }
            continue;
        }
        if (writer.take(effect_line_text(hide_values, row), weight)) {
            break;
        }
    }
    writer.flush();
}

description_t skill_description(balloon_viewer_t& viewer, std::int32_t id,
                                std::pair<std::int32_t, std::int32_t> shortcut_key, const info::skillinf_t* record) {
    const entry_handle_t handle = viewer.open_entry();
    const bt_text_t* const note_name = bt_text_find_indexed(text_group::names, id, name_note_index);
    const std::u16string note = note_name ? os::format(general(name_note_text), bt_text_wide(note_name)) : u"";
    const std::u16string& name = bt_text(text_group::names, id);
    // The top byte of the id marks a passive: 0x13000005 shifted by 24 is 0x13. The unsigned cast
    // keeps a set top bit from being smeared down by the shift.
    if ((static_cast<std::uint32_t>(id) >> 24) == passive_id_top) {
        viewer.add_text(0, handle, 1, wstring_t(name + note), true);
        if (const std::u16string source = passive_source_note(id); !source.empty()) {
            viewer.add_text(40, handle, 1, wstring_t(source), true);
        }
    } else {
        viewer.add_text(0, handle, 1, wstring_t(name + note + shortcut_keys_text(shortcut_key)), true);
    }
    io_t& io = viewer.scene().io();
    const std::int32_t line = viewer.add_text(2, handle, 5, wstring_t(io.entry_name(id, record)), true);
    if (record) {
        // Read once from the skill's own record, this bit hides the numbers of all its lines,
        // those of called skills included.
        const bool hide =
            record->kind == change_by_flags && bit(static_cast<std::uint8_t>(record->params.byte(0, 0)), 6);
        effect_summary(viewer, handle, *record, hide);
    }
    // Without a record the note is looked up with id 0. It goes on the line that add_text gave
    // back for the description.
    if (const std::u16string extra = io.entry_note(record ? record->id : 0); !extra.empty()) {
        viewer.add_text(2, handle, line, wstring_t(extra), true);
    }
    return handle.owner;
}

} // namespace velmora::camp
