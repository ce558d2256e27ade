/*
 * Works out, from plain values and without touching any unit, where a warp ends and how a run's
 * defeat is packed into bits. For a run, the killer's sides are packed first, then the killer id
 * is settled, and the cause is applied last so that it can override the player bit.
 */
#include "battle/ai/defeat.h"

#include "foundation/util/points.h"

#include <cmath>
#include <limits>

namespace velmora::battle::ai {

namespace {

constexpr std::int32_t unset = std::numeric_limits<std::int32_t>::min();

/// The main characters' races; a killer of theirs is recorded as the player.
bool is_main_race(std::int32_t id) {
    return id == 10 || id == 20 || id == 30;
}

// The result fits in bits 0 to 4, which leaves 0x20, 0x40 and 0x80 free for the caller. Bits 1 and
// 2 of `b` swap places: a = 2 and b = 4 give 2 | 8 = 10.
std::uint8_t side_bits(std::uint8_t a, std::uint8_t b) {
    return static_cast<std::uint8_t>((a & 0x3) | (b & 0x1) << 2 | (b >> 2 & 0x1) << 3 | (b >> 1 & 0x1) << 4);
}

} // namespace

cell_facing_t warp_return(const cell_facing_t& stood, const std::optional<math::rect_t>& partner,
                          const std::optional<math::point_t>& link_object) {
    if (partner) {
        const math::vec2_t middle = rect_center(*partner);
        const std::array<float, 2> centre{middle.x, middle.y};
        // An unset coordinate becomes NaN, which carries through to the angle, so the old facing
        // is kept.
        const float x = stood.x == unset ? std::numeric_limits<float>::quiet_NaN() : static_cast<float>(stood.x);
        const float y = stood.y == unset ? std::numeric_limits<float>::quiet_NaN() : static_cast<float>(stood.y);
        const double dx = centre[0] - x;
        const double dy = centre[1] - y;
        std::int32_t facing = stood.facing;
        // The quarter turn makes facing 0 point towards negative y and 2 towards positive x.
        // Rounding can give 8 just below a full turn, hence the final modulo.
        double angle = std::atan2(dy, dx) + M_PI / 2;
        if (!(dx == 0 && dy == 0) && !std::isnan(angle)) {
            angle = std::fmod(angle, 2 * M_PI);
            if (angle < 0) {
                angle += 2 * M_PI;
            }
            facing = static_cast<std::int32_t>(std::nearbyint(angle * 8 / (2 * M_PI))) % 8;
        }
        return {partner->left, partner->top, facing};
    }
    if (link_object) {
        return {link_object->x, link_object->y, stood.facing};
    }
    return stood;
}

run_cause_t run_result_cause(const run_killer_t& killer, std::int32_t cause) {
    run_cause_t out;
    if (killer.type) {
        out.cause = side_bits(static_cast<std::uint8_t>(*killer.type), static_cast<std::uint8_t>(*killer.type >> 8));
        if (killer.is_player) {
            out.cause |= 0x40;
        }
        out.killer_id = killer.record_id;
    } else if (killer.record_sides) {
        out.cause = side_bits((*killer.record_sides)[0], (*killer.record_sides)[1]);
        if (killer.record_is_player) {
            out.cause |= 0x40;
        }
        out.killer_id = killer.record_id;
    } else {
        out.cause = 0x40;
    }
    if (is_main_race(out.killer_id)) {
        out.killer_id = 0;
        out.cause |= 0x40;
    }
    // Only a live killer that is the player loses its id here; a record of the player's own keeps
    // its id unless `is_main_race` cleared it.
    if (killer.is_player && killer.type) {
        out.killer_id = 0;
    }
    switch (cause) {
    case 1: out.cause = static_cast<std::uint8_t>((out.cause | 0x20) & ~0x40); break;
    case 3: out.cause |= 0x40; break;
    case 4: out.cause = static_cast<std::uint8_t>((out.cause & ~0xC0) | 0x80); break;
    case 5:
        out.cause = static_cast<std::uint8_t>(out.cause & ~0x40);
        out.result |= 0x1;
        break;
    default: break;
    }
    return out;
}

} // namespace velmora::battle::ai
