#pragma once

#include "platform/math/bounds.h"
#include "platform/math/geometry.h"
#include "platform/math/matrix.h"

// What a draw pass may leave out: a material whose bounds lie wholly outside one plane of the view cannot change a
// pixel. The test is conservative: bounds that straddle a plane, or come within two pixels of a side, are drawn.

/// The view that a pass draws into.
struct model_view_t {
    /// From world space into clip space, with depth from 0 to w.
    math::matrix_t world_to_clip;
    /// The viewport's size in pixels.
    math::extent_t target;
    /// False for a pass that flattens what lies nearer than the near plane onto it rather than cutting it away.
    bool near_clips = true;

    /// The device's own view: its view and projection, into its viewport.
    [[nodiscard]] static model_view_t of_device();
};

/// While it lives, the passes test against this view rather than the device's: for a pass whose effect places the
/// vertices by matrices of its own, as the shadow map's casters do. Scopes nest.
class model_view_scope_t {
public:
    explicit model_view_scope_t(const model_view_t& view);
    ~model_view_scope_t();
    model_view_scope_t(const model_view_scope_t&) = delete;
    model_view_scope_t& operator=(const model_view_scope_t&) = delete;

private:
    const model_view_t* outer_;
    model_view_t view_;
};

/// The view of the innermost scope, else the device's.
[[nodiscard]] model_view_t current_model_view();

/// Whether the box, put through `to_clip`, lies wholly outside one plane of the view. A draw may move its depth by up
/// to `depth_slack` of the depth range without this answer changing.
[[nodiscard]] bool lies_outside(const math::box_t& box, const math::matrix_t& to_clip, const model_view_t& view);
inline constexpr float depth_slack = 1.0f / 1024;

/// Whether the passes leave out what lies outside the view. Leaving it out changes no pixel; turning it off is for
/// comparing the two.
void CModel_SetCulling(bool on);
[[nodiscard]] bool CModel_Culling();
