#include "ui/menu2/root/pointer_shape.h"

#include "process/cursor/cursor.h"

#include <utility>

namespace menu2 {
namespace {

/// Whether the widget has set the shape itself.
bool ask(const std::shared_ptr<CHasChangeMouseCursor>& widget, bool entering) {
    // A copy, since the function may replace itself.
    const auto function = widget ? widget->ChangeMouseCursorFunc : nullptr;
    return function && function(entering);
}

} // namespace

void pointer_shape_t::SetPointerOwner(const std::shared_ptr<CHasChangeMouseCursor>& candidate) {
    if (candidate) {
        if (const auto previous = std::exchange(owner_, candidate).lock(); previous != candidate) {
            ask(previous, false);
        }
    }
    if (!ask(owner_.lock(), true)) {
        SetCursorShape(cursor_shape_hover);
    }
}

void pointer_shape_t::ClearPointerOwner() {
    if (!ask(std::exchange(owner_, {}).lock(), false)) {
        SetCursorShape(cursor_shape_pointer);
    }
}

} // namespace menu2
