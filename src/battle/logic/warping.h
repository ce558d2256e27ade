#pragma once

#include "battle/resolve/warp.h"

#include <memory>

namespace velmora::battle::logic {

/// A companion in warp mode uses a skill as if it stood on a position mark: made, it stands the warper on the
/// destination; relocated once at the end of the use, it puts the warper back.
class warping_t : public warp_locate_t {
public:
    warping_t(const warp_locate_t& place, const std::shared_ptr<unit::unit_t>& owner,
              const std::shared_ptr<unit::unit_t>& warper);
    warping_t(const warping_t&) = delete;
    warping_t& operator=(const warping_t&) = delete;
    virtual ~warping_t() = default;

    /// The warper's square at the position, with its facing; nothing else changes.
    void place_warper(const horizontal_t<std::int32_t>& position);
    /// The unit whose mark is the destination, while it lives.
    [[nodiscard]] std::shared_ptr<unit::unit_t> owner() const { return owner_.lock(); }
    /// Onto the link partner's cell facing it, onto a plain link object, or back where it stood; once.
    void relocate();

private:
    std::weak_ptr<unit::unit_t> owner_;
    std::weak_ptr<unit::unit_t> warper_;
};

} // namespace velmora::battle::logic
