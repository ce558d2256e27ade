#pragma once

#include <memory>

namespace velmora::input_info {
class input_inf_t;
}

namespace velmora::inputter {

class container_t;
class node_t;

/// What a core tells its input and advancer nodes about one step.
struct state_t {
    /// The frame's time after scaling and fast-forward.
    double seconds = 0;
    /// What the scene moves by: `seconds`, or 0 while it stands still.
    double step = 0;
    /// The main window has the keyboard.
    bool active = false;
    /// The scene's process is the top one.
    bool top = false;
    /// The scene runs. Without this, nodes see the step but must not move.
    bool runs = false;
    /// Nodes may act on input: the scene runs, is on top and is not held.
    bool input = false;
    /// The scene's process holds it still.
    bool input_blocked = false;
    /// Fast-forward is on.
    bool boosted = false;
    /// There is new input that nobody has used yet. A node that uses it clears this, for the nodes after it.
    bool fresh_input = false;

    container_t* inputters = nullptr;
    /// The pointer, the directions and the wheel.
    const input_info::input_inf_t* cursor = nullptr;
    /// The input node that is being called.
    std::weak_ptr<node_t> current_node;

    /// Has the node that is being called come first in every input pass, until it lets go or is gone.
    void capture_pointer() const;
    /// Ends the capture, if the node that is being called has it.
    void release_pointer() const;
};

} // namespace velmora::inputter
