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
