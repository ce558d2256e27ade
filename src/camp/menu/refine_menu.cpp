/*
 * Lists belongings for refining and, for a chosen weapon, the levels that can be bought with the
 * money held. A row opens refine_menu_t, whose build() turns the cost table and the money into
 * options_ through refine_plan(), or sets message_ to a text id when nothing can be bought. The
 * rows carry a step count as payload; decide() and on_entry() use that count to find the price in
 * options_ again. Prices are running totals kept as negative numbers, so they are added to the
 * money viewer's amount.
 */
#include "camp/menu/refine_menu.h"

#include "camp/facility/facilities.h"
#include "camp/menu/menu_callbacks.h"
#include "camp/menu/menu_hooks.h"
#include "camp/scene/balloon_viewer.h"
#include "camp/scene/layout.h"
#include "camp/show/solid_flash.h"
#include "camp/text/description_text.h"
#include "camp/viewer/money_viewer.h"
#include "camp/viewer/status_viewer.h"
#include "data/tables/unit.h"
#include "data/text/text_table.h"
#include "platform/math/convert.h"
#include "platform/os/format.h"
#include "store/items/refine_costs.h"
#include "store/state/tables.h"
#include "ui/menu2/grid/menu.h"
#include "ui/widget/menu/menu.h"

#include <algorithm>
#include <climits>

namespace velmora::camp {
namespace {

constexpr std::uint32_t white = 0xFFFFFFFF;
constexpr std::uint32_t grey = 0xFF808080;

std::u16string general_text(std::int32_t id) {
    return bt_text(text_group::general, id);
}

// A record without table info counts as no weapon, which also keeps the pointer from being read
// when null.
bool is_weapon(const data::item_record_t& item) {
    return item.info && item.info->kind == info::unit_kind_t::weapon;
}

// Anything that is not equipment counts as level 0, whatever its level field holds.
std::int32_t level_of(const data::item_record_t& item) {
    return item.is_equipment() ? item.level : 0;
}

// Without a money viewer the player counts as having 0, so build() can then offer only steps that
// cost nothing.
std::int32_t money_held(system_t& scene) {
    const dynamic_money_viewer_t* viewer = trade_money_viewer(scene);
    return viewer ? viewer->amount() : 0;
}

/// Previews the item `steps` levels higher on the status window.
void preview_raise(system_t& scene, const data::item_record_t& item, std::int32_t steps,
                   menu_node_t::tokens_t& tokens) {
    if (status_viewer_t* status = scene.status_viewer().get()) {
        // The preview works on a copy; the carried item keeps its level.
        data::item_record_t raised = item;
        // The sum is formed in 64 bits and clamped, since level plus steps could overflow 32 bits.
        raised.level = static_cast<std::int32_t>(
            std::clamp<std::int64_t>(std::int64_t{raised.level} + steps, INT32_MIN, INT32_MAX));
        tokens.push_back(status->preview_equipment(make_equipment_preview(raised)));
    }
}

} // namespace

std::optional<refine_options_t> refine_plan(std::int32_t level, std::span<const std::int32_t> table, std::int64_t money,
                                            bool force) {
    const auto size = static_cast<std::int64_t>(table.size());
    // Entry level + 1 prices the next step, so a table of 3 entries ends at level 2. No value
    // means the top is reached, while an empty map means the first step costs too much; build()
    // shows a different text for each.
    if (std::int64_t{level} + 1 >= size) {
        return std::nullopt;
    }
    refine_options_t options;
    // Total of the steps so far. With table {0, 200, 300}, level 0 and money 600, the options
    // become 1: -200 and 2: -500; with money 400 only the first is listed.
    std::int64_t sum = 0;
    std::int32_t steps = 0;
    // Adds one step; false once the money is spent.
    const auto add = [&](std::int64_t cost) {
        sum += cost;
        // The force exception holds for the first step alone. With money 0 and a first cost of 200
        // that step is still listed, and a second one that adds to the sum is turned down.
        if (sum > money && !(force && steps == 0)) {
            return false;
        }
        ++steps;
        // Stored negative, and clamped because the 64-bit sum can exceed what the map's value type
        // holds.
        options[steps] = static_cast<std::int32_t>(std::clamp<std::int64_t>(-sum, INT32_MIN, 0));
        return true;
    };
    if (level < 0) {
        // Price of each step below level 0: entry 0, or entry 1 when entry 0 is zero. From level
        // -2 with table {0, 200, 300} two steps cost 200 each, then entries 1 and 2 follow, giving
        // -200, -400, -700 and -1200 once 200 and 300 are replaced by {0, 200, 500}.
        const std::int64_t base = table.empty() ? 0 : table[0] != 0 ? table[0] : size > 1 ? table[1] : 0;
        for (std::int64_t step = 0; step < -std::int64_t{level}; ++step) {
            if (!add(base)) {
                return options;
            }
        }
    }
    // Starts at entry 1 at the lowest, because entry 0 serves only as the base price of negative
    // levels. From level 3 the first entry read is 4.
    for (std::int64_t entry = std::max<std::int64_t>(std::int64_t{level} + 1, 1); entry < size; ++entry) {
        if (!add(table[static_cast<std::size_t>(entry)])) {
            break;
        }
    }
    return options;
}

// The list.

bool refine_row_t::raisable() const {
    // The index is tested before it is cast, as a negative one would become a huge position.
    // can_refine is asked about a single step; money plays no part in this test.
    const std::int32_t at = index();
    return is_weapon(item()) && at >= 0 &&
           scene().io().can_refine(data::item_container_t::items, static_cast<std::size_t>(at), 1);
}

std::uint32_t refine_row_t::colour(bool /*enabled*/) const {
    return raisable() ? white : grey;
}

void refine_row_t::on_entry(tokens_t& tokens) const {
    if (raisable() && scene().status_viewer()) {
        preview_raise(scene(), item(), 1, tokens);
        if (const std::shared_ptr<balloon_viewer_t>& balloon = scene().balloon_viewer()) {
            if (auto description = menu_hooks().item_description(*balloon, item(), 1)) {
                tokens.push_back(std::move(description));
            }
        }
        if (dynamic_money_viewer_t* viewer = trade_money_viewer(scene())) {
            const std::vector<std::int32_t> table = data::refine_cost_table();
            // Asks with money 0 and force, so the next level's price is found whatever the player
            // holds. The map is ordered by steps, so its first element is step 1.
            const std::optional<refine_options_t> plan = refine_plan(level_of(item()), table, 0, true);
            if (plan && !plan->empty()) {
                tokens.push_back(viewer->preview_money(plan->begin()->second));
            }
        }
        return;
    }
    describe(tokens, describe_mode::automatic);
}

result_id refine_row_t::decide(itemlike_menu_t& menu, menu2::CMenu2Item& /*cell*/, const inputter::state_t& state,
                               bool /*by_mouse*/) const {
    system_t& scene = menu.scene();
    // The remembered item is shared by the plugin and its rows; after_build() uses it to find the
    // row to return to.
    return open_remembering_worn(menu, state, item(), remembered_.get(), [&](const node_t::chain_t& chain) {
        return pre_shared::make<refine_menu_t>(scene, chain, *this);
    });
}

void refine_plugin_t::place(menu_point_t& origin) {
    // Centres the list on a width of 1280 and moves it 50 to the left. Halves go to the even
    // number: width 400 gives 390, and width 403 gives 388.5, which becomes 388.
    origin = {math::to_int(round_half_even(static_cast<float>(1280 - width()) / 2 - 50)), 133};
}

std::unique_ptr<itemlike_data_t> refine_plugin_t::make_data(const data::item_record_t& record, std::int32_t index) {
    return std::make_unique<refine_row_t>(scene(), record, index, remembered_);
}

void refine_plugin_t::after_build(widget_t& widget) {
    return_to_remembered(widget, *remembered_, remembered_match_t::by_wearer);
}

// The levels.

refine_menu_t::refine_menu_t(system_t& scene, const chain_t& parent_chain, const refine_row_t& row)
    : itemlike_submenu_t(scene, parent_chain, row) {
    // Must be set before build(), which opens the menu at this point. Being kept, it also serves
    // later builds.
    anchor_ = child_position();
    build();
}

void refine_menu_t::build() {
    const data::item_record_t& item = row().item();
    const std::int32_t money = money_held(scene());
    // Both are reset first, so that a repeated build cannot mix old options with a new message.
    options_.clear();
    message_ = 0;
    if (!item.info) {
        message_ = refine_text::no_item;
    } else if (!is_weapon(item)) {
        message_ = refine_text::not_refinable;
    } else {
        // The table is a local copy that must outlive the refine_plan() calls, which see it only
        // through a span.
        const std::vector<std::int32_t> table = data::refine_cost_table();
        const std::optional<refine_options_t> plan = refine_plan(level_of(item), table, money, false);
        if (!plan) {
            message_ = refine_text::at_top;
        } else if (plan->empty()) {
            message_ = refine_text::short_of_money;
            // The first step is still known, for the money viewer to show what it would take.
            options_ = refine_plan(level_of(item), table, money, true).value_or(refine_options_t{});
        } else {
            options_ = *plan;
        }
    }
    open_menu(default_font_size, anchor_, automatic, automatic, false,
              [this](widget_t& widget, store_t& /*store*/) { fill(widget); });
}

void refine_menu_t::fill(widget_t& widget) {
    // The message decides, not whether options_ is empty: when money is short options_ still holds
    // the first step, which must not be offered.
    if (message_ != 0) {
        widget.add_row_ex(widget::align_t::start, general_text(message_), message_);
    } else {
        // The function returns by value; binding the result to a const reference keeps it alive
        // for the loop.
        const std::u16string& format = general_text(refine_text::steps);
        for (const auto& [steps, price] : options_) {
            widget.add_row_ex(widget::align_t::start, os::format(format, steps),
                              any::CAny::from_object(option_t{steps}));
        }
    }
    widget.add_row_ex(widget::align_t::start, general_text(trade_text::cancel), any::CAny::from_object(flag_t{true}));
}

menu2::Input_ID refine_menu_t::remap_input(menu2::Input_ID id, bool repeat, bool second) {
    return remap_sides_to_pages(id, repeat, second);
}

void refine_menu_t::decide(menu2::CMenu2Item* /*cell*/, const any::CAny* payload, inputter::state_t& state,
                           bool /*by_mouse*/) {
    // Keeps this menu alive until the function returns, even if applying a result drops the other
    // references to it.
    const std::shared_ptr<menu_node_t> keep = self();
    if (const auto* flag = payload_as<flag_t>(payload)) {
        if (flag->closes) {
            play_menu_sound(menu_sound::cancel);
            apply_result(io_t::result_close, state);
        }
        return;
    }
    const auto* option = payload_as<option_t>(payload);
    // A message row carries a text id and not an option, so choosing it closes the menu.
    if (!option || option->steps <= 0 || message_ != 0) {
        apply_result(io_t::result_close, state);
        return;
    }
    dynamic_money_viewer_t* viewer = trade_money_viewer(scene());
    if (!viewer) {
        play_menu_sound(menu_sound::refuse);
        return;
    }
    const std::int32_t index = row().index();
    const io_t::count_result_t raised =
        index < 0 ? io_t::count_result_t{}
                  : io().refine(data::item_container_t::items, static_cast<std::size_t>(index), option->steps);
    // A refusal leaves the menu open and the money untouched.
    if (raised.result == io_t::result_refused) {
        play_menu_sound(menu_sound::refuse);
        return;
    }
    // Only the levels that were gained are paid for.
    if (const auto paid = options_.find(std::min(raised.count, option->steps));
        raised.count > 0 && paid != options_.end()) {
        // The price is negative, so adding it takes the money away. If 3 steps were chosen but 2
        // gained, with options -200, -500 and -900, an amount of 1000 becomes 500. The lower bound
        // guards the cast back to 32 bits.
        viewer->set_amount(static_cast<std::int32_t>(
            std::max<std::int64_t>(std::int64_t{viewer->amount()} + paid->second, INT32_MIN)));
        viewer->refresh();
        if (auto* refinery = dynamic_cast<refinery_t*>(&facility())) {
            refinery->mark_refined();
        }
        menu_hooks().mark_snapshot_stale(false);
        static_cast<void>(pre_shared::make<solid_flash_t>(scene()));
    }
    // Reached by results other than a refusal, even when no level was gained and nothing was paid.
    play_menu_sound(u"ef014");
    play_menu_sound(u"ef228");
    apply_result(raised.result, state);
}

void refine_menu_t::on_entry(const any::CAny* entry, tokens_t& tokens) {
    dynamic_money_viewer_t* viewer = trade_money_viewer(scene());
    if (const auto* flag = payload_as<flag_t>(entry)) {
        // The closing row costs nothing, so the money preview is set to 0.
        if (viewer) {
            tokens.push_back(viewer->preview_money(0));
        }
        if (flag->closes) {
            if (const std::shared_ptr<balloon_viewer_t>& balloon = scene().balloon_viewer()) {
                if (auto description = text_description(*balloon, trade_text::cancel)) {
                    tokens.push_back(std::move(description));
                }
            }
        }
        return;
    }
    const auto* option = payload_as<option_t>(entry);
    // A missing option gives end(), so the message row and an unknown step count both fall back to
    // the item's own description.
    const auto found = option ? options_.find(option->steps) : options_.end();
    if (found == options_.end()) {
        row().describe(tokens, describe_mode::automatic);
        return;
    }
    if (viewer) {
        tokens.push_back(viewer->preview_money(found->second));
    }
    // found->first is the full number of steps, so the status window previews the level after all
    // of them.
    if (row().raisable()) {
        preview_raise(scene(), row().item(), found->first, tokens);
    }
}

} // namespace velmora::camp
