#include "bindings/script_api.h"

#include "bindings/families.h"
#include "script/hooks.h"

#include <span>

namespace bindings {
namespace {

constexpr script::family_t families[] = {
    // Basics
    bind_constants,
    bind_variables,
    bind_random,

    // Story scenes
    bind_story_flow,
    bind_story_choices,
    bind_story_text,
    bind_story_sound,
    bind_pictures,
    bind_layered_models,

    // System and front end
    bind_system,
    bind_user_icons,
    bind_front_end,
    bind_title,
    bind_online,

    // Effects and 3D scenes
    bind_effect_scene,
    bind_effect_test,

    // Game state
    bind_saves,
    bind_game_values,
    bind_selected_item,
    bind_item_lists,
    bind_party,
    bind_valets,

    // Dungeon floors and battles
    bind_operation_guide,
    // The battle's floors and its set-up from scripts
    bind_battle_floor,
    bind_battle_units,
    bind_battle_run,
};

/// These come after "_global" has run, and so replace what it defined under their names.
constexpr script::family_t late_families[] = {
    bind_dungeon_records,
    bind_valet_lists,
    bind_import_report,
};

void bind_all(lua_State* state, std::span<const script::family_t> list) {
    script::api_t api(state);
    for (const script::family_t bind_family : list) {
        bind_family(api);
    }
}

} // namespace
} // namespace bindings

void OpenScriptApi(lua_State* state) {
    bindings::bind_all(state, bindings::families);
}

void connect_script_api() {
    script_hooks().open_api = OpenScriptApi;
    script_hooks().bind_late_globals = [](lua_State* state) { bindings::bind_all(state, bindings::late_families); };
}
