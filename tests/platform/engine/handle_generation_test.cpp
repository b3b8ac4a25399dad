// Handles kept from an earlier engine of the same process never resolve in a later one.
#include <gtest/gtest.h>

#include "platform/engine/engine.h"

namespace {

struct Probe : engine::Behaviour<Probe> {
  static void describe(engine::ClassBuilder<Probe>& c) { c.name("Probe"); }
};

TEST(EngineHandles, StaleHandlesFromAnEarlierEngineResolveToNothing) {
  engine::ObjectRef oldObject;
  engine::Ref<Probe> oldProbe;
  {
    engine::Engine first;
    oldObject = first.createObject("first");
    oldProbe = &oldObject->add<Probe>();
    ASSERT_TRUE(oldObject.alive());
  }
  engine::Engine second;
  // The same slot index is taken again in the new engine.
  engine::ObjectRef fresh = second.createObject("second");
  fresh->add<Probe>();
  ASSERT_EQ(fresh.index, oldObject.index);
  EXPECT_FALSE(oldObject.alive());
  EXPECT_EQ(oldProbe.tryGet(), nullptr);
  EXPECT_THROW(oldObject.get(), engine::EngineFault);
}

}  // namespace

namespace {

// Two engines alive at once (the desktop builds its game on a thread while the window's code has one
// of its own): each handle resolves in the engine that made it, whichever was made last.
TEST(EngineHandles, HandlesOfTwoLiveEnginesResolveInTheirOwn) {
  engine::Engine first;
  engine::Engine second;
  engine::ObjectRef a = first.createObject("a");
  engine::ObjectRef b = second.createObject("b");
  Probe& pa = a->add<Probe>();
  ASSERT_EQ(a.index, b.index) << "the same slot index in both tables";
  EXPECT_EQ(a->name(), "a");
  EXPECT_EQ(b->name(), "b");
  EXPECT_EQ(&a->engine(), &first);
  EXPECT_EQ(&b->engine(), &second);
  EXPECT_EQ(engine::Ref<Probe>(pa).tryGet(), &pa);
  EXPECT_EQ(b->find<Probe>(), nullptr);
  EXPECT_NE(a, b);
  first.destroy(a);
  first.frame(1.0 / 60);
  EXPECT_FALSE(a.alive());
  EXPECT_TRUE(b.alive());
}

}  // namespace
