/*
 * Binds the save, load and import menus, the staff roll and the gallery's seen marks for scripts.
 */
#include "bindings/families.h"
#include "frontend/saves/screens.h"
#include "frontend/staff/staff_roll.h"
#include "frontend/title/title.h"
#include "script/host.h"

#include <string>
#include <string_view>

namespace bindings {
namespace {

void mark_as_seen(std::u16string_view name) {
    // An empty name stands for the one GetFrameScriptName gives, or stays empty if it gives none.
    frontend::title_state().gallery.SetMeFlag(name.empty() ? GetFrameScriptName().value_or(u"") : std::u16string(name));
}

bool open_import_screen(os::code_page_t code_page) {
    // Code page 0 means the calling thread's own; another value passes unchanged.
    return frontend::open_import_menu(code_page != 0 ? code_page : os::thread_code_page());
}

} // namespace

void bind_front_end(script::api_t& api) {
    api.bind("_SaveMenu", frontend::open_save_menu);
    api.bind("_LoadMenu", frontend::open_load_menu);
    api.bind("_ImportMenu", open_import_screen);
    api.bind("_SetMemory", mark_as_seen);
    api.bind("_BeginStaffroll", CStaffProcess::Begin);
}

} // namespace bindings
