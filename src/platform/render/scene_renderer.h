// The 3D view on OpenGL ES 3.0 (the same calls run on WebGL 2): sky and fog of the active environment,
// lit meshes batched by name, meshes along paths, rain and snow, the lightning flash.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <GLES3/gl3.h>

#include "platform/engine/engine.h"
#include "platform/engine/render_components.h"
#include "platform/render/meshes.h"

namespace render {

class SceneRenderer {
 public:
  SceneRenderer() = default;
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  /// Compiles the shaders; false with the reason when the GL context cannot run them.
  bool init(std::string& error);
  /// Draws the view of the highest-depth active camera into the current framebuffer. The first view
  /// compiles the shaders (init); if they do not run, the log says why once and the view stays dark.
  /// `pixelScale` is the share of the window's pixels the view is drawn at (points keep their size).
  void draw(engine::Engine& e, int width, int height, float flash, float pixelScale = 1);

  /// True once a camera has looked and the shaders run: from then on frames show a 3D view.
  bool viewing() const { return ready_; }

  /// Instances drawn in the last frame (benchmarks print it).
  size_t lastInstances() const { return lastInstances_; }

 private:
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    GLenum indexType = GL_UNSIGNED_INT;
    size_t indexSize = sizeof(uint32_t);
  };
  struct Instance {
    float model[16];
    float normal[9];
    float color[4];
    float emissive[4];
  };
  struct Batch {
    std::vector<Instance> opaque, blended, additive;
  };
  /// A square of ground's worth of a scenery component, merged into one mesh as the camera nears it:
  /// first coarse (round parts with fewer sides, as it is seen from afar), in full detail once near.
  struct SceneryCell {
    int x = 0, z = 0;
    engine::Vec3 lo{1e30f}, hi{-1e30f};
    std::vector<uint32_t> pieces;  // indices into the component's pieces
    GpuMesh mesh, far;
  };
  struct SceneryMesh {
    uint32_t generation = 0;
    size_t pieces = 0;
    std::vector<SceneryCell> cells;
    bool seen = false;
  };
  /// A square of ground's worth of one path mesh: drawn only when in view and nearer than the fog's
  /// end, its detail only near the camera (a long line of track is most of a level's triangles).
  struct PathCell {
    int x = 0, z = 0;
    size_t first = 0;           // first index of its strips in the path's index buffer
    GLsizei count = 0;          // and their count
    size_t repeats = 0;         // repeated boxes whose centre lies in the cell
    GpuMesh detail;             // those boxes, while the camera is near
    engine::Vec3 lo{0}, hi{0};  // bounds of both
  };
  struct PathMeshCells {
    uint32_t generation = 0, revision = 0;
    size_t points = 0;
    GpuMesh mesh;
    std::vector<PathCell> cells;
    bool seen = false;
  };
  /// One instance of a range of a mesh's indices: a scenery cell or a path's cell.
  struct CellDraw {
    const GpuMesh* mesh;
    Instance instance;
    size_t first;
    GLsizei count;
  };
  /// A square of the terrain in view (its mesh by index: meshes_ may grow while a frame is gathered).
  struct GroundDraw {
    size_t mesh = 0;
    Instance instance{};
    IndexRange indices;
  };

  int meshIndex(const std::string& name, engine::Engine& e);
  GpuMesh upload(const MeshData& data);
  void release(GpuMesh& m);
  /// Where this frame looks from: set up by lookThrough, which also sets the view volume.
  struct View {
    engine::Vec3 eye{0}, toSun{0, 1, 0};
    glm::mat4 viewProj{1};
  };
  View lookThrough(engine::Engine& e, const engine::Camera& cam, int width, int height,
                   const engine::EnvironmentLook& env);
  void setUpMeshes(engine::Engine& e, const engine::EnvironmentLook& env, const View& view, float flash);
  void queueFrame(engine::Engine& e, const engine::EnvironmentLook* look, const engine::Camera& cam);
  void drawPasses(const engine::EnvironmentLook& env, const View& view, float flash);
  // Gathering a frame's instances: whole scenery cells, path cells, terrain squares and meshes in view.
  void collect(engine::Engine& e);
  void startCollecting();
  void collectScenery(engine::Engine& e);
  void collectPath(const engine::PathMesh& path, int& detailBudget);
  void collectMesh(const engine::MeshRenderer& mr, Instance& in, engine::Engine& e);
  void collectTerrain(size_t mesh, const glm::mat4& m, const Instance& in);
  void releaseGone(engine::Engine& e);
  struct Draw {
    const GpuMesh* mesh;
    size_t first, count;
    int pass;  // 0 ground (no depth writes), 1 opaque, 2 blended
    size_t indexFirst;
    GLsizei indexCount;
  };
  void queue(const GpuMesh& mesh, const Instance* list, size_t count, int pass, size_t indexFirst = 0,
             GLsizei indexCount = -1);
  void buildPath(PathMeshCells& t, const engine::PathMesh& path);
  void planScenery(SceneryMesh& m, const engine::StaticScenery& s, engine::Engine& e);
  GpuMesh mergeCell(const SceneryCell& c, const engine::StaticScenery& s, engine::Engine& e, Detail detail);
  const MeshData& meshData(const std::string& name, engine::Engine& e, Detail detail = Detail::Full);
  bool sphereVisible(const engine::Vec3& c, float r) const;
  bool boxVisible(const engine::Vec3& lo, const engine::Vec3& hi) const;
  void drawQueued(int pass);
  void buildSky(const engine::Vec3& toSun, float night, const engine::Vec3& sunColor);
  void drawSky(const glm::mat4& viewProj, const engine::Vec3& toSun, float night, const engine::Vec3& sunColor);
  void drawWeather(engine::Engine& e, const glm::mat4& viewProj, const engine::Vec3& eye);
  /// The rain or snow program, compiled the first time it is needed; 0 when it does not compile.
  GLuint weatherProgram(engine::Engine& e, bool snow);

  GLuint meshProgram_ = 0, skyProgram_ = 0, rainProgram_ = 0, snowProgram_ = 0;
  GLuint instanceVbo_ = 0, particleVbo_ = 0, particleVao_ = 0, snowVao_ = 0, skyVao_ = 0, skyVbo_ = 0;
  GLsizei skyDome_ = 0, skyDisc_ = 0, skyStars_ = 0;  // vertices of the dome, the sun or moon, the stars
  glm::vec4 skyKey_{0};                               // what the sky's geometry was built for
  engine::Vec3 skySun_{0};
  std::vector<GpuMesh> meshes_;
  std::vector<float> radii_;    // by mesh index: the farthest vertex from the mesh's origin
  std::vector<Batch> batches_;  // by mesh index
  std::unordered_map<std::string, int> byName_;
  std::unordered_map<uint32_t, PathMeshCells> paths_;    // by the PathMesh's component index
  std::unordered_map<uint32_t, SceneryMesh> scenery_;    // by the StaticScenery's component index
  std::unordered_map<std::string, MeshData> shapes_;     // CPU copies of the shapes scenery is merged from
  std::unordered_map<std::string, MeshData> farShapes_;  // and their coarse twins
  std::unordered_map<std::string, float> shapeRadii_;
  std::vector<CellDraw> cellDraws_;
  std::vector<GroundDraw> groundDraws_;
  bool terrainSeen_ = false;       // a terrain lies under this frame, in view or not
  glm::vec4 planes_[6]{};          // this frame's view volume, normals inwards
  float fogEnd_ = 1e30f;           // beyond this the fog hides everything on the ground
  std::vector<Instance> staging_;  // this frame's instances, uploaded at once
  std::vector<Draw> draws_;
  size_t lastInstances_ = 0;
  bool tried_ = false, ready_ = false;            // init has run / succeeded
  bool rainFailed_ = false, snowFailed_ = false;  // the program did not compile (said once)
  engine::Vec3 eye_{0};
  float pixelScale_ = 1;

  // Uniform locations.
  GLint uViewProj_ = -1, uSunDir_ = -1, uSunColor_ = -1, uAmbient_ = -1, uGround_ = -1, uFogColor_ = -1,
        uFogDensity_ = -1, uCamPos_ = -1, uFlash_ = -1, uNight_ = -1, uWet_ = -1, uAdditive_ = -1, uSpotPos_ = -1,
        uSpotDir_ = -1, uSpotColor_ = -1, uSpotShape_ = -1, sNight_ = -1;
  GLint sInvViewProj_ = -1, sTop_ = -1, sHorizon_ = -1, sFog_ = -1, sSunDir_ = -1, sSunColor_ = -1, sFlash_ = -1,
        sCamPos_ = -1;
  struct ParticleUniforms {
    GLint viewProj = -1, cam = -1, time = -1, box = -1, color = -1, scale = -1;
  } rainU_, snowU_;
};

}  // namespace render
