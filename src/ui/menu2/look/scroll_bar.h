#pragma once

#include "device/d3d/texture.h"
#include "ui/menu2/look/appearance.h"
#include "ui/menu2/look/quad.h"

#include <cstdint>
#include <vector>

namespace menu2 {

enum class orientation_t { vertical, horizontal };

/// What a scroll bar shows.
struct scroll_model_t {
    std::int32_t minimum = 0;
    std::int32_t maximum = 100;
    std::int32_t position = 0;
    /// The thumb's share of the track.
    float visible_fraction = 0;

    friend bool operator==(const scroll_model_t&, const scroll_model_t&) = default;
};

/// A track that starts where the bar is drawn, and runs down or to the right.
class CScrollBarAppearance : public CAppearance {
public:
    enum class part_t { thumb, track, before_thumb, after_thumb };

    void SetOrientation(orientation_t orientation) { change(orientation_, orientation); }
    void SetTrackLength(float length) { change(track_length_, length); }
    void SetModel(const scroll_model_t& model) { change(model_, model); }
    [[nodiscard]] orientation_t orientation() const { return orientation_; }
    [[nodiscard]] float track_length() const { return track_length_; }
    [[nodiscard]] const scroll_model_t& model() const { return model_; }

    /// Pixels for each unit of the track's length, before the draw parameters.
    [[nodiscard]] virtual float GetScale() const { return 1; }
    [[nodiscard]] virtual math::rectf_t GetRect(part_t part, const draw_param_t& param) const = 0;
    [[nodiscard]] virtual bool HitTest(part_t part, math::vec2_t point, const draw_param_t& param) const {
        return GetRect(part, param).contains(point);
    }

protected:
    CScrollBarAppearance(orientation_t orientation, float track_length)
        : orientation_(orientation), track_length_(track_length) {}

    /// At most the track's length.
    [[nodiscard]] float thumb_length() const;
    /// 0 when the model has no range; a position beyond the range counts as its nearer end.
    [[nodiscard]] float thumb_start() const;

private:
    orientation_t orientation_;
    float track_length_;
    scroll_model_t model_;
};

/// A thumb between two caps, and no visible track.
class CStandardScrollBarAppearance : public CScrollBarAppearance {
public:
    /// Both are given as for a vertical bar. `offset` moves only the picture. `margins` are how far the parts reach
    /// beyond the bar's line and its ends, in halves of the picture.
    CStandardScrollBarAppearance(orientation_t orientation, float track_length, math::vec2_t offset,
                                 const math::rectf_t& margins);

    [[nodiscard]] math::rectf_t GetRect(part_t part, const draw_param_t& param) const override;

protected:
    void Prepare() override;
    void Draw(const draw_param_t& param) override;

private:
    /// From the vertical bar to this one.
    [[nodiscard]] math::vec2_t turned(math::vec2_t point) const;

    math::vec2_t offset_;
    math::rectf_t margins_;
    texture_ptr texture_;
    std::vector<screen_quad_t> quads_;
};

} // namespace menu2
