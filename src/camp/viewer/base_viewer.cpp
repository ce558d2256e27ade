/*
 * Hangs a viewer's root node in the scene's drawers and, on destruction, releases kept objects
 * before its own root reference.
 */
#include "camp/viewer/base_viewer.h"

#include "camp/scene/system.h"

namespace velmora::camp {

base_viewer_t::base_viewer_t(system_t& scene, std::int32_t draw_order)
    : scene_(&scene), root_(std::make_shared<draw::has_children_t>(draw_order)) {
    kept_.push_back(root_);
    scene.drawers().insert(root_);
}

base_viewer_t::~base_viewer_t() {
    kept_.clear();
    root_.reset();
}

} // namespace velmora::camp
