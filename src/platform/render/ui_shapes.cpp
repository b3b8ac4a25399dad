#include "platform/render/ui_shapes.h"

#include <algorithm>
#include <cmath>

#include <imgui_internal.h>

namespace render {

namespace {

constexpr float kPi = 3.14159265f;

/// The outline's points, each written as its inner vertex (full colour) and, with a soft edge, an
/// outer one half a fringe further out (transparent) right after it.
struct Ring {
  ImDrawList& dl;
  bool soft = false;
  float in = 0, out = 0;
  ImU32 col = 0;
  unsigned first = 0;  // index of the first point's inner vertex
  unsigned stride() const { return soft ? 2 : 1; }
  void point(const ImVec2& c, float angle) {
    const ImVec2 d{std::cos(angle), std::sin(angle)};
    const ImVec2 uv = dl._Data->TexUvWhitePixel;
    dl.PrimWriteVtx({c.x + d.x * in, c.y + d.y * in}, uv, col);
    if (soft) dl.PrimWriteVtx({c.x + d.x * out, c.y + d.y * out}, uv, col & ~IM_COL32_A_MASK);
  }
  unsigned at(int i) const { return first + static_cast<unsigned>(i) * stride(); }
  /// The soft edge: two triangles between each pair of neighbouring points, round the closed outline.
  void edge(int count) const {
    if (!soft) return;
    for (int i = 0; i < count; ++i) {
      const unsigned a = at(i), b = at((i + 1) % count);
      for (unsigned v : {a, b, b + 1, a, b + 1, a + 1}) dl.PrimWriteIdx(static_cast<ImDrawIdx>(v));
    }
  }
};

Ring ring(ImDrawList& dl, float radius, ImU32 col) {
  const bool soft = (dl.Flags & ImDrawListFlags_AntiAliasedFill) != 0;
  const float half = soft ? dl._FringeScale * 0.5f : 0;
  return {dl, soft, std::max(radius - half, 0.0f), radius + half, col};
}

void tri(ImDrawList& dl, unsigned a, unsigned b, unsigned c) {
  dl.PrimWriteIdx(static_cast<ImDrawIdx>(a));
  dl.PrimWriteIdx(static_cast<ImDrawIdx>(b));
  dl.PrimWriteIdx(static_cast<ImDrawIdx>(c));
}

}  // namespace

void fillRoundRect(ImDrawList& dl, ImVec2 min, ImVec2 max, ImU32 col, float rounding) {
  if ((col & IM_COL32_A_MASK) == 0 || max.x <= min.x || max.y <= min.y) return;
  const float r = std::min(rounding, std::min(max.x - min.x, max.y - min.y) / 2);
  if (r < 0.5f) {
    dl.AddRectFilled(min, max, col);
    return;
  }
  Ring o = ring(dl, r, col);
  const int steps = std::max(2, (dl._CalcCircleAutoSegmentCount(r) + 3) / 4);  // a quarter circle's
  const int arc = steps + 1, points = 4 * arc;                                 // points on each corner
  // Corner centres, clockwise from the top left (y grows downwards).
  const ImVec2 c[4] = {{min.x + r, min.y + r}, {max.x - r, min.y + r}, {max.x - r, max.y - r}, {min.x + r, max.y - r}};
  dl.PrimReserve(3 * (4 * steps + 10) + (o.soft ? 6 * points : 0), 4 + points * static_cast<int>(o.stride()));
  const unsigned base = dl._VtxCurrentIdx;
  for (const ImVec2& p : c) dl.PrimWriteVtx(p, dl._Data->TexUvWhitePixel, col);
  o.first = dl._VtxCurrentIdx;
  for (int k = 0; k < 4; ++k) {
    const float a0 = kPi * (1.0f + 0.5f * static_cast<float>(k));  // from the left, up, right, down
    for (int i = 0; i < arc; ++i) o.point(c[k], a0 + 0.5f * kPi * static_cast<float>(i) / static_cast<float>(steps));
  }
  for (int k = 0; k < 4; ++k) {
    const unsigned centre = base + static_cast<unsigned>(k);
    for (int i = 0; i < steps; ++i) tri(dl, centre, o.at(k * arc + i), o.at(k * arc + i + 1));
    // The band along the side to the next corner, in to the corner centres.
    const int n = (k + 1) % 4;
    tri(dl, centre, o.at(k * arc + steps), o.at(n * arc));
    tri(dl, centre, o.at(n * arc), base + static_cast<unsigned>(n));
  }
  tri(dl, base, base + 1, base + 2);
  tri(dl, base, base + 2, base + 3);
  o.edge(points);
}

void fillCircle(ImDrawList& dl, ImVec2 centre, float radius, ImU32 col, int segments) {
  if ((col & IM_COL32_A_MASK) == 0 || radius < 0.5f) return;
  const int n = std::clamp(segments > 0 ? segments : dl._CalcCircleAutoSegmentCount(radius), 3, 512);
  Ring o = ring(dl, radius, col);
  dl.PrimReserve(3 * n + (o.soft ? 6 * n : 0), 1 + n * static_cast<int>(o.stride()));
  const unsigned mid = dl._VtxCurrentIdx;
  dl.PrimWriteVtx(centre, dl._Data->TexUvWhitePixel, col);
  o.first = dl._VtxCurrentIdx;
  for (int i = 0; i < n; ++i) o.point(centre, 2 * kPi * static_cast<float>(i) / static_cast<float>(n));
  for (int i = 0; i < n; ++i) tri(dl, mid, o.at(i), o.at((i + 1) % n));
  o.edge(n);
}

}  // namespace render
