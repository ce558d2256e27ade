#pragma once

// Small geometric operations of the 3D fields and their models.

#include "platform/math/bounds.h"
#include "platform/math/geometry.h"
#include "platform/math/matrix.h"
#include "platform/xfile/mesh.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class D3DMesh;

struct pick_ray_t {
    math::vec3_t origin;
    /// Not normalised: it is one unit deep in the view.
    math::vec3_t direction;
};

/// The ray from the eye through a pixel, in the space of the device holder's world matrix. The pixel is measured from
/// the corner of the area that the view fills, by default the back buffer.
[[nodiscard]] pick_ray_t ScreenRay(math::point_t pixel, std::optional<math::rect_t> area = std::nullopt);

/// Whether p lies in the triangle seen from above, edges included. One without area holds no point.
[[nodiscard]] bool PointInTriangleXZ(math::vec3_t p, math::vec3_t a, math::vec3_t b, math::vec3_t c);

struct closest_points_t {
    /// p0 + s (p1 - p0)
    math::vec3_t on_first;
    /// q0 + t (q1 - q0)
    math::vec3_t on_second;
    float s = 0;
    float t = 0;
    /// Then t is where p0 falls on the second line, and -s where q0 falls on the first.
    bool parallel = false;
};

/// Where the endless lines through p0 and p1 and through q0 and q1 come nearest to each other.
[[nodiscard]] closest_points_t ClosestPointsOfLines(math::vec3_t p0, math::vec3_t p1, math::vec3_t q0, math::vec3_t q1);

/// The angle of a direction seen from above, from x toward z, in [0, 2 pi).
[[nodiscard]] double HeadingAngle(math::vec3_t direction);
/// The smaller angle between two directions, in [0, pi].
[[nodiscard]] double AngleDistance(double a, double b);

/// The box around all vertices, each put through the matrix.
[[nodiscard]] math::box_t ComputeMeshBounds(const xfile::mesh_t& mesh, const math::matrix_t& matrix = {});
/// The vertices that the faces of one attribute use, ascending.
[[nodiscard]] std::vector<std::uint32_t> SubsetVertexIndices(const D3DMesh& container, std::uint32_t attribute);
/// The box around some vertices of the drawn mesh. Indices that name none are passed over.
[[nodiscard]] math::box_t ComputeSubsetBounds(const D3DMesh& container, std::span<const std::uint32_t> vertices);

struct D3DFrame;

/// Widens a box by the meshes of a frame tree as the frames stand, skinning them. Of each mesh's own box only the
/// lowest and the highest corner are carried into the world, so a turned mesh can reach outside the result.
void ComputeBoundingBoxMesh(D3DFrame& root, math::box_t& box);
