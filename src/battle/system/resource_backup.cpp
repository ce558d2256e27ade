#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "foundation/system/log_stream.h"
#include "interface/interface.h"
#include "script/host.h"
#include "script/lua/stack.h"
#include "store/state/backuped_resource.h"

extern "C" {
#include <lua.h>
}

namespace velmora::battle {

void system_t::backup_resources() {
    // The stage's loaded files go into a global of the scripts, so that the next battle finds its bodies' models
    // loaded already; the scripts let go of them once that battle is set up, or when they release the battle. The
    // field is not kept: a field map draws for as long as it lives, and would show in whatever scene comes next.
    data::btl_backuped_resource_t::resources_t resources = facade_->resources();
    lua_State* const state = script_state();
    if (state == nullptr) {
        return;
    }
    data::make_btl_backuped_resource(std::move(resources))->push(state);
    lua::set_global(state, data::btl_backuped_resource_t::global_name);
}

void system_t::write_back_companions() {
    for_each_valet([](unit::valet_unit_t& valet) { valet.release_state(); });
}

void system_t::leave_behind() {
    write_back_companions();
    if (current() == this) {
        set_current(nullptr);
    }
    try {
        backup_resources();
    } catch (...) {
        // Without the backup the next battle only loads its files again.
        log_error(u"The battle's loaded files could not be kept for the next battle");
    }
}

} // namespace velmora::battle
