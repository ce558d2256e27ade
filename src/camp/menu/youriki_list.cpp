/*
 * Supplies the rows and titles of a companion list whose rows show each companion's gathered
 * youriki. The colour and price come from the store's rank functions at the time of the call, so a
 * row keeps no copy of them. Deciding a row goes through a hook that another module fills, which
 * lets this list open the rank list without depending on it. Previews are handed back as tokens,
 * and whoever holds the tokens decides how long they show.
 */
#include "camp/menu/youriki_list.h"

#include "camp/menu/command_menu.h"
#include "camp/menu/trade_menu.h"
#include "camp/show/balloon_table.h"
#include "camp/viewer/money_viewer.h"
#include "data/text/text_table.h"
#include "platform/os/format.h"
#include "store/valets/youriki.h"
#include "ui/menu2/grid/item.h"

#include <utility>

namespace velmora::camp {

using youriki_row_t = youriki_menu_t::data_t;

youriki_row_t::data_t(system_t& scene, std::weak_ptr<itemlike_menu_t> owner, std::int32_t unit_id)
    : base_valets_menu_t::data_t(scene, std::move(owner), unit_id, youriki_menu_t::preview_mode) {}

std::u16string youriki_row_t::right_text() const {
    return os::format(u"%I32i%s", data::vyriki_value(unit_id()), u"");
}

std::uint32_t youriki_row_t::colour(bool enabled) const {
    if (!enabled) {
        return closed_colour;
    }
    const std::int32_t rank = data::ryriki_value(unit_id());
    const std::int32_t cap = data::youriki_rank_limit(unit_id());
    if (rank >= cap) {
        return capped_colour;
    }
    if (rank >= 1) {
        return open_colour;
    }
    // Reached only at rank 0 or below. With rank 0, a cap of 5 and a first rank that needs 10, a
    // companion holding 10 is open and one holding 9 is closed; a cap of 0 closes the row whatever
    // it holds.
    return cap > 0 && data::rank_value(rank + 1) <= data::vyriki_value(unit_id()) ? open_colour : closed_colour;
}

result_id youriki_row_t::decide(itemlike_menu_t& menu, menu2::CMenu2Item& cell, const inputter::state_t& /*state*/,
                                bool /*by_mouse*/) const {
    // The hook is tested before it is called, so an unconnected hook and an opener that returns
    // false both end in the refusal sound.
    if (!open_youriki_levels() || !open_youriki_levels()(menu, *this)) {
        play_menu_sound(menu_sound::refuse);
        return io_t::result_refused;
    }
    // The companion's row stays marked while its ranks are open beside it.
    cell.SetMarkColor();
    return io_t::result_stay;
}

void youriki_row_t::unit_preview(tokens_t& tokens, balloon_viewer_t* viewer) const {
    base_valets_menu_t::data_t::unit_preview(tokens, viewer);
    // The cost is negated because the preview takes a change of the money, and a purchase lowers
    // it.
    if (auto preview = preview_youriki_price(scene(), -data::youriki_rank_quote_by(unit_id(), 1).cost)) {
        tokens.push_back(std::move(preview));
    }
    if (auto progress = youriki_progress(unit_id(), 0)) {
        tokens.push_back(std::move(progress));
    }
}

std::shared_ptr<void> youriki_progress(std::int32_t unit_id, std::int32_t change) {
    return show_power_table({.id = unit_id, .preview = change});
}

std::shared_ptr<void> preview_youriki_price(system_t& scene, std::int32_t delta) {
    // The cast gives null both for a missing counter and for one of another type, so one test
    // covers both.
    auto* counter = dynamic_cast<dynamic_youkon_viewer_t*>(trade_money_viewer(scene));
    if (counter == nullptr) {
        return nullptr;
    }
    return counter->preview_money(delta);
}

std::unique_ptr<itemlike_data_t> youriki_row_t::clone() const {
    return std::make_unique<data_t>(scene(), owner(), unit_id());
}

std::u16string youriki_menu_t::plugin_t::title() const {
    return bt_text(text_group::general, title_text);
}

std::u16string youriki_menu_t::plugin_t::title_right() const {
    return bt_text(text_group::general, page_text);
}

// The row takes its menu as a weak pointer, so the rows a menu holds do not keep that menu alive.
std::unique_ptr<itemlike_data_t> youriki_menu_t::plugin_t::make_valet_row(itemlike_menu_t& menu, std::int32_t unit_id) {
    return std::make_unique<data_t>(scene(), menu.shared_from(&menu), unit_id);
}

hook_t<bool(itemlike_menu_t& menu, const youriki_menu_t::data_t& row)>& open_youriki_levels() {
    // A local static is built on the first call, so connecting the hook does not depend on the
    // order in which source files initialise their globals.
    static hook_t<bool(itemlike_menu_t&, const youriki_menu_t::data_t&)> hook;
    return hook;
}

} // namespace velmora::camp
