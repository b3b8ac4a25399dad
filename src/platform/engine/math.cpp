/*
 * Builds, blends and reads back rotations held as quaternions. fromEuler() multiplies three
 * angleAxis() turns, and toEuler() takes them apart through a matrix that assumes the same order,
 * so the two must change together.
 */
#include "platform/engine/math.h"

#include <cmath>

#include "platform/engine/portable_math.h"

namespace engine {

Quat angleAxis(float radians, const Vec3& axis) {
  float s, c;
  // Quaternions hold half the angle: 90 degrees about up gives w and y of about 0.707.
  pm::sincos(radians * 0.5f, s, c);
  return Quat(c, axis * s);
}

Quat slerp(const Quat& a, const Quat& bIn, float t) {
  Quat b = bIn;
  float cosAngle = glm::dot(a, b);
  if (cosAngle < 0) {  // the other way round is shorter
    // A quaternion and its negative are the same rotation, so only the path changes.
    b = -b;
    cosAngle = -cosAngle;
  }
  // This also keeps a cosine rounded above 1 away from acos, and avoids dividing by a sine near
  // zero.
  if (cosAngle > 1 - glm::epsilon<float>()) {  // too near for the sines: a straight blend
    return Quat(glm::mix(a.w, b.w, t), glm::mix(a.x, b.x, t), glm::mix(a.y, b.y, t), glm::mix(a.z, b.z, t));
  }
  const float angle = pm::acos(cosAngle);
  return (pm::sin((1 - t) * angle) * a + pm::sin(t * angle) * b) / pm::sin(angle);
}

Quat fromEuler(const Vec3& d) {
  const Vec3 r = glm::radians(d);
  const Quat qx = angleAxis(r.x, kRight);
  const Quat qy = angleAxis(r.y, kUp);
  const Quat qz = angleAxis(r.z, kForward);
  return glm::normalize(qy * qx * qz);
}

namespace {
float wrapDegrees(float a) {
  a = std::fmod(a, 360.0f);
  if (a < 0) a += 360.0f;
  // A tiny negative angle plus 360 can round to exactly 360, which must read as 0.
  if (a >= 360.0f) a -= 360.0f;
  return a;
}
}  // namespace

Vec3 toEuler(const Quat& qIn) {
  const Quat q = glm::normalize(qIn);
  // Rotation matrix of Ry * Rx * Rz; read pitch from m[2][1] (row 1, column 2 in math terms).
  const glm::mat3 m = glm::mat3_cast(q);
  const float sinPitch = -m[2][1];
  float pitch, yaw, roll;
  if (std::fabs(sinPitch) < 0.99999f) {
    pitch = pm::asin(sinPitch);
    yaw = pm::atan2(m[2][0], m[2][2]);
    roll = pm::atan2(m[0][1], m[1][1]);
  } else {
    pitch = sinPitch > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
    // At this pitch yaw and roll turn about the same axis, so yaw carries both: pitch 90, yaw 50,
    // roll 20 reads back as yaw 30, roll 0.
    yaw = pm::atan2(-m[0][2], m[0][0]);
    roll = 0;
  }
  return {wrapDegrees(glm::degrees(pitch)), wrapDegrees(glm::degrees(yaw)), wrapDegrees(glm::degrees(roll))};
}

Quat lookRotation(const Vec3& forward, const Vec3& up) {
  const float len = glm::length(forward);
  if (len < 1e-6f) return Quat(1, 0, 0, 0);
  const Vec3 f = forward / len;
  Vec3 r = glm::cross(up, f);
  // With the default up, looking straight up or down leaves no sideways direction, so +z replaces
  // up.
  if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(0, 0, 1), f);
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: right, up, forward
  return glm::normalize(glm::quat_cast(m));
}

}  // namespace engine
