#include "gameplay/tunnel_bores.h"

#include <algorithm>
#include <cmath>

namespace gameplay {

void TunnelBores::describe(engine::ClassBuilder<TunnelBores>& c) { c.name("TunnelBores"); }

TunnelBores::Hit TunnelBores::under(const engine::Vec3& p, float margin) const {
  Hit best;
  float nearest = hillHalfWidth + margin;
  for (size_t li = 0; li < lines.size(); ++li) {
    const auto& line = lines[li];
    for (size_t i = 0; i + 1 < line.size(); ++i) {
      const glm::vec2 a(line[i].x, line[i].z), b(line[i + 1].x, line[i + 1].z), q(p.x, p.z);
      // A segment whose box lies clearly further than the nearest so far cannot come nearer: the camera
      // asks several times a frame, and most of a level's bores are far off.
      const glm::vec2 out = glm::max(glm::max(glm::min(a, b) - q, q - glm::max(a, b)), glm::vec2(0));
      if (std::max(out.x, out.y) > nearest + 0.05f) continue;
      const glm::vec2 ab = b - a;
      const float len2 = glm::dot(ab, ab);
      if (len2 < 1e-6f) continue;
      const float u = glm::dot(q - a, ab) / len2;
      // Only along the bore itself, not past its mouths (the margin reaches a little beyond them).
      const float reach = margin / std::sqrt(len2);
      if ((i == 0 && u < -reach) || (i + 2 == line.size() && u > 1 + reach)) continue;
      const glm::vec2 foot = a + ab * std::clamp(u, 0.f, 1.f);
      const float d = glm::length(q - foot);
      if (d >= nearest) continue;
      nearest = d;
      // Right of travel: heading 0 faces +z, +x is to the right.
      const float side = ab.y * (q.x - a.x) - ab.x * (q.y - a.y);
      best = {int(li), i, side >= 0 ? d : -d, {foot.x, 0, foot.y}};
    }
  }
  return best;
}

float TunnelBores::roofAt(float aside) const {
  const float x = std::min(std::fabs(aside) / boreHalfWidth, 0.95f);
  return boreHeight * std::sqrt(1 - x * x);
}

}  // namespace gameplay
