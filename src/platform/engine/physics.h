// Rigid bodies and box trigger zones; contacts begin and end after each fixed step.
#pragma once

#include <set>
#include <utility>
#include <vector>

#include "platform/engine/component.h"

namespace engine {

/// The body of a moving object: kinematic holds it still (the rail kit honours it).
class RigidBody final : public Behaviour<RigidBody> {
 public:
  static void describe(ClassBuilder<RigidBody>& c);
  bool isKinematic = false;
  bool freezeRotation = false;
};

/// A box in the object's local space. Colliders under a rigid body move with it and meet zones.
class Collider final : public Behaviour<Collider> {
 public:
  static void describe(ClassBuilder<Collider>& c);
  Vec3 center{0, 0, 0};
  Vec3 size{1, 1, 1};
  bool isTrigger = true;
  /// False for zones that only the scenario runner's contacts reach.
  bool simulated = true;
};

class Engine;

/// Finds overlaps between moving colliders and zones, and hands out begin/end contacts.
class Physics {
 public:
  explicit Physics(Engine& e) : engine_(e) {}
  /// The rigid body a collider moves with (itself or its nearest ancestor's), or nullptr.
  static RigidBody* bodyOf(const Collider& c);
  /// Computes contacts after a fixed step and dispatches begin/end to both sides.
  void step();
  /// Dispatches a contact between `a` and `b` to the components of both (enter or exit).
  void raise(Collider& a, Collider& b, bool enter);
  /// Whether two colliders overlap now.
  static bool overlaps(const Collider& a, const Collider& b);
  size_t contactCount() const { return contacts_.size(); }

  /// A collider as an oriented box in the world.
  struct Box {
    Vec3 c{};
    Vec3 axis[3]{};
    Vec3 half{};
  };

 private:
  void dispatch(Collider& self, Collider& other, bool enter);
  // Most colliders stand still: each one's box is kept, by its slot, until its world matrix or its own
  // centre or size changes.
  struct KeptBox {
    uint32_t generation = 0;
    uint64_t revision = 0;
    Vec3 center{0}, size{0};
    Box box;
    float radius = 0;
  };
  const KeptBox& keptBox(const Collider& c);
  Engine& engine_;
  std::vector<KeptBox> kept_;
  std::vector<std::pair<Collider*, RigidBody*>> everyone_;  // this step's, kept for its room
  std::vector<const KeptBox*> boxes_;
  std::set<std::pair<ComponentId, ComponentId>,
           bool (*)(const std::pair<ComponentId, ComponentId>&, const std::pair<ComponentId, ComponentId>&)>
      contacts_{&less};
  static bool less(const std::pair<ComponentId, ComponentId>& a, const std::pair<ComponentId, ComponentId>& b);
};

}  // namespace engine
