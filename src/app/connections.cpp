// Where the parts of the game are tied to each other.

#include "app/connect_front_end.h"
#include "app/connect_story.h"
#include "app/dialogs/dialog_connections.h"
#include "app/dialogs/language_dialog.h"
#include "app/dialogs/settings/settings_dialog.h"
#include "app/hooks.h"
#include "battle/act/part_kinds.h"
#include "battle/ai/connect.h"
#include "battle/ai/think.h"
#include "battle/kinds/floor_kinds.h"
#include "battle/kinds/state_kinds.h"
#include "battle/logic/attack.h"
#include "battle/system/battle_launch.h"
#include "battle/system/battle_setup.h"
#include "battle/system/connect_stage_facade.h"
#include "battle/system/hide_after_death.h"
#include "battle/system/io_hooks.h"
#include "battle/system/links_debug_words.h"
#include "battle/system/links_rewards.h"
#include "battle/system/links_setup.h"
#include "battle/system/npc_drivers.h"
#include "battle/system/opening_links.h"
#include "battle/system/play_floor_start.h"
#include "battle/system/play_player_entrance.h"
#include "battle/system/run_callbacks.h"
#include "battle/system/saved_battle.h"
#include "battle/system/scene_connections.h"
#include "battle/system/scene_views.h"
#include "battle/system/stage_links_effects.h"
#include "battle/system/stage_links_units.h"
#include "battle/system/turn_warnings.h"
#include "battle/system/unit_actors.h"
#include "battle/system/wiring_boss.h"
#include "battle/system/wiring_defeats.h"
#include "battle/system/wiring_floor_items.h"
#include "battle/system/wiring_floor_rules.h"
#include "battle/system/wiring_floor_show.h"
#include "battle/system/wiring_kind_services.h"
#include "battle/system/wiring_kinds.h"
#include "battle/system/wiring_kinds_rest.h"
#include "battle/system/wiring_last.h"
#include "battle/system/wiring_manual.h"
#include "battle/system/wiring_npc_decisions.h"
#include "battle/system/wiring_npc_phase.h"
#include "battle/system/wiring_party.h"
#include "battle/system/wiring_presentation.h"
#include "battle/system/wiring_reactions.h"
#include "battle/system/wiring_resolution.h"
#include "battle/system/wiring_rules_rest.h"
#include "battle/system/wiring_saved_battle.h"
#include "battle/system/wiring_scene_queries.h"
#include "battle/system/wiring_scene_rest.h"
#include "battle/system/wiring_sight.h"
#include "battle/system/wiring_turn_builders.h"
#include "battle/system/wiring_turn_run.h"
#include "battle/system/wiring_use_area.h"
#include "battle/system/wiring_use_rules.h"
#include "battle/turn/action_fields.h"
#include "battle/turn/connect.h"
#include "battle/turn/connect_turn.h"
#include "bindings/script_api.h"
#include "camp/connect.h"
#include "camp/menu/shortcut_record_connect.h"
#include "camp/menu/skill_and_companion_connect.h"
#include "camp/viewer/connect_viewers.h"
#include "foundation/files/file_kinds.h"
#include "frontend/menus/message_box.h"
#include "interface/actor/hugs.h"
#include "interface/aura_bursts.h"
#include "puppet/effect_body.h"
#include "store/life_cycle.h"
#include "store/save/slot_menu.h"
#include "ui/frame_menu/menu.h"
#include "ui/menu2/root/widgets.h"

namespace app {
namespace {

// Sets three fields of the store's hooks. quick_save_exists and dump_save_info belong to the same
// struct but come from connect_front_end() and connect_story(), so this function must not run
// after them if it is ever changed to replace the whole struct.
void connect_store(store_hooks_t& store) {
    store.prepare_saves = velmora::data::start_store;
    store.shut_down = velmora::data::shut_down_store;
    store.fill_slot_menus = velmora::data::save_slot_menu;
}

void connect_widgets(widget_hooks_t& widgets) {
    using menu2::CWidgets;
    // The widgets' instance is fetched at each call and not kept, so connecting does not itself
    // create or touch it.
    widgets.update = [](double seconds) { CWidgets::Instance().Update(seconds); };
    // The frame advances right after drawing and nowhere else in these hooks. An update without a
    // draw leaves the frame where it was, and two draws advance it twice.
    widgets.draw = [] {
        CWidgets::Instance().Draw();
        CWidgets::Instance().AdvanceFrame();
    };
    widgets.shut_down = [] { CWidgets::Instance().Reset(); };
}

void connect_frame_menus(frame_menu_hooks_t& menus) {
    // The file name is built when start runs, not while the hooks are being connected, so whatever
    // CreateFileName() depends on need not be ready until then.
    menus.start = [] { CMenu::SetDefaultFrame(CreateFileName(FILE_KIND::image, u"frame.png")); };
    menus.shut_down = CMenu::ReleaseAll;
    // The menus get the message's id and nothing else of it. A menu that needs more of the message
    // needs a wider OnWindowMessage().
    menus.message = [](const window::message_t& message) { CMenu::OnWindowMessage(message.id); };
    menus.update = CMenu::UpdateAll;
    menus.draw = CMenu::DrawAll;
    // True as soon as one menu is not passive.
    menus.waiting_for_input = [] { return !CMenu::IsAllPassive(); };
}

// Adds the language and settings dialogs to the hooks that connect_dialogs() has already begun to
// fill. The two functions set different fields, so neither undoes the other's work.
void connect_settings_dialogs(dialog_hooks_t& dialogs) {
    dialogs.choose_language = [] {
        // Leaving the language unchanged ends the run; any other answer lets the start go on.
        return ShowLanguageDialog(true) == language_choice_t::unchanged ? start_answer_t::end_run
                                                                        : start_answer_t::go_on;
    };
    dialogs.settings = OpenSettingsDialog;
}

} // namespace

// The one set of hooks that the connecting functions fill. It is built at the first call and then
// stays at the same address, so a reference to one of its members remains valid even when
// connect_subsystems() assigns a fresh value to the whole.
hooks_t& hooks() {
    static hooks_t connected;
    return connected;
}

// Runs each connecting step in turn. It has to come before the first use of a hook, and anything
// put into hooks() earlier is lost at its first line. Steps may write into the same struct, so a
// step should assign its own fields and not replace a struct that an earlier step has filled.
void connect_subsystems() {
    // Empties this set so that a repeated call starts afresh. Hooks kept elsewhere, such as
    // scenario::hooks() or the camp's menu_hooks(), are not touched by this line.
    hooks() = {};
    connect_script_api();
    // The first of three steps that write to hooks().store: this one sets three fields,
    // connect_story() adds dump_save_info and connect_front_end() adds quick_save_exists.
    connect_store(hooks().store);
    connect_story();
    connect_widgets(hooks().widgets);
    connect_frame_menus(hooks().frame_menus);
    connect_front_end();
    // Must stay after the reset above, since it writes into hooks().dialogs; the next step
    // completes the same struct.
    connect_dialogs(hooks().dialogs);
    connect_settings_dialogs(hooks().dialogs);
    velmora::battle::ai::connect_battle_rules();
    velmora::battle::ai::connect_use_rules();
    velmora::battle::ai::connect_think_rules();
    // This hook is a single slot returned by reference, so it is assigned directly and needs no
    // connecting function of its own.
    velmora::puppet::effect_body_hook() = velmora::puppet::make_effect_body;
    velmora::battle::logic::connect_damage_kinds();
    velmora::battle::act::connect_motion_parts();
    velmora::battle::turn::connect_turn_rules();
    velmora::battle::turn::connect_turn_start_rules();
    velmora::battle::connect_floor_run_services();
    velmora::battle::turn::connect_action_presentation();
    velmora::battle::logic::connect_floor_kinds();
    velmora::battle::kinds::connect_state_kinds();
    velmora::Interface::connect_aura_effects();
    velmora::Interface::connect_actor_poses();
    velmora::battle::connect_battle_scene();
    velmora::battle::connect_saved_battle();
    velmora::battle::connect_turn_warnings();
    velmora::battle::connect_npc_drivers();
    velmora::battle::connect_stage_facade();
    velmora::battle::connect_stage_effect_links();
    velmora::battle::connect_stage_unit_links();
    velmora::battle::connect_battle_setup();
    velmora::battle::connect_battle_io();
    velmora::battle::connect_battle_launch();
    // Ties battle launching to the front end, so that its messages reach the player through
    // report_failure(). Coming after connect_battle_launch(), this assignment is the one that
    // stands if that step touches the same hook.
    velmora::battle::launch_hooks().tell_player = [](std::u16string_view text) { frontend::report_failure(text); };
    velmora::battle::connect_scene_views();
    velmora::battle::connect_unit_actors();
    velmora::battle::connect_player_entrance();
    velmora::battle::connect_opening_links();
    // By now connect_front_end() has set open_save_screen and open_load_screen in the camp's
    // menu_hooks(). A camp step that replaced that whole struct would lose both screens.
    velmora::camp::connect_camp();
    velmora::camp::connect_shortcut_and_record_menus();
    velmora::camp::connect_camp_viewers();
    velmora::camp::connect_skill_and_companion_menus();
    velmora::battle::connect_npc_decisions();
    velmora::battle::connect_npc_phase_services();
    velmora::battle::connect_turn_builders();
    velmora::battle::connect_saved_battle_floor();
    velmora::battle::connect_party_and_floor_values();
    velmora::battle::connect_kind_services();
    velmora::battle::connect_hide_after_death();
    velmora::battle::connect_turn_run();
    velmora::battle::connect_defeat_rules();
    velmora::battle::connect_use_services();
    velmora::battle::connect_resolution_floor();
    velmora::battle::connect_scene_queries();
    velmora::battle::connect_sight();
    velmora::battle::connect_floor_rules();
    velmora::battle::connect_reward_links();
    velmora::battle::connect_debug_word_links();
    velmora::battle::connect_setup_links();
    velmora::battle::connect_floor_start();
    velmora::battle::connect_use_area();
    velmora::battle::connect_kinds_and_thinking();
    velmora::battle::connect_kinds_rest();
    velmora::battle::connect_floor_show();
    velmora::battle::connect_floor_items();
    velmora::battle::connect_presentation();
    velmora::battle::connect_battle_manual();
    velmora::battle::connect_scene_rest();
    velmora::battle::connect_boss();
    velmora::battle::connect_rules_rest();
    // In spite of its name this is not the final step: connect_reactions() still follows.
    velmora::battle::connect_last_hooks();
    velmora::battle::connect_reactions();
}

} // namespace app
