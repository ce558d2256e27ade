#pragma once

#include "field/map/field_state.h"
#include "platform/math/matrix.h"

struct SFieldExtend;

/// While it lives, the device looks at the world as the water mirrors it. A point of the surface keeps its place on
/// the screen, and the front faces turn the other way.
class mirrored_view_t {
public:
    explicit mirrored_view_t(const field_water_t& water);
    ~mirrored_view_t();
    mirrored_view_t(const mirrored_view_t&) = delete;
    mirrored_view_t& operator=(const mirrored_view_t&) = delete;

    /// Clips away what lies under the surface from now on.
    void keep_above_water() const;

private:
    math::plane_t surface_;
    math::matrix_t view_;
    math::matrix_t projection_;
};

/// The drifting ceiling of clouds that only the water shows.
void draw_sky(const D3DTexture& picture, const SFieldExtend& settings, const field_water_t& water, double seconds);
