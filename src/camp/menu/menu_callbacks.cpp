/*
 * Carries out what the camp's menus decide: letting go of tokens, moving youkon points between the
 * player and a valet, filling trade lists and finding a row in them again. The searches are small
 * counting objects that walk_rows feeds row by row until one answers false, and locate_sale_row
 * chains two of them. Their counters are never reset, so each walk needs a fresh object.
 */
#include "camp/menu/menu_callbacks.h"

#include "camp/menu/item_list.h"
#include "camp/menu/item_list_rows.h"
#include "data/config.h"
#include "data/tables/unit.h"
#include "data/text/text_table.h"
#include "device/sound/game_sound.h"
#include "foundation/util/numeric.h"
#include "store/state/derived.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"
#include "store/valets/valets.h"
#include "store/valets/youkon.h"
#include "ui/menu2/grid/menu.h"
#include "ui/widget/menu/menu.h"

#include <algorithm>
#include <cstdint>
#include <functional>

namespace velmora::camp {
namespace {

constexpr std::int32_t build_up_limit_cell = 188;
constexpr std::int32_t default_build_up_limit = 50;
constexpr std::u16string_view reset_sound = u"ef098";
constexpr float column_width = 30.000002F;
constexpr float columns = 9;

/// The player's youkon changed by `delta`, within 0 and its limit.
void add_to_youkon(std::int64_t delta) {
    const std::int64_t now = data::ivalue_at(data::ivalue::youkon);
    // Worked out in 64 bits so that the sum cannot overflow before the clamp: 5 with a delta of -8
    // is stored as 0. A negative limit counts as 0, because std::clamp needs an upper bound that
    // is not below the lower.
    const std::int64_t wanted = std::clamp<std::int64_t>(now + delta, 0, std::max(data::youkon_amount_limit(), 0));
    data::set_ivalue(data::ivalue::youkon, static_cast<std::int32_t>(wanted));
}

} // namespace

// No tokens are left on either path, so a second call only announces the cursor again.
std::shared_ptr<menu_node_t> held_tokens_t::release_and_refresh() {
    const std::shared_ptr<menu_node_t> menu = menu_.lock();
    if (!menu) {
        tokens_.clear();
        return nullptr;
    }
    menu->hand_over(tokens_);
    menu->announce_cursor();
    return menu;
}

void held_tokens_t::release_and_close() {
    // The returned pointer keeps the menu alive until close has returned.
    if (const std::shared_ptr<menu_node_t> menu = release_and_refresh()) {
        menu->close();
    }
}

// Each copy of the returned function has its own share of `held`, so the object can go only once
// every copy has run or been destroyed.
std::function<void()> cursor_reannounce(std::weak_ptr<menu_node_t> menu, std::shared_ptr<void> held) {
    return [menu = std::move(menu), held = std::move(held)]() mutable {
        held.reset();
        if (const std::shared_ptr<menu_node_t> node = menu.lock()) {
            node->announce_cursor();
        }
    };
}

void distribute_commit(distribution_t& distribution, std::int32_t before, std::int32_t after) {
    std::int64_t total = 0;
    for (const std::int32_t index : data::youkon_allotments) {
        total += distribution.points[static_cast<std::size_t>(index)];
    }
    if (data::valet_record_t* valet = distribution.unit_id != 0 ? data::edit_valet(distribution.unit_id) : nullptr) {
        const std::int32_t limit = config_int_or(build_up_limit_cell, default_build_up_limit);
        for (const std::int32_t index : data::youkon_allotments) {
            const std::int32_t points = distribution.points[static_cast<std::size_t>(index)];
            if (points == 0) {
                continue;
            }
            std::int32_t& value = valet->youkon[static_cast<std::size_t>(index)];
            // Widened before adding, then clamped: 45 with 10 more points under a limit of 50
            // becomes 50.
            const std::int64_t raised = static_cast<std::int64_t>(value) + points;
            value = static_cast<std::int32_t>(std::clamp<std::int64_t>(raised, 0, std::max(limit, 0)));
        }
        // The companion's numbers follow its allotments.
        data::store_changed();
    }
    if (total != 0) {
        add_to_youkon(-total);
    }
    data::set_ivalue(data::ivalue::money,
                     static_cast<std::int32_t>(std::max<std::int64_t>(0, static_cast<std::int64_t>(after) - before)));
    // Emptied so that a second commit of the same object does not add the points twice.
    distribution.points = {};
}

void youkon_reset(std::int32_t unit_id) {
    // Played before the lookup, so it is heard even when there is no valet to reset.
    sound::play(reset_sound, 1);
    data::valet_record_t* valet = unit_id != 0 ? data::edit_valet(unit_id) : nullptr;
    if (!valet) {
        return;
    }
    // Each allotment is added up before it is cleared: 10, 5 and 20 give 35 to hand back.
    std::int64_t sum = 0;
    for (const std::int32_t index : data::youkon_allotments) {
        sum += valet->youkon[static_cast<std::size_t>(index)];
        valet->youkon[static_cast<std::size_t>(index)] = 0;
    }
    if (sum != 0) {
        add_to_youkon(sum);
    }
    data::store_changed();
}

void distribute_spacing(menu2::CMenu2& grid, double scale) {
    // One column is rounded to whole pixels before the multiplication, so all nine are equally
    // wide: at scale 1.25 a column is 38 and the width 342, not 337.5.
    const float width = round_half_even(static_cast<float>(scale) * column_width) * columns;
    const math::vec2_t size = grid.shape().size;
    if (size.x != width) {
        grid.SetSize({width, size.y});
    }
}

// Returned by reference so that a caller can clear the flag too; trade_fill only sets it.
bool& trade_rows_built() {
    static bool built = false;
    return built;
}

void trade_fill(menu_node_t& menu, widget::menu::menu_t& widget, std::int32_t message_id, const trade_rows_fn& rows,
                std::int32_t value) {
    // The message row has an empty payload, which a menu node answers with a cancel once
    // set_cancel_on_empty is on. This path leaves trade_rows_built as it was.
    if (message_id != 0) {
        widget.add_row_ex(widget::align_t::start, bt_text(text_group::general, message_id), {});
        menu.set_cancel_on_empty(true);
        return;
    }
    if (rows) {
        rows(widget, value);
    }
    trade_rows_built() = true;
}

bool buy_locate_t::operator()(const any::CAny& payload, const menu2::CMenu2Item& cell,
                              const menu2::CMenu2Item* /*previous*/) {
    // Returning before the counter moves keeps skipped rows out of the count: with item, skipped
    // row, item, a wanted 1 finds the second item and reports 1.
    if ((cell.flags() & menu2::item_flags::skip) != 0) {
        return true;
    }
    if (payload.object<row_payload_t>() && counter == wanted) {
        found_index = counter;
        found_total = -1;
        return false;
    }
    // The organize row is noted apart from the item rows, so that the caller can tell which kind
    // stood at the wanted position.
    if (payload_is_int(&payload) && payload.to_int() == list_row::organize && counter == wanted) {
        found_total = counter;
    }
    ++counter;
    return true;
}

// Runs to the end, since a later item row may still replace the one found. Unlike buy_locate_t it
// moves the counter for skipped rows as well.
bool buy_last_item_t::operator()(const any::CAny& payload, const menu2::CMenu2Item& cell,
                                 const menu2::CMenu2Item* /*previous*/) {
    if (payload.object<row_payload_t>() && (cell.flags() & menu2::item_flags::skip) == 0) {
        found_index = counter;
    }
    ++counter;
    return true;
}

std::int32_t equipment_class(const data::item_record_t& item) {
    if (!item.is_equipment() || !item.info) {
        return 3;
    }
    switch (item.info->kind) {
    case info::unit_kind_t::weapon: return 0;
    case info::unit_kind_t::protector: return 1;
    case info::unit_kind_t::accessory: return 2;
    default: return 3;
    }
}

void walk_rows(widget::menu::menu_t& widget, const locate_fn& locate) {
    // Stands in for rows without a value, so that `locate` can always take a reference.
    static const any::CAny no_payload;
    const menu2::CMenu2Item* previous = nullptr;
    for (std::int32_t position = 0; menu2::CMenu2Item* cell = widget.grid().GetItemAt(0, position); ++position) {
        const any::CAny* payload = widget.value_of(cell);
        if (!locate(payload ? *payload : no_payload, *cell, previous)) {
            return;
        }
        previous = cell;
    }
}

// A negative index gives -1 without a walk. Otherwise an item row at the index wins, then the
// organize row there, then the last item row; -1 also comes back when the list has no item row to
// rest on.
std::int32_t locate_sale_row(widget::menu::menu_t& widget, bool last, std::int32_t index) {
    if (!last) {
        if (index < 0) {
            return -1;
        }
        buy_locate_t locate{.wanted = index};
        // std::ref is needed: locate_fn would otherwise hold a copy, and the result would be lost
        // with it.
        walk_rows(widget, std::ref(locate));
        if (locate.found_index >= 0) {
            return locate.found_index;
        }
        if (locate.found_total >= 0) {
            return locate.found_total;
        }
    }
    buy_last_item_t last_item;
    walk_rows(widget, std::ref(last_item));
    return last_item.found_index;
}

const data::item_record_t* item_of_row(const any::CAny& payload) {
    const auto* row = payload.object<row_payload_t>();
    // The cast sorts out row payloads whose data is not an item's.
    const auto* item = row && row->first ? dynamic_cast<const item_data_t*>(row->first.get()) : nullptr;
    return item ? &item->item() : nullptr;
}

bool item_row_locate_t::operator()(const any::CAny& payload, const menu2::CMenu2Item& /*cell*/,
                                   const menu2::CMenu2Item* /*previous*/) {
    // Counted before any test, so the first row is 1 and rows without an item count too.
    ++counter;
    if (!payload.object<row_payload_t>() || !lookup) {
        return true;
    }
    const data::item_record_t* item = lookup(payload);
    if (!item) {
        return true;
    }
    // The word after the flags is the owner of a piece of equipment and the size of a stack.
    const std::int32_t holder = item->is_equipment() ? item->owner : item->stack;
    const bool matches = holder == owner && (by_class ? camp::equipment_class(*item) == wanted_class : item->id == id);
    if (matches) {
        found_index = counter;
        return false;
    }
    return true;
}

} // namespace velmora::camp
