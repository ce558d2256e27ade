// Where the parts of the game are tied to each other.

#include "app/hooks.h"
#include "bindings/script_api.h"
#include "ui/menu2/root/widgets.h"

namespace app {
namespace {

void connect_widgets(widget_hooks_t& widgets) {
    using menu2::CWidgets;
    widgets.update = [](double seconds) { CWidgets::Instance().Update(seconds); };
    widgets.draw = [] {
        CWidgets::Instance().Draw();
        CWidgets::Instance().AdvanceFrame();
    };
    widgets.shut_down = [] { CWidgets::Instance().Reset(); };
}

} // namespace

hooks_t& hooks() {
    static hooks_t connected;
    return connected;
}

void connect_subsystems() {
    hooks() = {};
    connect_script_api();
    connect_widgets(hooks().widgets);
}

} // namespace app
