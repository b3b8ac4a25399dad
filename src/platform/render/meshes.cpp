// Shapes built from boxes, cylinders, cones and spheres; each face wound so culling can drop the back.
#include "platform/render/meshes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include <glm/gtc/matrix_transform.hpp>

namespace render {

namespace {

using engine::Vec3;

// Single precision, matching the float vertices; the angles handed to sin and cos are built from
// it in radians.
constexpr float kPi = 3.14159265358979f;

// Appends vertices and triangles to a MeshData owned by the caller. Colour, glow and transform are
// running state: each vertex takes the values current when it is added, so a later change leaves
// earlier vertices alone, and a shape must put back whatever the next part should not inherit.
class Builder {
 public:
  explicit Builder(MeshData& m, Detail detail = Detail::Full) : m_(m), far_(detail == Detail::Far) {}

  // Replaces the current transform rather than adding to it. Normals go through the inverse
  // transpose of the 3 × 3 part, so they stay perpendicular to their surface under uneven scaling;
  // the matrix must therefore be invertible.
  void setTransform(const glm::mat4& xf) {
    xf_ = xf;
    nxf_ = glm::transpose(glm::inverse(glm::mat3(xf)));
  }
  void color(Vec3 c) { col_ = c; }
  void glow(float g) { glow_ = g; }

  // Stores the point already transformed and returns its index, which stays valid because vertices
  // are only ever appended.
  uint32_t vertex(Vec3 p, Vec3 n) {
    const glm::vec4 wp = xf_ * glm::vec4(p, 1);
    Vec3 wn = nxf_ * n;
    const float len = glm::length(wn);
    // A normal too short to normalise becomes straight up, which avoids dividing by zero and
    // putting NaNs in the mesh.
    wn = len > 1e-8f ? wn / len : Vec3(0, 1, 0);
    m_.vertices.push_back({wp.x, wp.y, wp.z, wn.x, wn.y, wn.z, col_.x, col_.y, col_.z, glow_});
    return static_cast<uint32_t>(m_.vertices.size() - 1);
  }

  /// A triangle turned, if need be, so it faces the way its vertices' normals point.
  void tri(uint32_t a, uint32_t b, uint32_t c) {
    // These references hold because only the index list grows below; adding a vertex here could
    // move the vertex storage under them.
    const Vertex &va = m_.vertices[a], &vb = m_.vertices[b], &vc = m_.vertices[c];
    const Vec3 pa(va.px, va.py, va.pz), pb(vb.px, vb.py, vb.pz), pc(vc.px, vc.py, vc.pz);
    const Vec3 n(va.nx + vb.nx + vc.nx, va.ny + vb.ny + vc.ny, va.nz + vb.nz + vc.nz);
    // A negative dot product means the winding runs against the summed normals, so two corners
    // trade places. With upward normals and a = (0,0,0), b = (1,0,0), c = (0,0,1), the cross
    // product is (0,-1,0), so the order becomes a, c, b. The test uses transformed positions, so
    // callers need not care about winding, but a wrong normal turns the face away.
    if (glm::dot(glm::cross(pb - pa, pc - pa), n) < 0) std::swap(b, c);
    m_.indices.insert(m_.indices.end(), {a, b, c});
  }
  // Splits along the a–c diagonal, so the corners must go round the edge in order; either
  // direction works, since tri settles the winding of each half.
  void quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    tri(a, b, c);
    tri(a, c, d);
  }
  /// A flat quad from four corners in cyclic order.
  void face(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) { quad(vertex(a, n), vertex(b, n), vertex(c, n), vertex(d, n)); }

  // `c` is the centre and `h` the half sizes. Each face has four vertices of its own so the edges
  // stay sharp: 24 vertices and 36 indices, or 20 and 30 without the bottom.
  void box(Vec3 c, Vec3 h, bool bottom = true) {
    struct F {
      Vec3 n, u, v;
    };
    static const F faces[] = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                              {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                              {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}};
    for (const F& f : faces) {
      // Only the downward face has a negative n.y. It is chosen before the transform is applied,
      // so in a rotated box the dropped face is the local underside.
      if (!bottom && f.n.y < 0) continue;
      // Multiplying by `h` component by component picks the half size along each axis: for the +x
      // face of a box with h = (2, 1, 3), o lies 2 from the centre, u reaches 1 along y and v 3
      // along z.
      const Vec3 o = c + f.n * h, u = f.u * h, v = f.v * h;
      face(o - u - v, o + u - v, o + u + v, o - u + v, f.n);
    }
  }

  // An upright cylinder centred on `c`, with `hh` half its height. Leaving out the caps suits ends
  // that are buried in other parts or out of sight.
  void cylinder(Vec3 c, float r, float hh, int segs, bool caps = true) {
    // With Detail::Far, 8 sides become 4, while 6 and 4 sides both become 3.
    segs = fewer(segs);
    const uint32_t base = static_cast<uint32_t>(m_.vertices.size());
    // One column more than there are sides: the last repeats the first position, so the loop below
    // can reach column i + 1 without wrapping round.
    for (int i = 0; i <= segs; ++i) {
      const float a = 2 * kPi * i / segs;
      const Vec3 n(std::cos(a), 0, std::sin(a));
      vertex(c + Vec3(n.x * r, -hh, n.z * r), n);
      vertex(c + Vec3(n.x * r, hh, n.z * r), n);
    }
    for (int i = 0; i < segs; ++i) {
      // Each column holds its bottom vertex, then its top one, so k and k + 1 are this column and
      // k + 2 and k + 3 the next. The quad goes bottom, top, next top, next bottom to keep its
      // corners in cyclic order.
      const uint32_t k = base + 2 * i;
      quad(k, k + 1, k + 3, k + 2);
    }
    if (!caps) return;
    // The caps get their own vertices because their normals point along the axis; sharing the
    // side's vertices would shade the rim as if it were rounded.
    for (float s : {-1.0f, 1.0f}) {
      const Vec3 n(0, s, 0);
      const uint32_t mid = vertex(c + Vec3(0, s * hh, 0), n);
      const uint32_t ring = static_cast<uint32_t>(m_.vertices.size());
      for (int i = 0; i <= segs; ++i) {
        const float a = 2 * kPi * i / segs;
        vertex(c + Vec3(std::cos(a) * r, s * hh, std::sin(a) * r), n);
      }
      for (int i = 0; i < segs; ++i) tri(mid, ring + i, ring + i + 1);
    }
  }

  // `c` is halfway up the axis and `hh` half the height. The current colour is used for the base
  // and blends into `tipColor` up the sides.
  void cone(Vec3 c, float r, float hh, int segs, Vec3 tipColor) {
    segs = fewer(segs);
    const Vec3 baseColor = col_;
    const float h = 2 * hh;
    for (int i = 0; i < segs; ++i) {
      const float a0 = 2 * kPi * i / segs, a1 = 2 * kPi * (i + 1) / segs, am = (a0 + a1) / 2;
      // The slope runs inward by r while it rises by h, so (h, r) in the outward and upward
      // directions is perpendicular to it. For r = 0.5 and h = 1 this gives about 0.89 outward and
      // 0.45 up.
      auto n = [&](float a) { return glm::normalize(Vec3(std::cos(a) * h, r, std::sin(a) * h)); };
      col_ = baseColor;
      const uint32_t p0 = vertex(c + Vec3(std::cos(a0) * r, -hh, std::sin(a0) * r), n(a0));
      const uint32_t p1 = vertex(c + Vec3(std::cos(a1) * r, -hh, std::sin(a1) * r), n(a1));
      col_ = tipColor;
      // Each side has its own tip vertex, with the normal of the side's middle angle; a single
      // shared tip could not have a normal that suits all sides.
      const uint32_t tip = vertex(c + Vec3(0, hh, 0), n(am));
      tri(p0, p1, tip);
    }
    // Puts the caller's colour back, both for the base disc below and for whatever is drawn after
    // the cone.
    col_ = baseColor;
    const Vec3 down(0, -1, 0);
    const uint32_t mid = vertex(c + Vec3(0, -hh, 0), down);
    const uint32_t ring = static_cast<uint32_t>(m_.vertices.size());
    for (int i = 0; i <= segs; ++i) {
      const float a = 2 * kPi * i / segs;
      vertex(c + Vec3(std::cos(a) * r, -hh, std::sin(a) * r), down);
    }
    for (int i = 0; i < segs; ++i) tri(mid, ring + i, ring + i + 1);
  }

  // An ellipsoid laid out in rows from the top pole (j = 0) to the bottom one (j = rings), each
  // row repeating its first column at the end. `bump` scales a vertex's distance from the centre;
  // an empty one leaves the surface smooth.
  void sphere(Vec3 c, Vec3 radii, int segs, int rings, const std::function<float(int, int)>& bump = {}) {
    segs = fewer(segs);
    rings = fewer(rings);
    const uint32_t base = static_cast<uint32_t>(m_.vertices.size());
    for (int j = 0; j <= rings; ++j) {
      const float v = kPi * j / rings;
      for (int i = 0; i <= segs; ++i) {
        const float u = 2 * kPi * i / segs;
        Vec3 n(std::sin(v) * std::cos(u), std::cos(v), std::sin(v) * std::sin(u));
        // The modulo gives the repeated last column the same bump as the first, so the two sides
        // of the seam meet.
        const float k = bump ? bump(i % segs, j) : 1.0f;
        // On an ellipsoid the normal is the unit direction divided by the radii, not the direction
        // itself, so no radius may be zero. The bump moves only the position: lumps keep the
        // smooth shape's shading.
        vertex(c + n * radii * k, glm::normalize(n / radii));
      }
    }
    const uint32_t row = static_cast<uint32_t>(segs + 1);
    for (int j = 0; j < rings; ++j)
      for (int i = 0; i < segs; ++i) {
        const uint32_t k = base + j * row + i;
        // In the first row k and k + 1 both lie at the top pole, and in the last row the lower
        // pair lies at the bottom pole, so the triangle that would use both is left out. That
        // makes 2 × segs × (rings - 1) triangles: 396 for 18 by 12.
        if (j > 0) tri(k, k + 1, k + row + 1);
        if (j < rings - 1) tri(k, k + row + 1, k + row);
      }
  }

  /// A gable roof along z: ridge on top, sloping sides, gable ends.
  void prism(Vec3 c, Vec3 h) {
    // l, r and t are the left eave, right eave and ridge; 0 is the -z end and 1 the +z end. `h`
    // holds half sizes, so the ridge stands 2 × h.y above the eaves.
    const Vec3 l0 = c + Vec3(-h.x, -h.y, -h.z), r0 = c + Vec3(h.x, -h.y, -h.z), t0 = c + Vec3(0, h.y, -h.z);
    const Vec3 l1 = c + Vec3(-h.x, -h.y, h.z), r1 = c + Vec3(h.x, -h.y, h.z), t1 = c + Vec3(0, h.y, h.z);
    // A slope goes h.x across and 2 × h.y up, so swapping those two and negating one gives its
    // perpendicular, here chosen to point out and up on each side.
    const Vec3 nl = glm::normalize(Vec3(-2 * h.y, h.x, 0)), nr = glm::normalize(Vec3(2 * h.y, h.x, 0));
    face(l0, l1, t1, t0, nl);
    face(r0, t0, t1, r1, nr);
    face(l0, r0, r1, l1, {0, -1, 0});
    for (auto [a, b, t, n] : {std::tuple{l0, r0, t0, Vec3(0, 0, -1)}, std::tuple{l1, r1, t1, Vec3(0, 0, 1)}})
      tri(vertex(a, n), vertex(b, n), vertex(t, n));
  }

 private:
  /// Round things far away: half the sides (at least three) are as round a few pixels across.
  int fewer(int n) const { return far_ ? std::max(3, n / 2) : n; }

  // Held by reference, so the MeshData must outlive the builder.
  MeshData& m_;
  bool far_ = false;
  glm::mat4 xf_{1};
  glm::mat3 nxf_{1};
  Vec3 col_{1, 1, 1};
  float glow_ = 0;
};

// A repeatable pseudo-random value from 0 to 1, both included, for a pair of integers. The
// arithmetic is unsigned, so overflow wraps in a defined way and the same mesh comes out each
// time.
float hash01(int x, int y) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xffff) / 65535.0f;
}

const Vec3 kBark{0.42f, 0.29f, 0.17f};
const Vec3 kDark{0.1f, 0.1f, 0.11f};

// Sets no colour, so it stays white and takes the renderer's tint unchanged; generateMesh also
// falls back on it for unknown names.
void boxMesh(Builder& b) { b.box({0, 0, 0}, {0.5f, 0.5f, 0.5f}); }

void pine(Builder& b) {
  b.color(kBark);
  b.cylinder({0, 0.15f, 0}, 0.06f, 0.15f, 8, false);
  // Each row is the height of the tier's base, its radius and half its height.
  const float tiers[3][3] = {{0.2f, 0.34f, 0.24f}, {0.42f, 0.27f, 0.2f}, {0.62f, 0.19f, 0.19f}};
  for (int i = 0; i < 3; ++i) {
    const Vec3 green(0.16f + 0.03f * i, 0.4f + 0.04f * i, 0.18f);
    b.color(green * 0.85f);
    // The cone wants its centre, hence base plus half height. The tiers span 0.2 to 0.68, 0.42 to
    // 0.82 and 0.62 to 1.0, so each starts inside the one below and no gap shows.
    b.cone({0, tiers[i][0] + tiers[i][2], 0}, tiers[i][1], tiers[i][2], 12, green * 1.15f);
  }
}

void roundTree(Builder& b) {
  b.color(kBark);
  // The trunk ends at 0.44, inside the crown, which starts at 0.38, so it needs no top cap.
  b.cylinder({0, 0.22f, 0}, 0.07f, 0.22f, 8, false);
  b.color({0.27f, 0.5f, 0.2f});
  b.sphere({0, 0.68f, 0}, {0.32f, 0.3f, 0.32f}, 12, 8);
}

// `lit` is the glow of the windows alone, which lets the dark and the lit house share one shape.
void building(Builder& b, float lit) {
  b.color({0.86f, 0.8f, 0.68f});
  b.box({0, 0.325f, 0}, {0.5f, 0.325f, 0.5f}, false);
  b.color({0.62f, 0.24f, 0.18f});
  // Spans 0.65 to 1.0, starting where the walls end, and overhangs them by 0.06 all round.
  b.prism({0, 0.825f, 0}, {0.56f, 0.175f, 0.56f});
  b.color({0.18f, 0.22f, 0.28f});
  b.glow(lit);
  // The panes reach 0.515, just beyond the wall at 0.5; level with it, the two surfaces would
  // fight for the same depth.
  for (float z : {-0.505f, 0.505f})
    for (float x : {-0.27f, 0.27f}) b.box({x, 0.42f, z}, {0.08f, 0.08f, 0.01f}, false);
  for (float x : {-0.505f, 0.505f})
    for (float z : {-0.22f, 0.22f}) b.box({x, 0.42f, z}, {0.01f, 0.08f, 0.08f}, false);
  // Without this reset the door would glow along with the windows.
  b.glow(0);
  b.color({0.35f, 0.22f, 0.14f});
  b.box({0, 0.14f, 0.505f}, {0.08f, 0.14f, 0.01f}, false);
}

void person(Builder& b) {
  // Coat, legs and a head; the renderer's colour tints the coat.
  b.color({0.25f, 0.25f, 0.3f});
  for (float x : {-0.09f, 0.09f}) b.box({x, 0.42f, 0}, {0.07f, 0.42f, 0.08f}, false);
  b.color({1, 1, 1});
  // The coat starts at 0.82, just under the legs' tops at 0.84, which hides their upper ends.
  b.box({0, 1.12f, 0}, {0.22f, 0.3f, 0.13f});
  b.color({0.85f, 0.68f, 0.55f});
  b.sphere({0, 1.6f, 0}, {0.12f, 0.14f, 0.12f}, 6, 4);
}

void pole(Builder& b) {
  b.color({0.4f, 0.3f, 0.2f});
  b.cylinder({0, 3.5f, 0}, 0.11f, 3.5f, 6, false);
  b.box({0, 6.6f, 0}, {0.8f, 0.06f, 0.06f});
  b.color({0.85f, 0.85f, 0.8f});
  // The pegs start at 6.65, slightly inside the cross-arm, whose top is at 6.66, so their missing
  // bottoms cannot be seen.
  for (float x : {-0.65f, -0.2f, 0.2f, 0.65f}) b.box({x, 6.72f, 0}, {0.04f, 0.07f, 0.04f}, false);
}

void fence(Builder& b) {
  b.color({0.55f, 0.42f, 0.28f});
  b.box({0, 0.55f, 0}, {0.05f, 0.55f, 0.05f}, false);
  // The rails run the full metre along z with the post in the middle, so pieces set 1 m apart join
  // into an unbroken fence.
  for (float y : {0.45f, 0.9f}) b.box({0, y, 0}, {0.03f, 0.05f, 0.5f}, false);
}

void field(Builder& b) {
  // Furrows along z: alternate light and dark strips, tinted by the crop's colour.
  constexpr int kStrips = 12;
  for (int i = 0; i < kStrips; ++i) {
    // Strip 0 runs from -0.5 to about -0.417. Every strip has its own vertices, so the colour
    // changes sharply instead of blending across the furrow.
    const float x0 = -0.5f + float(i) / kStrips, x1 = x0 + 1.0f / kStrips;
    const float k = i % 2 ? 0.82f : 1.0f;
    b.color({k, k, k});
    b.face({x0, 0, -0.5f}, {x0, 0, 0.5f}, {x1, 0, 0.5f}, {x1, 0, -0.5f}, {0, 1, 0});
  }
}

void bridge(Builder& b) {
  b.color({0.55f, 0.53f, 0.5f});
  b.box({0, -0.55f, 0}, {2.6f, 0.1f, 0.5f});  // the deck, under the ballast
  b.color({0.4f, 0.42f, 0.45f});
  // Its top, at -0.6, is inside the deck, which reaches down to -0.65, so the two parts join
  // without a seam.
  b.box({0, -1.1f, 0}, {1.8f, 0.5f, 0.5f}, false);  // the girder
  b.color({0.62f, 0.6f, 0.56f});
  for (float x : {-2.5f, 2.5f}) b.box({x, 0.1f, 0}, {0.1f, 0.6f, 0.5f}, false);  // parapets
}

void pier(Builder& b) {
  b.color({0.58f, 0.55f, 0.5f});
  // The top stays at y = 0 and the body hangs below it, so scaling in y lengthens the pier
  // downwards.
  b.box({0, -0.5f, 0}, {0.5f, 0.5f, 0.5f}, false);
}

void sheet(Builder& b, Vec3 edge, Vec3 middle) {
  // Across x: the edges, then the middle, so the banks or slopes read apart from the floor.
  const float xs[] = {-0.5f, -0.3f, 0.3f, 0.5f};
  for (int i = 0; i < 3; ++i) {
    // Colours belong to the column of vertices: the first strip fades from edge to middle, the
    // second is even, and the third fades back.
    const Vec3 c0 = i == 0 ? edge : middle, c1 = i == 2 ? edge : middle;
    b.color(c0);
    const uint32_t a = b.vertex({xs[i], 0, -0.5f}, {0, 1, 0}), d = b.vertex({xs[i], 0, 0.5f}, {0, 1, 0});
    b.color(c1);
    const uint32_t c = b.vertex({xs[i + 1], 0, 0.5f}, {0, 1, 0}), e = b.vertex({xs[i + 1], 0, -0.5f}, {0, 1, 0});
    // The order a, d, c, e goes round the rim; a, c, d, e would cross over itself.
    b.quad(a, d, c, e);
  }
}

// A tunnel's cross-section: the bore and the hill over it, both half ellipses over the rails. The bore
// is tall enough for the chase view to ride inside it above the cars.
constexpr float kBoreHalfWidth = 4.8f, kBoreHeight = 7.4f;
// tunnelHill and portalFace both draw this outline, so it lives here to keep the hill's end face
// fitted to the hill.
constexpr float kHillHalfWidth = 19.0f, kHillHeight = 11.5f;
// Shared by the bore, the hill and the portals so that their straight facets break at the same
// angles and their edges line up.
constexpr int kBoreSegs = 12;

// Angle 0 is at the foot on the +x side, half of pi at the crown and pi at the foot on the -x
// side.
Vec3 ellipseAt(float a, float rx, float ry, float z) { return {std::cos(a) * rx, std::sin(a) * ry, z}; }

void tunnel(Builder& b) {
  // 1 m of bore (seen from inside) and hill, along z, with a lamp on each wall.
  for (int i = 0; i < kBoreSegs; ++i) {
    const float a0 = kPi * float(i) / kBoreSegs, a1 = kPi * float(i + 1) / kBoreSegs, am = (a0 + a1) / 2;
    // Darker toward the crown, where no lamp reaches.
    const float k = 0.2f - 0.06f * std::sin(am);
    b.color({k, k * 0.95f, k * 0.9f});
    // The ellipse's outward normal, negated: tri winds each face by its normal, so this is what
    // makes the wall visible from within the bore.
    const Vec3 n = -glm::normalize(Vec3(std::cos(am) / kBoreHalfWidth, std::sin(am) / kBoreHeight, 0));
    const Vec3 p0 = ellipseAt(a0, kBoreHalfWidth, kBoreHeight, 0), p1 = ellipseAt(a1, kBoreHalfWidth, kBoreHeight, 0);
    b.face(p0 + Vec3(0, 0, -0.5f), p1 + Vec3(0, 0, -0.5f), p1 + Vec3(0, 0, 0.5f), p0 + Vec3(0, 0, 0.5f), n);
  }
  b.color({1.0f, 0.85f, 0.55f});
  b.glow(1);
  for (float side : {-1.f, 1.f}) b.box({side * (kBoreHalfWidth - 0.5f), 4.2f, 0}, {0.12f, 0.08f, 0.05f});
  b.glow(0);
}

void tunnelHill(Builder& b) {
  // 1 m of the hill over a bore, pale: the environment's ground colour tints it.
  b.color({0.95f, 0.95f, 0.95f});
  for (int i = 0; i < kBoreSegs; ++i) {
    const float a0 = kPi * float(i) / kBoreSegs, a1 = kPi * float(i + 1) / kBoreSegs, am = (a0 + a1) / 2;
    const Vec3 p0 = ellipseAt(a0, kHillHalfWidth, kHillHeight, 0), p1 = ellipseAt(a1, kHillHalfWidth, kHillHeight, 0);
    // The same formula as in the bore but not negated, so the hill is seen from outside.
    const Vec3 n = glm::normalize(Vec3(std::cos(am) / kHillHalfWidth, std::sin(am) / kHillHeight, 0));
    // Everything is lowered by 0.5 so the feet reach below y = 0; portalFace lowers its outer edge
    // by the same amount and the two must stay equal.
    b.face(p0 + Vec3(0, -0.5f, -0.5f), p0 + Vec3(0, -0.5f, 0.5f), p1 + Vec3(0, -0.5f, 0.5f), p1 + Vec3(0, -0.5f, -0.5f),
           n);
  }
}

void portal(Builder& b) {
  // A tunnel mouth facing +z: a stone ring round the arch ("portal-face" closes the hill round it, so
  // the hill is never seen hollow from beside the line).
  constexpr float kStone = 2.2f;
  const Vec3 n(0, 0, 1);
  for (int i = 0; i < kBoreSegs; ++i) {
    const float a0 = kPi * float(i) / kBoreSegs, a1 = kPi * float(i + 1) / kBoreSegs;
    const Vec3 in0 = ellipseAt(a0, kBoreHalfWidth, kBoreHeight, 0), in1 = ellipseAt(a1, kBoreHalfWidth, kBoreHeight, 0);
    // The stone ring's outer edge; portalFace starts from the same ellipse with its own kStone, so
    // both constants must change together.
    const Vec3 st0 = ellipseAt(a0, kBoreHalfWidth + kStone, kBoreHeight + kStone, 0);
    const Vec3 st1 = ellipseAt(a1, kBoreHalfWidth + kStone, kBoreHeight + kStone, 0);
    b.color(i % 2 ? Vec3(0.55f, 0.52f, 0.48f) : Vec3(0.5f, 0.47f, 0.43f));
    b.face(in0, st0, st1, in1, n);
  }
  // The mouth's keystone band stands a little proud of the face.
  b.color({0.45f, 0.43f, 0.4f});
  // With the bore at 7.4 and the stone at 2.2, the band runs from 9.6, the ring's top, up to 10.2.
  b.box({0, kBoreHeight + kStone + 0.3f, 0.15f}, {kBoreHalfWidth + 1.2f, 0.3f, 0.3f});
}

void portalFace(Builder& b) {
  // The hill's end face round a mouth's stone ring, facing +z, pale like the hill.
  constexpr float kStone = 2.2f;
  b.color({0.9f, 0.9f, 0.9f});
  for (int i = 0; i < kBoreSegs; ++i) {
    const float a0 = kPi * float(i) / kBoreSegs, a1 = kPi * float(i + 1) / kBoreSegs;
    const Vec3 st0 = ellipseAt(a0, kBoreHalfWidth + kStone, kBoreHeight + kStone, 0);
    const Vec3 st1 = ellipseAt(a1, kBoreHalfWidth + kStone, kBoreHeight + kStone, 0);
    const Vec3 h0 = ellipseAt(a0, kHillHalfWidth, kHillHeight, 0) - Vec3(0, 0.5f, 0);
    const Vec3 h1 = ellipseAt(a1, kHillHalfWidth, kHillHeight, 0) - Vec3(0, 0.5f, 0);
    // Joins ring and hill at equal angles, so each panel is a plain four-cornered piece and the
    // inner edge meets the portal's stones corner to corner.
    b.face(st0, h0, h1, st1, {0, 0, 1});
  }
}

void road(Builder& b) {
  b.color({0.3f, 0.3f, 0.32f});
  b.face({-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {0, 1, 0});
  b.color({0.9f, 0.9f, 0.85f});
  // Raised by 0.01 so that the line does not lie in the same plane as the road and flicker.
  b.face({-0.02f, 0.01f, -0.5f}, {-0.02f, 0.01f, 0.5f}, {0.02f, 0.01f, 0.5f}, {0.02f, 0.01f, -0.5f}, {0, 1, 0});
}

void car(Builder& b) {
  b.color({1, 1, 1});
  b.box({0, 0.55f, 0}, {0.85f, 0.35f, 2.0f});
  b.color({0.2f, 0.25f, 0.3f});
  b.glow(0.35f);
  b.box({0, 1.1f, -0.2f}, {0.75f, 0.25f, 1.1f});
  b.glow(0);
  b.color({0.1f, 0.1f, 0.1f});
  // Lays the cylinder's axis along x for the wheels. A centre at local (0.3, 0.85, z) lands at
  // (-0.85, 0.3, z): with radius 0.3 the wheel just touches the ground.
  b.setTransform(glm::rotate(glm::mat4(1), kPi / 2, Vec3(0, 0, 1)));
  // Rotated: local (x, y, z) → (-y, x, z): wheels at x = ±0.85.
  for (float x : {-0.85f, 0.85f})
    for (float z : {-1.3f, 1.3f}) b.cylinder({0.3f, -x, z}, 0.3f, 0.12f, 8);
  // The headlights below are given in the car's own axes, so the wheel rotation has to be undone
  // first.
  b.setTransform(glm::mat4(1));
  b.color({1, 0.95f, 0.7f});
  b.glow(1);
  for (float x : {-0.6f, 0.6f}) b.box({x, 0.6f, 2.01f}, {0.12f, 0.08f, 0.02f}, false);
  b.glow(0);
}

void barrier(Builder& b) {
  for (int i = 0; i < 6; ++i) {
    // Even pieces come out red (0.95, 0.1, 0.1) and odd ones near white.
    const float k = i % 2 ? 1.0f : 0.0f;
    b.color({0.95f, 0.95f * k + 0.1f * (1 - k), 0.95f * k + 0.1f * (1 - k)});
    // Six pieces, each 1/6 wide, cover x from 0 to 1 exactly; starting at 0 keeps the pivot at the
    // origin when the arm is scaled or turned.
    b.box({(float(i) + 0.5f) / 6.0f, 0, 0}, {0.5f / 6.0f, 0.05f, 0.04f});
  }
}

void lampPost(Builder& b) {
  b.color({0.25f, 0.26f, 0.28f});
  b.cylinder({0, 2.5f, 0}, 0.07f, 2.5f, 6, false);
  b.box({0, 5.0f, 0.4f}, {0.05f, 0.05f, 0.45f});
  b.color({1, 0.9f, 0.6f});
  b.glow(1);
  // Hangs under the far end of the arm; its top at 4.96 overlaps the arm's underside at 4.95.
  b.box({0, 4.9f, 0.8f}, {0.15f, 0.06f, 0.2f});
  b.glow(0);
}

void finishArch(Builder& b) {
  // Two red posts and a chequered banner across the line, lit at night.
  b.color({0.8f, 0.15f, 0.12f});
  for (float x : {-4.2f, 4.2f}) b.box({x, 3.6f, 0}, {0.22f, 3.6f, 0.22f}, false);
  for (int row = 0; row < 2; ++row)
    for (int k = 0; k < 12; ++k) {
      // Adding row and column makes neighbours differ both sideways and upwards.
      const bool white = (row + k) % 2 == 0;
      b.color(white ? Vec3(0.95f, 0.95f, 0.95f) : Vec3(0.08f, 0.08f, 0.08f));
      b.glow(white ? 0.6f : 0);
      // Square k = 0 has its centre at about -3.67 and reaches from -4 to -3.33; the twelve fill
      // -4 to 4, and their ends run slightly into the posts, whose inner sides are at 3.98.
      b.box({-4.0f + 8.0f * (static_cast<float>(k) + 0.5f) / 12, 6.45f + 0.45f * static_cast<float>(row), 0},
            {4.0f / 12, 0.225f, 0.08f});
    }
  b.glow(0);
}

void lightPool(Builder& b) {
  // A fan: white at the middle, black (adds nothing) at the rim.
  constexpr int kSegs = 16;
  b.color({1, 1, 1});
  const uint32_t mid = b.vertex({0, 0, 0}, {0, 1, 0});
  b.color({0, 0, 0});
  // The first rim vertex, whose index the fan counts from. The loop adds 16 more, the last on the
  // same spot as this one, so ring + i + 1 exists even for the last triangle.
  const uint32_t ring = static_cast<uint32_t>(b.vertex({0.5f, 0, 0}, {0, 1, 0}));
  for (int i = 1; i <= kSegs; ++i) {
    const float a = 2 * kPi * i / kSegs;
    b.vertex({0.5f * std::cos(a), 0, 0.5f * std::sin(a)}, {0, 1, 0});
  }
  for (int i = 0; i < kSegs; ++i) b.tri(mid, ring + i, ring + i + 1);
}

void station(Builder& b) {
  // A platform block, length along z: paved top, darker coping and yellow lines along both edges.
  b.color({0.72f, 0.71f, 0.68f});
  b.box({0, 0.5f, 0}, {0.5f, 0.5f, 0.5f}, false);
  b.color({0.5f, 0.49f, 0.47f});
  // The coping stands 0.006 above the top of the block and the lines below 0.007, which keeps them
  // from sharing a plane with the paving.
  for (float x : {-0.46f, 0.46f}) b.box({x, 1.0f, 0}, {0.04f, 0.006f, 0.5f}, false);
  b.color({0.95f, 0.8f, 0.2f});
  for (float x : {-0.36f, 0.36f}) b.box({x, 1.0f, 0}, {0.025f, 0.007f, 0.5f}, false);
}

/// The "shelter" of a small halt: posts and a roof over a bench (unit, foot at the origin).
void shelter(Builder& b) {
  b.color({0.3f, 0.3f, 0.32f});
  for (float x : {-0.4f, 0.4f})
    for (float z : {-0.4f, 0.0f, 0.4f}) b.box({x, 0.45f, z}, {0.03f, 0.45f, 0.03f}, false);
  b.color({0.55f, 0.2f, 0.15f});
  // The underside is kept, since someone looking up under the roof would see it.
  b.box({0, 0.93f, 0}, {0.5f, 0.04f, 0.5f});
  b.color({0.78f, 0.74f, 0.66f});
  // The only wall, on the -x side, so the shelter opens towards +x.
  b.box({-0.45f, 0.45f, 0}, {0.02f, 0.4f, 0.45f}, false);
  b.color({0.4f, 0.27f, 0.16f});
  b.box({-0.3f, 0.3f, 0}, {0.1f, 0.03f, 0.3f});
}

void signalPost(Builder& b) {
  // Fills its unit cube: a foot plate, the mast, and the dark head that carries the lamps.
  b.color({0.45f, 0.45f, 0.47f});
  b.box({0, 0.02f, 0}, {0.5f, 0.02f, 0.5f}, false);
  // Runs from 0.02, inside the foot plate, to 0.7, where the head begins, so neither end needs a
  // cap.
  b.cylinder({0, 0.36f, 0}, 0.22f, 0.34f, 10, false);
  b.color(kDark);
  b.box({0, 0.85f, 0}, {0.5f, 0.15f, 0.45f});
  b.color({0.95f, 0.95f, 0.95f});
  b.box({0, 0.55f, 0.23f}, {0.24f, 0.04f, 0.01f}, false);  // the white band drivers look for
}

void lampRound(Builder& b) {
  // Turns the cylinder's axis from y to z, so one flat cap faces +z as the lens.
  b.setTransform(glm::rotate(glm::mat4(1), kPi / 2, Vec3(1, 0, 0)));
  b.cylinder({0, 0, 0}, 0.5f, 0.5f, 24);
}

void lampSquare(Builder& b) { b.box({0, 0, 0}, {0.5f, 0.5f, 0.5f}); }

void lampTriangle(Builder& b) {
  // A prism standing on its base, lens facing +z.
  const float h = 0.1f;
  const Vec3 a(-0.5f, -0.43f, 0), c(0.5f, -0.43f, 0), t(0, 0.43f, 0);
  for (float z : {-h, h}) {
    const Vec3 n(0, 0, z > 0 ? 1.f : -1.f), o(0, 0, z);
    b.tri(b.vertex(a + o, n), b.vertex(c + o, n), b.vertex(t + o, n));
  }
  const Vec3 pts[3] = {a, c, t};
  for (int i = 0; i < 3; ++i) {
    const Vec3 p = pts[i], q = pts[(i + 1) % 3];
    // Perpendicular to the edge and to z, but it may point inwards or outwards depending on which
    // way the edge runs.
    const Vec3 n = glm::normalize(glm::cross(q - p, Vec3(0, 0, 1)));
    const Vec3 mid = (p + q) * 0.5f;
    // The origin lies inside the triangle, so the outward normal agrees with the edge's midpoint.
    // For a to c the normal is (0,-1,0) and the midpoint (0,-0.43,0): the product is positive and
    // it stays as it is.
    const Vec3 nn = glm::dot(n, mid) < 0 ? -n : n;
    b.face(p + Vec3(0, 0, -h), q + Vec3(0, 0, -h), q + Vec3(0, 0, h), p + Vec3(0, 0, h), nn);
  }
}

void bufferStop(Builder& b) {
  b.color({0.3f, 0.3f, 0.3f});
  for (float x : {-0.45f, 0.45f}) b.box({x, 0.3f, 0}, {0.07f, 0.3f, 0.07f}, false);
  b.color({0.75f, 0.15f, 0.12f});
  b.box({0, 0.6f, 0}, {0.62f, 0.12f, 0.08f});
  b.color({0.9f, 0.85f, 0.8f});
  // A pad at local (x, 0.13, -0.6) lands at (x, 0.6, 0.13), its back against the beam's front at z
  // = 0.08. Nothing is drawn afterwards, so the transform is not put back.
  b.setTransform(glm::rotate(glm::mat4(1), kPi / 2, Vec3(1, 0, 0)));
  // Rotated: local (x, y, z) → (x, -z, y); pads at height 0.6 in front (+z).
  for (float x : {-0.45f, 0.45f}) b.cylinder({x, 0.13f, -0.6f}, 0.1f, 0.05f, 12);
}

// The scenery trees of the levels stand about 8 m tall at scale 1.
void pine8(Builder& b) {
  // Works because pine never sets a transform of its own; a shape that does, such as car, would
  // discard this scale.
  b.setTransform(glm::scale(glm::mat4(1), Vec3(8)));
  pine(b);
}
void round8(Builder& b) {
  b.setTransform(glm::scale(glm::mat4(1), Vec3(8)));
  roundTree(b);
}
void palm8(Builder& b) {
  // A leaning trunk of stacked rings and a crown of drooping fronds.
  b.color({0.5f, 0.38f, 0.24f});
  Vec3 at{0, 0, 0};
  for (int i = 0; i < 6; ++i) {
    // Every section rises 1.25 and drifts 0.036 × i along x, so the trunk bends more towards the
    // top and ends at (0.54, 7.5, 0).
    const Vec3 next = at + Vec3(0.12f * i * 0.3f, 1.25f, 0);
    const Vec3 mid = (at + next) * 0.5f;
    b.setTransform(glm::translate(glm::mat4(1), mid) * glm::rotate(glm::mat4(1), -0.05f * i, Vec3(0, 0, 1)));
    // The half height of 0.66 exceeds half of the 1.25 step, so neighbouring sections overlap and
    // hide the joints as the trunk bends.
    b.cylinder({0, 0, 0}, 0.22f - 0.015f * i, 0.66f, 8, false);
    at = next;
  }
  b.color({0.22f, 0.48f, 0.18f});
  for (int k = 0; k < 7; ++k) {
    const float yaw = 2 * kPi * k / 7;
    // Read from right to left: the frond is moved out until its near end is at the origin, tipped
    // so the far end droops, turned to its own direction and carried to the top of the trunk.
    glm::mat4 m = glm::translate(glm::mat4(1), at) * glm::rotate(glm::mat4(1), yaw, Vec3(0, 1, 0)) *
                  glm::rotate(glm::mat4(1), 0.35f, Vec3(1, 0, 0)) * glm::translate(glm::mat4(1), Vec3(0, 0, 1.4f));
    b.setTransform(m);
    b.box({0, 0, 0}, {0.35f, 0.04f, 1.4f});
  }
  // `at` is already a position in the mesh, so the last frond's transform must not apply to it.
  b.setTransform(glm::mat4(1));
  b.color({0.4f, 0.28f, 0.15f});
  b.sphere(at, {0.3f, 0.3f, 0.3f}, 8, 6);
}

void rock(Builder& b) {
  b.color({0.52f, 0.5f, 0.47f});
  // The factor lies between 0.85 and 1.15. At its smallest the lowest point is 0.25 - 0.33 × 0.85,
  // about -0.03, so the stone still reaches into the ground.
  b.sphere({0, 0.25f, 0}, {0.5f, 0.33f, 0.45f}, 9, 6, [](int i, int j) { return 0.85f + 0.3f * hash01(i, j); });
}

void hill(Builder& b) {
  // Tinted by the renderer's colour; the top pales towards rock and snow.
  b.color({0.85f, 0.85f, 0.85f});
  // The tip's colour goes above 1, so it brightens the tint instead of only darkening it.
  b.cone({0, 0.5f, 0}, 0.5f, 0.5f, 18, {1.25f, 1.25f, 1.25f});
}

constexpr int kTerrainCells = 64;  // a side: fine enough for fog worked out per vertex
constexpr int kChunkCells = kTerrainCells / kTerrainChunks;
// With a remainder, the division above would round down and terrain would leave the last cells
// without triangles.
static_assert(kTerrainCells % kTerrainChunks == 0);

// Writes straight into the mesh, without a Builder: one grid of 65 × 65 vertices shared by
// neighbouring cells and squares, all flat with normals up.
void terrain(MeshData& m) {
  constexpr int kCells = kTerrainCells;
  for (int j = 0; j <= kCells; ++j)
    for (int i = 0; i <= kCells; ++i) {
      // Brightness varies from 0.84 to 1.14. The green below gets another few per cent from the
      // swapped coordinates, so the hue varies a little as well.
      const float k = 0.84f + 0.3f * hash01(i, j);
      m.vertices.push_back(
          {i / float(kCells) - 0.5f, 0, j / float(kCells) - 0.5f, 0, 1, 0, k, k * (0.97f + 0.06f * hash01(j, i)), k});
    }
  // Square by square (terrainChunk), each square's cells row by row.
  for (int cj = 0; cj < kTerrainChunks; ++cj)
    for (int ci = 0; ci < kTerrainChunks; ++ci)
      for (int j = cj * kChunkCells; j < (cj + 1) * kChunkCells; ++j)
        for (int i = ci * kChunkCells; i < (ci + 1) * kChunkCells; ++i) {
          // A row of vertices is kCells + 1 long, so adding that steps one row along z; b is the
          // +x neighbour of a, c the +z one and d the opposite corner.
          const uint32_t a = j * (kCells + 1) + i, b = a + 1, c = a + kCells + 1, d = c + 1;
          // Counter-clockwise seen from above (+y): a, c, b then b, c, d.
          m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
        }
}

using Gen = void (*)(Builder&);
// Built on the first call and kept. std::less<> allows lookup by string_view without making a
// string, and the map's order is the order meshNames lists. Several names may share one shape.
const std::map<std::string, Gen, std::less<>>& generators() {
  static const std::map<std::string, Gen, std::less<>> g = {
      {"box", boxMesh},
      {"cube", boxMesh},
      {"cylinder",
       [](Builder& b) {
         b.cylinder({0, 0, 0}, 0.5f, 0.5f, 20);
       }},
      {"sphere",
       [](Builder& b) {
         b.sphere({0, 0, 0}, {0.5f, 0.5f, 0.5f}, 18, 12);
       }},
      {"cone",
       [](Builder& b) {
         b.cone({0, 0, 0}, 0.5f, 0.5f, 20, {1, 1, 1});
       }},
      {"plane",
       [](Builder& b) {
         b.face({-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {0, 1, 0});
       }},
      {"quad",
       [](Builder& b) {
         b.face({-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {0, 1, 0});
       }},
      {"prism",
       [](Builder& b) {
         b.prism({0, 0, 0}, {0.5f, 0.5f, 0.5f});
       }},
      {"roof",
       [](Builder& b) {
         b.prism({0, 0, 0}, {0.5f, 0.5f, 0.5f});
       }},
      {"tree", pine},
      {"pine", pine},
      {"tree-round", round8},
      {"tree-pine", pine8},
      {"tree-palm", palm8},
      {"shelter", shelter},
      {"bush", roundTree},
      {"building", [](Builder& b) { building(b, 0); }},
      {"house", [](Builder& b) { building(b, 0); }},
      {"house-lit", [](Builder& b) { building(b, 1); }},
      {"person", person},
      {"pole", pole},
      {"fence", fence},
      {"field", field},
      {"bridge", bridge},
      {"pier", pier},
      {"water",
       [](Builder& b) {
         sheet(b, {0.45f, 0.55f, 0.5f}, {0.2f, 0.35f, 0.5f});
       }},
      {"valley",
       [](Builder& b) {
         sheet(b, {0.5f, 0.45f, 0.35f}, {0.22f, 0.2f, 0.16f});
       }},
      {"tunnel", tunnel},
      {"tunnel-hill", tunnelHill},
      {"portal", portal},
      {"portal-face", portalFace},
      {"road", road},
      {"car", car},
      {"barrier", barrier},
      {"lamp-post", lampPost},
      {"light-pool", lightPool},
      {"finish-arch", finishArch},
      {"station", station},
      {"signal", signalPost},
      {"signal-post", signalPost},
      {"lamp-round", lampRound},
      {"lamp-square", lampSquare},
      {"lamp-triangle", lampTriangle},
      {"buffer", bufferStop},
      {"buffer-stop", bufferStop},
      {"rock", rock},
      {"hill", hill},
      {"mountain", hill},
  };
  return g;
}

}  // namespace

const std::vector<std::string>& meshNames() {
  static const std::vector<std::string> names = [] {
    // Terrain is added by hand because generateMesh handles it outside the map; the other names
    // follow in sorted order, aliases included.
    std::vector<std::string> n{"terrain"};
    for (auto& [k, v] : generators()) n.push_back(k);
    return n;
  }();
  return names;
}

// Depends on the order in which terrain emits its squares, so the two must change together. A
// square has 8 × 8 cells of 6 indices, 384 in all; square (2, 1) is number 10 and covers 3840 up
// to, but not including, 4224. Both arguments must lie from 0 to kTerrainChunks - 1, as nothing
// here checks them.
IndexRange terrainChunk(int i, int j) {
  constexpr size_t kPerChunk = static_cast<size_t>(kChunkCells) * kChunkCells * 6;
  const size_t first = static_cast<size_t>(j * kTerrainChunks + i) * kPerChunk;
  return {first, first + kPerChunk};
}

MeshData generateMesh(std::string_view name, bool* known, Detail detail) {
  MeshData m;
  Builder b(m, detail);
  if (known) *known = true;
  // Returns before the map is consulted; `detail` has no effect on the terrain.
  if (name == "terrain") {
    terrain(m);
    return m;
  }
  auto it = generators().find(name);
  if (it == generators().end()) {
    // An unknown name still yields a drawable box, so a caller that needs to tell the difference
    // must pass `known`.
    if (known) *known = false;
    boxMesh(b);
  } else {
    it->second(b);
  }
  return m;
}

namespace {

// Each point's frame, its tangent along the neighbours on both sides, so strips meet mitred.
void pathStrips(Builder& b, const engine::PathMesh& path) {
  const std::vector<Vec3>& pts = path.points;
  const size_t n = pts.size();
  std::vector<Vec3> right(n), up(n);
  for (size_t i = 0; i < n; ++i) {
    // The direction from the previous point to the next; at the ends the missing neighbour is
    // replaced by the point itself.
    Vec3 t = pts[std::min(i + 1, n - 1)] - pts[i > 0 ? i - 1 : 0];
    // Neighbours that coincide give no direction, and normalising zero would give NaNs, so +z
    // stands in.
    if (glm::length(t) < 1e-6f) t = Vec3(0, 0, 1);
    t = glm::normalize(t);
    Vec3 r = glm::cross(Vec3(0, 1, 0), t);
    // On a vertical stretch the tangent is parallel to up and their cross product vanishes; x is
    // used instead.
    r = glm::length(r) < 1e-6f ? Vec3(1, 0, 0) : glm::normalize(r);
    right[i] = r;
    // For a tangent of +z, right is +x and this gives +y, so the frame stays upright on a level
    // path and tilts with a slope.
    up[i] = glm::cross(t, r);
  }
  for (size_t i = 0; i + 1 < n; ++i) {
    // Places a point of the cross-section, x to the right and y up, in the frame of path point k.
    // Both segments that meet at a point use the same frame, so their edges coincide.
    auto at = [&](size_t k, engine::Vec2 p) { return pts[k] + right[k] * p.x + up[k] * p.y; };
    for (const engine::PathMesh::Strip& s : path.strips) {
      b.color(s.color);
      // One normal per segment, taken from its first point; it also decides which side of the
      // strip is visible.
      const Vec3 nrm = glm::normalize(right[i] * s.normal.x + up[i] * s.normal.y);
      b.face(at(i, s.a), at(i, s.b), at(i + 1, s.b), at(i + 1, s.a), nrm);
    }
  }
}

// Walks the repeated boxes, square to each segment, their spacing carried over from one to the next:
// `f(repeat, centre, along, right, up)`.
template <class F>
void walkRepeats(const engine::PathMesh& path, F&& f) {
  const std::vector<Vec3>& pts = path.points;
  for (const engine::PathMesh::Repeat& rep : path.repeats) {
    // Without a positive step the inner loop would never reach the segment's end.
    if (rep.spacing <= 0) continue;
    float next = rep.spacing / 2;  // where the next box lies, from the start of the segment
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
      const Vec3 a = pts[i], d = pts[i + 1] - pts[i];
      const float len = glm::length(d);
      // A segment of no length is passed over and `next` is kept, so doubled points do not disturb
      // the spacing.
      if (len < 1e-6f) continue;
      const Vec3 t = d / len;
      Vec3 r = glm::cross(Vec3(0, 1, 0), t);
      r = glm::length(r) < 1e-6f ? Vec3(1, 0, 0) : glm::normalize(r);
      const Vec3 u = glm::cross(t, r);
      float s = next;
      // The frame is the segment's own, not the averaged one of pathStrips; `drop` lowers the box
      // along that frame's down direction.
      for (; s < len; s += rep.spacing) f(rep, a + t * s - u * rep.drop, t, r, u);
      // With spacing 1 and a segment of 2.2, boxes lie at 0.5 and 1.5; s stops at 2.5, so the next
      // segment's first box lies 0.3 in and the spacing carries on round the bend.
      next = s - len;
    }
  }
}

// `keep` is asked about the box's centre after the drop; an empty one accepts every box.
void pathRepeats(Builder& b, const engine::PathMesh& path, const std::function<bool(const Vec3&)>& keep) {
  walkRepeats(path, [&](const engine::PathMesh::Repeat& rep, Vec3 c, Vec3 t, Vec3 r, Vec3 u) {
    if (keep && !keep(c)) return;
    b.color(rep.color);
    const Vec3 hx = r * rep.halfSize.x, hy = u * rep.halfSize.y, hz = t * rep.halfSize.z;
    // Maps corners given as -1 or 1 to the world along the box's own axes. Five faces follow: the
    // underside is not drawn.
    auto p = [&](float x, float y, float z) { return c + hx * x + hy * y + hz * z; };
    b.face(p(-1, 1, -1), p(1, 1, -1), p(1, 1, 1), p(-1, 1, 1), u);
    b.face(p(-1, -1, 1), p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1), t);
    b.face(p(-1, -1, -1), p(1, -1, -1), p(1, 1, -1), p(-1, 1, -1), -t);
    b.face(p(1, -1, -1), p(1, -1, 1), p(1, 1, 1), p(1, 1, -1), r);
    b.face(p(-1, -1, -1), p(-1, -1, 1), p(-1, 1, 1), p(-1, 1, -1), -r);
  });
}

}  // namespace

MeshData generatePath(const engine::PathMesh& path, IndexRange* detail) {
  MeshData m;
  // Cleared before the early return, so the caller gets an empty range rather than a stale one
  // when there is no mesh.
  if (detail) *detail = {};
  if (path.points.size() < 2) return m;
  Builder b(m);
  pathStrips(b, path);
  // The strips are complete at this point, so the boxes' indices form one run from here to the end
  // and can be skipped as a block.
  const size_t detailFirst = m.indices.size();
  pathRepeats(b, path, {});
  if (detail) *detail = {detailFirst, m.indices.size()};
  return m;
}

MeshData generatePathStrips(const engine::PathMesh& path) {
  MeshData m;
  if (path.points.size() < 2) return m;
  Builder b(m);
  pathStrips(b, path);
  return m;
}

// Vertices and indices start from zero here, so the result is a mesh of its own, to be drawn
// beside that of generatePathStrips.
MeshData generatePathDetail(const engine::PathMesh& path, const std::function<bool(const Vec3&)>& keep) {
  MeshData m;
  if (path.points.size() < 2) return m;
  Builder b(m);
  pathRepeats(b, path, keep);
  return m;
}

void forEachPathRepeat(const engine::PathMesh& path, const std::function<void(const Vec3&)>& f) {
  if (path.points.size() < 2) return;
  // Uses the same walk as pathRepeats, so the centres come in the same order and with the same
  // values `keep` is given. Unlike `keep`, `f` must not be empty, since it is called without a
  // check.
  walkRepeats(path, [&](const engine::PathMesh::Repeat&, Vec3 c, Vec3, Vec3, Vec3) { f(c); });
}

}  // namespace render
