#pragma once

#include "engine/math/quat.h"
#include "engine/math/vec.h"

namespace engine {

// A 4x4 matrix, column-major: m[column * 4 + row]. Points are columns: M * p.
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 identity() { return {}; }
    // Translation * rotation * scale.
    static Mat4 trs(Vec3 position, const Quat& rotation, Vec3 scale);
    // A projection with the camera looking down +z (y up, x right); depth maps to -1..1.
    static Mat4 perspective(float fov_y_degrees, float aspect, float near_plane, float far_plane);
    static Mat4 orthographic(float left, float right, float bottom, float top, float near_plane,
                             float far_plane);

    float operator()(int row, int column) const { return m[column * 4 + row]; }
    float& operator()(int row, int column) { return m[column * 4 + row]; }

    Mat4 operator*(const Mat4& o) const;
    // The inverse; the identity when the matrix is singular.
    Mat4 inverse() const;
    Mat4 transpose() const;

    // Full transform with the perspective divide.
    Vec3 multiply_point(Vec3 p) const;
    // Affine transform: ignores the bottom row.
    Vec3 multiply_point3x4(Vec3 p) const;
    // Direction: no translation.
    Vec3 multiply_vector(Vec3 v) const;
    Vec4 multiply(Vec4 v) const;

    Vec3 position() const { return {m[12], m[13], m[14]}; }
    Vec3 column(int c) const { return {m[c * 4], m[c * 4 + 1], m[c * 4 + 2]}; }
};

}  // namespace engine
