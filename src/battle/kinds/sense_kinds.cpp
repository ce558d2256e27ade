/*
 * Changes which senses hold on the current floor and asks for the retreat from it. The sources are
 * the floor record's flag words from index 1 on and its timed pairs; word 0 is only their union,
 * which the markers show. The detector and jamming kinds edit the sources, then call
 * combine_senses, then update_markers; the other way round the marker would carry the old union.
 * Without a floor record both return true and change nothing.
 */
#include "battle/kinds/sense_kinds.h"

#include "battle/act/action.h"
#include "battle/act/actor_suborders.h"
#include "battle/act/hud_suborders.h"
#include "battle/act/marker_suborders.h"
#include "battle/act/records.h"
#include "battle/kinds/kind_services.h"
#include "battle/kinds/state_lines.h"
#include "battle/logic/use_request.h"
#include "battle/system/system.h"
#include "battle/unit/lower.h"
#include "data/tables/skill.h"
#include "data/text/message.h"
#include "data/text/text_table.h"
#include "store/state/tables.h"

#include <algorithm>
#include <array>
#include <limits>

namespace velmora::battle::kinds {

namespace {

// Bit 0 has no entry in the list of names: the detector tests it first and logs one fixed text
// instead of a list.
constexpr std::uint32_t all_senses = 1u << 0;
constexpr std::int32_t separator_text = 297;
/// The names of the senses in the order that a list of them takes.
constexpr std::array<std::pair<std::uint32_t, std::int32_t>, 6> named_senses{
    {{1u << 1, 298}, {1u << 2, 299}, {1u << 4, 301}, {1u << 3, 300}, {1u << 5, 302}, {1u << 6, 303}}};
/// The text is built in buffers of this many characters, the end included.
constexpr std::size_t text_buffer = 8192;

// The separator goes in only when something is already there, so a single name stands alone. A
// text that reaches 8192 characters is cut to 8191, which leaves room for the end.
void append_sense_name(std::u16string& buffer, const std::u16string& name) {
    buffer = buffer.empty() ? name : buffer + bt_text(text_group::general, separator_text) + name;
    if (buffer.size() >= text_buffer) {
        buffer.resize(text_buffer - 1);
    }
}

// The marker takes a copy of word 0 at this moment, so the union must be up to date before the
// call.
void update_markers(act::action_t& order, const global_state_t& floor) {
    auto marker = std::make_unique<act::update_marker_t>();
    marker->with_detect = true;
    marker->detect = static_cast<std::int32_t>(floor.flag_words[0]);
    marker->floor_flag = (data::dungeon_data().floor_start_word & data::dungeon_data_t::reveals_map) != 0;
    order.suborders.push_back(std::move(marker));
}

} // namespace

void combine_senses(global_state_t& floor) {
    // The union is built from zero, not added to the old word, so a sense whose last source is
    // gone disappears. The loop starts at 1 because word 0 is the result, not a source.
    std::uint32_t combined = 0;
    for (std::size_t i = 1; i < floor.flag_words.size(); ++i) {
        combined |= floor.flag_words[i];
    }
    for (const auto& timed : floor.condition_pairs) {
        combined |= timed.flags;
    }
    floor.flag_words[0] = combined;
}

std::u16string sense_names(std::uint32_t bits) {
    // With 0x18 (bits 3 and 4) the word becomes 0x08 and only text 300 is listed.
    if ((bits & (1u << 3)) != 0 && (bits & (1u << 4)) != 0) {
        bits &= ~(1u << 4);
    }
    std::u16string names;
    for (const auto& [bit, text] : named_senses) {
        if ((bits & bit) != 0) {
            append_sense_name(names, bt_text(text_group::general, text));
        }
    }
    return names;
}

bool detector_t::before_compute(const logic::snapshots_t&) {
    auto* floor = kind_services().floor_setting();
    if (!floor) {
        return true;
    }
    const auto bits = static_cast<std::uint32_t>(definition->params[0]);
    const std::int32_t turns = definition->params[1];
    const std::int32_t allowance = definition->params[2];

    // 1 to 3. The senses and the markers that show them.
    if (turns < std::numeric_limits<std::int32_t>::max()) {
        // The largest int as the number of turns means for good; a smaller number makes a timed
        // pair of its own, even if the same bits are already held. Parameters 8 and 5 push the
        // pair {5, 0x08}.
        floor->condition_pairs.push_back({turns, bits});
    } else {
        floor->flag_words[permanent_senses] |= bits;
    }
    combine_senses(*floor);
    update_markers(*order, *floor);

    // 4. The floor's turn allowance.
    if (allowance != std::numeric_limits<std::int32_t>::min() && allowance != kind_services().floor_turn_allowance()) {
        kind_services().set_floor_turn_allowance(allowance);
        // The player's allowance is worked out from the floor's: the cached one would keep the old sight.
        data::edit_status_data().pending.turn_allowance = 0;
    }

    // 5. The hidden traps come to light.
    if ((bits & trap_sense) != 0) {
        // Only the first trap that this use reveals carries the mark `first`; traps already in the
        // open are passed over and do not use it up.
        bool first = true;
        for (auto* trap : kind_services().floor_traps()) {
            if (trap && trap->ext) {
                trap->ext = false;
                auto shown = std::make_unique<act::ignite_actor_t>(trap->id());
                shown->first = first;
                shown->second = true;
                order->suborders.push_back(std::move(shown));
                auto label = std::make_unique<act::footer_so>();
                label->id = trap->id();
                trap->display_name(label->text);
                order->suborders.push_back(std::move(label));
                first = false;
            }
        }
    }

    // 6. The message.
    if ((bits & all_senses) != 0) {
        log_line(*order, 4, bt_text_line(7));
    } else if (const auto names = sense_names(bits); !names.empty()) {
        bt_message_t line{bt_text_expand(292)};
        append_coloured_text(line, placeholder_t::str, names);
        log_line(*order, 4, std::move(line.text));
    }
    return true;
}

bool jamming_t::before_compute(const logic::snapshots_t&) {
    auto* floor = kind_services().floor_setting();
    if (!floor) {
        return true;
    }
    const auto bits = static_cast<std::uint32_t>(definition->params[0]);
    // Of the source words only the permanent one loses the bits. A sense that another word from
    // index 2 on supplies is still in the union afterwards.
    floor->flag_words[permanent_senses] &= ~bits;
    auto& timed = floor->condition_pairs;
    for (auto& entry : timed) {
        // A timed pair loses just the jammed bits and keeps its turns: 0x0A jammed with 0x08 stays
        // as 0x02, while 0x08 drops to 0 and is erased below.
        entry.flags &= ~bits;
    }
    std::erase_if(timed, [](const global_state_t::condition_pair_t& entry) { return entry.flags == 0; });
    combine_senses(*floor);
    update_markers(*order, *floor);
    return true;
}

bool retreat_t::before_compute(const logic::snapshots_t&) {
    // A result that is already decided is kept, but the request and the suborder still follow.
    if (data::result_table().result == data::result_record_t::undecided) {
        data::edit_result_table().result = 1;
    }
    auto counter = std::make_shared<int>(0);
    // The request gets the counter before the suborder does, because the move below leaves this
    // pointer empty.
    kind_services().retreat_request(counter);
    order->suborders.push_back(std::make_unique<act::discard_object_t<7>>(std::move(counter)));
    return true;
}

// Timed senses do not count, so a sense that is only on for some turns still makes the use
// worthwhile. With 0x0A held for good, bits 0x08 are useless and 0x0C is useful. Without a floor
// record nothing is held, and any bit is useful.
logic::usefulness_t detector_usefulness(const unit::unit_t&, const unit::unit_t&, const info::skillinf_t& definition) {
    const auto* floor = kind_services().floor_setting();
    const std::uint32_t permanent = floor ? floor->flag_words[permanent_senses] : 0;
    const auto bits = static_cast<std::uint32_t>(definition.params[0]);
    return (permanent | bits) != permanent ? logic::usefulness_t::useful : logic::usefulness_t::useless;
}

} // namespace velmora::battle::kinds
