/*
 * Runs the camp's youkon screens: a list of companions with their allotted amounts, a sub-menu of
 * choices beside it, and the confirmation that carries out a change. connect_companion_menus puts
 * the list's plugin behind a command; deciding on a row opens youkon_sub_menu_t for that unit, and
 * its reset choice goes through companion_confirm to reset_companion_youkon. The amounts are read
 * afresh through allotted_youkon wherever they are shown, so these menus keep no copy that could
 * go stale. Message box callbacks hold the menu weakly and do nothing once it is gone.
 */
#include "camp/menu/youkon_menus.h"

#include "camp/facility/facilities.h"
#include "camp/menu/buildup_menu.h"
#include "camp/menu/command_menu.h"
#include "camp/menu/distribute_menu.h"
#include "camp/menu/menu_callbacks.h"
#include "camp/menu/menu_hooks.h"
#include "camp/menu/trade_menu.h"
#include "camp/report/change_report.h"
#include "camp/scene/balloon_viewer.h"
#include "camp/scene/layout.h"
#include "camp/text/description_text.h"
#include "camp/text/description_valet.h"
#include "camp/viewer/money_viewer.h"
#include "core/node/pre_shared.h"
#include "data/text/text_table.h"
#include "interface/hud/message_boxes.h"
#include "platform/math/convert.h"
#include "platform/os/format.h"
#include "store/valets/spoofers.h"
#include "store/valets/valets.h"
#include "store/valets/youkon.h"
#include "ui/widget/menu/menu.h"

#include <utility>

namespace velmora::camp {
namespace {

// How far a menu opened beside a list's cursor reaches back over the list.
constexpr float sub_menu_inset = 47;
// The grid stands clear of the choices, frame beside frame.
constexpr float grid_inset = -18;

std::u16string general(std::int32_t id) {
    return bt_text(text_group::general, id);
}

dynamic_money_viewer_t* money_viewer_of(system_t& scene) {
    return trade_money_viewer(scene);
}

} // namespace

dynamic_youkon_viewer_t* youkon_viewer(system_t& scene) {
    // The cast below is unchecked, so the facility's type stands in for the viewer's: under this
    // facilitator the money viewer is taken to be a youkon viewer. Callers must still test the
    // result, which is null for another facility or an empty viewer slot.
    if (!dynamic_cast<dynamic_youkon_facilitator_t*>(&scene.facility())) {
        return nullptr;
    }
    return static_cast<dynamic_youkon_viewer_t*>(scene.money_viewer().get());
}

std::int32_t allotted_youkon(std::int32_t unit_id) {
    return data::valet_param(unit_id, data::youkon_total);
}

menu_point_t beside_cursor(const widget::menu::menu_t* list, float inset) {
    if (!list) {
        return {};
    }
    const float left = list->setup().x.value_or(0);
    const float top = list->setup().y.value_or(0);
    return {math::to_int(round_half_even(left + list->menu_width() - inset)),
            math::to_int(round_half_even(top + static_cast<float>(list->cursor_screen_row() * list->line_height())))};
}

// The companion list.

youkon_menu_t::data_t::data_t(system_t& scene, std::weak_ptr<itemlike_menu_t> owner, std::int32_t unit_id)
    : base_valets_menu_t::data_t(scene, std::move(owner), unit_id, youkon_menu_t::preview_mode) {}

std::u16string youkon_menu_t::data_t::right_text() const {
    return os::format(u"%I32i%s", allotted_youkon(unit_id()), u"");
}

result_id youkon_menu_t::data_t::decide(itemlike_menu_t& menu, menu2::CMenu2Item& cell, const inputter::state_t& state,
                                        bool /*by_mouse*/) const {
    inputter::state_t local = state;
    system_t& scene = menu.scene();
    const widget::menu::menu_t* list = menu.widget();
    const std::int32_t unit = unit_id();
    const bool opened = menu.open_child(local, [&](const node_t::chain_t& chain) -> std::shared_ptr<node_t> {
        auto sub = pre_shared::make<youkon_sub_menu_t>(scene, chain, list, unit);
        // A sub-menu without a widget is handed back as null, so that a node with nothing to show
        // is not taken for an opened menu.
        return sub->widget() ? sub : nullptr;
    });
    if (!opened) {
        play_menu_sound(menu_sound::refuse);
        return io_t::result_refused;
    }
    cell.SetMarkColor();
    play_menu_sound(menu_sound::decide);
    return io_t::result_stay;
}

std::unique_ptr<itemlike_data_t> youkon_menu_t::data_t::clone() const {
    return std::make_unique<data_t>(scene(), owner(), unit_id());
}

youkon_menu_t::plugin_t::plugin_t(system_t& scene) : base_valets_menu_t::plugin_t(scene) {
    if (dynamic_youkon_viewer_t* viewer = youkon_viewer(scene)) {
        pool_shown_ = viewer->push_race(std::make_shared<std::int32_t>(dynamic_youkon_viewer_t::second_counter), true);
    }
}

std::u16string youkon_menu_t::plugin_t::title() const {
    return general(youkon_text::title);
}

std::u16string youkon_menu_t::plugin_t::title_right() const {
    return general(youkon_text::page);
}

std::unique_ptr<itemlike_data_t> youkon_menu_t::plugin_t::make_valet_row(itemlike_menu_t& menu, std::int32_t unit_id) {
    // The row keeps the menu only as a weak pointer, so a row does not keep its own menu alive.
    return std::make_unique<data_t>(scene(), menu.shared_from(&menu), unit_id);
}

// The companion's choices.

youkon_sub_menu_t::youkon_sub_menu_t(system_t& scene, const chain_t& parent_chain, const widget::menu::menu_t* parent,
                                     std::int32_t unit_id)
    : menu_node_t(scene, parent_chain), unit_id_(unit_id), anchor_(beside_cursor(parent, sub_menu_inset)) {
    // The anchor is already set by now, and build opens the menu there. A rebuild reuses it, so
    // the parent list is not needed after construction.
    build();
}

void youkon_sub_menu_t::build() {
    open_menu(default_font_size, anchor_, automatic, automatic, false,
              [this](widget_t& widget, store_t& /*store*/) { fill_rows(widget); });
}

void youkon_sub_menu_t::fill_rows(widget_t& widget) {
    // The text ids double as payloads: decide and on_entry tell the rows apart by them, so a new
    // row needs its own case in decide or it is refused.
    widget.add_row_ex(widget::align_t::start, general(youkon_text::distribute), youkon_text::distribute, first_colour);
    widget.add_row_ex(widget::align_t::start, general(youkon_text::reset), youkon_text::reset,
                      allotted_youkon(unit_id_) >= 1 ? white : grey);
    widget.add_row_ex(widget::align_t::start, general(youkon_text::back), youkon_text::back, white);
}

void youkon_sub_menu_t::decide(menu2::CMenu2Item* cell, const any::CAny* payload, inputter::state_t& state,
                               bool /*by_mouse*/) {
    if (!payload_is_int(payload)) {
        play_menu_sound(menu_sound::refuse);
        return;
    }
    // Closing may drop the last other reference to this menu, so this one keeps it alive until the
    // method returns.
    const std::shared_ptr<menu_node_t> keep = self();
    switch (payload->to_int()) {
    case youkon_text::back:
        play_menu_sound(menu_sound::cancel);
        // Marks the input as used before the menu closes, so that the list underneath does not act
        // on the same press.
        state.fresh_input = false;
        close();
        return;
    case youkon_text::distribute:
        if (open_distribute_menu(*this, state, beside_cursor(widget(), grid_inset), unit_id_)) {
            if (cell) {
                cell->SetMarkColor();
            }
            play_menu_sound(menu_sound::decide);
        } else {
            play_menu_sound(menu_sound::refuse);
        }
        return;
    case youkon_text::reset: {
        hand_over(balloon_tokens());
        // The grey row can still be decided on, so the amount is tested again here and the player
        // gets a notice instead of a question.
        if (allotted_youkon(unit_id_) < 1) {
            const std::weak_ptr<menu_node_t> weak = self();
            Interface::make_notice_msgbox_by_id(scene(), youkon_text::nothing_allotted, [weak] {
                if (const std::shared_ptr<menu_node_t> menu = weak.lock()) {
                    menu->rebuild();
                }
            });
            play_menu_sound(menu_sound::refuse);
            return;
        }
        if (cell) {
            cell->SetColor(chosen);
        }
        state.fresh_input = false;
        const std::int32_t unit = unit_id_;
        // With closes false the sub-menu is built again after either answer, which recolours the
        // reset row by the amount left.
        companion_confirm(
            *this, unit, youkon_text::reset_question, youkon_text::reset_done, [unit] { reset_companion_youkon(unit); },
            false);
        return;
    }
    default: play_menu_sound(menu_sound::refuse); return;
    }
}

void youkon_sub_menu_t::on_entry(const any::CAny* entry, tokens_t& tokens) {
    if (!payload_is_int(entry)) {
        return;
    }
    const std::int32_t id = entry->to_int();
    const std::shared_ptr<balloon_viewer_t>& viewer = scene().balloon_viewer();
    if (id == youkon_text::reset) {
        // The reset row previews its outcome: no change to the money and the whole allotment
        // coming back, so with 12 allotted both the pool counter and the sheet are given 12. The
        // money and pool previews do not need the balloon viewer, hence its test comes after them.
        const std::int32_t allotted = allotted_youkon(unit_id_);
        if (dynamic_money_viewer_t* money = money_viewer_of(scene())) {
            tokens.push_back(money->preview(0));
        }
        if (dynamic_youkon_viewer_t* pool = youkon_viewer(scene())) {
            tokens.push_back(pool->preview_counter(allotted));
        }
        if (viewer) {
            tokens.push_back(describe_valet_reset(*viewer, unit_id_, allotted, valet_focus_t::build));
        }
        return;
    }
    if (!viewer) {
        return;
    }
    if (id == youkon_text::distribute) {
        tokens.push_back(describe_valet(*viewer, unit_id_, valet_focus_t::build));
    } else if (auto help = text_description(*viewer, id)) {
        tokens.push_back(std::move(help));
    }
}

// The changes.

void reset_companion_youkon(std::int32_t unit_id) {
    // The reset must come first, so that the sharing step works from the allotments as they are
    // afterwards.
    youkon_reset(unit_id);
    data::share_spoofer_youkon(unit_id);
}

void companion_confirm(menu_node_t& menu, std::int32_t unit_id, std::int32_t question, std::int32_t result,
                       std::function<void()> action, bool closes) {
    const std::u16string name = bt_text(text_group::names, unit_id);
    const std::weak_ptr<menu_node_t> weak = menu.self();
    system_t* scene = &menu.scene();
    Interface::make_query_msgbox(
        menu.scene(), os::format(general(question), name),
        [weak, scene, unit_id, result, name, action = std::move(action), closes](bool yes) {
            // A menu lives in its scene, so the scene is there while the menu is.
            const std::shared_ptr<menu_node_t> owner = weak.lock();
            if (!owner) {
                return;
            }
            if (!yes) {
                if (closes) {
                    owner->announce_cursor();
                } else {
                    owner->rebuild();
                }
                return;
            }
            // The report is made before the action runs, so that it can start from the companion
            // as it was; made later, it would have no earlier state to tell a change from.
            auto report = std::make_shared<change_report_t>(unit_id);
            action();
            if (const std::shared_ptr<balloon_viewer_t>& viewer = scene->balloon_viewer()) {
                // Made after the action, so the sheet shows the new amounts. The report keeps the
                // token, and the empty callback below captures the report so that both last as
                // long as the box holds it.
                report->keep_alive.push_back(describe_valet(*viewer, unit_id, valet_focus_t::build));
            }
            const std::u16string done = os::format(general(result), name);
            const std::shared_ptr<void> box = report_companion_change(*scene, *report, [report] {});
            if (!box) {
                Interface::make_notice_msgbox(*scene, done, {});
            }
            if (closes) {
                owner->close();
            } else {
                owner->rebuild();
            }
        },
        false);
    play_menu_sound(menu_sound::decide);
}

void connect_companion_menus() {
    // The earlier hook is copied out before the slot is overwritten; the new hook would otherwise
    // end up calling itself for the commands it does not know. An empty earlier hook yields null
    // for those.
    auto before = static_cast<std::function<std::unique_ptr<itemlike_plugin_t>(system_t&, std::int32_t, std::int32_t)>>(
        menu_hooks().make_command_plugin);
    menu_hooks().make_command_plugin =
        [before = std::move(before)](system_t& scene, std::int32_t command,
                                     std::int32_t count) -> std::unique_ptr<itemlike_plugin_t> {
        switch (command) {
        case command::youkon: return std::make_unique<youkon_menu_t::plugin_t>(scene);
        case command::buildup: return make_buildup_plugin(scene);
        default: return before ? before(scene, command, count) : nullptr;
        }
    };
}

} // namespace velmora::camp
