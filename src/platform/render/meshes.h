// Meshes generated in code by name, and meshes extruded along a path. Plain data: no GL here,
// so the shapes can be checked without a window.
//
// The catalogue (unit size, scaled by the object's scale; y up, +z forward):
//   "box" / "cube"          1 × 1 × 1, centred
//   "cylinder"              radius 0.5, height 1 along +y, centred
//   "sphere"                diameter 1, centred
//   "cone"                  base radius 0.5 at y = -0.5, tip at y = +0.5
//   "plane" / "quad"        1 × 1 at y = 0, facing up
//   "prism" / "roof"        a gable: 1 wide (x), 1 long (z), ridge at y = +0.5, eaves at y = -0.5
//   "terrain"               1 × 1 ground patch at y = 0, facing up, with a little colour variation
// Scenery stands on its base at y = 0 and is about 1 high:
//   "tree" / "pine"         trunk and three tiers of needles
//   "bush"                  trunk and a round crown
//   "tree-pine", "tree-round", "tree-palm"   the levels' trees: about 8 m tall at scale 1
//   "building" / "house"    walls to y = 0.65, a gable roof above, dark windows and a door on the +z side
//   "station"               a platform block filling its unit cube (length along z), lines along its edges
//   "shelter"               posts and a roof over a bench
//   "signal" / "signal-post" fills its unit cube: a foot plate, a mast to y = 0.7, a dark head above;
//                           the lamps are separate objects
//   "buffer" / "buffer-stop" a frame with two red pads facing +z
//   "rock"                  a lumpy stone, "hill" / "mountain" a wide low cone with a light top
// Lineside scenery (foot at y = 0; lengths along z, so a scale of (1, 1, L) stretches them along the line):
//   "house-lit"             a house whose windows glow at night (as "building" otherwise)
//   "person"                someone waiting, 1.75 m tall at scale 1
//   "pole"                  a telegraph pole 7 m tall with its cross-arm
//   "fence"                 1 m of post-and-rail fence
//   "field"                 a field in furrows, 1 × 1 at y = 0
//   "bridge"                1 m of deck under the track with parapets, its girder below to y = -1.6
//   "pier"                  a bridge pier, 1 × 1 × 1, its top at y = 0
//   "water"                 a sheet of water 1 × 1 at y = 0, paler at its banks (x = ±0.5)
//   "valley"                a dry valley floor 1 × 1 at y = 0, darker towards its middle
//   "tunnel"                1 m of tunnel's bore round the track (seen from inside, dark, lamps on its walls)
//   "tunnel-hill"           1 m of the hill over a bore, 11.5 m high and 38 m wide, pale (tinted by the ground)
//   "portal"                a tunnel mouth's stone ring round the arch, facing +z
//   "portal-face"           the hill's end face round a portal's ring, facing +z, pale (tinted by the ground)
//   "road"                  1 × 1 of road at y = 0 with a centre line along z
//   "car"                   a small car 4 m long at scale 1, facing +z
//   "barrier"               a crossing's arm, 1 m long along +x from its pivot, striped
//   "lamp-post"             a street lamp 5 m tall whose lamp glows at night
//   "light-pool"            a round pool of light on the ground, bright in the middle (additive)
//   "finish-arch"           the finish: two posts 7 m tall and a chequered banner across 8.4 m
// Signal lamps, centred, facing +z, filling their unit cube, so their outlines differ for drivers who
// cannot tell red from green:
//   "lamp-round"            a round disc              "lamp-square"  a square plate
//   "lamp-triangle"         a triangular lens
// Any other name draws as a box.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/render_components.h"

namespace render {

struct Vertex {
  float px = 0, py = 0, pz = 0;
  float nx = 0, ny = 0, nz = 0;
  float r = 1, g = 1, b = 1;  // multiplies the renderer's tint; 1 for plain meshes
  float glow = 0;             // windows: lit from inside as night falls
};

struct MeshData {
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;  // triangles, counter-clockwise seen from outside (right-hand rule)
};

/// How finely round parts are divided: `Far` for what stands hundreds of metres away, a few pixels
/// across, where triangles cost the same as near ones and show nothing more.
enum class Detail { Full, Far };

/// The mesh for `name`; `known` tells whether the name is in the catalogue (else a box comes back).
MeshData generateMesh(std::string_view name, bool* known = nullptr, Detail detail = Detail::Full);

/// Names of the catalogue, for tests and the unknown-name message.
const std::vector<std::string>& meshNames();

struct IndexRange {
  size_t first = 0, end = 0;
};
/// The mesh of `path` in world space: its strips from point to point, then its repeated boxes, whose
/// indices `detail` gets when given (detail a far view can skip). Fewer than two points: no mesh.
MeshData generatePath(const engine::PathMesh& path, IndexRange* detail = nullptr);
/// The same in parts: the strips alone, and the repeated boxes whose centres `keep` takes (all when
/// empty), so a renderer can hold the detail only where it is near.
MeshData generatePathStrips(const engine::PathMesh& path);
MeshData generatePathDetail(const engine::PathMesh& path, const std::function<bool(const engine::Vec3&)>& keep);
/// The centres of the repeated boxes, in the order generatePathDetail lays them.
void forEachPathRepeat(const engine::PathMesh& path, const std::function<void(const engine::Vec3&)>& f);

/// The terrain's triangles come in kTerrainChunks × kTerrainChunks squares, one after another in its
/// index buffer, so a renderer can leave out the squares out of view (most of a ground that reaches
/// kilometres round the line is behind or beside the camera).
inline constexpr int kTerrainChunks = 8;
/// The indices of square (i, j), i along x and j along z from the -x, -z corner; in the mesh's own
/// units it spans x from i / kTerrainChunks - 0.5 by 1 / kTerrainChunks, and z likewise with j.
IndexRange terrainChunk(int i, int j);

}  // namespace render
