#pragma once

#include "device/model/animation_events.h"
#include "device/model/frame.h"
#include "platform/math/bounds.h"
#include "platform/math/matrix.h"
#include "platform/os/result.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace xfile {
class controller_t;
}

/// What the models of an object know about its extent, in the object's space.
struct ModelBounds {
    math::box_t box;
    math::vec3_t center;
    /// Half the box's diagonal.
    float radius = 0;
    /// For each layer, the highest order of the object's materials there, or -1.
    std::array<int, model_layer_count> layer_maxima{};
};

/// One loaded X file: its frames and meshes, its animations, and where it stands. Main thread only.
class D3DObject : public std::enable_shared_from_this<D3DObject> {
public:
    /// The event is null for the notice that comes a thirtieth of a second before each end of an animation.
    /// The hook may switch the animation, or let go of the object.
    using event_hook_t = std::function<void(D3DObject&, std::string_view set_name, const animation_event_t* event)>;

    /// Loads a file, even one that is loaded already. A failure is logged and leaves `out` empty.
    static HRESULT Create(std::u16string_view path, std::shared_ptr<D3DObject>& out);

    /// An object without frames. Hold it by a shared_ptr.
    D3DObject();
    ~D3DObject();
    D3DObject(const D3DObject&) = delete;
    D3DObject& operator=(const D3DObject&) = delete;

    /// Takes the file's name unless it has a name. A failure is logged, and keeps what was loaded before.
    HRESULT Load(std::u16string_view path);
    /// A copy under the same name that moves on its own. Its animation stands still until one is set.
    [[nodiscard]] std::shared_ptr<D3DObject> Duplicate() const;
    /// Gives up frames, textures, sounds and name. What is left draws nothing.
    void Destroy();

    // Names ignore case. Several objects can have the same, and the empty name finds none.

    [[nodiscard]] const std::u16string& name() const { return name_; }
    void SetName(std::u16string_view name);
    /// In the order in which they took the name.
    [[nodiscard]] static std::vector<std::shared_ptr<D3DObject>> FindByName(std::u16string_view name);
    [[nodiscard]] static std::shared_ptr<D3DObject> FindFirstByName(std::u16string_view name);

    /// The path last given to Load().
    [[nodiscard]] const std::u16string& path() const { return path_; }
    /// Null until loaded.
    [[nodiscard]] D3DFrame* root() const { return root_.get(); }
    /// False when the visitor stopped the walk.
    bool ForEachMesh(const D3DMeshVisitor& visit) const;

    // Placing. A holder either sets position, scale and rotation, which apply on top of the file's base matrix, or
    // the whole world matrix. The frames follow at the next Update().

    [[nodiscard]] math::vec3_t position() const { return position_; }
    [[nodiscard]] math::vec3_t scale() const { return scale_; }
    /// Radians about each axis, applied in the order y, x, z.
    [[nodiscard]] math::vec3_t rotation() const { return rotation_; }
    void SetPosition(math::vec3_t position);
    void SetScale(math::vec3_t scale);
    void SetRotation(math::vec3_t rotation);
    [[nodiscard]] const math::matrix_t& base_matrix() const { return base_matrix_; }
    [[nodiscard]] const math::matrix_t& world_matrix() const { return world_matrix_; }
    void SetWorldMatrix(const math::matrix_t& world);
    /// Sets the world matrix and brings the frames' combined matrices up to date at once.
    void PlaceFrames(const math::matrix_t& world);

    /// Advances the animation, and brings the frames' combined matrices up to date.
    void Update(double seconds);
    /// Skins and draws all meshes with their own materials.
    HRESULT Render();
    /// Skins one of this object's containers: see request_skinning().
    void QueueSkinning(D3DMesh& container);

    // Animation

    [[nodiscard]] bool has_animation() const { return controller_ != nullptr; }
    /// The index of the first set of this name, in any case, or -1.
    [[nodiscard]] int FindAnimation(std::string_view name) const;
    /// In seconds; -1 for an index past the last set. A negative index means the current set, 0 before the first.
    [[nodiscard]] double GetAnimationPeriod(int index = -1) const;
    /// Starts a set from its beginning, fading over from the present pose. A failure is logged and changes nothing.
    HRESULT SetAnimation(int index, double transition_seconds = 0);
    /// The same by name.
    HRESULT SetAnimation(std::string_view name, double transition_seconds = 0);
    /// Stops the current animation in its present pose.
    HRESULT ResetAnimation();
    /// Poses the frames and fires the events passed.
    void AdvanceAnimation(double seconds);
    /// -1 until one has been set.
    [[nodiscard]] int current_animation() const { return playback_.index; }
    /// Seconds since it was set.
    [[nodiscard]] double elapsed() const { return playback_.elapsed; }

    /// Makes the animations fire event_records. Loading does it; call it again after changing them.
    HRESULT AssignEvent();

    animation_event_records_t event_records;
    /// Hears of every event but the sounds that play.
    event_hook_t event_hook;
    /// Stops every animation at its end. It counts only for an object without event records.
    bool play_once = false;

    /// Set by the first CModel that loads this object.
    std::optional<ModelBounds> model_bounds;

private:
    struct playback_t {
        int index = -1;
        double period = 0;
        double elapsed = 0;
        /// Each new animation takes the other track.
        int track = 0;
        /// Whether the current track fires events. The other never does.
        bool active = false;
    };

    [[nodiscard]] HRESULT load_file();
    void bind_controller();
    void fade_out_current_track(double seconds);
    void OnCallback(int track, int key_id);
    void stop_at_last_frame();

    std::u16string name_;
    std::u16string name_key_;
    std::u16string path_;
    std::unique_ptr<D3DFrame> root_;

    math::vec3_t position_;
    math::vec3_t scale_{1, 1, 1};
    math::vec3_t rotation_;
    math::matrix_t base_matrix_;
    math::matrix_t world_matrix_;
    bool world_dirty_ = false;
    bool frames_dirty_ = true;

    std::shared_ptr<xfile::controller_t> controller_;
    playback_t playback_;
    bool animation_changed_ = true;
};

/// Ends the skinning workers and destroys every object, whoever holds it. For the device's shut-down.
void D3DObject_Shutdown();
