// The frame calls per-frame hooks only on classes that override them; an override it cannot see
// (not public) still runs.
#include <gtest/gtest.h>

#include "platform/engine/engine.h"

namespace {

struct Quiet final : engine::Behaviour<Quiet> {
  static void describe(engine::ClassBuilder<Quiet>& c) { c.name("Quiet"); }
};

struct Busy final : engine::Behaviour<Busy> {
  static void describe(engine::ClassBuilder<Busy>& c) { c.name("Busy"); }
  void onUpdate() override { ++updates; }
  void onLateUpdate() override { ++lates; }
  int updates = 0, lates = 0;
};

struct Hidden final : engine::Behaviour<Hidden> {
  static void describe(engine::ClassBuilder<Hidden>& c) { c.name("Hidden"); }
  int fixed = 0;

 private:
  void onFixedUpdate(double) override { ++fixed; }
};

TEST(HookBits, OnlyOverriddenHooksAreMarked) {
  EXPECT_EQ(engine::classInfo<Quiet>().hooks, 0u);
  EXPECT_EQ(engine::classInfo<Busy>().hooks, engine::kHookUpdate | engine::kHookLateUpdate);
  EXPECT_NE(engine::classInfo<Hidden>().hooks & engine::kHookFixedUpdate, 0u);
}

TEST(HookBits, MarkedHooksStillRunEveryFrame) {
  engine::Engine e;
  engine::ObjectRef o = e.createObject("o");
  auto& busy = o->add<Busy>();
  auto& hidden = o->add<Hidden>();
  o->add<Quiet>();
  for (int i = 0; i < 3; ++i) e.frame(1.0 / 60.0);
  EXPECT_EQ(busy.updates, 3);  // started in the first frame, before its first update
  EXPECT_EQ(busy.lates, 3);
  EXPECT_EQ(hidden.fixed, 3);
}

}  // namespace
