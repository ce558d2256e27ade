/*
 * Pins down the conventions of the math library with small cases that can be checked by hand: row
 * vectors, left-handed axes, the order of products, and depth from 0 to 1. Quaternions are checked
 * against the matrices, which are themselves checked against fixed points. Operations that may
 * have no answer, such as inverting a flat scaling, are expected to come back empty.
 */
#include "platform/math/bounds.h"
#include "platform/math/plane.h"
#include "platform/math/projection.h"
#include "platform/support/near.h"

namespace {

using namespace math;
using test::IsAt;
using test::IsNearMatrix;

constexpr float quarter = pi / 2;

TEST(Matrix, TurnsRowVectorsInLeftHandedSpace) {
    const vec3_t point{1, 2, 3};
    EXPECT_THAT(transform_coord(point, matrix_t::rotation_x(quarter)), IsAt(1, -3, 2));
    EXPECT_THAT(transform_coord(point, matrix_t::rotation_y(quarter)), IsAt(3, 2, -1));
    EXPECT_THAT(transform_coord(point, matrix_t::rotation_z(quarter)), IsAt(-2, 1, 3));
    // The axis has length 5 and must be normalised to match rotation_y.
    EXPECT_THAT(transform_coord(point, matrix_t::rotation_axis({0, 5, 0}, quarter)), IsAt(3, 2, -1));
    // Roll comes first, then pitch, then yaw: (1, 2, 3) goes to (-2, 1, 3), (-2, -3, 1) and (1,
    // -3, 2).
    EXPECT_THAT(transform_coord(point, matrix_t::rotation_yaw_pitch_roll(quarter, quarter, quarter)), IsAt(1, -3, 2));

    // The left factor acts first: (11, 2, 3) is then turned to (-2, 11, 3). A normal ignores the
    // move.
    const matrix_t move_then_turn = matrix_t::translation({10, 0, 0}) * matrix_t::rotation_z(quarter);
    EXPECT_THAT(transform_coord(point, move_then_turn), IsAt(-2, 11, 3));
    EXPECT_THAT(transform_normal(point, move_then_turn), IsAt(-2, 1, 3));
}

TEST(Quaternion, AgreesWithMatrices) {
    const quat_t about_x = quat_t::rotation_axis({2, 0, 0}, 0.4f);
    const quat_t about_y = quat_t::rotation_axis({0, 1, 0}, 1.1f);
    // Quaternion products follow the matrix order, with the left one applied first.
    EXPECT_THAT(matrix_t::rotation(about_x * about_y),
                IsNearMatrix(matrix_t::rotation_x(0.4f) * matrix_t::rotation_y(1.1f)));
    EXPECT_THAT(matrix_t::rotation(quat_t::rotation_yaw_pitch_roll(0.3f, 0.5f, 0.7f)),
                IsNearMatrix(matrix_t::rotation_yaw_pitch_roll(0.3f, 0.5f, 0.7f)));
}

TEST(Quaternion, SlerpTakesTheShorterWay) {
    // 270 degrees one way is 90 the other, so a quarter of the way is -22.5 degrees and not 67.5.
    const quat_t three_quarters = quat_t::rotation_axis({0, 1, 0}, 3 * quarter);
    EXPECT_THAT(matrix_t::rotation(slerp({}, three_quarters, 0.25f)), IsNearMatrix(matrix_t::rotation_y(-quarter / 4)));
}

TEST(Matrix, ComposesAndDecomposes) {
    const quat_t turn = quat_t::rotation_axis({0, 0, 1}, quarter);
    for (const float x_scale : {2.0f, -2.0f}) {
        const matrix_t whole = matrix_t::transformation({x_scale, 3, 4}, turn, {5, 6, 7});
        // Scale, then turn, then move: (1, 1, 1) becomes (x_scale, 3, 4), (-3, x_scale, 4) and (2,
        // 6 + x_scale, 11).
        EXPECT_THAT(transform_coord(vec3_t{1, 1, 1}, whole), IsAt(2, 6 + x_scale, 11));
        EXPECT_THAT(whole * *inverse(whole), IsNearMatrix(matrix_t{}));

        const decomposition_t parts = decompose(whole).value();
        // A mirroring could be blamed on another axis with a different rotation; decompose is held
        // to putting the sign on x.
        EXPECT_THAT(parts.scale, IsAt(x_scale, 3, 4));
        EXPECT_THAT(parts.translation, IsAt(5, 6, 7));
        // A quaternion and its negative are the same rotation, hence the absolute value.
        EXPECT_NEAR(std::abs(dot(parts.rotation, turn)), 1, 1e-5);
    }
    EXPECT_FALSE(decompose(matrix_t::scaling({1, 0, 1})));
    EXPECT_FALSE(inverse(matrix_t::scaling({1, 0, 1})));
}

TEST(Projection, MapsTheViewToPixelsAndBack) {
    const viewport_t viewport{10, 20, 200, 100};
    const matrix_t camera =
        matrix_t::look_at({0, 0, -10}, {}, {0, 1, 0}) * matrix_t::perspective_fov(quarter, 2, 5, 20);
    EXPECT_THAT(project({0, 0, -5}, viewport, camera), IsAt(110, 70, 0));
    EXPECT_THAT(project({40, 20, 10}, viewport, camera), IsAt(210, 20, 1));
    // Pixel (160, 95) is (0.5, -0.5) in clip space. Depth 2/3 = 20 / 15 * (1 - 5 / d) gives d =
    // 10, so x = 0.5 * 2 * 10 and y = -0.5 * 10.
    EXPECT_THAT(unproject({160, 95, 2.0f / 3}, viewport, camera), IsAt(10, -5, 0));
    EXPECT_THAT(transform_coord(vec3_t{4, 1, 7}, matrix_t::ortho_off_center(0, 4, 1, 3, 5, 9)), IsAt(1, -1, 0.5));
}

TEST(Plane, MeetsLinesAndMovesWithPoints) {
    const plane_t floor = plane_t::from_points({0, 2, 0}, {0, 2, 3}, {3, 2, 0});
    EXPECT_EQ(floor, (plane_t{0, 1, 0, -2}));
    // The hit lies four steps along, past the second point: the line is endless, not a segment.
    EXPECT_THAT(*intersect_line(floor, {0, 6, 0}, {1, 5, 0}), IsAt(4, 2, 0));
    EXPECT_FALSE(intersect_line(floor, {0, 6, 0}, {1, 6, 0}));
    // Planes move by the inverse transpose of the matrix that moves points, so the floor rises
    // from y = 2 to y = 7.
    EXPECT_EQ(transform(floor, transpose(*inverse(matrix_t::translation({0, 5, 0})))), (plane_t{0, 1, 0, -7}));
}

TEST(Bounds, SphereLiesAboutTheMean) {
    // The repeated point counts twice in the mean, (0 + 0 + 9) / 3 = 3, and the radius reaches the
    // farthest point.
    const vec3_t points[] = {{0, 0, 0}, {0, 0, 0}, {9, 0, 0}};
    EXPECT_THAT(bounding_sphere(points)->center, IsAt(3, 0, 0));
    EXPECT_EQ(bounding_sphere(points)->radius, 6);
    EXPECT_FALSE(bounding_sphere({}));
}

TEST(Bounds, RaysHitOnlyWhatLiesAhead) {
    const box_t box{{1, 1, 1}, {2, 2, 2}};
    EXPECT_TRUE(ray_meets_box({}, {1, 1, 1}, box));
    EXPECT_TRUE(ray_meets_box({1.5, 1.5, 1.5}, {0, -1, 0}, box));
    EXPECT_FALSE(ray_meets_box({}, {-1, -1, -1}, box));
    // This ray stays at y = 0, below the box, and its zero component must not pass for a hit.
    EXPECT_FALSE(ray_meets_box({}, {1, 0, 1}, box));

    const auto hit = [](vec3_t origin, float z) {
        return ray_meets_triangle(origin, {0, 0, z}, {0, 0, 4}, {2, 0, 4}, {0, 2, 4});
    };
    // Distance is counted in lengths of the direction: 4 / 2 = 2. The next case hits the triangle
    // from its other side.
    EXPECT_EQ(hit({0.5, 0.5, 0}, 2), 2);
    EXPECT_EQ(hit({0.5, 0.5, 5}, -1), 1);
    EXPECT_FALSE(hit({0.5, 0.5, 5}, 1));
    EXPECT_FALSE(hit({1.5, 1.5, 0}, 1));
}

} // namespace
