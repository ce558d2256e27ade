/*
 * Connects scripts to the course of a scene: waiting and skipping, save points, the cancel label,
 * text typed by the player, system flags and checks for files, scene objects and labels. Much of
 * it goes directly to the scenario code, and the lambdas adapt arguments or cover a missing script
 * process. Text input takes two calls, one that requests the dialog and a later one that collects
 * the answer.
 */
#include "bindings/families.h"
#include "device/d3d/texture.h"
#include "device/input/di_application.h"
#include "foundation/files/file_kinds.h"
#include "foundation/files/file_lookup.h"
#include "platform/window/main_window.h"
#include "platform/window/queue.h"
#include "process/text_input.h"
#include "scenario/entries/entry_list.h"
#include "scenario/flow/pace.h"
#include "scenario/flow/replay.h"
#include "scenario/flow/reset.h"
#include "scenario/flow/script_calls.h"
#include "scenario/flow/script_process.h"
#include "scenario/flow/system_flags.h"
#include "scenario/message/slots.h"
#include "scenario/save/save_points.h"
#include "scenario/save/snapshot.h"
#include "scenario/state/flags.h"
#include "scenario/state/progress.h"
#include "script/host.h"
#include "store/save/save_game.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bindings {
namespace {

using namespace scenario;

// Scripts pass these as plain numbers, so the values must not change.
enum class existence_t : std::int32_t { file = 1, texture = 2, layer = 3, sprite = 4 };

// A kind outside 1 to 4 matches no case and gives false.
bool exists(std::u16string_view name, existence_t kind) {
    switch (kind) {
    case existence_t::file:
        // A localized path is tried first, and the plain file only if that finds nothing. The
        // empty name is ruled out before either lookup.
        return !name.empty() && (ResolveLocalizedPath(name) || ResolveFilePath(CreateFileName(FILE_KIND::plain, name)));
    case existence_t::texture: return D3D_FindTexture(name) != nullptr;
    case existence_t::layer: return FindSceneLayer(name) != nullptr;
    case existence_t::sprite: return FindSceneSprite(name) != nullptr;
    }
    return false;
}

// Without a script, or with a name that begins with '*', no path is passed on and HasScriptLabel
// gets nullopt for the script. Any other name is turned into a path first.
bool label_exists(std::string_view label, std::u16string_view script) {
    return script.empty() || script.starts_with(u'*') ? HasScriptLabel(std::nullopt, label)
                                                      : HasScriptLabel(script_path(script), label);
}

/// The game has no movies to play. A script that asks for one gets the empty screen that would follow it.
bool play_movie(std::string_view /*name*/) {
    // The speaker's face goes first, then the scene entries. The false result reports that no
    // movie was played.
    set_slot_face({});
    RemoveSceneEntries();
    return false;
}

void bind_waits(script::api_t& api) {
    api.bind("_page", end_page);
    api.bind("_wait", wait_command);
    api.bind("_strict_wait", start_strict_wait);
    api.bind("_skip", skip_time);
    api.bind("_curtain", start_curtain);
    api.bind("InterruptSkip", [] { fast_forward().interrupt(); });

    api.bind("_playmovie", play_movie);
    // Since no movie ever plays, a wait for one is over at once and there is none to stop.
    api.bind("_waitmovie", [] { return false; });
    api.bind("_stopmovie", [] {});
}

void bind_save_points(script::api_t& api) {
    api.bind("_save", set_save_point);
    api.bind("_saved_label", [] { return velmora::data::current_save_header().label; });
    api.bind("_abort_save_point", abort_replay);
    // Forced, the request is made at once; otherwise it is left to save_point_reached. The cast
    // drops that function's result, since both arms of the conditional must be void.
    api.bind("_request_snapshot_for_save",
             [](bool force) { force ? force_snapshot_request() : static_cast<void>(save_point_reached()); });
    api.bind("_snapshot_for_save", [](bool force) { force ? force_save_snapshot() : take_save_snapshot_if_due(); });
}

// The process is looked up again in each call, because there may be none at that moment. Setting a
// label then does nothing, reading gives no value and the cancel question is answered with false.
void bind_cancel_label(script::api_t& api) {
    api.bind("_SetCancelLabel", [](std::string_view label) {
        if (const auto process = CScriptProcess::Find()) {
            process->set_cancel_label(label);
        }
    });
    api.bind("_GetCancelLabel", [] {
        const auto process = CScriptProcess::Find();
        // An empty label counts as none, so scripts need to test for just one kind of absence.
        return process && !process->cancel_label().empty() ? std::optional(process->cancel_label()) : std::nullopt;
    });
    api.bind("_IsCancelInput", [] {
        const auto process = CScriptProcess::Find();
        return process && process->cancel_requested();
    });
}

// The request does not return the text. Scripts ask for it afterwards with _inputed_text, which
// answers -2 as long as there is nothing to take.
void bind_text_input(script::api_t& api) {
    api.bind("_input_text", [](std::u16string prompt, std::u16string text) {
        // The keys that led up to the request are not meant for the dialog.
        window::discard_messages(window::main_window(), WM_KEYFIRST, WM_KEYLAST);
        // The input device keeps a state of its own beside the window's messages, so both are
        // cleared before the dialog is requested.
        DIApplication::ClearState(true);
        RequestTextInput(std::move(prompt), std::move(text));
    });
    api.bind("_inputed_text", [](lua_State* state) {
        // Drops the arguments, so that the stack holds nothing but the results.
        lua_settop(state, 0);
        if (const std::shared_ptr<INPUTTEXTINFO> answer = TakeTextInput()) {
            // The first value is 1 if the player accepted and 0 if not; the text follows in UTF-8
            // in both cases.
            return script::push(state, std::pair(answer->accepted ? 1 : 0, os::to_utf8(answer->text)));
        }
        return script::push(state, -2);
    });
}

} // namespace

void bind_story_flow(script::api_t& api) {
    bind_waits(api);
    bind_save_points(api);
    bind_cancel_label(api);
    bind_text_input(api);

    api.bind("_GetSystemFlag", get_system_flag);
    api.bind("_SetSystemFlag", set_system_flag);
    // Works on the raw Lua state, because it has to tell a missing or nil argument from a number.
    api.bind("_ResetSystemFlag", [](lua_State* state) {
        // Without a number, the first flag.
        reset_system_flag(
            lua_isnoneornil(state, 1) ? 0 : script::from_number<std::int32_t>(script::number_argument(state, 1)));
        // The stack is emptied and 0 returned: the script gets no result.
        lua_settop(state, 0);
        return 0;
    });
    // Effects are left out while the player skips, and also whenever the flag that enables them is
    // off.
    api.bind("_IsEffectSkip", [] { return skipping() || !has_flag(flag_t::adv_effect_enable); });

    api.bind("_is_exist", exists);
    api.bind("_is_exist_label", label_exists);

    api.bind("_InitVar",
             [](bool full) { InitScriptVariables(full ? variable_reset_t::full : variable_reset_t::partial); });
    api.bind("_FromStartScript", request_restart);
}

} // namespace bindings
