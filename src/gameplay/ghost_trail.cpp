/*
 * Keeps a run's poses in one flat float array and reads them back at a given time, blending
 * between the two samples around it. A recorder has to add one pose per body, in body order, for
 * each entry in times.
 */
#include "gameplay/ghost_trail.h"

#include <algorithm>

namespace gameplay {

void GhostTrail::add(const Pose& p) {
  const Pose& q = p;
  poses.insert(poses.end(),
               {q.position.x, q.position.y, q.position.z, q.rotation.x, q.rotation.y, q.rotation.z, q.rotation.w});
}

GhostTrail::Pose GhostTrail::pose(size_t sample, int body) const {
  // With 3 bodies, sample 2 of body 1 starts at float (2 * 3 + 1) * 7 = 49.
  const float* f = poses.data() + (sample * size_t(bodies) + size_t(body)) * kFloats;
  // The quaternion constructor takes w first, while the array stores it last.
  return {{f[0], f[1], f[2]}, engine::Quat(f[6], f[3], f[4], f[5])};
}

GhostTrail::Pose GhostTrail::at(double seconds, int body) const {
  // An empty trail, an unknown body or a sample still short of poses gives the default pose.
  if (times.empty() || body < 0 || body >= bodies || poses.size() < times.size() * size_t(bodies) * kFloats) return {};
  const auto pose = [&](size_t sample) { return this->pose(sample, body); };
  const auto after = std::upper_bound(times.begin(), times.end(), static_cast<float>(seconds));
  if (after == times.begin()) return pose(0);
  if (after == times.end()) return pose(times.size() - 1);
  const size_t i = size_t(after - times.begin());
  const float t0 = times[i - 1], t1 = times[i];
  // Between samples at 1.0 and 1.5 seconds, 1.25 gives u = 0.5; two equal times would divide by
  // zero, so the later sample is taken.
  const float u = t1 > t0 ? std::clamp(static_cast<float>(seconds - t0) / (t1 - t0), 0.f, 1.f) : 1.f;
  const Pose a = pose(i - 1), b = pose(i);
  // Samples lie a few metres apart: a straight blend is as good as an arc, and nlerp as slerp.
  engine::Quat qb = b.rotation;
  // A quaternion and its negative are the same rotation; flipping one makes the blend turn the
  // short way.
  if (glm::dot(a.rotation, qb) < 0) qb = -qb;
  return {glm::mix(a.position, b.position, u), glm::normalize(a.rotation * (1 - u) + qb * u)};
}

}  // namespace gameplay
