/*
 * Does the picking, angle and bounds arithmetic for models. The screen ray reads the matrices kept
 * by the device holder, while the line, triangle and angle functions depend on their arguments
 * alone. The subset functions work as a pair: one turns an attribute into a vertex list, the other
 * turns such a list into a box. The frame tree function also poses the meshes it measures.
 */
#include "device/model/geometry.h"

#include "device/d3d/app.h"
#include "device/model/frame.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace {

constexpr double half_turn = math::pi;
constexpr double full_turn = 2 * half_turn;

double within_one_turn(double angle) {
    const double rest = std::fmod(angle, full_turn);
    // A tiny negative rest plus a full turn can round to exactly a full turn; the second fmod()
    // makes that 0, so the result stays below 2 pi.
    return rest < 0 ? std::fmod(rest + full_turn, full_turn) : rest;
}

} // namespace

pick_ray_t ScreenRay(math::point_t pixel, std::optional<math::rect_t> area) {
    const D3DApp& app = D3D_App();
    const math::extent_t size = area ? area->size() : D3D_Device().back_buffer().size();
    const math::matrix_t& projection = app.kept.projection;
    // Maps the pixel to -1..1 and divides by the projection's scale to get a point at depth 1. In
    // an 800 wide area, x = 400 gives 0 and x = 800 gives 1 before the division. Pixel y grows
    // downward, hence the reversed sign.
    const math::vec3_t in_view{static_cast<float>((2.0 * pixel.x / size.width - 1) / projection.m[0][0]),
                               static_cast<float>((1 - 2.0 * pixel.y / size.height) / projection.m[1][1]), 1};
    // Falls back to the identity when world times view has no inverse. Row 3 is the image of the
    // view's origin, which is the eye.
    const math::matrix_t from_view = inverse(app.kept.world * app.kept.view).value_or(math::matrix_t{});
    return {from_view.row(3), transform_normal(in_view, from_view)};
}

bool PointInTriangleXZ(math::vec3_t p, math::vec3_t a, math::vec3_t b, math::vec3_t c) {
    const auto area = [a](math::vec3_t first, math::vec3_t second) {
        // Twice the signed area of the triangle from a through both points, on the xz plane.
        return (first.x - a.x) * (second.z - a.z) - (second.x - a.x) * (first.z - a.z);
    };
    const float whole = area(b, c);
    if (whole == 0) {
        return false;
    }
    // u and v are the weights of b and c. Dividing by the signed area makes the winding
    // irrelevant. For a (0, 0), b (4, 0), c (0, 4) and p (1, 1), both weights are 4 / 16 = 0.25,
    // so p is inside.
    const float u = area(p, c) / whole;
    const float v = area(p, b) / -whole;
    return u >= 0 && v >= 0 && u + v <= 1;
}

closest_points_t ClosestPointsOfLines(math::vec3_t p0, math::vec3_t p1, math::vec3_t q0, math::vec3_t q1) {
    const math::vec3_t first = p1 - p0;
    const math::vec3_t second = q1 - q0;
    const float a = dot(first, first);
    const float b = dot(first, second);
    const float c = dot(second, second);
    const float e = dot(first, p0 - q0);
    const float f = dot(second, p0 - q0);
    const float d = a * c - b * b;

    // Written as a negated "greater" so that a NaN also counts as parallel.
    const bool parallel = !(std::abs(d) > std::numeric_limits<float>::min());
    const float s = parallel ? e / a : (b * f - c * e) / d;
    const float t = parallel ? f / c : (a * f - b * e) / d;
    return {p0 + first * s, q0 + second * t, s, t, parallel};
}

double HeadingAngle(math::vec3_t direction) {
    return within_one_turn(std::atan2(double{direction.z}, double{direction.x}));
}

double AngleDistance(double a, double b) {
    const double apart = std::abs(within_one_turn(b) - within_one_turn(a));
    // Headings of 350 and 10 degrees lie 340 apart, which is over half a turn, so the answer is
    // 20.
    return apart > half_turn ? full_turn - apart : apart;
}

math::box_t ComputeMeshBounds(const xfile::mesh_t& mesh, const math::matrix_t& matrix) {
    math::box_t box;
    for (const xfile::vertex_t& vertex : mesh.vertices) {
        box.add(transform_coord(vertex.position, matrix));
    }
    return box;
}

std::vector<std::uint32_t> SubsetVertexIndices(const D3DMesh& container, std::uint32_t attribute) {
    // The list goes to code that reads the vertices it names, and a mesh built in code may have a range that runs
    // past its faces or an index that names no vertex: both are left out.
    const xfile::mesh_t& mesh = container.mesh();
    std::vector<std::uint32_t> vertices;
    for (const xfile::attribute_range_t& range : mesh.ranges) {
        if (range.attribute != attribute) {
            continue;
        }
        // Faces are index triples: first_face 2 with face_count 4 covers index positions 6 to 17.
        const std::size_t first = std::min(std::size_t{3} * range.first_face, mesh.indices.size());
        const std::size_t last = std::min(first + std::size_t{3} * range.face_count, mesh.indices.size());
        std::copy_if(mesh.indices.begin() + static_cast<std::ptrdiff_t>(first),
                     mesh.indices.begin() + static_cast<std::ptrdiff_t>(last), std::back_inserter(vertices),
                     [&mesh](std::uint32_t index) { return index < mesh.vertices.size(); });
    }
    // unique() drops only neighbouring duplicates, so the sort has to come first.
    std::ranges::sort(vertices);
    vertices.erase(std::unique(vertices.begin(), vertices.end()), vertices.end());
    return vertices;
}

math::box_t ComputeSubsetBounds(const D3DMesh& container, std::span<const std::uint32_t> vertices) {
    const xfile::mesh_t& mesh = container.mesh();
    math::box_t box;
    for (const std::uint32_t index : vertices) {
        if (index < mesh.vertices.size()) {
            box.add(mesh.vertices[index].position);
        }
    }
    return box;
}

void ComputeBoundingBoxMesh(D3DFrame& root, math::box_t& box) {
    D3DFrame_ForEachMesh(root, [&box](D3DFrame& frame, D3DMesh& container) {
        const math::box_t own = ComputeMeshBounds(container.mesh());
        container.SetWorldTransform(frame);
        container.SkinNow();
        if (!own.empty()) {
            box.add(transform_coord(own.min, container.WorldMatrix(frame)));
            box.add(transform_coord(own.max, container.WorldMatrix(frame)));
        }
        return true;
    });
}
