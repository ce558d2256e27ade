#pragma once

#include "core/debug/node.h"
#include "core/node/advancer.h"
#include "core/node/inputter.h"
#include "core/node/render.h"
#include "core/scene/part_3d.h"
#include "field/directives/field_extend.h"
#include "platform/graphics/lighting.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class CFieldMap;
class D3DObject;
class D3DTexture;

namespace velmora::core {

/// What the 3D part of a scene needs of the effect engine. Each one that is not set does nothing.
struct effect_passes_t {
    /// Moves every effect on by a frame; with a filter value, only those that it lets through.
    std::function<void(double seconds, std::optional<std::int32_t> filter)> update;
    /// Draws the effects of one group with that group's states.
    std::function<void(int group)> draw_group;
    /// Takes the view, fog and viewport from the device for the effects.
    std::function<void()> capture_view;
    /// Puts the effects' lights on the device.
    std::function<void()> apply_lights;
    /// Drops the request that the engine leaves for the scene, once the scene has advanced.
    std::function<void()> clear_pending_request;
    /// Marks the effects made from now on as the world's own; gives the mark as it was.
    std::function<bool(bool on)> set_filtered;
};

[[nodiscard]] effect_passes_t& effect_passes();

namespace SHADOW {

/// A batch of shadows that bodies lay on the ground during a frame.
class shadow_t {
public:
    shadow_t() = default;
    shadow_t(const shadow_t&) = delete;
    shadow_t& operator=(const shadow_t&) = delete;
    virtual ~shadow_t() = default;

    virtual void draw(const render::render_param_t& param) = 0;
};

} // namespace SHADOW

namespace ROUND_SHADOW {

/// Round spots under bodies: quads that are drawn once a pass and then forgotten. With fog they fade toward its end.
class shadow_t : public SHADOW::shadow_t {
public:
    struct vertex_t {
        math::vec3_t position;
        gfx::color_t color = 0;
        math::vec2_t uv;
    };

    explicit shadow_t(std::shared_ptr<const D3DTexture> texture) : texture_(std::move(texture)) {}

    /// Corners in the order top left, top right, bottom left, bottom right. False when the batch is full.
    bool add_quad(const std::array<vertex_t, 4>& corners);
    void draw(const render::render_param_t& param) override;

    [[nodiscard]] std::size_t vertex_count() const { return vertices_.size(); }
    [[nodiscard]] std::uint32_t frames() const { return frames_; }

private:
    std::shared_ptr<const D3DTexture> texture_;
    std::vector<vertex_t> vertices_;
    std::vector<std::uint16_t> indices_;
    std::vector<vertex_t> faded_;
    /// The frame and pass drawn last.
    std::optional<std::pair<std::uint32_t, std::int32_t>> last_pass_;
    std::uint32_t frames_ = 0;
};

} // namespace ROUND_SHADOW

/// The camera, lens, lights and shakes of a scene's 3D world.
struct scene3d_t {
    struct shake_t {
        float current = 0;
        float amplitude = 0;
        double elapsed = 0;
        double duration = 0;
    };
    /// What the camera keeps its target on, and how slowly it follows along x, y and z.
    struct follow_t {
        std::function<math::vec3_t()> position;
        math::vec3_t rates{1, 1, 1};
    };

    /// The field's fog, lights and colours as they were loaded.
    SFieldExtend loaded;
    /// The copy that is applied; its camera and perspective are the ones in use.
    SFieldExtend active;
    std::array<std::uint32_t, gfx::light_count> light_in_use{};
    std::array<gfx::light_t, gfx::light_count> lights{};
    std::optional<follow_t> follow;
    std::vector<shake_t> shakes;
    /// The strongest shake now.
    float shake_strength = 0;
    bool specular = false;
    /// Where the camera and the lens are going. Others may share them, so a change detaches them first.
    std::shared_ptr<field_camera_t> camera_preset = std::make_shared<field_camera_t>(active.camera);
    std::shared_ptr<_FLDPERS> perspective_preset = std::make_shared<_FLDPERS>(active.perspective);
};

/// The 3D world beside a scene's core: the field with its objects, the render nodes, the round shadows, and the
/// camera. It draws the world in fixed passes, and the core's 2D nodes in two layers among them.
class has_3d_t : public part_3d_i {
public:
    /// Called once each draw has ended.
    struct rendered_function_t {
        rendered_function_t(std::function<void()> function, std::shared_ptr<rendered_function_t> next)
            : function(std::move(function)), next(std::move(next)) {}
        rendered_function_t(const rendered_function_t&) = delete;
        rendered_function_t& operator=(const rendered_function_t&) = delete;
        ~rendered_function_t();

        std::function<void()> function;
        std::shared_ptr<rendered_function_t> next;
    };

    struct loading_t {
        scene3d_t& scene;
        CFieldMap& field;
        std::vector<std::shared_ptr<CFieldMap>>& objects;
    };
    /// Fills the field and its objects. True when it succeeded.
    using loader_fn = std::function<bool(const loading_t&)>;

    has_3d_t();
    ~has_3d_t() override;
    has_3d_t(const has_3d_t&) = delete;
    has_3d_t& operator=(const has_3d_t&) = delete;

    void resume_3d(core_t& core) override;
    void draw_3d(const prepare_fn& prepare, const layer_fn& draw_layer) override;

    /// Replaces the field. Objects without animation stay still; the others start their first.
    bool load_field(const loader_fn& loader);
    /// The field's objects that have names.
    [[nodiscard]] std::shared_ptr<const std::map<std::u16string, std::shared_ptr<D3DObject>>> objects_by_name() const;
    [[nodiscard]] const std::shared_ptr<CFieldMap>& field() const;

    /// The first light slot not in use, or -1.
    [[nodiscard]] int free_light() const;
    /// False for a slot past the last.
    bool set_light(unsigned slot, const gfx::light_t& light);

    /// Runs once after the next draw; the latest queued runs first.
    void queue_rendered(std::function<void()> function);

    void set_camera(math::vec3_t target, float azimuth, float elevation, float distance);
    /// The same value for azimuth, elevation and distance.
    void set_camera(math::vec3_t target, float all);
    /// Puts the camera's target on what it follows at once.
    void snap_camera();
    void shake(float amplitude, double seconds);
    void detach_camera();
    void detach_perspective();

    [[nodiscard]] scene3d_t& scene();
    [[nodiscard]] render::container_t& renders();
    /// Drawn in the shadow pass while the caller keeps it.
    void add_shadow(const std::shared_ptr<SHADOW::shadow_t>& shadow);
    /// While it lives, effects update only for the scene's own filter.
    void set_override(std::weak_ptr<void> owner);

    /// The draw mode at which the layer behind the world's see-through things is drawn: 1 or 5.
    void set_layer_point(std::int32_t mode);
    [[nodiscard]] std::int32_t layer_point() const;
    /// How many pieces the field was loaded with.
    [[nodiscard]] std::size_t object_count() const;

    /// The debug overlay's two lines about the camera and the lens; nothing for any other index.
    [[nodiscard]] std::optional<std::u16string> camera_text(std::uint32_t index) const;

    /// What the world's draw does at one of the field's layer points. Non-main passes do nothing.
    bool render_mode(int mode, bool flagged);

    class implement_t;

private:
    std::shared_ptr<implement_t> implement_;
    implement_t* raw_;
    std::shared_ptr<rendered_function_t> rendered_;
};

/// The world that is drawn now, or null.
[[nodiscard]] has_3d_t* current_3d();

} // namespace velmora::core
