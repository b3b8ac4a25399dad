// Filled rounded boxes and discs for the UI, with the same one-pixel soft edge as ImGui's own, but
// cut into triangles a tiling rasterizer bins cheaply. ImGui fans a convex shape from one point of
// its outline, so every tile of a big button or slider is crossed by dozens of slivers; here the
// corners fan from their own centres and the rest is a few plain quads, so each pixel is covered
// once by a triangle that is not much longer than the shape is wide.
#pragma once

#include <imgui.h>

namespace render {

/// A box with round corners of `rounding` pixels (at most half its shorter side).
void fillRoundRect(ImDrawList& dl, ImVec2 min, ImVec2 max, ImU32 col, float rounding);
/// A disc of `segments` sides (0: enough sides for its size).
void fillCircle(ImDrawList& dl, ImVec2 centre, float radius, ImU32 col, int segments = 0);

}  // namespace render
