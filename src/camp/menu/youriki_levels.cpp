/*
 * Shows the ranks of one companion, lets the player buy one or give them all up, and previews the
 * cost of the row under the cursor. build reads the current rank and has youriki_skills judge the
 * ranks up to the unit's limit, then fill_rows turns the results into rows whose payloads decide
 * and on_entry read back. Buying goes through raise, which closes the menu behind a report;
 * resetting goes through ask_reset, which rebuilds it in place. connect_youriki_levels installs
 * the opener, which learns from rows_built whether the last build got to its end.
 */
#include "camp/menu/youriki_levels.h"

#include "camp/menu/menu_callbacks.h"
#include "camp/report/change_report.h"
#include "camp/scene/hooks.h"
#include "camp/scene/system.h"
#include "camp/show/balloon_table.h"
#include "camp/show/effect_layer.h"
#include "camp/text/description_valet.h"
#include "core/node/pre_shared.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "data/text/text_table.h"
#include "interface/hud/message_boxes.h"
#include "platform/os/format.h"
#include "store/state/script_values.h"
#include "store/valets/spoofers.h"
#include "store/valets/youriki.h"
#include "ui/widget/menu/menu.h"

#include <utility>

namespace velmora::camp {
namespace {

constexpr std::int32_t learnable_text = 189;
constexpr std::int32_t closed_text = 190;
constexpr std::int32_t reached_text = 191;
constexpr std::int32_t reset_question = 186;
constexpr std::int32_t reset_done = 187;
constexpr std::int32_t reached_notice = 164;
constexpr std::int32_t youriki_notice = 165;
constexpr std::int32_t money_notice = 114;

// One flag shared by all menus of this type: build clears it and fill_rows sets it as its last
// act, so it speaks of the most recent build and must be read right after opening.
bool last_rows_built = false;
std::weak_ptr<youriki_levels_t> last_built;

std::u16string general(std::int32_t id) {
    return bt_text(text_group::general, id);
}

std::u16string companion_name(std::int32_t unit_id) {
    return bt_text(text_group::names, unit_id);
}

} // namespace

std::vector<youriki_levels_t::skill_t> youriki_skills(std::int32_t unit_id) {
    using state_t = youriki_levels_t::state_t;
    const info::unitinf_t* unit = info::find_unitinf(unit_id);
    const bool barred = unit == nullptr || unit->has(info::unit_flag_t::temporary);
    const std::int32_t cap = data::youriki_rank_limit(unit_id);
    const std::int32_t current = data::ryriki_value(unit_id);
    const std::int32_t points = data::vyriki_value(unit_id);
    const std::int32_t money = data::ivalue_at(data::ivalue::money);
    std::vector<youriki_levels_t::skill_t> skills;
    for (std::int32_t rank = 1; rank <= cap; ++rank) {
        const data::youriki_rank_quote_t step = data::youriki_rank_quote(unit_id, current, rank);
        youriki_levels_t::skill_t skill;
        skill.level = step.target;
        // The gap is the climb that raise passes on: from rank 3 to a target of 5 it is 2. For a
        // rank already reached it is 0 or less.
        skill.gap = step.target - current;
        skill.requirement = step.required;
        // A rank already reached costs nothing from here: show what it cost from the start.
        skill.cost = step.cost > 0 ? step.cost : data::youriki_rank_quote(unit_id, 0, rank).cost;
        // The first test that fits wins, so a rank short of both is reported as short of points.
        // With 40 points, 500 money, a requirement of 50 and a cost of 900 the state is
        // youriki_short; with exactly 50 points it would be money_short. Barring is looked at
        // last, so a barred unit still sees what it lacks.
        if (step.target <= current) {
            skill.state = state_t::reached;
        } else if (step.required > 0 && step.required > points) {
            skill.state = state_t::youriki_short;
        } else if (step.cost > 0 && step.cost > money) {
            skill.state = state_t::money_short;
        } else {
            skill.state = barred ? state_t::barred : state_t::learnable;
        }
        skill.skill_id = static_cast<std::uint32_t>(data::youriki_rank_skill(unit_id, rank));
        skill.skill = skill.skill_id != 0 ? info::skillinf_lookup(static_cast<std::int32_t>(skill.skill_id)) : nullptr;
        skills.push_back(skill);
    }
    return skills;
}

youriki_levels_t::youriki_levels_t(system_t& scene, const chain_t& parent_chain, const youriki_menu_t::data_t& row)
    : menu_node_t(scene, parent_chain),
      row_(std::make_unique<youriki_menu_t::data_t>(scene, row.owner(), row.unit_id())) {
    if (const std::shared_ptr<balloon_viewer_t>& viewer = scene.balloon_viewer()) {
        description_ = describe_valet(*viewer, row_->shown_unit(), valet_focus_t::grade);
    }
    anchor_ = child_position();
    build();
}

bool youriki_levels_t::rows_built() {
    return last_rows_built;
}

void youriki_levels_t::build() {
    last_rows_built = false;
    last_built = std::static_pointer_cast<youriki_levels_t>(self());
    // Read anew on each build, since a reset rebuilds the menu with a lower rank. fill_rows needs
    // both values, so they come before open_menu.
    current_ = data::ryriki_value(unit_id());
    skills_ = youriki_skills(unit_id());
    open_menu(default_font_size, anchor_, automatic, automatic, false,
              [this](widget_t& widget, store_t& /*store*/) { fill_rows(widget); });
}

void youriki_levels_t::fill_rows(widget_t& widget) {
    widget.add_row_ex(widget::align_t::start, companion_name(unit_id()), {}, name_colour);
    std::int32_t cursor = -1;
    std::int32_t line = 1;
    for (const skill_t& skill : skills_) {
        const std::int32_t format = skill.state == state_t::learnable ? learnable_text
                                    : skill.state == state_t::reached ? reached_text
                                                                      : closed_text;
        const std::u16string name = skill.skill_id != 0 ? bt_text(text_group::names, skill.skill_id) : u"";
        widget.add_row_ex(widget::align_t::start, os::format(general(format), name), any::CAny::from_object(skill),
                          skill.state == state_t::learnable ? white : grey);
        if (skill.state == state_t::learnable) {
            cursor = line;
        }
        ++line;
    }
    const bool resettable = current_ > 0;
    widget.add_row_ex(widget::align_t::start, general(resettable ? reset_row : no_reset_row),
                      any::CAny(resettable ? reset_row : no_reset_row), resettable ? white : grey);
    widget.add_row_ex(widget::align_t::start, general(back_row), any::CAny(back_row), white);
    ++line;
    // With no learnable rank the cursor falls on the back row: for five ranks, line is 6 after the
    // loop, which is the reset row, and 7 after the step above.
    widget.set_pending_line(cursor >= 0 ? cursor : line);
    last_rows_built = true;
}

void youriki_levels_t::decide(menu2::CMenu2Item* /*cell*/, const any::CAny* payload, inputter::state_t& state,
                              bool /*by_mouse*/) {
    if (payload == nullptr) {
        play_menu_sound(menu_sound::refuse);
        return;
    }
    // Rank rows carry a skill_t and the last two rows a plain id, so the object test must come
    // before to_int.
    if (const skill_t* skill = payload->object<skill_t>()) {
        switch (skill->state) {
        case state_t::learnable: raise(*skill, state); break;
        case state_t::reached:
        case state_t::youriki_short:
        case state_t::money_short: {
            const std::int32_t text = skill->state == state_t::reached         ? reached_notice
                                      : skill->state == state_t::youriki_short ? youriki_notice
                                                                               : money_notice;
            notice(general(text));
            play_menu_sound(menu_sound::refuse);
            break;
        }
        default: play_menu_sound(menu_sound::refuse); break;
        }
        return;
    }
    const std::int32_t id = payload->to_int();
    if (id == back_row) {
        play_menu_sound(menu_sound::cancel);
        state.fresh_input = false;
        close();
    } else if (id == reset_row) {
        play_menu_sound(menu_sound::decide);
        ask_reset();
    } else if (id == no_reset_row) {
        notice(general(no_reset_row));
        play_menu_sound(menu_sound::refuse);
    } else {
        play_menu_sound(menu_sound::refuse);
    }
}

void youriki_levels_t::raise(const skill_t& skill, inputter::state_t& state) {
    const std::int32_t unit = unit_id();
    auto report = std::make_shared<change_report_t>(unit);
    // Nothing has been shown or closed yet, so a refusal leaves the menu open as it was.
    if (!data::raise_youriki_rank(unit, skill.gap)) {
        play_menu_sound(menu_sound::refuse);
        return;
    }
    if (const std::shared_ptr<status_viewer_t>& status = scene().status_viewer()) {
        camp_hooks().refresh_status_viewer(*status);
    }
    camp_effect(scene(), true);
    // What the balloon shows of the new grade stays until the player has read the report.
    std::vector<std::shared_ptr<void>> shown;
    if (const std::shared_ptr<balloon_viewer_t>& viewer = scene().balloon_viewer()) {
        shown.push_back(describe_valet(*viewer, unit, valet_focus_t::grade));
    }
    // The change is 0 because the rank is already raised by now; passing the gap would count it
    // twice.
    shown.push_back(youriki_progress(unit, 0));
    auto held = std::make_shared<held_tokens_t>(std::move(shown), self());
    report_companion_change(scene(), *report, [report, held] { held->release_and_close(); });
    // The decide is spent here: the companion list below must not take it as well.
    state.fresh_input = false;
    close();
}

void youriki_levels_t::notice(const std::u16string& text) {
    // Once the notice is read, the balloon shows the cursor's entry again.
    auto held = std::make_shared<held_tokens_t>(std::move(balloon_tokens()), self());
    // A moved-from container has unspecified contents, so it is emptied explicitly before the menu
    // uses it again.
    balloon_tokens().clear();
    Interface::make_notice_msgbox(scene(), text, [held] { static_cast<void>(held->release_and_refresh()); });
}

void youriki_levels_t::ask_reset() {
    const std::weak_ptr<youriki_levels_t> menu = std::static_pointer_cast<youriki_levels_t>(self());
    const std::int32_t unit = unit_id();
    Interface::make_query_msgbox(
        scene(), os::format(general(reset_question), companion_name(unit)),
        [menu, unit](bool yes) {
            const std::shared_ptr<youriki_levels_t> list = menu.lock();
            if (!yes || !list) {
                return;
            }
            static_cast<void>(data::set_youriki_rank_by_id(unit, 0));
            // The shapes that share this companion's progress give the rank up with it.
            data::share_spoofer_youriki_by_id(unit);
            // The stored rank is read back, so the sound and the notice come only after a reset
            // that took hold. The notice goes last because it takes over the balloon tokens, which
            // the rebuild may replace.
            if (data::ryriki_value(unit) == 0) {
                list->rebuild();
                play_menu_sound(u"ef098");
                list->notice(os::format(general(reset_done), companion_name(unit)));
            }
        },
        false);
}

void youriki_levels_t::on_entry(const any::CAny* entry, tokens_t& tokens) {
    if (description_) {
        tokens.push_back(description_);
    }
    // -1 marks a row that changes nothing, such as the back row, while 0 is a real target, the
    // reset. From rank 3, a row of level 5 gives a change of 2, a reached row of level 2 is lifted
    // to 3 and gives 0, and the reset gives -3.
    std::int32_t target = -1;
    if (entry != nullptr) {
        if (const skill_t* skill = entry->object<skill_t>()) {
            target = std::max(current_, skill->level);
        } else if (entry->to_int() == reset_row) {
            target = 0;
        }
    }
    std::int32_t price = 0;
    std::int32_t change = 0;
    if (target >= 0) {
        change = target - current_;
        const data::youriki_rank_quote_t step = data::youriki_rank_quote(unit_id(), current_, target);
        // The price is signed as a change to the money: a cost of 500 becomes -500.
        price = -step.cost;
        if (const std::shared_ptr<balloon_viewer_t>& viewer = scene().balloon_viewer()) {
            tokens.push_back(describe_valet_exp(*viewer, unit_id(), current_ - step.target, valet_focus_t::grade));
        }
    }
    // The rows that buy nothing show the money as it is.
    if (auto preview = preview_youriki_price(scene(), price)) {
        tokens.push_back(std::move(preview));
    }
    if (auto progress = youriki_progress(unit_id(), change)) {
        tokens.push_back(std::move(progress));
    }
}

void connect_youriki_levels() {
    open_youriki_levels() = [](itemlike_menu_t& menu, const youriki_menu_t::data_t& row) {
        inputter::state_t state;
        state.fresh_input = true;
        system_t& scene = menu.scene();
        const bool opened = menu.open_child(state, [&](const node_t::chain_t& chain) -> std::shared_ptr<node_t> {
            auto levels = pre_shared::make<youriki_levels_t>(scene, chain, row);
            return levels->widget() ? levels : nullptr;
        });
        if (opened) {
            // The menu can open without its rows having been completed, and then it opens to the
            // refusing sound. When it does not open, the caller gets false and no sound is played
            // here.
            play_menu_sound(youriki_levels_t::rows_built() ? menu_sound::decide : menu_sound::refuse);
        }
        return opened;
    };
}

} // namespace velmora::camp
