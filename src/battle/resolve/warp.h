#pragma once

#include "platform/math/geometry.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace velmora::data {
struct dung2_record_t;
}
namespace velmora::info {
struct skillinf_t;
}
namespace velmora::battle::unit {
class object_t;
class unit_t;
} // namespace velmora::battle::unit

namespace velmora::battle {
/// A position on the floor with a facing; unset is the lowest int32 and facing -1.
template <class T>
struct horizontal_t {
    T x = std::numeric_limits<T>::min();
    T y = std::numeric_limits<T>::min();
    T facing = -1;
};
} // namespace velmora::battle

/// Warp contexts: what an npc's think routine hands its skill use. The default context lets every unit and skill
/// through and plays no part in the use. A companion's context in warp mode names a position mark as a destination:
/// the companion may then use its warp skills as if it stood on the mark, once for each change of the mark.
namespace velmora::battle::logic {

class warping_t;

/// The warper's position and the destination.
struct warp_locate_t {
    horizontal_t<std::int32_t> warper;
    horizontal_t<std::int32_t> destination;
};

class warpable_t : public warp_locate_t {
public:
    /// Accepts every unit and every skill.
    warpable_t();
    /// Warp mode, to the owner's mark: the party mark for an owner of the player's side, else the owner's entry in
    /// the companions' marks (its own place without one).
    warpable_t(const std::shared_ptr<unit::unit_t>& owner, const std::shared_ptr<unit::unit_t>& warper,
               std::int32_t grid_width);
    /// Warp mode, moving the target next to the origin: from the place that the battle remembers for the origin's
    /// record (its own place without one) to the target's place.
    warpable_t(const std::shared_ptr<unit::unit_t>& origin, const std::shared_ptr<unit::unit_t>& target);
    /// The same from the place that the battle remembers for the current act, for an origin that is no unit.
    [[nodiscard]] static warpable_t from_act(const std::shared_ptr<unit::object_t>& origin,
                                             const std::shared_ptr<unit::unit_t>& target);
    virtual ~warpable_t() = default;

    [[nodiscard]] bool warp_mode() const { return warp_mode_; }
    [[nodiscard]] bool unconditional() const { return unconditional_; }
    /// The warping of this context in warp mode, else none.
    [[nodiscard]] std::shared_ptr<warping_t> warping_if_warp_mode();
    /// One warping at a time: the one still held, else a new one, which places the warper on the destination.
    [[nodiscard]] std::shared_ptr<warping_t> warping_of();
    [[nodiscard]] bool accepts_skill(const unit::unit_t& unit, const info::skillinf_t& skill) const;
    [[nodiscard]] std::shared_ptr<unit::unit_t> warper_if(const unit::unit_t& unit) const;
    /// The unit may warp now: it is the warper, the owner lives, the mark moved on since the unit's last warp, the
    /// owner is no farther than the number of living units, and no condition holds it.
    [[nodiscard]] bool eligible(const unit::unit_t& unit) const;

    [[nodiscard]] const std::weak_ptr<unit::unit_t>& owner() const { return owner_; }

private:
    warpable_t(const std::shared_ptr<unit::unit_t>& target, bool warp_mode);

    data::dung2_record_t* marks_;
    std::weak_ptr<const void> origin_object_;
    std::weak_ptr<unit::unit_t> owner_;
    std::weak_ptr<unit::unit_t> warper_;
    std::weak_ptr<warping_t> cached_;
    bool unconditional_ = true;
    bool warp_mode_ = false;
};

/// The point lies in the area or next to it, at a corner too. An unset coordinate is far from everything.
[[nodiscard]] bool place_touches_area(const math::rect_t& area, const math::point_t& point);
/// At most one cell apart in each direction. An unset coordinate is far from everything.
[[nodiscard]] bool places_adjacent(const math::point_t& a, const math::point_t& b);

/// A skill that warps: it aims at foes and does not forbid warping.
[[nodiscard]] bool is_warp_skill(const info::skillinf_t& skill);

/// Keeps only the warp skills of a unit's skill table, in their order.
void keep_warp_skills(std::vector<const info::skillinf_t*>& skills);

} // namespace velmora::battle::logic
