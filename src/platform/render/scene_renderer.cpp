// Engine space is left-handed (y up, +z forward); GL's eye space looks down -z. The view matrix mirrors
// z, so meshes wound counter-clockwise in engine space face the camera clockwise: front faces are CW.
#include "platform/render/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/packing.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/engine/render_components.h"
#include "platform/engine/seeded_random.h"
#include "platform/render/gl_program.h"

namespace render {

namespace {

// Light and fog are worked out per vertex: faces of the generated shapes are flat and the ground is
// finely divided, and a software renderer spends its time per pixel.
const char* kMeshVs = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aTint;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
layout(location = 7) in vec3 iN0;
layout(location = 8) in vec3 iN1;
layout(location = 9) in vec3 iN2;
layout(location = 10) in vec4 iColor;
layout(location = 11) in vec4 iEmissive;
layout(location = 12) in float aGlow;
uniform mat4 uViewProj;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uGround;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform vec3 uCamPos;
uniform float uFlash;
uniform float uNight;
uniform float uWet;
uniform float uAdditive;
uniform vec3 uSpotPos;
uniform vec3 uSpotDir;
uniform vec3 uSpotColor;
uniform vec2 uSpotShape;  // range in metres, cosine of the half angle
out vec4 vColor;
void main() {
  vec4 w = mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0);
  float d = length(w.xyz - uCamPos) * uFogDensity;
  float fog = 1.0 - exp(-d * d);
  gl_Position = uViewProj * w;
  if (uAdditive > 0.5) {
    vColor = vec4(aTint * iColor.rgb * iColor.a * (1.0 - fog), 1.0);
    return;
  }
  vec3 n = normalize(mat3(iN0, iN1, iN2) * aNormal);
  float up = n.y * 0.5 + 0.5;
  vec3 light = uAmbient * mix(0.55, 1.0, up) + uGround * 0.25 * (1.0 - up);
  light += uSunColor * max(dot(n, uSunDir), 0.0);
  light += vec3(0.9, 0.92, 1.0) * uFlash * (0.4 + 0.6 * up);
  // The headlight: a cone fading with distance; wet ground throws more of it back.
  vec3 toV = w.xyz - uSpotPos;
  float dist = max(length(toV), 0.01);
  float cone = smoothstep(uSpotShape.y, mix(uSpotShape.y, 1.0, 0.6), dot(toV / dist, uSpotDir));
  float fade = clamp(1.0 - dist / uSpotShape.x, 0.0, 1.0);
  float facing = max(dot(n, -toV / dist), 0.0) * 0.6 + 0.4;
  light += uSpotColor * cone * fade * fade * (facing * 2.2 + uWet * up * 1.5);
  vec3 c = aTint * iColor.rgb * light * (1.0 - uWet * 0.3 * max(n.y, 0.0)) + iEmissive.rgb;
  // Windows: dark glass by day, lamplight by night.
  c = mix(c, vec3(1.0, 0.8, 0.45), aGlow * uNight);
  vColor = vec4(mix(c, uFogColor * (1.0 + uFlash * 0.6), fog), iColor.a);
}
)";

const char* kMeshFs = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 outColor;
void main() { outColor = vColor; }
)";

// The sky is a dome round the camera coloured per vertex: a per-pixel sky is the dearest thing on a
// software renderer, as it covers half the screen. The sun or moon and the stars are geometry of
// their own on the dome, their extra light in aGlow.
const char* kSkyVs = R"(#version 300 es
layout(location = 0) in vec3 aDir;
layout(location = 1) in vec3 aGlow;
uniform mat4 uViewProj;
uniform vec3 uCamPos;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uFog;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform float uFlash;
uniform float uNight;
out vec3 vColor;
void main() {
  vec3 dir = normalize(aDir);
  vec3 c = dir.y >= 0.0 ? mix(uHorizon, uTop, sqrt(dir.y)) : mix(uHorizon, uFog, clamp(-dir.y * 6.0, 0.0, 1.0));
  float s = max(dot(dir, uSunDir), 0.0);
  float s4 = s * s * s * s;
  float s16 = s4 * s4 * s4 * s4;
  c += uSunColor * s16 * mix(0.15, 0.25, uNight);
  c += aGlow;
  vColor = mix(c, vec3(0.92, 0.94, 1.0), uFlash * 0.65);
  gl_PointSize = 2.0;
  vec4 p = uViewProj * vec4(uCamPos + dir * 1000.0, 1.0);
  gl_Position = p.xyww;  // at the far plane: only where nothing was drawn
}
)";

const char* kSkyFs = R"(#version 300 es
precision mediump float;
in vec3 vColor;
out vec4 outColor;
void main() { outColor = vec4(vColor, 1.0); }
)";

// Particles live in a box around the camera; their place is worked out from a seed and the time, so
// the CPU moves nothing.
const char* kRainVs = R"(#version 300 es
layout(location = 0) in vec4 aSeed;  // xyz: place in the box, w: 0 top of the streak, 1 bottom
uniform mat4 uViewProj;
uniform vec3 uCam;
uniform float uTime;
uniform vec3 uBox;
void main() {
  float speed = 14.0 + 6.0 * fract(aSeed.x * 13.7);
  vec3 p = aSeed.xyz * uBox;
  p.y -= uTime * speed;
  p.x += uTime * 1.5;
  vec3 lo = uCam - uBox * 0.5;
  p = lo + mod(p - lo, uBox);
  p += vec3(-0.06, 0.55, 0.0) * aSeed.w;
  gl_Position = uViewProj * vec4(p, 1.0);
}
)";

const char* kSnowVs = R"(#version 300 es
layout(location = 0) in vec4 aSeed;
uniform mat4 uViewProj;
uniform vec3 uCam;
uniform float uTime;
uniform vec3 uBox;
uniform float uScale;
void main() {
  float speed = 1.1 + 0.7 * fract(aSeed.x * 7.3);
  vec3 p = aSeed.xyz * uBox;
  p.y -= uTime * speed;
  p.x += sin(uTime * 0.9 + aSeed.y * 40.0) * 0.6;
  p.z += cos(uTime * 0.7 + aSeed.z * 30.0) * 0.6;
  vec3 lo = uCam - uBox * 0.5;
  p = lo + mod(p - lo, uBox);
  gl_Position = uViewProj * vec4(p, 1.0);
  gl_PointSize = clamp(uScale * 0.09 / max(gl_Position.w, 0.1), 1.5, 10.0);
}
)";

const char* kParticleFs = R"(#version 300 es
precision mediump float;
uniform vec4 uColor;
out vec4 outColor;
void main() { outColor = uColor; }
)";

const char* kSnowFs = R"(#version 300 es
precision mediump float;
uniform vec4 uColor;
out vec4 outColor;
void main() {
  vec2 d = gl_PointCoord - vec2(0.5);
  float a = 1.0 - smoothstep(0.3, 0.5, length(d));
  outColor = vec4(uColor.rgb, uColor.a * a);
}
)";

constexpr int kParticles = 6000;
constexpr engine::Vec3 kWeatherBox{50, 28, 50};

void uniform3(GLint loc, const engine::Vec3& v) { glUniform3f(loc, v.x, v.y, v.z); }

void fill(float* dst, const glm::mat4& m) { std::memcpy(dst, glm::value_ptr(m), sizeof(float) * 16); }
void fill3(float* dst, const glm::mat3& m) { std::memcpy(dst, glm::value_ptr(m), sizeof(float) * 9); }
void fill4(float* dst, const engine::Vec4& v) { dst[0] = v.x, dst[1] = v.y, dst[2] = v.z, dst[3] = v.w; }

}  // namespace

SceneRenderer::~SceneRenderer() {
  // The context may already be gone at exit; GL objects die with it.
}

bool SceneRenderer::init(std::string& error) {
  meshProgram_ = buildProgram(kMeshVs, kMeshFs, error);
  if (!meshProgram_) return false;
  skyProgram_ = buildProgram(kSkyVs, kSkyFs, error);
  if (!skyProgram_) return false;

  auto loc = [](GLuint p, const char* n) { return glGetUniformLocation(p, n); };
  uViewProj_ = loc(meshProgram_, "uViewProj");
  uSunDir_ = loc(meshProgram_, "uSunDir");
  uSunColor_ = loc(meshProgram_, "uSunColor");
  uAmbient_ = loc(meshProgram_, "uAmbient");
  uGround_ = loc(meshProgram_, "uGround");
  uFogColor_ = loc(meshProgram_, "uFogColor");
  uFogDensity_ = loc(meshProgram_, "uFogDensity");
  uCamPos_ = loc(meshProgram_, "uCamPos");
  uFlash_ = loc(meshProgram_, "uFlash");
  uNight_ = loc(meshProgram_, "uNight");
  uWet_ = loc(meshProgram_, "uWet");
  uAdditive_ = loc(meshProgram_, "uAdditive");
  uSpotPos_ = loc(meshProgram_, "uSpotPos");
  uSpotDir_ = loc(meshProgram_, "uSpotDir");
  uSpotColor_ = loc(meshProgram_, "uSpotColor");
  uSpotShape_ = loc(meshProgram_, "uSpotShape");
  sNight_ = loc(skyProgram_, "uNight");
  sInvViewProj_ = loc(skyProgram_, "uViewProj");
  sCamPos_ = loc(skyProgram_, "uCamPos");
  sTop_ = loc(skyProgram_, "uTop");
  sHorizon_ = loc(skyProgram_, "uHorizon");
  sFog_ = loc(skyProgram_, "uFog");
  sSunDir_ = loc(skyProgram_, "uSunDir");
  sSunColor_ = loc(skyProgram_, "uSunColor");
  sFlash_ = loc(skyProgram_, "uFlash");

  glGenBuffers(1, &instanceVbo_);
  glGenVertexArrays(1, &skyVao_);
  glGenBuffers(1, &skyVbo_);
  glBindVertexArray(skyVao_);
  glBindBuffer(GL_ARRAY_BUFFER, skyVbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(float) * 6, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(float) * 6, reinterpret_cast<void*>(sizeof(float) * 3));
  glBindVertexArray(0);

  // Particle seeds: pairs of vertices (streak top and bottom) for rain; snow takes one of each pair.
  std::vector<float> seeds;
  seeds.reserve(kParticles * 8);
  engine::SeededRandom random{12345};
  auto rnd = [&] { return random.unit(); };
  for (int i = 0; i < kParticles; ++i) {
    const float x = rnd(), y = rnd(), z = rnd();
    seeds.insert(seeds.end(), {x, y, z, 0, x, y, z, 1});
  }
  glGenVertexArrays(1, &particleVao_);
  glGenBuffers(1, &particleVbo_);
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(seeds.size() * sizeof(float)), seeds.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
  // Snow reads one vertex per seed: a stride over both halves of a pair.
  glGenVertexArrays(1, &snowVao_);
  glBindVertexArray(snowVao_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(float) * 8, nullptr);
  glBindVertexArray(0);
  return true;
}

namespace {

// What the GPU keeps of a vertex: 28 bytes instead of 40. Normals as normalised shorts and the tint
// and glow as half floats are finer than the 8-bit colours they end in; positions stay full floats
// (a level spans kilometres). The driver holds every level mesh in this form for as long as it is drawn.
struct GpuVertex {
  float px, py, pz;
  int16_t n[4];
  uint16_t tint[4];  // r, g, b, glow
};
static_assert(sizeof(GpuVertex) == 28);

std::vector<GpuVertex> packVertices(const std::vector<Vertex>& in) {
  std::vector<GpuVertex> out(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    const Vertex& v = in[i];
    GpuVertex& g = out[i];
    g.px = v.px, g.py = v.py, g.pz = v.pz;
    const glm::vec3 n(v.nx, v.ny, v.nz);
    for (int k = 0; k < 3; ++k) g.n[k] = static_cast<int16_t>(glm::packSnorm1x16(n[k]));
    g.n[3] = 0;
    const glm::vec4 t(v.r, v.g, v.b, v.glow);
    for (int k = 0; k < 4; ++k) g.tint[k] = glm::packHalf1x16(t[k]);
  }
  return out;
}

}  // namespace

SceneRenderer::GpuMesh SceneRenderer::upload(const MeshData& data) {
  GpuMesh m;
  glGenVertexArrays(1, &m.vao);
  glGenBuffers(1, &m.vbo);
  glGenBuffers(1, &m.ibo);
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  {
    const std::vector<GpuVertex> packed = packVertices(data.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(packed.size() * sizeof(GpuVertex)), packed.data(),
                 GL_STATIC_DRAW);
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  if (data.vertices.size() <= 0x10000) {
    // Most meshes fit 16-bit indices: half the index memory and half the index reads.
    const std::vector<uint16_t> shorts(data.indices.begin(), data.indices.end());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(shorts.size() * sizeof(uint16_t)), shorts.data(),
                 GL_STATIC_DRAW);
    m.indexType = GL_UNSIGNED_SHORT;
    m.indexSize = sizeof(uint16_t);
  } else {
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
  }
  const GLsizei stride = sizeof(GpuVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, px)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_SHORT, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, n)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 3, GL_HALF_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, tint)));
  glEnableVertexAttribArray(12);
  glVertexAttribPointer(12, 1, GL_HALF_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(GpuVertex, tint) + 3 * sizeof(uint16_t)));
  for (GLuint a = 3; a <= 11; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
  m.count = static_cast<GLsizei>(data.indices.size());
  return m;
}

void SceneRenderer::release(GpuMesh& m) {
  glDeleteBuffers(1, &m.vbo);
  glDeleteBuffers(1, &m.ibo);
  glDeleteVertexArrays(1, &m.vao);
  m = {};
}

int SceneRenderer::meshIndex(const std::string& name, engine::Engine& e) {
  if (auto it = byName_.find(name); it != byName_.end()) return it->second;
  bool known = true;
  MeshData data = generateMesh(name, &known);
  if (!known) {
    e.app().log.write("render: no mesh named '" + name + "'; it is drawn as a box");
    if (auto box = byName_.find("box"); box != byName_.end()) return byName_[name] = box->second;
  }
  float radius = 0;
  for (const Vertex& v : data.vertices) radius = std::max(radius, glm::length(glm::vec3(v.px, v.py, v.pz)));
  meshes_.push_back(upload(data));
  radii_.push_back(radius);
  batches_.emplace_back();
  return byName_[name] = static_cast<int>(meshes_.size() - 1);
}

bool SceneRenderer::sphereVisible(const engine::Vec3& c, float r) const {
  for (const glm::vec4& p : planes_)
    if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
  return true;
}

bool SceneRenderer::boxVisible(const engine::Vec3& lo, const engine::Vec3& hi) const {
  for (const glm::vec4& p : planes_) {
    // The corner farthest along the plane's normal: if even it is outside, the whole box is.
    const engine::Vec3 far{p.x >= 0 ? hi.x : lo.x, p.y >= 0 ? hi.y : lo.y, p.z >= 0 ? hi.z : lo.z};
    if (glm::dot(glm::vec3(p), far) + p.w < 0) return false;
  }
  return true;
}

namespace {

constexpr float kPathCell = 50.0f;

std::pair<int, int> pathCellKey(const engine::Vec3& p) {
  return {static_cast<int>(std::floor(p.x / kPathCell)), static_cast<int>(std::floor(p.z / kPathCell))};
}

}  // namespace

// The strips go up at once, cell by cell; the repeated boxes (most of a track's vertices: its sleepers)
// only for the cells near the camera (collectPath), so a long line holds a few hundred metres of them.
void SceneRenderer::buildPath(PathMeshCells& t, const engine::PathMesh& path) {
  for (PathCell& c : t.cells)
    if (c.detail.vao) release(c.detail);
  t.cells.clear();
  MeshData data = generatePathStrips(path);
  struct Bucket {
    std::vector<uint32_t> indices;
    engine::Vec3 lo{1e30f}, hi{-1e30f};
    size_t repeats = 0;
  };
  std::map<std::pair<int, int>, Bucket> cells;
  for (size_t i = 0; i + 2 < data.indices.size(); i += 3) {
    engine::Vec3 c{0};
    for (size_t k = 0; k < 3; ++k) {
      const Vertex& v = data.vertices[data.indices[i + k]];
      c += engine::Vec3(v.px, v.py, v.pz) / 3.0f;
    }
    Bucket& b = cells[pathCellKey(c)];
    b.indices.insert(b.indices.end(), data.indices.begin() + i, data.indices.begin() + i + 3);
    for (size_t k = 0; k < 3; ++k) {
      const Vertex& v = data.vertices[data.indices[i + k]];
      b.lo = glm::min(b.lo, engine::Vec3(v.px, v.py, v.pz));
      b.hi = glm::max(b.hi, engine::Vec3(v.px, v.py, v.pz));
    }
  }
  float reach = 0;  // of a box from its centre
  for (const engine::PathMesh::Repeat& r : path.repeats) reach = std::max(reach, glm::length(r.halfSize));
  forEachPathRepeat(path, [&](const engine::Vec3& c) {
    Bucket& b = cells[pathCellKey(c)];
    ++b.repeats;
    b.lo = glm::min(b.lo, c - engine::Vec3(reach));
    b.hi = glm::max(b.hi, c + engine::Vec3(reach));
  });
  data.indices.clear();
  for (auto& [key, b] : cells) {
    PathCell cell;
    cell.x = key.first;
    cell.z = key.second;
    cell.first = data.indices.size();
    cell.count = static_cast<GLsizei>(b.indices.size());
    cell.repeats = b.repeats;
    cell.lo = b.lo;
    cell.hi = b.hi;
    data.indices.insert(data.indices.end(), b.indices.begin(), b.indices.end());
    t.cells.push_back(cell);
  }
  t.mesh = upload(data);
}

const MeshData& SceneRenderer::meshData(const std::string& name, engine::Engine& e, Detail detail) {
  auto& cache = detail == Detail::Far ? farShapes_ : shapes_;
  auto it = cache.find(name);
  if (it != cache.end()) return it->second;
  bool known = true;
  MeshData data = generateMesh(name, &known, detail);
  if (!known && detail == Detail::Full) e.app().log.write("render: no mesh named '" + name + "'; it is drawn as a box");
  if (detail == Detail::Full) {
    float radius = 0;
    for (const Vertex& v : data.vertices) radius = std::max(radius, glm::length(glm::vec3(v.px, v.py, v.pz)));
    shapeRadii_[name] = radius;
  }
  return cache.emplace(name, std::move(data)).first->second;
}

namespace {

constexpr float kSceneryCell = 50.0f;

glm::mat4 pieceMatrix(const glm::mat4& owner, const engine::StaticScenery::Piece& p) {
  return glm::scale(glm::rotate(glm::translate(owner, p.position), p.heading, {0, 1, 0}), p.scale);
}

}  // namespace

void SceneRenderer::planScenery(SceneryMesh& m, const engine::StaticScenery& s, engine::Engine& e) {
  for (SceneryCell& c : m.cells) {
    if (c.mesh.vao) release(c.mesh);
    if (c.far.vao) release(c.far);
  }
  m.cells.clear();
  const glm::mat4 owner = s.object().worldMatrix();
  std::map<std::pair<int, int>, size_t> byKey;
  for (size_t i = 0; i < s.pieces.size(); ++i) {
    const auto& p = s.pieces[i];
    if (p.mesh >= s.meshes.size()) continue;
    const engine::Vec3 at = engine::Vec3(owner * glm::vec4(p.position, 1));
    const std::pair<int, int> key{static_cast<int>(std::floor(at.x / kSceneryCell)),
                                  static_cast<int>(std::floor(at.z / kSceneryCell))};
    auto [it, fresh] = byKey.emplace(key, m.cells.size());
    if (fresh) {
      m.cells.emplace_back();
      m.cells.back().x = key.first;
      m.cells.back().z = key.second;
    }
    SceneryCell& c = m.cells[it->second];
    meshData(s.meshes[p.mesh], e);
    const float r = shapeRadii_[s.meshes[p.mesh]] * std::max({p.scale.x, p.scale.y, p.scale.z});
    c.lo = glm::min(c.lo, at - engine::Vec3(r));
    c.hi = glm::max(c.hi, at + engine::Vec3(r));
    c.pieces.push_back(static_cast<uint32_t>(i));
  }
  m.pieces = s.pieces.size();
}

SceneRenderer::GpuMesh SceneRenderer::mergeCell(const SceneryCell& c, const engine::StaticScenery& s, engine::Engine& e,
                                                Detail detail) {
  MeshData merged;
  const glm::mat4 owner = s.object().worldMatrix();
  for (uint32_t i : c.pieces) {
    const auto& p = s.pieces[i];
    const MeshData& shape = meshData(s.meshes[p.mesh], e, detail);
    const glm::mat4 xf = pieceMatrix(owner, p);
    const glm::mat3 nxf = glm::inverseTranspose(glm::mat3(xf));
    const uint32_t base = static_cast<uint32_t>(merged.vertices.size());
    for (Vertex v : shape.vertices) {
      const glm::vec3 w = glm::vec3(xf * glm::vec4(v.px, v.py, v.pz, 1));
      glm::vec3 n = nxf * glm::vec3(v.nx, v.ny, v.nz);
      n = glm::length(n) > 1e-8f ? glm::normalize(n) : glm::vec3(0, 1, 0);
      v.px = w.x, v.py = w.y, v.pz = w.z;
      v.nx = n.x, v.ny = n.y, v.nz = n.z;
      v.r *= p.color.x, v.g *= p.color.y, v.b *= p.color.z;
      merged.vertices.push_back(v);
    }
    for (uint32_t k : shape.indices) merged.indices.push_back(base + k);
  }
  return upload(merged);
}

void SceneRenderer::collect(engine::Engine& e) {
  startCollecting();
  collectScenery(e);
  int detailBudget = 2;
  e.forEachLive<engine::PathMesh>([&](engine::PathMesh& p) { collectPath(p, detailBudget); });
  e.forEachLive<engine::MeshRenderer>([&](engine::MeshRenderer& mr) {
    Instance in{};
    fill4(in.color, mr.color);
    fill4(in.emissive, mr.emissive);
    collectMesh(mr, in, e);
  });
  releaseGone(e);
}

void SceneRenderer::startCollecting() {
  for (Batch& b : batches_) {
    b.opaque.clear();
    b.blended.clear();
    b.additive.clear();
  }
  cellDraws_.clear();
  groundDraws_.clear();
  terrainSeen_ = false;
  for (auto& [k, t] : paths_) t.seen = false;
  for (auto& [k, m] : scenery_) m.seen = false;
}

// Scenery: whole cells in view. A cell is merged before it comes into view (within a margin past the
// fog's end, a couple a frame, so neither a level's first look nor a turn of the line stalls), and
// given back once far behind, so a long level does not keep every cell it has passed. Beyond a few
// hundred metres a tree is a few pixels across: there the cell's coarse mesh stands in, at a
// quarter of the triangles (most of a long view's triangles are trees).
void SceneRenderer::collectScenery(engine::Engine& e) {
  int merges = 2;
  const float mergeReach = std::min(fogEnd_, 2500.0f) + 250.0f, dropReach = mergeReach + 300.0f;
  constexpr float kFullReach = 450.0f, kFullDrop = kFullReach + 200.0f;
  e.forEachLive<engine::StaticScenery>([&](engine::StaticScenery& s) {
    SceneryMesh& m = scenery_[s.id().index];
    if (m.generation != s.id().generation || m.pieces != s.pieces.size()) {
      planScenery(m, s, e);
      m.generation = s.id().generation;
    }
    m.seen = true;
    Instance in{};
    fill(in.model, glm::mat4(1));
    fill3(in.normal, glm::mat3(1));
    fill4(in.color, {1, 1, 1, 1});
    fill4(in.emissive, {0, 0, 0, 0});
    for (SceneryCell& c : m.cells) {
      const float d = glm::length(glm::clamp(eye_, c.lo, c.hi) - eye_);
      if (c.mesh.vao && d > kFullDrop) release(c.mesh);
      if (c.far.vao && d > dropReach) release(c.far);
      if (d > mergeReach) continue;
      // Near cells first get their full mesh; the coarse one is made only for cells seen from afar. A
      // cell already in view and without any mesh is merged now whatever the budget: a level's first
      // look (and a shot, which draws only its one frame) would otherwise show an empty plain.
      const bool needed = !c.mesh.vao && !c.far.vao && d <= fogEnd_ && boxVisible(c.lo, c.hi);
      if (d < kFullReach && !c.mesh.vao && (merges > 0 || needed)) {
        --merges;
        c.mesh = mergeCell(c, s, e, Detail::Full);
      } else if (d >= kFullReach && !c.far.vao && (merges > 0 || needed)) {
        --merges;
        c.far = mergeCell(c, s, e, Detail::Far);
      }
      const GpuMesh& shown = c.mesh.vao && (d < kFullReach || !c.far.vao) ? c.mesh : c.far;
      if (!shown.vao || d > fogEnd_ || !boxVisible(c.lo, c.hi)) continue;
      cellDraws_.push_back({&shown, in, 0, shown.count});
    }
  });
}

// Paths are laid in world space whatever their object's pose. A cell's boxes are made as it comes
// within reach (a couple a frame; at once when already in view) and given back once well past it.
void SceneRenderer::collectPath(const engine::PathMesh& path, int& detailBudget) {
  if (path.points.size() < 2) return;
  PathMeshCells& t = paths_[path.id().index];
  if (t.generation != path.id().generation || t.revision != path.revision || t.points != path.points.size()) {
    if (t.mesh.vao) release(t.mesh);
    buildPath(t, path);
    t.generation = path.id().generation;
    t.revision = path.revision;
    t.points = path.points.size();
  }
  t.seen = true;
  Instance in{};
  fill(in.model, glm::mat4(1));
  fill3(in.normal, glm::mat3(1));
  fill4(in.color, path.color);
  fill4(in.emissive, {0, 0, 0, 0});
  const float makeReach = path.detailReach + 50, dropReach = path.detailReach + 150;
  for (PathCell& c : t.cells) {
    const float d = glm::length(glm::clamp(eye_, c.lo, c.hi) - eye_);
    if (c.detail.vao && d > dropReach) release(c.detail);
    const bool visible = d <= fogEnd_ && boxVisible(c.lo, c.hi);
    if (c.repeats && !c.detail.vao && d < makeReach && (detailBudget > 0 || (visible && d < path.detailReach))) {
      --detailBudget;
      const std::pair<int, int> key{c.x, c.z};
      c.detail = upload(generatePathDetail(path, [&](const engine::Vec3& p) { return pathCellKey(p) == key; }));
    }
    if (!visible) continue;
    if (c.count) cellDraws_.push_back({&t.mesh, in, c.first, c.count});
    if (c.detail.vao && d < path.detailReach) cellDraws_.push_back({&c.detail, in, 0, c.detail.count});
  }
}

void SceneRenderer::collectMesh(const engine::MeshRenderer& mr, Instance& in, engine::Engine& e) {
  const glm::mat4 m = mr.object().worldMatrix();
  const glm::mat3 m3(m);
  if (std::fabs(glm::determinant(m3)) < 1e-12f) return;  // squashed flat: nothing to see
  const int mesh = meshIndex(mr.mesh, e);
  fill(in.model, m);
  fill3(in.normal, glm::inverseTranspose(m3));
  if (mr.mesh == "terrain") {
    collectTerrain(static_cast<size_t>(mesh), m, in);
    return;
  }
  const float scale = std::max({glm::length(m3[0]), glm::length(m3[1]), glm::length(m3[2])});
  if (!sphereVisible(engine::Vec3(m[3]), radii_[static_cast<size_t>(mesh)] * scale)) return;
  Batch& b = batches_[static_cast<size_t>(mesh)];
  (mr.additive ? b.additive : mr.color.w < 0.99f ? b.blended : b.opaque).push_back(in);
}

// Ground lies under everything (its own pass); of its squares only those in view are drawn.
void SceneRenderer::collectTerrain(size_t mesh, const glm::mat4& m, const Instance& in) {
  terrainSeen_ = true;
  constexpr float kSide = 1.0f / kTerrainChunks;
  for (int j = 0; j < kTerrainChunks; ++j)
    for (int i = 0; i < kTerrainChunks; ++i) {
      const float x0 = static_cast<float>(i) * kSide - 0.5f, z0 = static_cast<float>(j) * kSide - 0.5f;
      engine::Vec3 lo{1e30f}, hi{-1e30f};
      for (const float x : {x0, x0 + kSide})
        for (const float z : {z0, z0 + kSide}) {
          const engine::Vec3 p(m * glm::vec4(x, 0, z, 1));
          lo = glm::min(lo, p), hi = glm::max(hi, p);
        }
      if (boxVisible(lo, hi)) groundDraws_.push_back({mesh, in, terrainChunk(i, j)});
    }
}

// Scenery and pieces gone or switched off give their buffers back.
void SceneRenderer::releaseGone(engine::Engine& e) {
  for (auto it = scenery_.begin(); it != scenery_.end();) {
    if (!it->second.seen && !e.tryGet(engine::ComponentId{it->first, it->second.generation})) {
      for (SceneryCell& c : it->second.cells) {
        if (c.mesh.vao) release(c.mesh);
        if (c.far.vao) release(c.far);
      }
      it = scenery_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = paths_.begin(); it != paths_.end();) {
    if (!it->second.seen && !e.tryGet(engine::ComponentId{it->first, it->second.generation})) {
      release(it->second.mesh);
      for (PathCell& c : it->second.cells)
        if (c.detail.vao) release(c.detail);
      it = paths_.erase(it);
    } else {
      ++it;
    }
  }
}

void SceneRenderer::queue(const GpuMesh& mesh, const Instance* list, size_t count, int pass, size_t indexFirst,
                          GLsizei indexCount) {
  if (indexCount < 0) indexCount = mesh.count;
  if (!count || indexCount == 0) return;
  draws_.push_back({&mesh, staging_.size(), count, pass, indexFirst, indexCount});
  staging_.insert(staging_.end(), list, list + count);
}

void SceneRenderer::drawQueued(int pass) {
  const GLsizei stride = sizeof(Instance);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);  // the instance pointers below read this buffer
  for (const Draw& d : draws_) {
    if (d.pass != pass) continue;
    glBindVertexArray(d.mesh->vao);
    const size_t base = d.first * sizeof(Instance);
    auto at = [&](size_t off) { return reinterpret_cast<void*>(base + off); };
    for (GLuint k = 0; k < 4; ++k)
      glVertexAttribPointer(3 + k, 4, GL_FLOAT, GL_FALSE, stride,
                            at(offsetof(Instance, model) + sizeof(float) * 4 * k));
    for (GLuint k = 0; k < 3; ++k)
      glVertexAttribPointer(7 + k, 3, GL_FLOAT, GL_FALSE, stride,
                            at(offsetof(Instance, normal) + sizeof(float) * 3 * k));
    glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, color)));
    glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, emissive)));
    glDrawElementsInstanced(GL_TRIANGLES, d.indexCount, d.mesh->indexType,
                            reinterpret_cast<void*>(d.indexFirst * d.mesh->indexSize), static_cast<GLsizei>(d.count));
    lastInstances_ += d.count;
  }
}

void SceneRenderer::buildSky(const engine::Vec3& toSun, float night, const engine::Vec3& sunColor) {
  std::vector<float> v;
  auto put = [&](const glm::vec3& d, const glm::vec3& glow) {
    v.insert(v.end(), {d.x, d.y, d.z, glow.x, glow.y, glow.z});
  };
  // The dome: rings from below the horizon to the top, finest near the horizon where the colour turns.
  // From a sixth down the sky is the fog's colour, which the clear leaves there: the dome stops at
  // that ring, so no pass goes over the pixels the ground covers below it.
  constexpr int kAround = 40;
  const float rings[] = {-1.0f / 6, -0.04f, 0.0f, 0.03f, 0.08f, 0.16f, 0.28f, 0.45f, 0.65f, 0.85f, 1.0f};
  constexpr int kRings = sizeof rings / sizeof rings[0];
  auto dir = [&](int ring, int k) {
    const float y = rings[ring], r = std::sqrt(std::max(0.0f, 1 - y * y));
    const float a = 6.2831853f * static_cast<float>(k) / kAround;
    return glm::vec3(r * std::cos(a), y, r * std::sin(a));
  };
  for (int j = 0; j + 1 < kRings; ++j)
    for (int k = 0; k < kAround; ++k) {
      const glm::vec3 a = dir(j, k), b = dir(j, k + 1), c = dir(j + 1, k + 1), d = dir(j + 1, k);
      for (const glm::vec3& p : {a, b, c, a, c, d}) put(p, glm::vec3(0));
    }
  skyDome_ = static_cast<GLsizei>(v.size() / 6);
  // The sun, or by night the moon: a disc of light at its direction.
  const glm::vec3 sd = glm::normalize(toSun);
  const glm::vec3 u = glm::normalize(glm::cross(std::fabs(sd.y) > 0.99f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0), sd));
  const glm::vec3 w = glm::cross(sd, u);
  const bool moon = night > 0.5f;
  const float radius = moon ? 0.045f : 0.03f;
  const glm::vec3 core = moon ? glm::vec3(0.95f, 0.93f, 0.85f) : glm::vec3(sunColor) * 1.1f;
  const glm::vec3 rim = moon ? glm::vec3(0.8f, 0.8f, 0.75f) : glm::vec3(sunColor) * 0.6f;
  constexpr int kDisc = 20;
  for (int k = 0; k < kDisc; ++k) {
    const float a0 = 6.2831853f * static_cast<float>(k) / kDisc, a1 = 6.2831853f * static_cast<float>(k + 1) / kDisc;
    const glm::vec3 e0 = u * std::cos(a0) + w * std::sin(a0), e1 = u * std::cos(a1) + w * std::sin(a1);
    put(sd, core);
    put(sd + e0 * radius, rim);
    put(sd + e1 * radius, rim);
    if (!moon) continue;
    // A faint halo round the moon, fading out at three times its radius.
    const glm::vec3 halo(0.12f, 0.12f, 0.14f);
    for (const glm::vec3& p : {sd + e0 * radius, sd + e0 * radius * 3.f, sd + e1 * radius * 3.f})
      put(p, glm::length(p - sd) > radius * 1.5f ? glm::vec3(0) : halo);
    for (const glm::vec3& p : {sd + e0 * radius, sd + e1 * radius * 3.f, sd + e1 * radius})
      put(p, glm::length(p - sd) > radius * 1.5f ? glm::vec3(0) : halo);
  }
  skyDisc_ = static_cast<GLsizei>(v.size() / 6) - skyDome_;
  // Stars: points at fixed places on the upper sky, each its own brightness.
  engine::SeededRandom random{2024};
  auto rnd = [&] { return random.unit(); };
  skyStars_ = 0;
  if (night > 0) {
    for (int i = 0; i < 450; ++i) {
      const float y = 0.06f + 0.94f * std::sqrt(rnd()), a = 6.2831853f * rnd(), r = std::sqrt(1 - y * y);
      const glm::vec3 d(r * std::cos(a), y, r * std::sin(a));
      if (glm::dot(d, sd) > 0.995f) continue;  // none in front of the moon
      put(d, glm::vec3(0.8f, 0.82f, 0.95f) * (0.35f + 0.65f * rnd()) * night);
      ++skyStars_;
    }
  }
  glBindBuffer(GL_ARRAY_BUFFER, skyVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
  skyKey_ = glm::vec4(toSun, night);
  skySun_ = sunColor;
}

void SceneRenderer::drawSky(const glm::mat4& viewProj, const engine::Vec3& toSun, float night,
                            const engine::Vec3& sunColor) {
  if (!skyDome_ || skyKey_ != glm::vec4(toSun, night) || skySun_ != sunColor) buildSky(toSun, night, sunColor);
  glUseProgram(skyProgram_);
  glUniformMatrix4fv(sInvViewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
  glBindVertexArray(skyVao_);
  glDrawArrays(GL_TRIANGLES, 0, skyDome_ + skyDisc_);
  if (skyStars_) glDrawArrays(GL_POINTS, skyDome_ + skyDisc_, skyStars_);
}

GLuint SceneRenderer::weatherProgram(engine::Engine& e, bool snow) {
  // Made when a level first shows its weather: each program holds about a megabyte of the software
  // renderer's memory, and most levels show one kind or none.
  GLuint& program = snow ? snowProgram_ : rainProgram_;
  bool& failed = snow ? snowFailed_ : rainFailed_;
  if (program || failed) return program;
  std::string error;
  program = snow ? buildProgram(kSnowVs, kSnowFs, error) : buildProgram(kRainVs, kParticleFs, error);
  if (!program) {
    failed = true;
    e.app().log.write("render: " + error + "; no " + (snow ? "snow" : "rain") + " is shown");
    return 0;
  }
  ParticleUniforms& u = snow ? snowU_ : rainU_;
  u.viewProj = glGetUniformLocation(program, "uViewProj");
  u.cam = glGetUniformLocation(program, "uCam");
  u.time = glGetUniformLocation(program, "uTime");
  u.box = glGetUniformLocation(program, "uBox");
  u.color = glGetUniformLocation(program, "uColor");
  u.scale = glGetUniformLocation(program, "uScale");
  return program;
}

void SceneRenderer::drawWeather(engine::Engine& e, const glm::mat4& viewProj, const engine::Vec3& eye) {
  const engine::Weather* weather = nullptr;
  e.forEachLive<engine::Weather>([&](engine::Weather& w) {
    if (!weather) weather = &w;
  });
  if (!weather || weather->intensity <= 0) return;
  const float amount = std::clamp(weather->intensity, 0.0f, 1.0f);
  const bool snow = weather->kind == engine::Weather::Kind::Snow;
  const GLuint program = weatherProgram(e, snow);
  if (!program) return;
  const ParticleUniforms& u = snow ? snowU_ : rainU_;
  glUseProgram(program);
  glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
  uniform3(u.cam, eye);
  // Time only: the particles fall on while the game is paused, as weather outside a window does.
  glUniform1f(u.time, static_cast<float>(std::fmod(e.time().unscaledNow, 10000.0)));
  uniform3(u.box, kWeatherBox);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  if (snow) {
    glBindVertexArray(snowVao_);
    glUniform4f(u.color, 1, 1, 1, 0.9f);
    glUniform1f(u.scale, 1200.0f * pixelScale_);
    // Half the seeds: a flake covers up to a hundred blended pixels, and a software renderer pays for
    // each; the near ones are what the eye reads as a snowfall.
    constexpr int kHalf = kParticles / 2;
    glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(kHalf * amount));
  } else {
    glBindVertexArray(particleVao_);
    // A streak is a line one pixel wide wherever the view is drawn: stretched, it would read heavier.
    glUniform4f(u.color, 0.7f, 0.75f, 0.85f, 0.45f * pixelScale_);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(kParticles * 2 * amount) & ~1);
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void SceneRenderer::draw(engine::Engine& e, int width, int height, float flash, float pixelScale) {
  lastInstances_ = 0;
  pixelScale_ = pixelScale;
  glViewport(0, 0, width, height);

  // The environment with the highest priority wins; without one the defaults of the look apply.
  static const engine::EnvironmentLook kDefaultLook;
  const engine::EnvironmentLook* look = nullptr;
  e.forEachLive<engine::EnvironmentLook>([&](engine::EnvironmentLook& l) {
    if (!look || l.priority > look->priority) look = &l;
  });
  const engine::Camera* cam = nullptr;
  e.forEachLive<engine::Camera>([&](engine::Camera& c) {
    if (!cam || c.depth > cam->depth) cam = &c;
  });

  if (cam && !tried_) {
    // Not before: the splash has no camera, and the first frame should not wait for the compiler.
    tried_ = true;
    std::string error;
    ready_ = init(error);
    if (!ready_) e.app().log.write("render: " + error + "; the 3D view stays dark");
  }
  if (!cam || !ready_) {
    // Nothing to look through (the splash): a dark screen for the UI to draw on.
    const engine::Vec3 c = look ? look->fogColor : engine::Vec3{0.05f, 0.06f, 0.09f};
    glClearColor(c.x, c.y, c.z, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }
  const engine::EnvironmentLook& env = look ? *look : kDefaultLook;
  const View view = lookThrough(e, *cam, width, height, env);

  // The colour of the sky under the dome's lowest ring, its flash included.
  const engine::Vec3 under = glm::mix(env.fogColor, engine::Vec3(0.92f, 0.94f, 1.0f), flash * 0.65f);
  glClearColor(under.x, under.y, under.z, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  setUpMeshes(e, env, view, flash);
  collect(e);
  queueFrame(e, look ? &env : nullptr, *cam);
  drawPasses(env, view, flash);
  drawWeather(e, view.viewProj, view.eye);
  glBindVertexArray(0);
  glUseProgram(0);
}

SceneRenderer::View SceneRenderer::lookThrough(engine::Engine& e, const engine::Camera& cam, int width, int height,
                                               const engine::EnvironmentLook& env) {
  const engine::Object& co = cam.object();
  View v;
  v.eye = co.position();
  engine::Quat rot = co.rotation();
  // A shake jolts the view about its place: quick, uneven, dying away with its amount.
  float shake = 0;
  e.forEachLive<engine::CameraShake>([&](engine::CameraShake& k) { shake = std::max(shake, k.amount); });
  if (shake > 0) {
    const float t = static_cast<float>(e.time().unscaledNow) * 37.0f, a = shake * shake;
    v.eye += rot * engine::Vec3(std::sin(t) * 0.25f, std::sin(t * 1.31f + 1) * 0.2f, 0) * a;
    rot = rot * engine::fromEuler({std::sin(t * 0.87f) * 2.5f * a, 0, std::sin(t * 1.13f + 2) * 2.0f * a});
  }
  const glm::mat4 camWorld = glm::translate(glm::mat4(1), v.eye) * glm::mat4_cast(rot);
  const glm::mat4 view = glm::scale(glm::mat4(1), {1, 1, -1}) * glm::inverse(camWorld);
  const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
  const glm::mat4 proj = glm::perspective(glm::radians(std::clamp(cam.fov, 5.0f, 170.0f)), aspect,
                                          std::max(0.01f, cam.nearClip), std::max(cam.nearClip + 1, cam.farClip));
  v.viewProj = proj * view;
  eye_ = v.eye;
  for (int i = 0; i < 6; ++i) {
    const int axis = i / 2;
    const float sign = i % 2 ? -1.0f : 1.0f;
    glm::vec4 p;
    for (int c = 0; c < 4; ++c) p[c] = v.viewProj[c][3] + sign * v.viewProj[c][axis];
    planes_[i] = p / glm::length(glm::vec3(p));
  }
  v.toSun = glm::length(env.sunDirection) > 1e-6f ? -glm::normalize(env.sunDirection) : engine::Vec3(0, 1, 0);
  return v;
}

void SceneRenderer::setUpMeshes(engine::Engine& e, const engine::EnvironmentLook& env, const View& view, float flash) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);

  glUseProgram(meshProgram_);
  glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, glm::value_ptr(view.viewProj));
  uniform3(uSunDir_, view.toSun);
  uniform3(uSunColor_, env.sunColor);
  uniform3(uAmbient_, env.ambient);
  uniform3(uGround_, env.groundColor);
  uniform3(uFogColor_, env.fogColor);
  glUniform1f(uFogDensity_, env.fogDensity);
  // Fog 1 - exp(-(d k)^2) passes 0.999 at d k = 2.63: nothing on the ground shows beyond that.
  fogEnd_ = env.fogDensity > 0 ? 2.63f / env.fogDensity : 1e30f;
  uniform3(uCamPos_, view.eye);
  glUniform1f(uFlash_, flash);
  glUniform1f(uNight_, std::clamp(env.night, 0.0f, 1.0f));
  glUniform1f(uWet_, std::clamp(env.wetness, 0.0f, 1.0f));
  glUniform1f(uAdditive_, 0);
  // The first lit headlight: the train the player drives.
  const engine::SpotLight* spot = nullptr;
  e.forEachLive<engine::SpotLight>([&](engine::SpotLight& l) {
    if (!spot) spot = &l;
  });
  if (spot) {
    const engine::Object& so = spot->object();
    uniform3(uSpotPos_, so.position());
    uniform3(uSpotDir_, glm::normalize(so.rotation() * engine::Vec3(0, 0, 1)));
    uniform3(uSpotColor_, spot->color);
    glUniform2f(uSpotShape_, std::max(1.0f, spot->range), std::clamp(spot->cosAngle, 0.0f, 0.999f));
  } else {
    uniform3(uSpotColor_, {0, 0, 0});
    glUniform2f(uSpotShape_, 1, 0.9f);
  }
}

// Every instance of the frame goes up in one buffer; the draws then point into it. The ground of the
// environment reaches to the far clip under everything the scene lays down; it and the terrain are
// drawn without depth, so what stands on them always shows.
void SceneRenderer::queueFrame(engine::Engine& e, const engine::EnvironmentLook* look, const engine::Camera& cam) {
  staging_.clear();
  draws_.clear();
  if (look && !terrainSeen_) {
    const float r = std::max(cam.farClip, 100.0f);
    Instance g{};
    fill(g.model, glm::scale(glm::translate(glm::mat4(1), {eye_.x, -0.5f, eye_.z}), {2 * r, 1, 2 * r}));
    fill3(g.normal, glm::mat3(1));
    fill4(g.color, engine::Vec4(look->groundColor, 1));
    fill4(g.emissive, {0, 0, 0, 0});
    const size_t plane = static_cast<size_t>(meshIndex("plane", e));
    queue(meshes_[plane], &g, 1, 0);
  }
  for (size_t i = 0; i < batches_.size(); ++i) {
    queue(meshes_[i], batches_[i].opaque.data(), batches_[i].opaque.size(), 1);
    queue(meshes_[i], batches_[i].blended.data(), batches_[i].blended.size(), 2);
    queue(meshes_[i], batches_[i].additive.data(), batches_[i].additive.size(), 3);
  }
  for (const CellDraw& t : cellDraws_) queue(*t.mesh, &t.instance, 1, 1, t.first, t.count);
  for (const GroundDraw& g : groundDraws_)
    queue(meshes_[g.mesh], &g.instance, 1, 0, g.indices.first, static_cast<GLsizei>(g.indices.end - g.indices.first));
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(staging_.size() * sizeof(Instance)), staging_.data(),
               GL_STREAM_DRAW);
}

// The ground sits in a sliver of depth at the far end: everything else lies in front of it (the track
// bed laid just below the terrain included), and the sky then fills only what neither covers (fill rate
// is what a software renderer runs out of). Objects go first so the ground is not shaded where they
// cover it; what is see-through or glows goes over the sky.
void SceneRenderer::drawPasses(const engine::EnvironmentLook& env, const View& view, float flash) {
  glDepthRangef(0.0f, 0.99997f);
  drawQueued(1);
  glDepthRangef(0.99998f, 0.99999f);
  drawQueued(0);
  glDepthRangef(0.0f, 1.0f);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glUseProgram(skyProgram_);
  uniform3(sCamPos_, view.eye);
  uniform3(sTop_, env.skyTop);
  uniform3(sHorizon_, env.skyHorizon);
  uniform3(sFog_, env.fogColor);
  // By night the moon may stand apart from where its light comes from: low, where the line heads.
  const engine::Vec3 skyLight =
      env.night > 0.5f && glm::length(env.moonDirection) > 1e-3f ? glm::normalize(env.moonDirection) : view.toSun;
  uniform3(sSunDir_, skyLight);
  uniform3(sSunColor_, env.sunColor);
  glUniform1f(sFlash_, flash);
  glUniform1f(sNight_, std::clamp(env.night, 0.0f, 1.0f));
  drawSky(view.viewProj, skyLight, std::clamp(env.night, 0.0f, 1.0f), env.sunColor);
  glUseProgram(meshProgram_);
  glEnable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthRangef(0.0f, 0.99997f);
  drawQueued(2);
  glBlendFunc(GL_ONE, GL_ONE);
  glUniform1f(uAdditive_, 1);
  drawQueued(3);
  glUniform1f(uAdditive_, 0);
  glDepthRangef(0.0f, 1.0f);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
}

}  // namespace render
