/*
 * Lays out a companion's sheet in one balloon entry, with current values beside those that a
 * pending change would give. The describe functions pack a menu's request into a valet_sheet_t,
 * valet_description_entry picks the reference level, and valet_description finds the record and
 * runs a sheet_writer_t over it. The writer fixes the current and previewed levels, ranks and
 * points in its constructor, then writes block after block at fixed columns and lines of the same
 * entry. Previews that need altered companion data are worked out under a level guard, while the
 * writer keeps its own copy of the record for the current values.
 */
#include "camp/text/description_valet.h"

#include "camp/scene/system.h"
#include "camp/show/figure.h"
#include "camp/text/power_list.h"
#include "data/config.h"
#include "data/tables/condition.h"
#include "data/tables/level.h"
#include "data/tables/master.h"
#include "data/tables/passive.h"
#include "data/tables/passive_kinds.h"
#include "data/text/text_table.h"
#include "platform/os/format.h"
#include "store/io/io.h"
#include "store/passives/holders.h"
#include "store/passives/parameters.h"
#include "store/rules/difficulty.h"
#include "store/state/tables.h"
#include "store/valets/growth.h"
#include "store/valets/level_guard.h"
#include "store/valets/valets.h"
#include "store/valets/youkon.h"
#include "store/valets/youriki.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <optional>

namespace velmora::camp {
namespace {

constexpr std::int32_t resistance_group = 3;
constexpr std::int32_t resistance_count = 3;
constexpr std::int32_t resistance_kind = 5;
constexpr std::int32_t trait_kind = 138;
constexpr std::size_t short_name_index = 2;

// Texts of the general group.
enum sheet_text : std::int32_t {
    arrow = 4,
    hidden_value = 17,
    build_title = 150,
    build_label = 149,
    grade_label = 163,
    level_label = 201,
    exp_level_label = 202,
    next_label = 203,
    first_parameter_label = 204,
    grid_label = 208,
};

constexpr std::int32_t build_limit_cell = 188;
constexpr std::int32_t default_build_limit = 50;
constexpr std::int32_t rank_count_cell = 198;

constexpr std::uint32_t rising_colour = 0xFF6AB5FF;
constexpr float underline_width = 2.5F;
constexpr std::int32_t slot_count = 10;

std::u16string label_tag() {
    return colour_tag(0x3F, 0x7F, 0x3F);
}
std::u16string rise_tag() {
    return colour_tag(0x3F, 0x7F, 0xFF);
}
std::u16string fall_tag() {
    return colour_tag(0xFF, 0x3F, 0x3F);
}

const std::u16string& general(std::int32_t id) {
    return bt_text(text_group::general, id);
}

// The label colour is left open, so text appended to the result must start with "[]" or a colour
// of its own, as build_points does.
std::u16string label(std::int32_t id) {
    return label_tag() + general(id);
}

std::u16string number(std::int32_t value) {
    return os::format(u"%I32i%s", value, u"");
}

// Element 0 is left out of the sum; the allotments start at index 1.
std::int32_t total(const data::youkon_t& youkon) {
    return std::accumulate(youkon.begin() + 1, youkon.end(), 0);
}

/// The preview's points by allotment; points for the whole are counted in the sum only.
struct build_counts_t {
    data::youkon_t by_allotment{};
    std::int32_t sum = 0;
};

// Splits a preview into what changes the parameters and what changes the shown total. A count of 5
// at index 2 gives by_allotment[2] = 5 and sum = 5; the same count at youkon_total gives only sum
// = 5. Any index outside the range leaves all counts at 0, which reads as no change.
build_counts_t counts_of(const build_preview_t& preview) {
    build_counts_t counts;
    if (preview.index >= 1 && preview.index <= 3) {
        counts.by_allotment[static_cast<std::size_t>(preview.index)] = preview.count;
    }
    if (preview.index >= 1 && preview.index <= data::youkon_total) {
        counts.sum = preview.count;
    }
    return counts;
}

data::parameters_t parameters_at(const info::unitinf_t& unit, std::int32_t level, std::int32_t rank) {
    const auto sources = info::master_entries_for_level(unit.id, level, rank);
    return data::unit_parameter_values(data::unit_growth_values(unit, level), unit, sources);
}

/// Keeps what the figure display hands out for as long as the entry lives.
class held_part_t final : public balloon_part_t {
public:
    explicit held_part_t(std::shared_ptr<void> held) : held_(std::move(held)) {}
    void build(draw::has_children_t&, std::vector<std::shared_ptr<draw::node_t>>&,
               const balloon_viewer_t&) const override {}

private:
    std::shared_ptr<void> held_;
};

class sheet_writer_t {
public:
    // The initialisers build on each other, so the order in which the members are declared
    // matters: id_ comes before unit_ and rank_, and the levels before the sums made from them.
    // With a stored level of 20, an experience level of 23 and 2 extra levels, level_ is 23 and
    // shown_level_ 25; without the flag both are 20. A rank amount is subtracted, so rank 3 with
    // amount -2 shows 5.
    sheet_writer_t(balloon_viewer_t& viewer, const valet_sheet_t& sheet, std::int32_t reference,
                   const data::valet_record_t& valet)
        : viewer_(viewer), sheet_(sheet), reference_(reference), valet_(valet), id_(sheet.unit_id),
          unit_(info::find_unitinf(id_)), rank_(data::ryriki_value(id_)),
          shown_rank_(sheet.exp.flag ? rank_ - sheet.exp.amount : rank_), stored_level_(valet.level.level),
          exp_level_(data::valet_level_state(valet)), level_(sheet.extra_level_flag ? exp_level_ : stored_level_),
          shown_level_(sheet.extra_level_flag ? level_ + sheet.extra_levels : stored_level_),
          counts_(counts_of(sheet.build)) {}

    description_t write() {
        // The entry has to be open before any block runs, since each of them writes through
        // handle_.
        handle_ = viewer_.open_entry();
        title();
        grid();
        build_points();
        grade();
        level_block();
        parameters();
        powers();
        figure();
        return handle_.owner;
    }

private:
    void text(double column, std::int32_t line, const std::u16string& text) {
        viewer_.add_text(column, handle_, line, wstring_t(text));
    }
    void right(double column, std::int32_t line, const std::u16string& text) {
        viewer_.add_text_right(column, handle_, line, wstring_t(text));
    }

    void title() {
        text(0, 1, bt_text(text_group::names, id_));
        if (sheet_.shortcut_key.first != 0) {
            viewer_.add_text(30, handle_, 1, wstring_t(shortcut_keys_text(sheet_.shortcut_key)), true);
        }
    }

    // Without a unit record there is nothing to work out by level, so the passives filed under the
    // id serve as both lists and the grid shows no rise. Otherwise the two lists differ by the
    // previewed levels and rank.
    void passive_lists(std::vector<const info::passiveinf_t*>& current,
                       std::vector<const info::passiveinf_t*>& preview) const {
        if (!unit_) {
            for (const info::passiveinf_t& record : info::find_passives(id_)) {
                current.push_back(&record);
            }
            preview = current;
            return;
        }
        current = valet_passives_at(id_, stored_level_, rank_);
        const std::int32_t preview_level = stored_level_ + (sheet_.extra_level_flag ? sheet_.extra_levels : 0);
        preview = valet_passives_at(id_, preview_level, shown_rank_);
    }

    void grid() {
        std::vector<const info::passiveinf_t*> current;
        std::vector<const info::passiveinf_t*> preview;
        passive_lists(current, preview);
        affinity_map_t now;
        affinity_map_t then;
        collect_affinity(current, now);
        collect_affinity(preview, then);

        const bool narrow = reference_ == narrow_reference_level;
        const std::int32_t line = narrow ? 18 : 17;
        const double start = narrow ? 2 : 18;
        text(start, line, label(grid_label));
        double column = start + 0.25;
        const auto cell = [&](std::int32_t key, const std::u16string& name) {
            // The column moves on before the cell is written, so in the wide layout the first cell
            // stands at 18 + 0.25 + 5.25 = 23.5 and the next at 28.75. A name that is not found
            // makes no cell and leaves no gap.
            column += 5.25;
            // Indexing the map adds a (0, 0) pair for a key that no passive touched, and
            // affinity_class turns that into the neutral class.
            const affinity_t before = affinity_class(now[key]);
            const affinity_t after = affinity_class(then[key]);
            // Only a better class gets the rising colour. A worse or equal one keeps the colour of
            // the class it ends in, so a loss is seen from its new class alone.
            const std::uint32_t colour = after.affinity > before.affinity ? rising_colour : after.colour;
            text(column, line, label_tag() + name);
            // The mask drops the alpha byte, because the inline tag holds six hex digits:
            // 0xFF6AB5FF becomes [6ab5ff].
            text(column + 2.05, line, os::format(u"[%06x]%s", colour & 0xFFFFFF, general(after.text)));
        };
        for (const info::conditioninf_t& condition : info::condition_table.records()) {
            if (!condition.has(info::condition_flag_t::shown_in_companion_sheet)) {
                continue;
            }
            if (const bt_text_t* name = bt_text_find_indexed(text_group::names, condition.id, short_name_index)) {
                cell(condition.id, bt_text_wide(name));
            }
        }
        // Extra room that sets the resistances apart from the conditions before them.
        column += 1.05;
        for (std::int32_t resistance = 0; resistance < resistance_count; ++resistance) {
            if (const bt_text_t* name = bt_text_find(resistance_group, resistance)) {
                cell(resistance, bt_text_wide(name));
            }
        }
        // Traits come from the current passives only, so a trait that the preview would add is not
        // listed. The joined text is right-aligned to column 89 and grows to the left.
        std::u16string traits;
        for (const info::passiveinf_t* record : current) {
            if (record->kind == trait_kind) {
                traits += u" " + general(record->params[0]);
            }
        }
        if (!traits.empty()) {
            right(89, 17, traits);
        }
    }

    // A reset counts from zero instead of from the points already placed. With 30 placed and 5
    // more previewed the block shows 35; a reset with a count of 5 shows 5.
    void build_points() {
        const build_preview_t& preview = sheet_.build;
        const std::int32_t points = (preview.reset ? 0 : total(valet_.youkon)) + counts_.sum;
        const std::int32_t limit = config_int_or(build_limit_cell, default_build_limit);
        // A delta other than 0 decides the colour even against the sign of the count, and the
        // count decides when delta is 0. A reset stays uncoloured, whatever its total.
        const std::int32_t direction = preview.delta != 0 ? preview.delta : counts_.sum;
        std::u16string tag;
        if (!preview.reset && direction != 0) {
            tag = direction > 0 ? rise_tag() : fall_tag();
        }
        text(75, 1, general(build_title));
        // The label ends where its number begins: in some languages it is wider than the room before the number.
        right(89, 1, label(build_label) + os::format(u"[] %s%d[] / %2d", tag, points, limit));
        if (sheet_.focus == valet_focus_t::build) {
            viewer_.add_under_line(handle_, 1, underline_width, 75, 89);
        }
    }

    void grade() {
        std::u16string tag;
        if (sheet_.exp.flag && sheet_.exp.amount != 0) {
            // The colours look reversed because the amount is taken off the rank: a negative
            // amount raises the shown rank.
            tag = sheet_.exp.amount < 0 ? rise_tag() : fall_tag();
        }
        text(57, 1, label(grade_label));
        right(66.9, 1, os::format(u"%s%d[] /", tag, shown_rank_));
        // The second figure is looked up one past the current rank, not the previewed one, and
        // stops at the configured count: with a count of 20, rank 3 looks up 4 and rank 20 stays
        // at 20. The inner max keeps the upper bound from falling below 0, since std::clamp is
        // undefined when its bounds are reversed.
        const std::int32_t index = std::clamp(rank_ + 1, 0, std::max(config_int_or(rank_count_cell, 0), 0));
        right(71, 1, number(data::rank_value(index)));
        if (sheet_.focus == valet_focus_t::grade) {
            viewer_.add_under_line(handle_, 1, underline_width, 57, 71);
        }
    }

    void level_block() {
        text(2, 5, label(level_label));
        // Only a reference level above 0 replaces the stored level; the two negative markers and 0
        // fall back to it.
        right(15, 5, number(reference_ > 0 ? reference_ : stored_level_));
        // The last line of the fixed rows, from which the rows below are placed. Leaving out the
        // experience row in the narrow layout moves them and the underline up by 4 lines.
        std::int32_t last = 5;
        if (reference_ != narrow_reference_level) {
            text(4, 9, label(exp_level_label));
            right(15, 9, number(exp_level_));
            last = 9;
        }
        const std::int32_t shown = level_ + sheet_.extra_levels;
        if (sheet_.extra_level_flag && shown != level_) {
            const std::u16string tag = shown > level_ ? rise_tag() : fall_tag();
            text(3, last + 4, tag + general(arrow) + std::u16string(colour_end));
            right(15, last + 4, tag + number(shown) + std::u16string(colour_end));
        }
        // The row for the next level uses the same line as the previewed level, so the two must
        // exclude each other. It is left out under the flag even when the extra levels are 0 and
        // no previewed level is shown.
        if (!sheet_.extra_level_flag) {
            const bool no_experience = data::current_difficulty().has(info::difficulty_flag_t::no_experience);
            text(2, last + 4, label(next_label));
            right(15, last + 8, number(no_experience ? 0 : data::valet_exp_to_next(id_)));
        }
        if (sheet_.focus == valet_focus_t::level) {
            viewer_.add_under_line(handle_, last, underline_width, 2, 15);
        }
    }

    // The level test compares with the stored level, not with level_. A request for 0 extra levels
    // therefore still counts as a change when experience gives 23 and 20 is stored.
    [[nodiscard]] bool previews_change() const {
        const bool level = sheet_.extra_level_flag && shown_level_ != stored_level_;
        const bool build = sheet_.build.reset || counts_.sum != 0;
        const bool exp = sheet_.exp.flag && sheet_.exp.amount != 0;
        return level || build || exp;
    }

    void parameters() {
        io_t& io = viewer_.scene().io();
        // In a battle with a floor list that is not empty, the values give way to a placeholder
        // text and no preview is worked out, as its numbers would give away what is hidden.
        const bool hidden = io.in_battle() && !io.floor_list_empty();
        data::parameters_t now{};
        std::optional<data::parameters_t> then;
        if (unit_) {
            now = parameters_at(*unit_, stored_level_, rank_);
            if (!hidden && previews_change()) {
                // The guard is taken before the live record is changed and lasts until the
                // previewed parameters are done. parameters_at takes a level and a rank but no
                // points, which is why the previewed points have to be put into the record first.
                const data::valet_level_guard_t guard(id_);
                // Starts from the writer's own copy, or from zeros for a reset, and adds the
                // preview per allotment: 4, 6, 0 with 5 more in the second gives 4, 11, 0. Points
                // given for the whole change no allotment here.
                data::youkon_t youkon = sheet_.build.reset ? data::youkon_t{} : valet_.youkon;
                for (std::size_t i = 1; i < youkon.size(); ++i) {
                    youkon[i] += counts_.by_allotment[i];
                }
                if (data::valet_record_t* const record = data::edit_valet(id_)) {
                    record->youkon = youkon;
                }
                then = parameters_at(*unit_, shown_level_, shown_rank_);
            }
        }
        for (std::size_t i = 0; i < now.size(); ++i) {
            // Rows are 4 lines apart, at 1, 5, 9 and so on, and their labels are consecutive text
            // ids in the order of the parameters.
            const auto line = static_cast<std::int32_t>(1 + 4 * i);
            text(18, line, label(first_parameter_label + static_cast<std::int32_t>(i)));
            const auto value = static_cast<std::int32_t>(now[i]);
            right(27, line, hidden ? general(hidden_value) : number(value));
            if (!then) {
                continue;
            }
            // Compared as the whole numbers that are printed, so two equal figures never get a
            // rise or fall colour. The arrow and the second figure appear even for an unchanged
            // row, just without colour.
            const auto previewed = static_cast<std::int32_t>((*then)[i]);
            std::u16string tag;
            if (previewed != value) {
                tag = previewed > value ? rise_tag() : fall_tag();
            }
            const std::u16string end = tag.empty() ? u"" : std::u16string(colour_end);
            text(27.5, line, tag + general(arrow) + end);
            right(34, line, tag + number(previewed) + end);
        }
    }

    void powers() {
        // Declared outside the guard's block so that the list outlives the guard, which covers
        // only the building of the list and not its layout.
        std::vector<camp_hooks_t::power_entry_t> list;
        {
            const data::valet_level_guard_t guard(id_);
            list = valet_power_list(id_, shown_level_, shown_rank_, rise_tag());
        }
        std::int32_t k = 0;
        for (const camp_hooks_t::power_entry_t& power : list) {
            const info::ranged_entry_t* entry = power.master;
            if (entry && entry->from == info::ranged_entry_t::open && entry->to >= 1 && entry->to < slot_count) {
                text(69.5, 4 * entry->to + 1, power.text);
                continue;
            }
            if (k == 0) {
                text(35.5, 5, power.text);
            } else {
                text(k % 2 == 1 ? 35.5 : 52.5, (k - 1) / 2 * 4 + 9, power.text);
            }
            ++k;
        }
    }

    void figure() {
        if (sheet_.figure != 0 && handle_.parts) {
            // The result is handed to the entry's parts because the writer is gone once the sheet
            // is written. Without parts, or when no figure is given back, the sheet simply goes
            // without one.
            if (std::shared_ptr<void> shown = show_figure(viewer_.scene(), id_)) {
                handle_.parts->push_back(std::make_shared<held_part_t>(std::move(shown)));
            }
        }
    }

    balloon_viewer_t& viewer_;
    const valet_sheet_t& sheet_;
    std::int32_t reference_;
    // A copy, so the points read from it stay the original ones while parameters() edits the live
    // record.
    const data::valet_record_t valet_;
    std::int32_t id_;
    const info::unitinf_t* unit_;
    std::int32_t rank_;
    std::int32_t shown_rank_;
    std::int32_t stored_level_;
    std::int32_t exp_level_;
    std::int32_t level_;       ///< From experience with the extra levels, else stored.
    std::int32_t shown_level_; ///< The level that the previews and the powers are for.
    build_counts_t counts_;
    entry_handle_t handle_;
};

} // namespace

// The stack holds weak pointers, so a menu switches its flag off just by letting go of it; expired
// ones are removed when the next sheet outside a battle is asked for.
std::vector<std::weak_ptr<bool>>& valet_preview_flags() {
    static std::vector<std::weak_ptr<bool>> flags;
    return flags;
}

// Rates become whole percents, rounded to the nearest: 0.8 gives 80 and -0.8 gives -80, while
// 0.004 gives 0 and counts as nothing. The tests run from strongest to weakest with the positive
// side first, so a pair of 0.01 and -0.9 is still class 1.
affinity_t affinity_class(const affinity_pair_t& pair) {
    const auto a = static_cast<std::int32_t>(100 * pair.first + 0.5);
    const auto b = -static_cast<std::int32_t>(0.5 - 100 * pair.second);
    if (a >= 100) {
        return {3, 0xFF000000, 259};
    }
    if (a >= 80) {
        return {2, 0xFF0000F0, 260};
    }
    if (a >= 1) {
        return {1, 0xFF0090F0, 261};
    }
    if (b <= -80) {
        return {-2, 0xFFF09000, 263};
    }
    if (b <= -1) {
        return {-1, 0xFFF00000, 262};
    }
    return {0, 0xFFA0A0A0, 264};
}

// Rates for the same key are not added up; the largest on each side wins, so 0.3 and 0.5 give 0.5.
// Results merge into whatever the map already holds, so a caller who wants one list alone must
// pass an empty map.
void collect_affinity(const std::vector<const info::passiveinf_t*>& passives, affinity_map_t& map) {
    for (const info::passiveinf_t* record : passives) {
        if (record->kind != info::passive::resists && record->kind != resistance_kind) {
            continue;
        }
        auto& [positive, negative] = map[record->params[0]];
        const double rate = record->rate();
        if (rate > 0) {
            positive = std::max(positive, rate);
        } else if (rate < 0) {
            negative = std::min(negative, rate);
        }
    }
}

std::vector<const info::passiveinf_t*> valet_passives_at(std::int32_t unit_id, std::int32_t level, std::int32_t rank) {
    std::vector<const info::passiveinf_t*> list;
    const info::unitinf_t* const unit = info::find_unitinf(unit_id);
    if (!unit) {
        return list;
    }
    // Declared ahead of the loop, together with the sources, so that both last while the entries
    // are read. The list itself carries plain pointers to the records and owns none of them.
    data::passive_map_ptr holder;
    const auto sources = info::master_entries_for_level(unit_id, level, rank);
    for (const data::passive_entry_t& entry : data::valet_holder_map(holder, *unit, sources, false)) {
        if (entry.passive.record) {
            list.push_back(entry.passive.record);
        }
    }
    return list;
}

description_t valet_description(balloon_viewer_t& viewer, const valet_sheet_t& sheet, std::int32_t reference_level) {
    const data::valet_record_t* const valet = sheet.unit_id != 0 ? data::find_valet(sheet.unit_id) : nullptr;
    if (!valet) {
        return {};
    }
    // The temporary writer lives until the end of this statement, which covers its reference to
    // the sheet. Only the owner leaves the function, and an empty one when no record was found.
    return sheet_writer_t(viewer, sheet, reference_level, *valet).write();
}

description_t valet_description_entry(balloon_viewer_t& viewer, const valet_sheet_t& sheet) {
    if (!viewer.scene().io().in_battle()) {
        auto& flags = valet_preview_flags();
        // Clears expired flags from the top only; one below a live flag waits until it comes to
        // the top. The flag left on top decides alone, so if it is false, a true one beneath it
        // has no effect.
        while (!flags.empty() && flags.back().expired()) {
            flags.pop_back();
        }
        if (const std::shared_ptr<bool> top = flags.empty() ? nullptr : flags.back().lock(); top && *top) {
            // The level held now is the one before the change; the sheet's figures are those of the best level,
            // from which the levels on offer are counted.
            const std::int32_t held = data::valet_level(sheet.unit_id);
            // Stays in place until the sheet is complete, because the return value is built before
            // the guard goes out of scope. The held level has to be read before this point, or it
            // would no longer be the level before the change.
            data::valet_level_guard_t guard(sheet.unit_id);
            guard.use_best_exp();
            return valet_description(viewer, sheet, held);
        }
    }
    return valet_description(viewer, sheet, no_reference_level);
}

description_t describe_valet(balloon_viewer_t& viewer, std::int32_t unit_id, valet_focus_t focus) {
    // Fields left out keep their defaults, which preview nothing: no extra levels, a point count
    // of 0 and no rank change.
    return valet_description_entry(viewer, {.unit_id = unit_id, .figure = 1, .focus = focus});
}

description_t describe_valet(balloon_viewer_t& viewer, std::int32_t unit_id) {
    return valet_description_entry(viewer, {.unit_id = unit_id});
}

description_t describe_valet_with_key(balloon_viewer_t& viewer, std::int32_t unit_id,
                                      std::pair<std::int32_t, std::int32_t> shortcut_key) {
    return valet_description_entry(viewer, {.unit_id = unit_id, .shortcut_key = shortcut_key, .figure = 1});
}

description_t describe_valet_levels(balloon_viewer_t& viewer, std::int32_t unit_id, std::int32_t extra_levels,
                                    valet_focus_t focus) {
    return valet_description_entry(
        viewer,
        {.unit_id = unit_id, .extra_levels = extra_levels, .extra_level_flag = true, .figure = 1, .focus = focus});
}

description_t describe_valet_exp(balloon_viewer_t& viewer, std::int32_t unit_id, const std::int32_t& amount,
                                 valet_focus_t focus) {
    // The amount is copied into the sheet, so the caller's variable may change afterwards without
    // affecting the entry.
    return valet_description_entry(
        viewer, {.unit_id = unit_id, .figure = 1, .exp = {.amount = amount, .flag = true}, .focus = focus});
}

description_t describe_valet_build(balloon_viewer_t& viewer, std::int32_t unit_id, std::int32_t count,
                                   std::int32_t index, std::int32_t delta) {
    return valet_description_entry(
        viewer,
        {.unit_id = unit_id, .figure = 1, .build = {count, index, delta, false}, .focus = valet_focus_t::build});
}

description_t describe_valet_reset(balloon_viewer_t& viewer, std::int32_t unit_id, std::int32_t count,
                                   valet_focus_t focus) {
    // Index 4 puts the count into the total only. The sheet then shows that total while the
    // previewed parameters are worked out with every allotment at 0.
    return valet_description_entry(viewer,
                                   {.unit_id = unit_id, .figure = 1, .build = {count, 4, 0, true}, .focus = focus});
}

} // namespace velmora::camp
