#pragma once

#include "script/api.h"

/// The script API, a file for each family. A family is declared here and listed in script_api.cpp.
namespace bindings {

// Basics
void bind_constants(script::api_t& api);
void bind_variables(script::api_t& api);
void bind_random(script::api_t& api);

// Story scenes
void bind_story_flow(script::api_t& api);
void bind_story_choices(script::api_t& api);
void bind_story_text(script::api_t& api);
void bind_story_sound(script::api_t& api);
void bind_pictures(script::api_t& api);
void bind_layered_models(script::api_t& api);

// System and front end
void bind_system(script::api_t& api);
void bind_user_icons(script::api_t& api);
void bind_front_end(script::api_t& api);
void bind_title(script::api_t& api);
void bind_online(script::api_t& api);

// Effects and 3D scenes
void bind_effect_scene(script::api_t& api);
void bind_effect_test(script::api_t& api);

// Game state
void bind_saves(script::api_t& api);
void bind_game_values(script::api_t& api);
void bind_selected_item(script::api_t& api);
void bind_item_lists(script::api_t& api);
void bind_party(script::api_t& api);
void bind_valets(script::api_t& api);

// Dungeon floors and battles
void bind_operation_guide(script::api_t& api);
// The battle's floors and its set-up from scripts
void bind_battle_floor(script::api_t& api);
void bind_battle_units(script::api_t& api);
void bind_battle_run(script::api_t& api);

// Bound after "_global" has run
void bind_dungeon_records(script::api_t& api);
void bind_valet_lists(script::api_t& api);
void bind_import_report(script::api_t& api);

} // namespace bindings
