/*
 * Gives the code of this folder one shared session and one set of hooks, each built on first call.
 */
#include "store/save/session.h"

#include "store/save/hooks.h"

namespace velmora::data {

save_session_t& save_session() {
    static save_session_t session;
    return session;
}

save_hooks_t& save_hooks() {
    static save_hooks_t hooks;
    return hooks;
}

} // namespace velmora::data
