#pragma once

#include "core/draw/node.h"
#include "core/node/advancer.h"
#include "core/node/pre_shared.h"
#include "core/node/suicider.h"
#include "platform/math/matrix.h"
#include "platform/math/projection.h"

#include <functional>
#include <memory>

namespace velmora::camp {

class system_t;

/// The camp has no 3D layer of its own: this node runs the effect engine over the camp screen with a fixed camera,
/// for as long as it has time left and then until the last effect is over.
class effects_t final : public advancer::node_t,
                        public draw::node_t,
                        public suicider::node_t,
                        public pre_shared::enable_pre_shared_from_this<effects_t> {
public:
    explicit effects_t(system_t& scene);

    void advance(const inputter::state_t& state) override;
    void draw(const draw::draw_param_t& param) override;

    [[nodiscard]] const system_t* scene() const { return scene_; }
    [[nodiscard]] double remaining() const { return remaining_; }
    void extend_to(double seconds);

private:
    system_t* scene_;
    double remaining_ = 0;
};

/// The shared layer, made when there is none for this scene, with at least this much time left.
std::shared_ptr<effects_t> ensure_effect_layer(system_t& scene, double seconds);

/// Strengthening a companion: two rising effects from the lower right corner, or in a battle only their sounds.
void camp_effect(system_t& scene, bool flag);

/// The camera of the camp's effects: the viewport and the world, view and projection matrices.
struct effect_camera_t {
    math::viewport_t viewport;
    math::matrix_t world;
    math::matrix_t view;
    math::matrix_t projection;
    math::vec3_t eye;
    math::vec3_t at;
};

/// The eye is worked out once; the rest from the current screen.
void camp_effect_camera(bool flag, const std::function<void(const effect_camera_t&)>& use);

/// How far the eye stands back for a display aspect: farther on screens narrower than the layout.
[[nodiscard]] double effect_camera_distance(double record_distance, double display_aspect);

} // namespace velmora::camp
