#pragma once

#include "data/game_id.h"
#include "interface/interface.h"

#include <climits>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>

/// The arguments of the stage's longer motion commands, each named where it is filled in.
namespace velmora::Interface {

/// A lunge from a start towards a target and back: out over the first time, waiting until the hold ends, back over
/// the second. NaNs take the defaults that the command gives them.
struct step_params_t {
    /// Where the lunge starts and which way it goes: a point with an angle (0 towards row -1), or, without the point,
    /// a cell with a direction 0 to 7 (diagonals go the root of 2 further).
    std::optional<cell_point_t> origin_point;
    float angle = std::numeric_limits<float>::quiet_NaN();
    cell_t origin_cell{INT_MIN, INT_MIN};
    std::int32_t direction = 8;
    /// The cells it goes, unless a target is given.
    float distance = 1;
    std::optional<cell_point_t> target;
    /// A point of another unit's body, by its locator's name: the lunge reaches up to it, where it is as the lunge
    /// starts, in place of the target or the direction. A body without a locator of that name gives its default one; a
    /// unit without an actor leaves the lunge to the target or the direction.
    struct body_point_t {
        gameid::UNIT_ID unit = 0;
        std::string locator;
    };
    std::optional<body_point_t> target_body;
    /// Where to come back to and the facing there (-1 keeps it); without it, back to the origin.
    struct return_cell_t {
        cell_t cell;
        std::int32_t direction = -1;
    };
    std::optional<return_cell_t> return_cell;
    /// Hop heights out and back; the back one is 0.75 of the first when NaN.
    float go_height = std::numeric_limits<float>::quiet_NaN();
    float back_height = std::numeric_limits<float>::quiet_NaN();
    double go_seconds = std::numeric_limits<double>::quiet_NaN();
    /// 0.1 when NaN.
    double back_seconds = std::numeric_limits<double>::quiet_NaN();
    /// From the start until the way back begins.
    double hold = std::numeric_limits<double>::quiet_NaN();
    /// A counted move whose executor the lunge holds while it runs.
    std::shared_ptr<warp_t> warp;
};

/// A unit's new look: another presentation record at a scale and an alpha, with the marker kind it takes (0 keeps
/// the unit's own). `quick` changes it without the transformation's show, `plain` without noting it.
struct actor_shape_t {
    std::int32_t record_id = 0;
    float scale = 1;
    float alpha = 1;
    bool quick = false;
    bool plain = false;
    std::int32_t marker_kind = 0;
};

/// A jump onto a point of another unit's body, which the landing follows while the jump runs.
struct dynamic_params_t {
    gameid::UNIT_ID target = 0;
    std::int32_t locator = 0;
    float hop_height = 0;
    double seconds = 0;
};

} // namespace velmora::Interface
