#pragma once

#include "core/debug/node.h"
#include "core/draw/node.h"
#include "core/node/inputter.h"

#include <functional>
#include <memory>
#include <string>

namespace velmora::debugdraw {

class implement_t;

/// A core's debug overlay. While the Applications key is held, typing "debugdraw" switches it on or off, and an
/// element's letter followed by "visible" shows or hides that element. The text is the element 't'.
class debug_t {
public:
    /// It is given the line as it left it the last time.
    using text_fn = std::function<void(std::u16string& line)>;

    debug_t(draw::container_t& drawers, inputter::container_t& inputters);

    /// Adds one line, for as long as the caller keeps the result.
    [[nodiscard]] std::shared_ptr<void> raw_push(text_fn text);
    void add_supplier(std::weak_ptr<supplier_t> supplier);

    /// Whether the text shows and the Applications key is held, which is when a scene's debug keys work.
    [[nodiscard]] bool text_shown() const;

private:
    std::shared_ptr<implement_t> implement_;
};

} // namespace velmora::debugdraw
