#pragma once

#include "device/d3d/plane.h"
#include "l2d/model_setting.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

/// All of a model that its owner sets directly.
struct l2d_properties_t {
    math::vec2_t position;
    math::vec2_t scale{1, 1};
    /// In radians.
    float angle = 0;
    gfx::color_t color = 0xffffffff;

    /// Multiplies the time of its motions.
    double speed = 1;
    /// Set by every draw. The owner clears it when the model has taken a pose that has not been seen yet.
    bool drawn = false;

    bool lip_sync = true;
    /// How far the mouth is open, from 0 to 1.
    float lip_value = 0;
    /// Where it looks, in the manager's view coordinates, and how much that counts.
    math::vec2_t gaze;
    float gaze_weight = 0;
};

/// A layered-2D character. It keeps track of motions, expression, gaze and lips, and draws as a still picture.
/// The manager advances every living model. Main thread only.
class L2DModel : public l2d_properties_t {
public:
    /// The point of the picture that lies at the model's position.
    enum class anchor_t { top_left, centre };

    /// As the number of a motion, it stands for any of the group.
    static constexpr std::int32_t random_motion = 3;

    L2DModel();
    L2DModel(const L2DModel&) = delete;
    L2DModel& operator=(const L2DModel&) = delete;
    virtual ~L2DModel();

    /// Each model lies in a folder of its own name.
    [[nodiscard]] static std::u16string SettingPath(std::u16string_view name);
    /// A failure is logged, and changes nothing.
    bool Load(std::u16string_view name, anchor_t anchor);
    /// Becomes the same as a loaded model, in the middle of the same motion.
    bool Clone(const L2DModel& source);

    /// The name that it was loaded by.
    [[nodiscard]] const std::u16string& directory() const { return directory_; }
    [[nodiscard]] std::string_view speaker() const;

    /// False, and no change, when there is no such motion.
    bool StartMotionGroup(std::string_view group, std::int32_t number);
    /// The group of the motion that is playing; empty when none is.
    [[nodiscard]] std::string_view playing_group() const;
    /// Of the group's motion that was started last, or else of its first. Empty when there is no such group.
    [[nodiscard]] std::string_view MotionMemo(std::string_view group) const;

    /// False, and no change, when there is no such expression or its picture does not load.
    bool ApplyExpression(std::string_view name);

    /// Whether a point of the screen lies in the named area.
    [[nodiscard]] bool HitTest(std::string_view area, math::vec2_t point) const;

    void Update(double seconds);
    void Draw(bool apply_blend = true);

private:
    struct playback_t {
        std::string group;
        double seconds_left = 0;
        l2d::model_setting_t::by_name_t<std::size_t> last_started;
    };

    void show(texture_ptr picture);
    [[nodiscard]] math::vec2_t anchor_point() const;

    std::u16string directory_;
    std::shared_ptr<const l2d::model_setting_t> setting_;
    anchor_t anchor_ = anchor_t::centre;
    std::shared_ptr<D3DPlane> plane_;
    playback_t playback_;
    std::uint64_t ticket_;
};
