#pragma once

#include <functional>
#include <memory>

namespace menu2 {

/// For a widget that may choose the mouse pointer's shape itself.
class CHasChangeMouseCursor {
public:
    /// Called every frame while the pointer rests on the widget, and once with false when it has left. True says that
    /// it has set the shape.
    std::function<bool(bool entering)> ChangeMouseCursorFunc;

protected:
    CHasChangeMouseCursor() = default;
    virtual ~CHasChangeMouseCursor() = default;
};

/// Keeps the pointer's shape for the root, and knows which widget has the say in it.
class pointer_shape_t {
public:
    /// The pointer is over something that answers it. Without a candidate the owner stays the same.
    void SetPointerOwner(const std::shared_ptr<CHasChangeMouseCursor>& candidate);
    void ClearPointerOwner();

private:
    std::weak_ptr<CHasChangeMouseCursor> owner_;
};

} // namespace menu2
