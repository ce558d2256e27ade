#include "camp/scene/balloon_viewer.h"

#include <algorithm>

namespace velmora::camp {

balloon_viewer_t::sheer_t::sheer_t(const std::shared_ptr<balloon_viewer_t>& viewer, const double& alpha)
    : viewer_(viewer), alpha_(alpha) {}

balloon_viewer_t::sheer_t::~sheer_t() {
    if (const auto viewer = viewer_.lock()) {
        viewer->forget_ended_sheers();
    }
}

balloon_viewer_t::balloon_viewer_t(system_t& scene) : scene_(&scene) {}

std::shared_ptr<balloon_viewer_t::sheer_t> balloon_viewer_t::make_sheer(double alpha) {
    auto sheer = std::make_shared<sheer_t>(shared_from_this(), alpha);
    forget_ended_sheers();
    sheers_.push_back(sheer);
    return sheer;
}

double balloon_viewer_t::target_alpha() const {
    for (auto sheer = sheers_.rbegin(); sheer != sheers_.rend(); ++sheer) {
        if (const auto live = sheer->lock()) {
            return live->alpha();
        }
    }
    return 1;
}

void balloon_viewer_t::forget_ended_sheers() {
    std::erase_if(sheers_, [](const std::weak_ptr<sheer_t>& sheer) { return sheer.expired(); });
}

} // namespace velmora::camp
