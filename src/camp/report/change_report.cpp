/*
 * Compares a companion's state before and after a change and words the difference as the text of a
 * notice box. The earlier snapshot is taken when the report object is made, and the later one
 * inside report_companion_change, so the report must be made before the change and the change
 * stored before the call. Kinds of change and single details are gathered separately and then
 * joined into one text. Only that text decides whether a box appears or the continuation runs at
 * once.
 */
#include "camp/report/change_report.h"

#include "data/tables/passive_kinds.h"
#include "data/text/text_table.h"
#include "interface/hud/message_boxes.h"
#include "platform/os/format.h"
#include "store/state/tables.h"
#include "store/valets/youkon.h"
#include "store/valets/youriki.h"

#include <algorithm>
#include <numeric>
#include <sstream>

namespace velmora::camp {
namespace {

// Texts of the general group.
enum report_text : std::int32_t {
    // The first four texts are formatted with the companion's name, the other three with the new
    // level, a trait's name and a power's name.
    youkon_gained = 154,
    youkon_lost = 155,
    level_rose = 171,
    rank_rose = 172,
    level_line = 173,
    trait_line = 174,
    power_line = 175,
};

// Parameters count from 1 and index the extra values directly, so the loop over them reads slots 1
// to 3.
constexpr std::int32_t parameter_count = 3;

const std::u16string& general(std::int32_t id) {
    return bt_text(text_group::general, id);
}

std::int32_t extra_sum(const data::youkon_t& extra) {
    return std::accumulate(extra.begin(), extra.end(), 0);
}

/// The name of a trait level, when the text table has one.
const bt_text_t* trait_name(std::int32_t parameter, std::int32_t level) {
    const auto entries = bt_text_list(text_group::names, info::passive_set::youkon(parameter, level));
    // The name is the second entry, hence the size test; on null the caller leaves the trait's
    // line out.
    return entries.size() >= 2 ? &entries[1] : nullptr;
}

// An entry that was listed but disabled counts as inactive, so a power that merely becomes enabled
// is still reported as new.
bool was_active(const companion_snapshot_t& before, std::int32_t skill_id) {
    return std::ranges::any_of(before.entries, [skill_id](const info::entry_ref_t& entry) {
        return entry.enabled && entry.entry && entry.entry->id == skill_id;
    });
}

std::vector<std::int32_t> changed_kinds(const companion_snapshot_t& before, const companion_snapshot_t& after) {
    std::vector<std::int32_t> ids;
    if (before.bexp < after.bexp) {
        ids.push_back(rank_rose);
    }
    const std::int32_t sum_before = extra_sum(before.extra);
    const std::int32_t sum_after = extra_sum(after.extra);
    // At most one of the two youkon lines appears. A sum going from 3 to 5 is a gain and from 3 to
    // 0 a loss, while 3 to 2 adds no line.
    if (sum_before < sum_after) {
        ids.push_back(youkon_gained);
    } else if (sum_before > 0 && sum_after == 0) {
        ids.push_back(youkon_lost);
    }
    if (before.level < after.level) {
        ids.push_back(level_rose);
    }
    return ids;
}

std::vector<std::u16string> changed_details(const companion_snapshot_t& before, const companion_snapshot_t& after) {
    std::vector<std::u16string> lines;
    if (before.level < after.level) {
        lines.push_back(os::format(general(level_line), after.level));
    }
    for (std::int32_t parameter = 1; parameter <= parameter_count; ++parameter) {
        const auto index = static_cast<std::size_t>(parameter);
        // Each level passed gets its own line: going from 1 to 3 names levels 2 and 3. A parameter
        // that fell or stayed the same skips the loop.
        for (std::int32_t level = before.extra[index] + 1; level <= after.extra[index]; ++level) {
            if (const bt_text_t* name = trait_name(parameter, level)) {
                lines.push_back(os::format(general(trait_line), name->wide()));
            }
        }
    }
    for (const info::entry_ref_t& entry : after.entries) {
        if (entry.enabled && entry.entry && !was_active(before, entry.entry->id)) {
            lines.push_back(os::format(general(power_line), bt_text(text_group::names, entry.entry->id)));
        }
    }
    return lines;
}

} // namespace

companion_snapshot_t::companion_snapshot_t(std::int32_t id) {
    const auto& valets = data::dvalet_table();
    // An unknown id leaves the level at 0, and the entries below are then looked up for that
    // level.
    if (const auto valet = valets.find(id); valet != valets.end()) {
        level = valet->second.level.level;
    }
    // The youriki rank, which the master entries count.
    bexp = data::ryriki_value(id);
    // Level and rank must both be set by now, as they select the entries.
    entries = info::master_entries_for_level(id, level, bexp);
    extra = data::valet_extra(id);
}

std::u16string change_report_text(const change_report_t& report, const companion_snapshot_t& after) {
    const std::vector<std::int32_t> kinds = changed_kinds(report.before, after);
    const std::vector<std::u16string> details = changed_details(report.before, after);
    std::u16string text;
    const std::u16string& name = bt_text(text_group::names, report.id);
    for (const std::int32_t id : kinds) {
        text += os::format(general(id), name);
        text += u'\n';
    }
    // Either list can be empty alone. Moving one point between parameters, say 2 and 0 to 1 and 1,
    // keeps the sum and gives no kind, yet can give a trait line. The blank line therefore needs
    // both.
    if (!kinds.empty() && !details.empty()) {
        text += u'\n';
    }
    for (const std::u16string& line : details) {
        text += line;
        text += u'\n';
    }
    return text;
}

std::shared_ptr<void> report_companion_change(core::core_t& scene, change_report_t& report,
                                              std::function<void()> continuation) {
    // Falls in level or rank add no text, so a change that only lowers them also takes the path
    // without a box.
    const std::u16string text = change_report_text(report, companion_snapshot_t(report.id));
    if (text.empty()) {
        report.keep_alive.clear();
        if (continuation) {
            continuation();
        }
        return nullptr;
    }
    std::function<void()> on_close = std::move(continuation);
    if (!report.keep_alive.empty()) {
        // The closure takes over the old on_close as its continuation before it is assigned back
        // to the same variable. It is mutable because it empties its own captured list, which has
        // to happen before the continuation runs.
        on_close = [kept = std::move(report.keep_alive), then = std::move(on_close)]() mutable {
            kept.clear();
            if (then) {
                then();
            }
        };
        // A moved-from vector has no guaranteed content, so it is emptied explicitly.
        report.keep_alive.clear();
    }
    return Interface::make_notice_msgbox(scene, text, std::move(on_close)).lock();
}

} // namespace velmora::camp
