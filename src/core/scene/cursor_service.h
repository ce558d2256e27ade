#pragma once

#include "core/node/state.h"
#include "device/input/input_info.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace velmora::core {

/// One of the cursor_shape_ numbers.
using CSRTYPE = std::int32_t;
/// The shape is asked for while this lives.
using cursor_request_t = std::shared_ptr<const CSRTYPE>;

/// Chooses the mouse cursor for the scene on top: the shape that was last asked for, or else the pointer, which hides
/// while the player uses keys or the pad and comes back when the mouse moves.
class cursor_service_t {
public:
    using source_t = std::shared_ptr<const input_info::input_inf_t>;

    /// Takes the pointer's position from this scene's input from now on, for as long as that lives.
    void bring_to_top(const source_t& source);
    /// Without any scene, the window's own.
    [[nodiscard]] input_info::input_inf_t::cursor_t position();

    [[nodiscard]] cursor_request_t request(CSRTYPE type);
    [[nodiscard]] bool has_request() const;

    /// Hides the pointer until the mouse has moved a little.
    void refresh();
    [[nodiscard]] bool shown() const { return shown_; }

    /// Once for each step of a scene.
    void update(const inputter::state_t& state);

private:
    void drop_withdrawn_requests();
    void rest_here();
    void follow_pointer();
    void wake_if_moved();
    void show(CSRTYPE shape);

    std::vector<std::weak_ptr<const input_info::input_inf_t>> sources_;
    std::vector<std::weak_ptr<const CSRTYPE>> requests_;
    /// Where the pointer was put to rest.
    std::optional<math::vec2_t> resting_at_;
    CSRTYPE shape_ = 0;
    bool shown_ = false;
};

[[nodiscard]] cursor_service_t& cursor_service();
/// For a new start in the same process.
void reset_cursor_service();

[[nodiscard]] inline cursor_request_t request_cursor_type(CSRTYPE type) {
    return cursor_service().request(type);
}

} // namespace velmora::core
