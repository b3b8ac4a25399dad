// Scene objects: name, tag, activation, hierarchy, transform and the components they carry.
#pragma once

#include <cassert>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/fault.h"
#include "platform/engine/math.h"

namespace engine {

class Object;
class Component;
class Engine;
struct ClassInfo;
template <class T>
const ClassInfo& classInfo();
template <class T>
class Behaviour;

/// A checked handle to a scene object: index + generation in the table of the engine it names.
/// Empty or stale handles fault on use.
struct ObjectRef {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0: empty
  uint32_t engineSlot = 0;  // the engine's (Engine::ofSlot); 0: none

  /// The object, or nullptr when the handle is empty or its object is destroyed.
  Object* tryGet() const;
  /// The object; faults when there is none.
  Object& get() const;
  Object* operator->() const { return &get(); }
  Object& operator*() const { return get(); }
  bool alive() const { return tryGet() != nullptr; }
  explicit operator bool() const { return alive(); }
  bool operator==(const ObjectRef&) const = default;
};

/// A node of a scene. Deactivating it hides its children and stops their components.
class Object {
 public:
  Object(Engine& engine, ObjectRef self, std::string name);
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectRef ref() const { return self_; }
  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string t) { tag_ = std::move(t); }

  /// The object's own active flag.
  bool activeSelf() const { return activeSelf_; }
  /// Active itself and under active parents, in a live scene.
  bool activeInHierarchy() const;
  /// Sets the own flag; components below wake, enable or disable as the hierarchy's state changes.
  void setActive(bool active);

  // Hierarchy.
  ObjectRef parent() const { return parent_; }
  /// Re-parents the object; keeps its world pose unless `keepWorld` is false.
  void setParent(ObjectRef parent, bool keepWorld = true);
  size_t childCount() const { return children_.size(); }
  /// The child at `i`; faults when `i` lies outside the children.
  ObjectRef child(long long i) const;
  const std::vector<ObjectRef>& children() const { return children_; }
  /// The first descendant (depth first) named `name`, or an empty handle.
  ObjectRef findDescendant(std::string_view name) const;

  // Transform: local values relative to the parent; world values computed on demand.
  const Vec3& localPosition() const { return localPos_; }
  const Quat& localRotation() const { return localRot_; }
  const Vec3& localScale() const { return localScale_; }
  void setLocalPosition(const Vec3& p) {
    localPos_ = p;
    moved();
  }
  void setLocalRotation(const Quat& q) {
    localRot_ = q;
    moved();
  }
  void setLocalScale(const Vec3& s) {
    localScale_ = s;
    moved();
  }
  Vec3 position() const;
  Quat rotation() const;
  void setPosition(const Vec3& world);
  void setRotation(const Quat& world);
  /// World rotation as euler angles in degrees, each in [0, 360).
  Vec3 eulerAngles() const;
  void setEulerAngles(const Vec3& degrees) { setRotation(fromEuler(degrees)); }
  /// Local-to-world matrix with scale.
  glm::mat4 worldMatrix() const;
  /// A number that changes whenever the world matrix may have: what was worked out from it can be kept.
  uint64_t worldRevision() const {
    worldMatrix();
    return worldRevision_;
  }
  Vec3 forward() const { return rotation() * kForward; }

  // Components.
  template <class T, class... A>
  T& add(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *c;
    attach(std::move(c));
    return ref;
  }
  /// The first component of type T (or derived), or nullptr.
  template <class T>
  T* find() const {
    if constexpr (std::is_final_v<T> && std::is_base_of_v<Behaviour<T>, T>) {
      // A final class is told by its class information alone: dynamic_cast walked the class tree and
      // compared type names for every component it passed, and lookups run every frame.
      const ClassInfo* want = &classInfo<T>();
      for (auto& c : components_)
        if (infoOf(*c) == want) return static_cast<T*>(c.get());
    } else {
#if defined(__cpp_rtti) || defined(__GXX_RTTI)
      for (auto& c : components_)
        if (auto p = dynamic_cast<T*>(c.get())) return p;
#else
      // The page is built without run-time type information (its names cost the download): there a
      // component class is found by its class information, so it must be final.
      static_assert(std::is_final_v<T>, "without RTTI only a final component class can be found by type");
#endif
    }
    return nullptr;
  }
  /// The class information a component was attached with.
  static const ClassInfo* infoOf(const Component& c);
  /// The first component of type T; faults when there is none.
  template <class T>
  T& get() const {
    if (auto p = find<T>()) return *p;
    throw EngineFault("'" + name_ + "' has no such component");
  }
  /// The first component whose class is named `className`, or nullptr.
  Component* findByClass(std::string_view className) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  /// Survives scene loads.
  bool persistent() const { return persistent_; }
  bool destroyed() const { return destroyed_; }
  Engine& engine() const { return engine_; }

 private:
  friend class Engine;
  friend class SceneLoader;
  void attach(std::unique_ptr<Component> c);
  void moved();

  // World values are asked for far more often than they change (every collider every fixed step):
  // each is kept with the parent it was worked out under and the newest change stamp along its
  // chain, and worked out again, the same way, only when either differs.
  struct WorldCache {
    const Object* parent = nullptr;
    uint64_t stamp = 0;  // 0: never worked out
  };

  Engine& engine_;
  ObjectRef self_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool live_ = false;  // false while its scene is still being built
  bool persistent_ = false;
  bool destroyed_ = false;
  bool tearingDown_ = false;  // being destroyed with its children: they need not leave its list one by one
  uint32_t scene_ = 0;
  ObjectRef parent_;
  // The parent's object, kept beside its handle for the walks up the hierarchy that every world pose
  // takes. A parent outlives its children (they go first when it is destroyed), so while this object
  // is not destroyed the pointer names what the handle does.
  Object* up_ = nullptr;
  const Object* upLive() const {
    const Object* p = up_ && !up_->destroyed_ ? up_ : nullptr;
    assert(p == parent_.tryGet());
    return p;
  }
  std::vector<ObjectRef> children_;
  Vec3 localPos_{0, 0, 0};
  Quat localRot_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  uint64_t stamp_;  // the last change of the local transform or the parent
  mutable WorldCache matrixOf_, rotationOf_;
  mutable glm::mat4 world_{1};
  mutable uint64_t worldRevision_ = 0;
  // Only parents that children are placed under in world terms need the inverse: made on first use.
  struct KeptInverse {
    uint64_t revision = 0;
    glm::mat4 m{1};
  };
  mutable std::unique_ptr<KeptInverse> inverse_;
  const glm::mat4& worldInverse() const;
  mutable Quat worldRotation_{1, 0, 0, 0};
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
