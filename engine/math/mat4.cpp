#include "engine/math/mat4.h"

#include <cmath>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

#include "engine/math/scalar.h"

namespace engine {

namespace {

// The top three rows of a column; the bottom row keeps what the matrix holds.
void set_column(Mat4& matrix, int c, Vec3 v) {
    matrix.m[c * 4] = v.x;
    matrix.m[c * 4 + 1] = v.y;
    matrix.m[c * 4 + 2] = v.z;
}

}  // namespace

Mat4 Mat4::trs(Vec3 position, const Quat& rotation, Vec3 scale) {
    // Columns of R * S are the rotated axes, each stretched by its scale. Each is written
    // where it belongs: every moved transform makes its local matrix here, and gathering the
    // columns in an array first cost nearly a fourth of it in copies.
    Mat4 result;
    set_column(result, 0, rotation * Vec3::right() * scale.x);
    set_column(result, 1, rotation * Vec3::up() * scale.y);
    set_column(result, 2, rotation * Vec3::forward() * scale.z);
    set_column(result, 3, position);
    return result;
}

Mat4 Mat4::perspective(float fov_y_degrees, float aspect, float near_plane, float far_plane) {
    // Clip w is the distance ahead (+z), so z = near maps to -1 and z = far to +1 after the
    // divide: z_clip = a z + b with a n + b = -n and a f + b = f.
    const float focal = 1.0f / std::tan(fov_y_degrees * math::deg2rad * 0.5f);
    const float depth = far_plane - near_plane;
    Mat4 result;
    result(0, 0) = focal / aspect;
    result(1, 1) = focal;
    result(2, 2) = (far_plane + near_plane) / depth;
    result(2, 3) = -2.0f * far_plane * near_plane / depth;
    result(3, 2) = 1.0f;
    result(3, 3) = 0.0f;
    return result;
}

Mat4 Mat4::orthographic(float left, float right, float bottom, float top, float near_plane,
                        float far_plane) {
    // Same depth direction as perspective(): near maps to -1, far to +1.
    Mat4 result;
    result(0, 0) = 2.0f / (right - left);
    result(1, 1) = 2.0f / (top - bottom);
    result(2, 2) = 2.0f / (far_plane - near_plane);
    result(0, 3) = -(right + left) / (right - left);
    result(1, 3) = -(top + bottom) / (top - bottom);
    result(2, 3) = -(far_plane + near_plane) / (far_plane - near_plane);
    return result;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 result;
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += (*this)(r, k) * o(k, c);
            }
            result(r, c) = sum;
        }
    }
    return result;
}

Mat4 Mat4::inverse() const {
    // Both layouts are column-major, so the floats copy across as they are.
    const glm::mat4 source = glm::make_mat4(m);
    if (glm::determinant(source) == 0.0f) {
        return identity();
    }
    const glm::mat4 inverted = glm::inverse(source);
    const float* values = glm::value_ptr(inverted);
    Mat4 result;
    for (int i = 0; i < 16; ++i) {
        if (!std::isfinite(values[i])) {
            return identity();
        }
        result.m[i] = values[i];
    }
    return result;
}

Mat4 Mat4::transpose() const {
    Mat4 result;
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            result(r, c) = (*this)(c, r);
        }
    }
    return result;
}

Vec3 Mat4::multiply_point(Vec3 p) const {
    const Vec4 v = multiply(Vec4(p.x, p.y, p.z, 1.0f));
    if (v.w == 0.0f) {
        // A point on the camera plane has no projection; keep the undivided coordinates.
        return {v.x, v.y, v.z};
    }
    return {v.x / v.w, v.y / v.w, v.z / v.w};
}

Vec3 Mat4::multiply_point3x4(Vec3 p) const {
    return multiply_vector(p) + position();
}

Vec3 Mat4::multiply_vector(Vec3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Vec4 Mat4::multiply(Vec4 v) const {
    const auto row = [&](int r) {
        return m[r] * v.x + m[4 + r] * v.y + m[8 + r] * v.z + m[12 + r] * v.w;
    };
    return {row(0), row(1), row(2), row(3)};
}

}  // namespace engine
