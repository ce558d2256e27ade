#pragma once

#include "core/node/pre_shared.h"

#include <memory>
#include <vector>

namespace velmora::camp {

class system_t;

/// The camp's help balloon. Menus ask it for sheers to see through it for a while. Make it with pre_shared::make.
class balloon_viewer_t : public pre_shared::enable_pre_shared_from_this<balloon_viewer_t> {
public:
    /// While it is the newest live sheer of its viewer, the balloon heads for its opacity. It never keeps the viewer
    /// alive.
    class sheer_t {
    public:
        sheer_t(const std::shared_ptr<balloon_viewer_t>& viewer, const double& alpha);
        sheer_t(const sheer_t&) = delete;
        sheer_t& operator=(const sheer_t&) = delete;
        virtual ~sheer_t();

        [[nodiscard]] double alpha() const { return alpha_; }

    private:
        std::weak_ptr<balloon_viewer_t> viewer_;
        double alpha_;
    };

    explicit balloon_viewer_t(system_t& scene);
    virtual ~balloon_viewer_t() = default;

    /// The caller holds the sheer for as long as the balloon is to be that clear; 1 is opaque.
    [[nodiscard]] std::shared_ptr<sheer_t> make_sheer(double alpha);
    /// The opacity the balloon heads for: that of the newest live sheer, else opaque.
    [[nodiscard]] double target_alpha() const;

    [[nodiscard]] system_t& scene() const { return *scene_; }

private:
    void forget_ended_sheers();

    system_t* scene_;
    std::vector<std::weak_ptr<sheer_t>> sheers_;
};

} // namespace velmora::camp
