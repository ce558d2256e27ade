// Where the parts of the game are tied to each other.

#include "app/hooks.h"
#include "bindings/script_api.h"

namespace app {

hooks_t& hooks() {
    static hooks_t connected;
    return connected;
}

void connect_subsystems() {
    hooks() = {};
    connect_script_api();
}

} // namespace app
