#include "bindings/families.h"
#include "process/commands.h"
#include "store/import/apply.h"
#include "store/import/import_source.h"
#include "store/save/global_data.h"
#include "store/save/load_game.h"
#include "store/save/save_game.h"
#include "store/state/tables.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bindings {
namespace {

using namespace velmora::data;

/// The main window hands the command to the front end, which asks the player first or not by the mode's sign.
void post_slot_command(int id, std::int32_t mode) {
    post_command(static_cast<command::id_t>(id), mode < 0 ? command::mode_minus : mode > 0 ? command::mode_plus : 0);
}

void save_game_file(slot_t slot, std::int32_t mode) {
    post_slot_command(save_command_id(slot), mode);
}

void load_game_file(slot_t slot, std::int32_t mode) {
    post_slot_command(load_command_id(slot == -1 ? current_auto_slot() : slot), mode);
}

void load_game_data(slot_t slot) {
    // The script has no result to look at: a failure is in the log, and its game goes on.
    const int id = load_command_id(slot < 0 ? current_auto_slot() : slot);
    static_cast<void>(LoadScriptData(save_folder_t::own, id, load_mode_t::resume));
}

void redefine_memory_variable(std::string_view name) {
    update_global_game_data(name.starts_with('*') ? std::nullopt : std::optional(name));
}

void choose_import_source(std::u16string title, std::u16string name, slot_t slot, std::uint32_t flags) {
    set_import_source({std::move(title), std::move(name)}, slot, flags);
}

} // namespace

void bind_saves(script::api_t& api) {
    api.bind("_SaveGameFile", save_game_file);
    api.bind("_LoadGameFile", load_game_file);
    api.bind("_LoadGameData", load_game_data);
    api.bind("_RedefinitionMemoryVar", redefine_memory_variable);

    api.bind("_SetImportSource", choose_import_source);
    api.bind("_ApplyImportData", apply_import_data);
    api.bind("_ResetImportData", clear_import_requests);
    api.bind("_IsAvailableImport", import_available);
    api.bind("BTL_ApplyImported", apply_imported);
    api.bind("BTL_ResetCannotImportItems", [] { edit_notimport_table().clear(); });
    // Scripts may call this, but _ApplyImportData salvages each save as it loads it.
    api.bind("BTL_SalvageImported", [] {});
}

void bind_import_report(script::api_t& api) {
    api.bind("BTL_GetCannotImportItems", [](lua_State* state) { return script::push(state, cannot_import_items()); });
}

} // namespace bindings
