// A small rail world for the kit's tests: an engine, track laid with the builder, and a train whose
// cars ride below the root (sharing its rigid body) or as root objects with bodies of their own.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/physics.h"
#include "platform/rail/locomotive.h"
#include "platform/rail/rail_car.h"
#include "platform/rail/track_builder.h"
#include "platform/rail/track_piece.h"

namespace railtest {

using engine::ObjectRef;
using engine::Vec3;

/// Writes what its object hears: "enter X" / "exit X", X the other collider's object name, and whether
/// the two boxes overlapped at that moment (they must: positions are updated before the contact pass).
class ContactLog final : public engine::Behaviour<ContactLog> {
 public:
  static void describe(engine::ClassBuilder<ContactLog>& c) { c.name("ContactLog"); }
  std::vector<std::string> events;
  std::vector<bool> overlapping;
  engine::Collider* own = nullptr;
  void onTriggerEnter(engine::Collider& other) override { note("enter ", other); }
  void onTriggerExit(engine::Collider& other) override { note("exit ", other); }

 private:
  void note(const char* what, engine::Collider& other) {
    events.push_back(what + other.object().name());
    engine::Collider* mine = own ? own : object().find<engine::Collider>();
    overlapping.push_back(mine && engine::Physics::overlaps(*mine, other));
  }
};

struct Train {
  ObjectRef root;
  rail::Locomotive* loco = nullptr;
  engine::RigidBody* body = nullptr;
  std::vector<ObjectRef> cars;
};

enum class CarPlacement { UnderRoot, RootObjects };

class RailWorld : public ::testing::Test {
 protected:
  engine::Engine e;

  /// A train root at `pos` facing `heading` degrees, with `cars` cars every `spacing` metres.
  Train makeTrain(Vec3 pos, float heading, int cars = 0, float spacing = 15,
                  CarPlacement where = CarPlacement::UnderRoot, bool colliders = false) {
    Train t;
    t.root = e.createObject("Loco");
    t.root->setPosition(pos);
    t.root->setEulerAngles({0, heading, 0});
    t.body = &t.root->add<engine::RigidBody>();
    t.loco = &t.root->add<rail::Locomotive>();
    if (colliders) t.root->add<engine::Collider>().size = {3, 4, 10};
    for (int i = 0; i < cars; ++i) {
      ObjectRef c =
          e.createObject("Car" + std::to_string(i + 1), where == CarPlacement::UnderRoot ? t.root : ObjectRef{});
      if (where == CarPlacement::RootObjects) c->add<engine::RigidBody>();
      auto& car = c->add<rail::RailCar>();
      car.locomotive = t.loco;
      car.spacing = spacing * static_cast<float>(i + 1);
      if (colliders) c->add<engine::Collider>().size = {3, 4, 10};
      t.cars.push_back(c);
    }
    return t;
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) e.frame(engine::Time::kFixedStep);
  }
  void seconds(double s) { frames(static_cast<int>(std::lround(s / engine::Time::kFixedStep))); }

  /// Drives until `done` holds (at most `limit` game seconds); false if it never did.
  template <class F>
  bool until(F done, double limit = 120) {
    for (int i = 0; i < static_cast<int>(limit / engine::Time::kFixedStep); ++i) {
      if (done()) return true;
      e.frame(engine::Time::kFixedStep);
    }
    return done();
  }

  static float distanceTo(const rail::TrackPiece& piece, const Vec3& p) {
    float d2 = 0;
    piece.nearest(p, &d2);
    return std::sqrt(d2);
  }
};

}  // namespace railtest
