// Rounded boxes and discs: sampled over a fine grid, every point well inside is covered by exactly one
// triangle at full colour (no hole, no spot blended twice), nothing lies outside the soft edge, and
// the covered area matches the shape's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include <imgui.h>
#include <imgui_internal.h>

#include "platform/render/ui_shapes.h"

namespace {

constexpr float kPi = 3.14159265f;

struct Canvas {
  ImDrawListSharedData shared;
  ImDrawList dl{&shared};
  explicit Canvas(bool soft) {
    shared.TexUvWhitePixel = {0.5f, 0.5f};
    shared.ClipRectFullscreen = {-8192, -8192, 8192, 8192};
    shared.SetCircleTessellationMaxError(0.3f);
    dl._ResetForNewFrame();
    dl.PushClipRectFullScreen();
    dl.Flags = soft ? ImDrawListFlags_AntiAliasedFill : ImDrawListFlags_None;
  }
};

struct Sample {
  int triangles = 0;  // triangles the point lies in
  float alpha = 0;    // summed alpha there, 0..1 a triangle
};

Sample sampleAt(const ImDrawList& dl, ImVec2 p) {
  Sample s;
  for (int i = 0; i + 2 < dl.IdxBuffer.Size; i += 3) {
    const ImDrawVert& a = dl.VtxBuffer[dl.IdxBuffer[i]];
    const ImDrawVert& b = dl.VtxBuffer[dl.IdxBuffer[i + 1]];
    const ImDrawVert& c = dl.VtxBuffer[dl.IdxBuffer[i + 2]];
    const float area = (b.pos.x - a.pos.x) * (c.pos.y - a.pos.y) - (c.pos.x - a.pos.x) * (b.pos.y - a.pos.y);
    if (std::fabs(area) < 1e-6f) continue;
    const float wa = ((b.pos.x - p.x) * (c.pos.y - p.y) - (c.pos.x - p.x) * (b.pos.y - p.y)) / area;
    const float wb = ((c.pos.x - p.x) * (a.pos.y - p.y) - (a.pos.x - p.x) * (c.pos.y - p.y)) / area;
    const float wc = 1 - wa - wb;
    if (wa <= 0 || wb <= 0 || wc <= 0) continue;
    auto alpha = [](const ImDrawVert& v) { return static_cast<float>(v.col >> IM_COL32_A_SHIFT) / 255.0f; };
    ++s.triangles;
    s.alpha += wa * alpha(a) + wb * alpha(b) + wc * alpha(c);
  }
  return s;
}

/// Samples the box around a shape: points `inside` must be covered once at full colour, points
/// `outside` not at all; between them lies the soft edge.
void expectCovered(const ImDrawList& dl, ImVec2 min, ImVec2 max, double area, const std::function<bool(ImVec2)>& inside,
                   const std::function<bool(ImVec2)>& outside) {
  double covered = 0;
  int wrong = 0;
  constexpr float kStep = 0.5f;
  for (float y = min.y - 3; y < max.y + 3; y += kStep) {
    for (float x = min.x - 3; x < max.x + 3; x += kStep) {
      const ImVec2 p{x + 0.1371f, y + 0.2913f};  // off any edge the shapes share
      const Sample s = sampleAt(dl, p);
      if (inside(p) && (s.triangles != 1 || s.alpha < 0.999f)) ++wrong;
      if (outside(p) && s.triangles != 0) ++wrong;
      covered += s.alpha * kStep * kStep;
    }
  }
  EXPECT_EQ(wrong, 0);
  // The outline is a polygon: it cuts a little inside the round parts.
  EXPECT_NEAR(covered, area, area * 0.02 + 2);
}

TEST(UiShapes, RoundRectCoversItsShapeOnce) {
  struct Case {
    ImVec2 min, max;
    float rounding;
    bool soft;
  } cases[] = {
      {{140, 138}, {290, 233}, 47.5f, true},  // a pill button
      {{55, 140}, {89, 440}, 17, true},       // a slider's track, ends fully round
      {{10, 10}, {110, 50}, 6, true},         // small corners
      {{10, 10}, {60, 60}, 100, true},        // rounding past half the side: a disc
      {{300.3f, 20.7f}, {519.6f, 61.2f}, 20.25f, false},
  };
  for (const Case& c : cases) {
    Canvas canvas(c.soft);
    render::fillRoundRect(canvas.dl, c.min, c.max, IM_COL32(20, 40, 60, 255), c.rounding);
    const float w = c.max.x - c.min.x, h = c.max.y - c.min.y, r = std::min(c.rounding, std::min(w, h) / 2);
    const ImVec2 mid{(c.min.x + c.max.x) / 2, (c.min.y + c.max.y) / 2};
    auto distance = [&](ImVec2 p) {
      const float qx = std::fabs(p.x - mid.x) - (w / 2 - r), qy = std::fabs(p.y - mid.y) - (h / 2 - r);
      return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
    };
    SCOPED_TRACE(testing::Message() << w << "x" << h << " rounded " << r);
    // Inside: past the half-pixel edge and the corners' flattening (under 0.3 px).
    expectCovered(
        canvas.dl, c.min, c.max, w * h - (4 - kPi) * r * r, [&](ImVec2 p) { return distance(p) < -1; },
        [&](ImVec2 p) { return distance(p) > 0.6f; });
  }
}

TEST(UiShapes, CircleCoversItsDiscOnce) {
  struct Case {
    float radius;
    int segments;
    bool soft;
  } cases[] = {{40, 28, true}, {47, 32, true}, {3, 0, true}, {25, 0, false}};
  for (const Case& c : cases) {
    Canvas canvas(c.soft);
    const ImVec2 centre{100.4f, 80.2f};
    render::fillCircle(canvas.dl, centre, c.radius, IM_COL32(240, 240, 250, 255), c.segments);
    const int n = c.segments ? c.segments : canvas.dl._CalcCircleAutoSegmentCount(c.radius);
    // The polygon's own area: its sides cut inside the circle.
    const double area = 0.5 * n * c.radius * c.radius * std::sin(2 * kPi / n);
    auto from = [&](ImVec2 p) { return std::hypot(p.x - centre.x, p.y - centre.y); };
    const float in = (c.soft ? c.radius - 0.5f : c.radius) * std::cos(kPi / static_cast<float>(n)) - 0.1f;
    SCOPED_TRACE(testing::Message() << "radius " << c.radius);
    expectCovered(
        canvas.dl, {centre.x - c.radius, centre.y - c.radius}, {centre.x + c.radius, centre.y + c.radius}, area,
        [&](ImVec2 p) { return from(p) < in; }, [&](ImVec2 p) { return from(p) > c.radius + 0.6f; });
  }
}

TEST(UiShapes, ClearOrEmptyShapesDrawNothing) {
  Canvas canvas(true);
  render::fillRoundRect(canvas.dl, {10, 10}, {50, 50}, IM_COL32(255, 255, 255, 0), 8);
  render::fillRoundRect(canvas.dl, {50, 10}, {10, 50}, IM_COL32(255, 255, 255, 255), 8);
  render::fillCircle(canvas.dl, {10, 10}, 0.2f, IM_COL32(255, 255, 255, 255));
  EXPECT_EQ(canvas.dl.IdxBuffer.Size, 0);
}

}  // namespace
