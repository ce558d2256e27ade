/*
 * Takes the story back to a blank state at three depths: ClearScene() clears the links, the
 * message window and, if asked, the pictures; ResetScene() ends all that runs and prepares a fresh
 * script host; shut_down() drops what outlives a scene. ResetScene() depends on its order: the old
 * host closes before the scene is taken apart, and the variables are set up once the flow state is
 * blank.
 */
#include "scenario/flow/reset.h"

#include "device/d3d/image_cache.h"
#include "device/model/skinning.h"
#include "process/process.h"
#include "scenario/choice/links.h"
#include "scenario/choice/selection.h"
#include "scenario/choice/touch_areas.h"
#include "scenario/entries/stage.h"
#include "scenario/flow/script_calls.h"
#include "scenario/flow/variable_list.h"
#include "scenario/message/message_window.h"
#include "scenario/save/read_records.h"
#include "scenario/save/snapshot.h"
#include "scenario/sound/scene_sound.h"
#include "scenario/sound/speakers.h"
#include "scenario/state/flags.h"
#include "scenario/state/hooks.h"
#include "scenario/state/progress.h"
#include "scenario/state/reader_input.h"
#include "scenario/state/waits.h"
#include "script/host.h"
#include "script/variables.h"
#include "store/save/global_data.h"
#include "store/state/reset.h"
#include "ui/frame_menu/menu.h"

namespace scenario {
namespace {

// The loop ends only when TopProcess() gives null, so it relies on Release() taking the process
// off the stack.
void end_scenes() {
    while (const auto top = TopProcess()) {
        top->notification();
        top->Release();
    }
    hooks().effects.clear();
    velmora::data::reset_game_state();
    clear_touch_areas();
    CMenu::DestroyAll();
}

void reset_flow() {
    reset_scene_flags();
    reset_waits();
    wheel().reset();
    input_guard() = {};
    progress() = {};
    fast_forward() = {};
    // A restart gets here through exec_script(); a request left standing would restart the game
    // again at the end of a later frame.
    forget_restart_request();
    // Must come before forget_marked_page(), while the marked page is still known.
    SaveReadText();
    forget_marked_page();
}

} // namespace

void ClearScene(bool clear_pictures) {
    clear_links();
    release_message_window();
    if (clear_pictures) {
        clear_entries();
        clear_touch_areas();
    }
}

void ResetScene() {
    D3DMesh_RunSkinning();
    hooks().front_end.close_all_menus();
    CloseScriptHost();

    ClearScene(true);
    reset_entries();
    reset_snapshot();
    reset_message_window();
    end_scenes();
    reset_flow();
    reset_scene_sound();

    // end_scenes() has already reset the game state, so it is not done again here, though
    // "initialized" still receives true.
    InitScriptVariables(variable_reset_t::full_keeping_game_state);
    D3D_ClearImageCache();
}

void InitScriptVariables(variable_reset_t reset) {
    ReloadScript();
    ScriptVarTable().clear();
    // Follows the clearing of the table, which would otherwise wipe the merged values.
    velmora::data::merge_global_game_data();
    collect_script_garbage();
    if (reset == variable_reset_t::full) {
        velmora::data::reset_game_state();
    }
    CallScriptFunction("initialized", {reset != variable_reset_t::partial});
    collect_script_garbage();
}

void shut_down() {
    close_variable_list();
    reset_selection();
    unload_read_records();
    forget_speaker_voices();
    clear_flags();
    strict_wait() = {};
}

} // namespace scenario
