// Vector and rotation types of the engine, and euler angles in degrees as the engine reports them. Their
// trigonometry is portable_math's, so a rotation has the same bits on every build.
#pragma once

#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;

// Axes: y up, +z forward, +x right. Euler angles apply roll (z), then pitch (x), then yaw (y).

/// The rotation with euler angles (pitch, yaw, roll) in degrees.
Quat fromEuler(const Vec3& degrees);
/// Euler angles in degrees, each in [0, 360), of a rotation.
Vec3 toEuler(const Quat& q);
/// The rotation of `radians` about the unit vector `axis`.
Quat angleAxis(float radians, const Vec3& axis);
/// The shortest way between two rotations, `t` from 0 (at `a`) to 1 (at `b`).
Quat slerp(const Quat& a, const Quat& b, float t);
/// The rotation that looks along `forward` with `up` as near to up as it can.
Quat lookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));

inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kRight{1, 0, 0};

}  // namespace engine
