#pragma once

#include "core/node/advancer.h"
#include "core/node/suicider.h"
#include "interface/actor/body.h"
#include "interface/interface.h"

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

/// The blink of a counted move: a copy of the body stays behind and shrinks away while the actor grows at the
/// destination, and, for a move that returns, the same back to the origin once the move is over.
namespace velmora::Interface {

class actor_t;

/// Where a counted move takes its unit and where it comes back to; INT_MIN coordinates are no cell, and directions
/// are eighths of a turn.
struct warp_cells_t {
    cell_t origin{INT_MIN, INT_MIN};
    std::int32_t origin_direction = 8;
    cell_t destination{INT_MIN, INT_MIN};
    std::int32_t destination_direction = 8;
    /// Blinks back to the origin when the move is over.
    bool returns = true;
};

/// The unit a counted move is for and its cells, as the battle knows them; nothing for a move it cannot read.
struct warp_reading_t {
    gameid::UNIT_ID unit = 0;
    warp_cells_t cells;
};
struct warp_hooks_t {
    std::function<std::optional<warp_reading_t>(const warp_t&)> read;
};
[[nodiscard]] warp_hooks_t& warp_hooks();

/// The executor of the move for the actor: the one still alive for this move, else a new one, which blinks at once.
/// Empty when the move is for another unit or cannot be read. It blinks back as its last share goes.
[[nodiscard]] std::shared_ptr<const void> warp_executor_for(const std::shared_ptr<warp_t>& warp, actor_t& actor);

/// The blink's sound, and how long the copy shrinks and the actor grows.
inline constexpr const char16_t* warp_sound = u"sb036";
inline constexpr double blink_seconds = 0.2;

/// The copy of the body that a blink leaves behind, shrinking from `from` to nothing; it goes with the node, which
/// the scene's advancers step and its suiciders own.
class blink_copy_t final : public suicider::node_t, public advancer::node_t {
public:
    /// The copy is shown at the opacity that `alpha`, one of its own factors, holds while the node lives.
    blink_copy_t(body_ptr copy, float from, alpha_token_t alpha);

    void advance(const inputter::state_t& state) override;

    /// Null once it has shrunk away.
    [[nodiscard]] const body_ptr& copy() const { return copy_; }

private:
    body_ptr copy_;
    alpha_token_t alpha_;
    double elapsed_ = 0;
    float from_;
    float base_x_;
    float base_y_;
};

} // namespace velmora::Interface
