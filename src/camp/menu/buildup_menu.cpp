/*
 * Sells companion levels for money in two steps: a companion list, and a picker opened from one of
 * its rows. Choosing a row constructs the picker, whose constructor already builds it. As opening
 * a child only reports success, the picker leaves its outcome in two file-level variables that the
 * row reads straight afterwards. One cost table, fetched at each build, supplies the picker's
 * rows, their money previews and the bound that a purchase is checked against. A successful
 * purchase refreshes the money display, starts the effect, hands out the change report and closes
 * the picker.
 */
#include "camp/menu/buildup_menu.h"

#include "camp/menu/trade_menu.h"
#include "camp/menu/youkon_menus.h"
#include "camp/report/change_report.h"
#include "camp/scene/balloon_viewer.h"
#include "camp/show/effect_layer.h"
#include "camp/text/description_text.h"
#include "camp/text/description_valet.h"
#include "camp/viewer/money_viewer.h"
#include "core/node/pre_shared.h"
#include "data/text/text_table.h"
#include "platform/os/format.h"
#include "store/state/script_values.h"
#include "store/valets/build_up.h"
#include "store/valets/valets.h"
#include "ui/widget/menu/menu.h"

#include <algorithm>
#include <utility>

namespace velmora::camp {
namespace {

constexpr std::uint32_t white = 0xFFFFFFFF;
constexpr std::uint32_t grey = 0xFF808080;
constexpr float picker_inset = 7;

// True only after a build that listed levels. Each build clears it first, so a build that ends
// early cannot leave the answer of an earlier picker behind.
bool last_rows_built = false;
// Weak, so that this variable does not keep a closed picker alive; last_built() then gives null.
std::weak_ptr<buildup_menu_t> last_picker;

std::u16string general(std::int32_t id) {
    return bt_text(text_group::general, id);
}

dynamic_money_viewer_t* money_viewer_of(system_t& scene) {
    return trade_money_viewer(scene);
}

/// The best level as the sheet beside the list shows it: the player's level cap bounds the best level, and the
/// companions' own cap bounds every level a companion holds.
std::int32_t shown_best_level(std::int32_t unit_id) {
    return std::min(data::valet_best_level_by_id(unit_id), data::level_cap());
}

} // namespace

// The companion list.

buildup_menu_t::data_t::data_t(system_t& scene, std::weak_ptr<itemlike_menu_t> owner, std::int32_t unit_id)
    : base_valets_menu_t::data_t(scene, std::move(owner), unit_id, buildup_menu_t::preview_mode) {}

// Empty for a companion the player does not have, so only held companions show a number.
std::u16string buildup_menu_t::data_t::right_text() const {
    if (!data::has_valet(unit_id())) {
        return {};
    }
    return os::format(u"%I32i%s", shown_best_level(unit_id()), u"");
}

// Compares the capped level with the cap: with a cap of 50, a best level of 50 or 60 both become
// 50, and 50 < 50 fails, so the row is grey. At 49 it is white.
std::uint32_t buildup_menu_t::data_t::colour(bool enabled) const {
    return enabled && shown_best_level(unit_id()) < data::level_cap() ? white : grey;
}

// The list's state is const here while a child needs one it can change, so a local copy is passed
// on. The list row is marked only once the child has really opened.
result_id buildup_menu_t::data_t::decide(itemlike_menu_t& menu, menu2::CMenu2Item& cell, const inputter::state_t& state,
                                         bool /*by_mouse*/) const {
    inputter::state_t local = state;
    system_t& scene = menu.scene();
    const widget::menu::menu_t* list = menu.widget();
    const bool opened = menu.open_child(local, [&](const node_t::chain_t& chain) -> std::shared_ptr<node_t> {
        auto picker = pre_shared::make<buildup_menu_t>(scene, chain, *this, list);
        return picker->widget() ? picker : nullptr;
    });
    if (!opened) {
        play_menu_sound(menu_sound::refuse);
        return io_t::result_refused;
    }
    cell.SetMarkColor();
    // Must be asked after open_child(): the picker's constructor runs build(), which sets the
    // flag.
    if (rows_built()) {
        play_menu_sound(menu_sound::decide);
    } else {
        play_menu_sound(menu_sound::refuse);
        // Without levels to buy, the picker explains itself beside the companion's sheet.
        if (const std::shared_ptr<buildup_menu_t> picker = last_built()) {
            unit_preview(picker->balloon_tokens(), scene.balloon_viewer().get());
        }
    }
    return io_t::result_stay;
}

std::unique_ptr<itemlike_data_t> buildup_menu_t::data_t::clone() const {
    return std::make_unique<data_t>(scene(), owner(), unit_id());
}

// Adds the sheet for any companion, but the price only for a held one. The tokens carry what is
// shown, so nothing is drawn directly here.
void buildup_menu_t::data_t::unit_preview(tokens_t& tokens, balloon_viewer_t* viewer) const {
    if (viewer) {
        tokens.push_back(describe_valet(*viewer, unit_id(), valet_focus_t::level));
    }
    if (!data::has_valet(unit_id())) {
        return;
    }
    const std::int32_t level = data::valet_best_level_by_id(unit_id());
    // Entry 1 is the price of the next level. At level 12 with a cap of 50 the range runs from 12
    // to 13; at level 50 both ends are 50, and the size test below keeps next[1] from being read
    // when there is no such entry.
    const std::vector<std::int32_t> next =
        data::buildup_cost_range(level, std::min(level + 1, data::level_cap()), false);
    if (next.size() >= 2) {
        if (dynamic_money_viewer_t* money = money_viewer_of(scene())) {
            tokens.push_back(money->preview(-next[1]));
        }
    }
}

std::u16string buildup_menu_t::plugin_t::title() const {
    return general(buildup_text::title);
}

std::u16string buildup_menu_t::plugin_t::title_right() const {
    return general(buildup_text::page);
}

// The row stores its owner weakly, so the menu and its rows do not keep each other alive.
std::unique_ptr<itemlike_data_t> buildup_menu_t::plugin_t::make_valet_row(itemlike_menu_t& menu, std::int32_t unit_id) {
    return std::make_unique<data_t>(scene(), menu.shared_from(&menu), unit_id);
}

std::unique_ptr<itemlike_plugin_t> make_buildup_plugin(system_t& scene) {
    return std::make_unique<buildup_menu_t::plugin_t>(scene);
}

// The level choice.

buildup_menu_t::buildup_menu_t(system_t& scene, const chain_t& parent_chain, const data_t& row,
                               const widget::menu::menu_t* parent)
    : itemlike_submenu_t(scene, parent_chain, row), anchor_(beside_cursor(parent, picker_inset)) {
    // Made before build(), so that on_entry() has the sheet from the first cursor entry on. It
    // stays the same object for every row of the picker.
    if (const std::shared_ptr<balloon_viewer_t>& viewer = scene.balloon_viewer()) {
        description_ = describe_valet(*viewer, row.shown_unit(), valet_focus_t::level);
    }
    build();
}

bool buildup_menu_t::rows_built() {
    return last_rows_built;
}

std::shared_ptr<buildup_menu_t> buildup_menu_t::last_built() {
    return last_picker.lock();
}

// Called from the constructor and needs self() there, which is why the picker is made with
// pre_shared::make. The two shared variables are set before anything else, so they describe this
// picker even when it has no levels to offer.
void buildup_menu_t::build() {
    last_rows_built = false;
    last_picker = std::static_pointer_cast<buildup_menu_t>(self());
    costs_ = data::valet_buildup_costs(row().shown_unit(), true);
    // Entry 0 stands for no level, so n buyable levels need n + 1 entries and fewer than two mean
    // that nothing can be bought. The message shown then does not take the place beside the
    // cursor.
    const menu_point_t place = costs_.size() < 2 ? menu_point_t{} : anchor_;
    open_menu(small_font_size, place, 1, automatic, false,
              [this](widget_t& widget, store_t& /*store*/) { fill_rows(widget); });
}

void buildup_menu_t::fill_rows(widget_t& widget) {
    if (costs_.size() < 2) {
        // Asks again without the limit of the player's money. If that table is short too, there is
        // no level left to buy; otherwise only the money is missing.
        const std::vector<std::int32_t> all = data::valet_buildup_costs(row().shown_unit(), false);
        // The row has an empty payload, so decide() reaches its last branch and closes, and
        // on_entry() adds nothing but the sheet.
        widget.add_row_ex(widget::align_t::start,
                          general(all.size() < 2 ? buildup_text::nothing_to_buy : buildup_text::money_short), {});
        widget.grid().options.show_cursor = false;
        set_cancel_on_empty(true);
        return;
    }
    // Largest purchase first: four entries in costs_ give the rows 3, 2, 1 and then the back row.
    // The payload is both the number of levels and the index into costs_.
    for (auto levels = static_cast<std::int32_t>(costs_.size()) - 1; levels >= 1; --levels) {
        widget.add_row_ex(widget::align_t::start, os::format(general(buildup_text::raise_by), levels), levels, white);
    }
    widget.add_row_ex(widget::align_t::start, general(buildup_text::back), any::CAny::from_object(back_t{}), white);
    last_rows_built = true;
}

// As the rows run from most to fewest levels, Left steps towards fewer and Right towards more.
menu2::Input_ID buildup_menu_t::remap_input(menu2::Input_ID id, bool repeat, bool second) {
    // One choice shows at a time: sideways turns through them as a quantity menu does.
    if (id == menu2::Input_ID::Left) {
        return menu2::Input_ID::PageDown;
    }
    if (id == menu2::Input_ID::Right) {
        return menu2::Input_ID::PageUp;
    }
    return itemlike_submenu_t::remap_input(id, repeat, second);
}

void buildup_menu_t::decide(menu2::CMenu2Item* /*cell*/, const any::CAny* payload, inputter::state_t& state,
                            bool /*by_mouse*/) {
    // close() may release the last other reference to this menu while decide() is still running.
    const std::shared_ptr<menu_node_t> keep = self();
    if (const back_t* back = payload_as<back_t>(payload)) {
        if (back->sounds) {
            play_menu_sound(menu_sound::cancel);
            state.fresh_input = false;
            close();
        }
        return;
    }
    if (payload_is_int(payload) && payload->to_int() > 0) {
        const std::int32_t levels = payload->to_int();
        // With four entries in costs_, 3 is the largest number accepted.
        if (levels < std::ssize(costs_)) {
            raise(levels, state);
        } else {
            play_menu_sound(menu_sound::refuse);
        }
        return;
    }
    state.fresh_input = false;
    close();
}

// The report is created before the purchase and handed out only after it has succeeded; on a
// refusal it is dropped and the picker stays open.
void buildup_menu_t::raise(std::int32_t levels, inputter::state_t& state) {
    const std::int32_t unit = row().shown_unit();
    auto report = std::make_shared<change_report_t>(unit);
    if (!data::build_up_valet(unit, levels)) {
        play_menu_sound(menu_sound::refuse);
        return;
    }
    if (dynamic_money_viewer_t* money = money_viewer_of(scene())) {
        // Reads the stored amount after the purchase instead of subtracting a cost here, so the
        // display cannot drift from the store.
        money->set_amount(data::ivalue_at(data::ivalue::money));
        money->refresh();
    }
    camp_effect(scene(), true);
    if (const std::shared_ptr<balloon_viewer_t>& viewer = scene().balloon_viewer()) {
        report->keep_alive.push_back(describe_valet(*viewer, unit, valet_focus_t::level));
    }
    // The empty callback captures the report and thereby keeps it alive for as long as the
    // callback itself is held.
    report_companion_change(scene(), *report, [report] {});
    state.fresh_input = false;
    close();
}

void buildup_menu_t::on_entry(const any::CAny* entry, tokens_t& tokens) {
    if (description_) {
        tokens.push_back(description_);
    }
    dynamic_money_viewer_t* money = money_viewer_of(scene());
    const std::shared_ptr<balloon_viewer_t>& viewer = scene().balloon_viewer();
    if (payload_as<back_t>(entry)) {
        // Previews a change of zero, since going back costs nothing.
        if (money) {
            tokens.push_back(money->preview(0));
        }
        if (viewer) {
            if (auto help = text_description(*viewer, buildup_text::back)) {
                tokens.push_back(std::move(help));
            }
        }
        return;
    }
    if (!payload_is_int(entry)) {
        return;
    }
    const std::int32_t levels = entry->to_int();
    if (levels == 0 || levels >= std::ssize(costs_)) {
        return;
    }
    if (money) {
        // The entry is the total for the choice, not the price of its last level: with costs 0,
        // 100, 250 the row for two levels previews -250.
        tokens.push_back(money->preview(-costs_[static_cast<std::size_t>(levels)]));
        if (viewer) {
            tokens.push_back(describe_valet_levels(*viewer, row().shown_unit(), levels, valet_focus_t::level));
        }
    }
}

} // namespace velmora::camp
