#pragma once

#include "interface/command.h"

#include <map>
#include <memory>

namespace velmora::Interface {

class interface_t;

/// Places commands at time offsets from an origin: a mark is the origin followed by a wait of that many seconds, made
/// on first use and shared by equal offsets. A performance keeps two: the actor's track and the stage's track.
class stage_timeline_t {
public:
    class track_t {
    public:
        track_t(interface_t& facade, node_ptr origin) : facade_(&facade), origin_(std::move(origin)) {}

        /// NaN counts as 0. The marks start in the order of their offsets, so that of two that come due in one frame
        /// the earlier runs first.
        [[nodiscard]] node_ptr at(double seconds);
        [[nodiscard]] const node_ptr& origin() const { return origin_; }

    private:
        friend class stage_timeline_t;

        interface_t* facade_;
        node_ptr origin_;
        std::map<double, node_ptr> marks_;
    };

    stage_timeline_t(interface_t& facade, node_ptr actor_origin, node_ptr stage_origin)
        : actor_track_(facade, std::move(actor_origin)), stage_track_(facade, std::move(stage_origin)) {}

    [[nodiscard]] track_t& actor_track() { return actor_track_; }
    [[nodiscard]] track_t& stage_track() { return stage_track_; }

    /// Moves both origins on by the seconds and forgets the marks: the stage's track first, then the actor's.
    void advance(double seconds);

private:
    track_t actor_track_;
    track_t stage_track_;
};

} // namespace velmora::Interface
