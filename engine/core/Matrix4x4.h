#pragma once
// Four-component vectors and 4x4 matrices for cameras and shader properties.
#include <array>

#include "engine/core/Math.h"

namespace engine {

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr bool operator==(const Vector4&) const = default;
};

// Column-major 4x4 matrix (element (row, column) at m[column * 4 + row]), the layout GL uniforms take.
struct Matrix4x4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4x4 Identity() { return {}; }
    float& operator()(int row, int column) { return m[column * 4 + row]; }
    float operator()(int row, int column) const { return m[column * 4 + row]; }
    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector4 operator*(Vector4 v) const;
    // Transforms a point with the perspective divide (w of 0 leaves the point undivided).
    Vector3 MultiplyPoint(Vector3 p) const;
    // Inverse of an invertible matrix; the identity for a singular one.
    Matrix4x4 Inverse() const;

    // Translation, then rotation, then scale applied to a point (the usual local-to-world order).
    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    // Maps the box left..right, bottom..top, near..far (distances along the view direction) to
    // clip space -1..1; the view looks down -z as GL expects.
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    // Vertical field of view in degrees, width / height aspect, near and far distances.
    static Matrix4x4 Perspective(float fovDegrees, float aspect, float zNear, float zFar);
};

}  // namespace engine
