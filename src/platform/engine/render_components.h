// What the renderer draws: meshes generated in code, cameras, the sky and fog of an environment, weather.
// These hold only data; platform/render reads them.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/component.h"

namespace engine {

/// A mesh the renderer generates by name ("box", "cylinder", "terrain", "tree", "loco-a", ...),
/// scaled by the object's scale and tinted.
class MeshRenderer final : public Behaviour<MeshRenderer> {
 public:
  static void describe(ClassBuilder<MeshRenderer>& c) {
    c.name("MeshRenderer");
    c.value("mesh", &MeshRenderer::mesh);
    c.value("color", &MeshRenderer::color);
    c.value("emissive", &MeshRenderer::emissive);
    c.value("additive", &MeshRenderer::additive);
  }
  std::string mesh = "box";
  Vec4 color{0.8f, 0.8f, 0.8f, 1};
  Vec4 emissive{0, 0, 0, 0};  // lamps and lit windows glow
  bool additive = false;      // adds its light to what lies behind (beams, pools of light), unlit
};

/// Scenery that never moves, as plain data rather than objects: the renderer merges the pieces near
/// each other into one mesh, so a forest costs a few draws. Poses are in the object's space.
class StaticScenery final : public Behaviour<StaticScenery> {
 public:
  static void describe(ClassBuilder<StaticScenery>& c) { c.name("StaticScenery"); }
  struct Piece {
    uint16_t mesh = 0;  // index into `meshes`
    Vec3 position{0};
    float heading = 0;  // radians about +y; 0 faces +z
    Vec3 scale{1};
    Vec4 color{1};
  };
  std::vector<std::string> meshes;
  std::vector<Piece> pieces;
  /// Index of `name` in `meshes`, added when new.
  uint16_t meshId(const std::string& name) {
    for (size_t i = 0; i < meshes.size(); ++i)
      if (meshes[i] == name) return static_cast<uint16_t>(i);
    meshes.push_back(name);
    return static_cast<uint16_t>(meshes.size() - 1);
  }
};

/// A mesh extruded along a path in world space (rails, a road, a fence line): each strip of the cross
/// section runs from point to point, and a box is repeated at even spacing along the way. The boxes are
/// detail the renderer leaves out beyond `detailReach`. Whoever changes `points` bumps `revision`.
class PathMesh final : public Behaviour<PathMesh> {
 public:
  static void describe(ClassBuilder<PathMesh>& c) { c.name("PathMesh"); }
  /// From `a` to `b` across the path (x to the right of travel, y up), lit as facing `normal`.
  struct Strip {
    Vec2 a{0}, b{0}, normal{0, 1};
    Vec3 color{1};
  };
  /// A box every `spacing` metres, half `size` wide, high and long, its centre `drop` below the path.
  struct Repeat {
    float spacing = 1;
    Vec3 halfSize{0.5f};
    float drop = 0;
    Vec3 color{1};
  };
  std::vector<Vec3> points;
  std::vector<Strip> strips;
  std::vector<Repeat> repeats;
  Vec4 color{1};            // tints every vertex
  float detailReach = 250;  // metres beyond which the repeated boxes are left out
  uint32_t revision = 0;
};

/// Shakes the view while `amount` is above 0 (1: a crash); whoever sets it lets it die away.
class CameraShake final : public Behaviour<CameraShake> {
 public:
  static void describe(ClassBuilder<CameraShake>& c) { c.name("CameraShake"); }
  float amount = 0;
};

/// A lamp that lights what lies ahead of it (a train's headlight): along the object's +z, within a cone.
class SpotLight final : public Behaviour<SpotLight> {
 public:
  static void describe(ClassBuilder<SpotLight>& c) { c.name("SpotLight"); }
  Vec3 color{1, 0.92f, 0.75f};
  float range = 120;       // metres to where it has faded out
  float cosAngle = 0.94f;  // of the cone's half angle
};

class Camera final : public Behaviour<Camera> {
 public:
  static void describe(ClassBuilder<Camera>& c) { c.name("Camera"); }
  float fov = 60;
  float nearClip = 0.3f;
  float farClip = 3000;
  int depth = 0;  // the highest active camera draws
};

/// Sky, fog and light of an environment variant; the active one with the highest priority wins.
class EnvironmentLook final : public Behaviour<EnvironmentLook> {
 public:
  static void describe(ClassBuilder<EnvironmentLook>& c) { c.name("EnvironmentLook"); }
  Vec3 skyTop{0.35f, 0.55f, 0.9f};
  Vec3 skyHorizon{0.75f, 0.85f, 0.95f};
  Vec3 fogColor{0.75f, 0.85f, 0.95f};
  float fogDensity = 0.002f;
  Vec3 sunColor{1, 0.95f, 0.85f};
  Vec3 sunDirection{-0.4f, -1, 0.3f};
  Vec3 ambient{0.35f, 0.38f, 0.42f};
  Vec3 groundColor{0.3f, 0.5f, 0.25f};
  float night = 0;              // 0 day to 1 night: stars and a moon in the sky, lit windows
  Vec3 moonDirection{0, 0, 0};  // towards the moon by night; (0, 0, 0): opposite the light's direction
  float wetness = 0;            // 0 dry to 1 soaked: the ground darkens and shines in the light
  int priority = 0;
};

/// Falling rain or snow around the camera; lightning flashes come with thunder.
class Weather final : public Behaviour<Weather> {
 public:
  static void describe(ClassBuilder<Weather>& c) { c.name("Weather"); }
  enum class Kind { Rain, Snow } kind = Kind::Rain;
  float intensity = 1;
  bool lightning = false;
  std::string thunderClip;  // with lightning: the clip whose plays strike, and the one a strike of its own asks for
  bool gentleLightning = false;  // a strike slowly brightens the sky and fades, without a flash (reduced motion)
};

}  // namespace engine
