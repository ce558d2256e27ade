/*
 * Runs the camp's root command menu and the menu for what lies underfoot. The facility lists the
 * root commands through a callback, and each becomes a row whose payload is the command id,
 * negated when disabled, so that one number tells both which command it is and whether it may run.
 * A chosen command is then routed to a child menu, an item list made by a hook, a load or save
 * screen, or the return to the title. The underfoot menu gets its item or object from the
 * definition pending at the facility, acts on it through the io object and lets the result code
 * decide what happens to the menus.
 */
#include "camp/menu/command_menu.h"

#include "camp/facility/facilities.h"
#include "camp/menu/item_list.h"
#include "camp/menu/item_list_rows.h"
#include "camp/menu/menu_hooks.h"
#include "camp/scene/balloon_viewer.h"
#include "camp/text/description_text.h"
#include "camp/text/description_valet.h"
#include "camp/viewer/status_viewer.h"
#include "core/node/state.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "data/text/text_table.h"
#include "device/input/di_application.h"
#include "foundation/files/file_lookup.h"
#include "foundation/system/log_stream.h"
#include "interface/hud/message_boxes.h"
#include "platform/os/format.h"
#include "process/commands.h"
#include "script/host.h"
#include "store/items/item.h"
#include "store/items/text.h"
#include "store/party/players.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"
#include "store/valets/spoofers.h"
#include "ui/menu2/grid/menu.h"
#include "ui/widget/menu/menu.h"

#include <utility>

namespace velmora::camp {
namespace {

constexpr std::uint32_t white = 0xFFFFFFFF;
// Selects among the texts stored under one command id: without a third argument bt_text() gives
// the row's title, with this one the help, and with the next one the explanation of a refusal.
constexpr std::size_t help_text = 1;
constexpr std::size_t explanation_text = 3;
// Handed to the plugin hook as its argument when the command is chosen from the root menu.
constexpr std::int32_t appraise_source = 0x6200008;
constexpr std::int32_t transfer_source = 0x620001F;
// The skills behind the three throws of an item that lies underfoot.
constexpr std::int32_t throw_skills[] = {0x10000020, 0x10000029, 0x1000002A};
// What the sub-kind of an item underfoot opens when it is used.
constexpr std::int32_t appraising_kind = 1;
constexpr std::int32_t extra_kind = 3;
constexpr std::int32_t transferring_kind = 6;

bool several_members() {
    return data::exist_table().size() >= 2;
}

// Gives 0 for a payload that is no integer. 0 therefore means no command: on_entry() ignores it
// and decide() treats it like a disabled row.
std::int32_t payload_id(const any::CAny* payload) {
    return payload_is_int(payload) ? payload->to_int() : 0;
}

void notice(system_t& scene, const std::u16string& text) {
    Interface::make_notice_msgbox(scene, text, {});
}

/// Continues after the farewell of a return to the title: the story's own ending when it has one, else a restart.
void return_to_title_finish(const std::weak_ptr<menu_node_t>& menu) {
    // The menu may be gone by the time the farewell is closed. Only the input handling and the
    // closing depend on it; the script jump or restart below happens either way.
    if (const std::shared_ptr<menu_node_t> command_menu = menu.lock()) {
        // The press that closed the farewell is spent: nothing after it in this frame takes it, and a key still held
        // counts as held, not as pressed again, on whatever comes next.
        command_menu->scene().suppress_input();
        DIApplication::ClearState(false);
        command_menu->close_all();
    }
    // The path is taken before the scripts are reloaded. If it is empty, the name of the last
    // frame script stands in; if that is missing too, the jump is skipped without a log entry and
    // the restart follows.
    std::u16string path = script_path(u"battle");
    ReloadScript();
    if (path.empty()) {
        if (const std::optional<std::u16string> last = GetFrameScriptName()) {
            path = *last;
        }
    }
    if (!path.empty()) {
        // A successful jump ends the function, so the restart is posted only when there is no
        // script or it lacks the label.
        if (JumpScriptLabel(path, "return_title", call_script_context)) {
            return;
        }
        log_warning(os::format(u"%s%S: %s is not found.", u"script", ":CallScript:", ShownPath(path)));
    }
    ::post_command(::command::restart);
}

// Answering no, or a menu that has closed meanwhile, leaves everything as it was: the hooks run
// only past this test. The actual return waits for the farewell, whose callback continues in
// return_to_title_finish().
void return_to_title_answer(const std::weak_ptr<menu_node_t>& menu, bool yes) {
    const std::shared_ptr<menu_node_t> command_menu = menu.lock();
    if (!yes || !command_menu) {
        return;
    }
    menu_hooks().return_to_title_step();
    menu_hooks().clear_battle_change();
    Interface::make_notice_msgbox(command_menu->scene(), bt_text(text_group::general, command::title_farewell),
                                  [menu] { return_to_title_finish(menu); });
}

/// The item underfoot as the lists describe an item that lies elsewhere.
class underfoot_item_t final : public item_data_t {
public:
    using item_data_t::item_data_t;

    // Disabled and refusing, because an object of this class is never a row here:
    // lower_menu_t::on_entry() makes a temporary one just to collect its description.
    [[nodiscard]] bool enabled() const override { return false; }
    void on_entry(tokens_t& tokens) const override { describe(tokens, describe_mode::equip); }
    result_id decide(itemlike_menu_t& /*menu*/, menu2::CMenu2Item& /*cell*/, const inputter::state_t& /*state*/,
                     bool /*by_mouse*/) const override {
        return io_t::result_refused;
    }
    [[nodiscard]] std::unique_ptr<itemlike_data_t> clone() const override {
        return std::make_unique<underfoot_item_t>(*this);
    }
};

} // namespace

// Expects the positive command id, so callers undo the negation of a disabled row first.
std::u16string refusal_explanation(std::int32_t id) {
    return bt_text(text_group::general, id, explanation_text);
}

// The root command menu.

command_menu_t::command_menu_t(system_t& scene, const chain_t& parent_chain)
    : menu_node_t(scene, parent_chain), command_facility_(dynamic_cast<command_facilitator_t*>(&facility())) {
    // What show() returns is kept in a member, so it is held as long as the menu exists.
    // on_entry() tests the same facility setting before it adds descriptions.
    if (facility().root_balloon()) {
        if (const std::shared_ptr<balloon_viewer_t>& viewer = scene.balloon_viewer()) {
            balloon_ = viewer->show();
        }
    }
    build();
}

// The pending definition is dropped before the rows are listed, so that the underfoot command
// cannot open on one left by an earlier build.
void command_menu_t::build() {
    if (command_facility_) {
        command_facility_->clear_pending();
    }
    open_menu(default_font_size, place, automatic, automatic, false,
              [this](widget_t& widget, store_t& /*store*/) { fill_rows(widget); });
}

// Without a command facility the menu gets no rows at all.
void command_menu_t::fill_rows(widget_t& widget) {
    if (!command_facility_) {
        return;
    }
    const bool in_battle = io().in_battle();
    command_facility_->commands(io(), several_members(), [&](std::int32_t id, bool enabled, std::uint32_t colour) {
        // An enabled command 40 is stored as 40, a disabled one as -40. This relies on ids being
        // greater than zero.
        const std::int32_t payload = enabled ? id : -id;
        // In battle, leaving becomes the close button, and when disabled it is left out
        // altogether. Outside battle it is an ordinary row like the others.
        if (id == command::leave && in_battle) {
            if (enabled) {
                widget.add_close_button(payload);
            }
            return;
        }
        widget.add_row_ex(widget::align_t::start, bt_text(text_group::general, id), payload,
                          enabled ? colour : disabled_colour);
    });
}

void command_menu_t::decide(menu2::CMenu2Item* /*cell*/, const any::CAny* payload, inputter::state_t& state,
                            bool /*by_mouse*/) {
    const std::int32_t id = payload_id(payload);
    if (id <= 0) {
        play_menu_sound(menu_sound::refuse);
        // Negating again gives back the id of the disabled command, whose explanation is shown.
        // The menu stays open.
        notice(scene(), refusal_explanation(-id));
        return;
    }
    // Several commands close this menu, so a reference is held until run() has returned.
    const std::shared_ptr<menu_node_t> keep = self();
    run(id, state);
}

// Ids without a case are refused, so a command newly offered by the facility must be added here as
// well.
void command_menu_t::run(std::int32_t id, inputter::state_t& state) {
    switch (id) {
    case command::underfoot: {
        const pending_t* pending = command_facility_ ? command_facility_->pending() : nullptr;
        if (!pending) {
            play_menu_sound(menu_sound::refuse);
            return;
        }
        // Copied, since the pointer leads into the facility's own pending entry, which build()
        // clears.
        const pending_t definition = *pending;
        const bool opened = open_child(state, [&](const chain_t& chain) -> std::shared_ptr<node_t> {
            auto menu = pre_shared::make<lower_menu_t>(scene(), chain, definition);
            // Null in place of a menu without a widget, so that an empty child is not handed on as
            // an opened one.
            return menu->widget() ? menu : nullptr;
        });
        play_menu_sound(opened ? menu_sound::decide : menu_sound::refuse);
        return;
    }
    case command::switch_player:
        // The return value alone decides: nonzero spends the key press, while 0 means there is no
        // one to switch to.
        if (data::next_active_player() != 0) {
            state.fresh_input = false;
            play_menu_sound(menu_sound::decide);
        } else {
            play_menu_sound(menu_sound::refuse);
        }
        return;
    case command::load: load_or_save(2, false, state); return;
    case command::save:
        // Both hooks run ahead of the save itself, whichever way load_or_save() then takes.
        menu_hooks().mark_snapshot_stale(true);
        menu_hooks().clear_battle_change();
        load_or_save(1, true, state);
        return;
    case command::return_to_title: ask_return_to_title(state); return;
    case command::leave: cancel(state, false); return;
    case command::config:
    case command::records: {
        // The hook may be unset; it is tested first, and the command is then refused like one
        // whose menu did not open.
        const bool opened = menu_hooks().make_command_menu && open_child(state, [&](const chain_t& chain) {
                                return menu_hooks().make_command_menu(scene(), id, chain);
                            });
        if (opened) {
            play_menu_sound(menu_sound::decide);
        } else {
            play_menu_sound(menu_sound::refuse);
        }
        return;
    }
    case command::belongings:
    case command::belongings_other:
    case command::skills:
    case command::devil:
    case command::refine:
    case command::buy:
    case command::sell:
    case command::entrust:
    case command::withdraw:
    case command::shortcuts:
    case command::exchange:
    case command::buildup:
    case command::youkon:
    case command::repos:
    case command::youriki:
    case command::appraise:
    case command::summon:
    case command::transfer:
    case command::delivery: {
        // Stays 0 except for three commands: delivery passes the number of records waiting in its
        // container, and appraise and transfer pass their fixed sources.
        std::int32_t argument = 0;
        if (id == command::delivery) {
            argument = static_cast<std::int32_t>(data::item_list(data::item_container_t::delivery).records.size());
        } else if (id == command::appraise) {
            argument = appraise_source;
        } else if (id == command::transfer) {
            argument = transfer_source;
        } else if (id == command::buildup || id == command::youriki) {
            // These lists show what the companions have now: the spoofers first share their best.
            data::normalize_spoofers();
        }
        std::unique_ptr<itemlike_plugin_t> plugin = menu_hooks().make_command_plugin(scene(), id, argument);
        // The flag has to be fetched here, before the plugin is moved into open_itemlist() and the
        // pointer becomes empty.
        if (id == command::buildup) {
            if (const auto* previewing = dynamic_cast<const previewing_plugin_t*>(plugin.get())) {
                valet_preview_flags().push_back(previewing->preview_flag());
            }
        }
        open_itemlist(*this, state, std::move(plugin));
        return;
    }
    default: play_menu_sound(menu_sound::refuse); return;
    }
}

// In a camp that was opened by a script, nothing is loaded or saved here: the result, 2 for load
// and 1 for save, is left with the camp and all menus close. Otherwise the result goes unused and
// a screen is opened through a hook.
void command_menu_t::load_or_save(std::int32_t result, bool save, inputter::state_t& state) {
    if (auto* hub = dynamic_cast<camp_t*>(&facility()); hub && hub->from_script()) {
        hub->set_result(result);
        play_menu_sound(menu_sound::decide);
        state.fresh_input = false;
        close_all();
        return;
    }
    const bool opened = save ? menu_hooks().open_save_screen() : menu_hooks().open_load_screen();
    if (opened) {
        state.fresh_input = false;
        play_menu_sound(menu_sound::decide);
    } else {
        play_menu_sound(menu_sound::refuse);
    }
}

// The answer callback holds the menu weakly, so an open question does not keep it alive. An
// expired box means that no question was put up, and the command is refused.
void command_menu_t::ask_return_to_title(inputter::state_t& state) {
    const std::weak_ptr<menu_node_t> menu = self();
    const auto box = Interface::make_query_msgbox(
        scene(), bt_text(text_group::general, command::title_question),
        [menu](bool yes) { return_to_title_answer(menu, yes); }, false);
    if (!box.expired()) {
        state.fresh_input = false;
        play_menu_sound(menu_sound::decide);
    } else {
        play_menu_sound(menu_sound::refuse);
    }
}

// Disabled rows are described too, by the positive id.
void command_menu_t::on_entry(const any::CAny* entry, tokens_t& tokens) {
    const std::int32_t id = payload_id(entry);
    if (id == 0 || !facility().root_balloon()) {
        return;
    }
    if (const std::shared_ptr<balloon_viewer_t>& viewer = scene().balloon_viewer()) {
        if (auto description = text_description(*viewer, id < 0 ? -id : id)) {
            tokens.push_back(std::move(description));
        }
    }
}

// The empty chain gives the menu no parent. The returned pointer is discarded, so the caller holds
// nothing to close it with.
void open_command_menu(system_t& scene) {
    static_cast<void>(pre_shared::make<command_menu_t>(scene, node_t::chain_t{}));
}

// The menu of what lies underfoot.

lower_menu_t::lower_menu_t(system_t& scene, const chain_t& parent_chain, const pending_t& definition)
    : menu_node_t(scene, parent_chain) {
    // Only the first entry counts, and an item wins over an object, so at most one of the two
    // members is set. With neither, the menu holds just its close button. The record is copied
    // into shared ownership because a preview may have to hold it later.
    if (!definition.records.empty()) {
        item_ = std::make_shared<data::item_record_t>(definition.records.front());
    } else if (!definition.objects.empty()) {
        object_ = definition.objects.front();
    }
    if (const std::shared_ptr<balloon_viewer_t>& viewer = scene.balloon_viewer()) {
        cover_ =
            std::make_shared<std::pair<std::shared_ptr<void>, std::shared_ptr<void>>>(viewer->cover(0), viewer->show());
        if (item_) {
            description_ = menu_hooks().item_description(*viewer, *item_, 0);
        }
    }
    // Set before the menu opens, because fill_rows() clears it when it adds rows that depend on
    // the player.
    player_independent_ = true;
    // Remembered so that build() can reopen the menu in the same place.
    anchor_ = child_position();
    open_menu(default_font_size, anchor_, automatic, automatic, false,
              [this](widget_t& widget, store_t& /*store*/) { fill_rows(widget); });
}

// Resets the flag for the same reason as the constructor: the rows filled in next decide it anew.
void lower_menu_t::build() {
    player_independent_ = true;
    open_menu(default_font_size, anchor_, automatic, automatic, false,
              [this](widget_t& widget, store_t& /*store*/) { fill_rows(widget); });
}

// The payload pairs the signed id with the player character concerned, 0 for none. Only the id
// carries the sign, so a disabled equip row still tells whose it is.
void lower_menu_t::add_command(widget_t& widget, std::int32_t id, bool enabled, std::int32_t unit) {
    const std::int32_t signed_id = enabled ? id : -id;
    widget.add_row_ex(widget::align_t::start, command_title(id, unit),
                      any::CAny::from_object(race_with<std::int32_t>{signed_id, unit}),
                      enabled ? white : command_menu_t::disabled_colour);
}

void lower_menu_t::fill_rows(widget_t& widget) {
    io_t& io = this->io();
    if (object_) {
        widget.add_item(bt_text(text_group::names, object_->id), caption_colour);
        // The row is disabled when the object is no longer there, which is checked at each fill.
        add_command(widget, command::step_on, io.floor_object_present(*object_), 0);
    } else if (item_) {
        const data::item_record_t& item = *item_;
        widget.add_item(data::item_view_text(item, data::item_text::short_label), caption_colour);
        // A consumable is used through its first throw, whose skill is the eating one.
        if (!item.info || item.info->kind != info::unit_kind_t::consumable) {
            // The player at the front gets the first equip row. The other row appears only if that
            // player is one of the two main characters: with the second in front, it is for the
            // first. Each row has its own check, so one may be enabled while the other is not.
            if (item.is_equipment()) {
                const std::int32_t player = data::save_list_front();
                add_command(widget, command::equip, io.can_pick_up(player, item), player);
                if (player == data::first_player_id || player == data::second_player_id) {
                    const std::int32_t other =
                        player == data::first_player_id ? data::second_player_id : data::first_player_id;
                    add_command(widget, command::equip_other, io.can_pick_up(other, item), other);
                }
                // These rows name the player in front, so a switch must rebuild them.
                player_independent_ = false;
            } else {
                add_command(widget, command::use, io.skill_usable(item), 0);
            }
        }
        // One check covers all three throws. Their rows stand in the order first, third, second,
        // which differs from the order of throw_skills.
        const bool throwable = io.can_act(item);
        add_command(widget, command::throw_first, throwable, 0);
        add_command(widget, command::throw_third, throwable, 0);
        add_command(widget, command::throw_second, throwable, 0);
        add_command(widget, command::pick_up, io.can_pick_up_any(item), 0);
        add_command(widget, command::swap, io.item_usable_here(item), 0);
    }
    widget.add_close_button(command::leave);
}

void lower_menu_t::decide(menu2::CMenu2Item* /*cell*/, const any::CAny* payload, inputter::state_t& state,
                          bool /*by_mouse*/) {
    const auto [id, unit] = command_of(payload);
    const std::shared_ptr<menu_node_t> keep = self();
    // Handled before everything else, so that leaving works with an item, an object or nothing
    // underfoot.
    if (id == command::leave) {
        cancel(state, false);
        return;
    }
    io_t& io = this->io();
    // The list gets a plugin only with an item; both calls are made inside the branch that has
    // one.
    const auto open_for_item = [&](std::int32_t row) {
        open_itemlist(*this, state, item_ ? menu_hooks().make_item_plugin(scene(), row, *item_) : nullptr);
    };
    // These starting values are the outcome for a disabled row: its negated id matches no case, so
    // -1 and true remain, the refusing sound plays and the snapshot is not marked.
    std::int32_t result = -1;
    bool failed = true;
    if (item_) {
        const data::item_record_t& item = *item_;
        switch (id) {
        case command::use: {
            // The sub-kinds 1, 3 and 6 open a list instead of being used at once, and return
            // without a result to apply. An item without info counts as 0 and is used directly.
            const std::int32_t sub_kind = item.info ? item.info->item.sub_kind : 0;
            if (sub_kind == appraising_kind || sub_kind == extra_kind || sub_kind == transferring_kind) {
                open_for_item(id);
                return;
            }
            result = io.use_floor_skill_level(item, -1, state);
            break;
        }
        case command::equip:
        // The player comes from the row's payload, so both equip commands share one call.
        case command::equip_other: result = io.pick_up(unit, item, failed, state); break;
        case command::throw_first: result = io.floor_object_action(item, state, throw_mode_t::first); break;
        case command::throw_second: result = io.floor_object_action(item, state, throw_mode_t::second); break;
        case command::throw_third: result = io.floor_object_action(item, state, throw_mode_t::third); break;
        case command::pick_up: result = io.pick_up_silent(item, failed); break;
        case command::swap: open_for_item(id); return;
        default: break;
        }
    } else if (object_ && id == command::step_on) {
        // Reached only through an enabled row, since a negated id does not equal step_on. Clearing
        // the flag keeps the refusing sound away whatever the event returns.
        result = io.floor_object_event(*object_);
        failed = false;
    }
    if (failed) {
        play_menu_sound(menu_sound::refuse);
    }
    // Negative results leave the snapshot mark alone. This comes before apply_result(), which also
    // gets the input state and decides whether an explanation is needed.
    if (result >= 0) {
        menu_hooks().mark_snapshot_stale(false);
    }
    if (!apply_result(result, state)) {
        // A disabled row carries its negated id; its explanation is that of the command.
        notice(scene(), refusal_explanation(id < 0 ? -id : id));
    }
}

// Collects up to three things for the row under the cursor: its description, a preview of its
// effect and its help. Disabled rows get them too, as the sign is removed first.
void lower_menu_t::on_entry(const any::CAny* entry, tokens_t& tokens) {
    const auto [id, unit] = command_of(entry);
    if (id == 0) {
        return;
    }
    const std::int32_t command_id = id < 0 ? -id : id;
    const std::shared_ptr<balloon_viewer_t>& viewer = scene().balloon_viewer();
    if (viewer && facility().root_balloon()) {
        if (auto description = text_description(*viewer, command_id, unit)) {
            tokens.push_back(std::move(description));
        }
    }
    // An unidentified item gets no skill or equipment preview under use and equip, so moving the
    // cursor does not reveal what it is.
    const bool viewable = item_ && data::item_is_identified(*item_);
    switch (command_id) {
    case command::use:
        if (viewable && !item_->is_equipment()) {
            // The item's id serves as the key into the skill table as well; an item without an
            // entry there is described without a skill preview.
            if (info::skillinf_lookup(item_->id)) {
                if (auto preview = menu_hooks().skill_preview(scene(), item_->id, 0)) {
                    tokens.push_back(std::move(preview));
                }
            }
            underfoot_item_t(scene(), *item_).on_entry(tokens);
        }
        break;
    case command::equip:
    case command::equip_other:
        if (viewable && scene().status_viewer()) {
            // The preview is set up with a bare pointer to the record, so the token holds the
            // record together with the preview. A pair destroys its second member first, so the
            // preview goes before the record it was made from.
            auto held = std::make_shared<std::pair<std::shared_ptr<data::item_record_t>, status_viewer_t::previews_t>>(
                item_, nullptr);
            status_viewer_t::equipment_preview_t preview = make_equipment_preview(*item_);
            preview_set(preview, unit, item_.get(), 0);
            held->second = scene().status_viewer()->preview_equipment(preview);
            tokens.push_back(std::move(held));
        }
        break;
    case command::throw_first:
    case command::throw_second:
    case command::throw_third: {
        // Maps the command to its place in throw_skills: first to 0, second to 1 and third to 2.
        const std::int32_t skill = throw_skills[command_id == command::throw_first    ? 0
                                                : command_id == command::throw_second ? 1
                                                                                      : 2];
        if (info::skillinf_lookup(skill)) {
            // An identified item that is not equipment is previewed for the player in front; any
            // other passes 0.
            const bool for_player = viewable && item_ && !item_->is_equipment();
            if (auto preview = menu_hooks().skill_preview(scene(), skill, for_player ? data::save_list_front() : 0)) {
                tokens.push_back(std::move(preview));
            }
        }
        break;
    }
    default: break;
    }
    // Commands without a help text add nothing. With an item the hook words the help for that
    // item, while an object gets the general text.
    if (viewer && !bt_text(text_group::general, command_id, help_text).empty()) {
        std::shared_ptr<void> help = item_ ? menu_hooks().command_item_description(*viewer, command_id, *item_, unit)
                                           : text_description(*viewer, command_id, unit);
        if (help) {
            tokens.push_back(std::move(help));
        }
    }
}

// Rows that do not depend on the player stay as they are, and only the cursor's entry is announced
// again. With equip rows the menu is rebuilt, because their players and enabled states belong to
// the one who was in front before.
void lower_menu_t::on_switch(std::int32_t /*unit_id*/) {
    if (player_independent_) {
        announce_cursor();
    } else {
        rebuild();
    }
}

} // namespace velmora::camp
