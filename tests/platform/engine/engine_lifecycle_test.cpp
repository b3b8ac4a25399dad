// Life of objects and components: hook order, activation through the hierarchy, checked handles,
// the failure convention and lists walked as snapshots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/engine/engine.h"
#include "platform/engine/scene_loader.h"
#include "platform/engine/ui.h"
#include "probe.h"

namespace {

using enginetest::frames;
using enginetest::Journal;
using enginetest::Probe;

// Counts the log lines that begin with the fault prefix. rfind with position 0 can match only at
// the start of a line, so text that merely quotes the prefix further in is not counted.
size_t faultLines(engine::Engine& e) {
  const auto& l = e.app().log.lines();
  return static_cast<size_t>(
      std::count_if(l.begin(), l.end(), [](const std::string& s) { return s.rfind("fault: ", 0) == 0; }));
}

TEST(Lifecycle, HooksRunInOrderFromCreationToDestruction) {
  Journal j;
  engine::Engine e;
  engine::ObjectRef o = e.createObject("thing");
  o->add<Probe>("p", &j);
  EXPECT_EQ(j, (Journal{"p:create", "p:enable"}));  // at once, as the component arrives

  j.clear();
  frames(e, 1);
  // Start waits for the first frame, where it comes ahead of the fixed, update and late steps;
  // create and enable have already run inside add.
  EXPECT_EQ(j, (Journal{"p:start", "p:fixed", "p:update", "p:late"}));

  j.clear();
  frames(e, 1);
  EXPECT_EQ(j, (Journal{"p:fixed", "p:update", "p:late"}));  // start only once

  j.clear();
  o->setActive(false);
  frames(e, 1);
  o->setActive(true);
  EXPECT_EQ(j, (Journal{"p:disable", "p:enable"}));  // nothing ran while inactive

  j.clear();
  e.destroy(o);
  EXPECT_TRUE(o.alive());  // destruction waits for the end of the frame
  frames(e, 1);
  // Destroying still leaves the component one full frame, then disable comes before destroy. This
  // is also the first frame since the object was woken again, so the missing p:start shows that
  // waking does not repeat it.
  EXPECT_EQ(j, (Journal{"p:fixed", "p:update", "p:late", "p:disable", "p:destroy"}));
  EXPECT_FALSE(o.alive());
}

TEST(Lifecycle, DisabledComponentIsCreatedWhenItsObjectWakesButNeverEnabled) {
  Journal j;
  engine::Engine e;
  engine::ObjectRef o = e.createObject("asleep");
  o->setActive(false);
  Probe& p = o->add<Probe>("p", &j);
  EXPECT_TRUE(j.empty());  // nothing runs on an inactive object
  // Switched off while the object sleeps, so waking the object has to tell the two flags apart:
  // the object's state brings create, the component's own flag holds back enable.
  p.setEnabled(false);

  o->setActive(true);
  EXPECT_EQ(j, (Journal{"p:create"}));
  frames(e, 2);
  EXPECT_EQ(j, (Journal{"p:create"}));
  EXPECT_EQ(e.findComponent("Probe"), nullptr);

  p.setEnabled(true);
  frames(e, 1);
  // Create is not repeated. Start was held back through the two disabled frames and comes in the
  // first frame after enable.
  EXPECT_EQ(j, (Journal{"p:create", "p:enable", "p:start", "p:fixed", "p:update", "p:late"}));
}

TEST(Lifecycle, DeactivatingAParentStopsTheChildrenAndKeepsTheirOwnFlags) {
  Journal j;
  engine::Engine e;
  engine::ObjectRef parent = e.createObject("parent");
  engine::ObjectRef kid = e.createObject("kid", parent);
  engine::ObjectRef hidden = e.createObject("hidden", parent);
  kid->add<Probe>("kid", &j, false);
  hidden->setActive(false);
  // Added to an object that is already inactive, so not even create runs; the journal below holds
  // the other child's entries alone.
  hidden->add<Probe>("hidden", &j, false);
  EXPECT_EQ(j, (Journal{"kid:create", "kid:enable"}));

  j.clear();
  parent->setActive(false);
  EXPECT_EQ(j, (Journal{"kid:disable"}));
  // The child's own flag stays true while its effective state is false. Waking the parent relies
  // on that flag to know which children to bring back.
  EXPECT_TRUE(kid->activeSelf());
  EXPECT_FALSE(kid->activeInHierarchy());

  j.clear();
  parent->setActive(true);
  // A child that is inactive itself stays asleep when its parent wakes.
  EXPECT_EQ(j, (Journal{"kid:enable"}));
  EXPECT_FALSE(hidden->activeInHierarchy());

  // Inactive children count and keep their index. With two children the valid indexes are 0 and 1,
  // so both 2 and -1 must fault.
  EXPECT_EQ(parent->childCount(), 2u);
  EXPECT_EQ(parent->child(0), kid);
  EXPECT_EQ(parent->child(1), hidden);
  EXPECT_THROW(parent->child(2), engine::EngineFault);
  EXPECT_THROW(parent->child(-1), engine::EngineFault);
}

TEST(Lifecycle, HandlesToDestroyedObjectsAndComponentsAreEmptyAndFaultOnUse) {
  engine::Engine e;
  engine::ObjectRef o = e.createObject("gone");
  // A component handle made from the address add returns. It has to go empty together with its
  // object, although the test destroys the object and not the component.
  engine::Ref<Probe> p = &o->add<Probe>("p", nullptr);
  ASSERT_TRUE(p);
  e.destroy(o);
  frames(e, 1);

  EXPECT_FALSE(o.alive());
  EXPECT_EQ(o.tryGet(), nullptr);
  // The arrow operator itself checks the handle, so use after destruction ends in an exception and
  // not in a read of freed memory. Code that is unsure asks alive() or tryGet() first.
  EXPECT_THROW(o->name(), engine::EngineFault);
  EXPECT_FALSE(p);
  EXPECT_THROW(p->ping(), engine::EngineFault);
  EXPECT_EQ(p.object(), engine::ObjectRef{});

  // A new object may take the freed slot; the old handle still names nothing.
  engine::ObjectRef fresh = e.createObject("fresh");
  EXPECT_TRUE(fresh.alive());
  EXPECT_FALSE(o.alive());
  EXPECT_THROW(engine::ObjectRef{}.get(), engine::EngineFault);
}

TEST(Lifecycle, DestroyingAParentDestroysItsChildren) {
  Journal j;
  engine::Engine e;
  engine::ObjectRef parent = e.createObject("parent");
  engine::ObjectRef kid = e.createObject("kid", parent);
  kid->add<Probe>("kid", &j, false);
  e.destroy(parent);
  frames(e, 1);
  EXPECT_FALSE(kid.alive());
  // The child is destroyed with its parent at the end of the frame, so it still gets its start in
  // that frame before disable and destroy.
  EXPECT_EQ(j, (Journal{"kid:create", "kid:enable", "kid:start", "kid:disable", "kid:destroy"}));
  EXPECT_TRUE(e.roots().empty());
}

TEST(Lifecycle, ReparentingUnderAnInactiveParentStopsAndAnObjectNeverGoesUnderItself) {
  Journal j;
  engine::Engine e;
  engine::ObjectRef shelf = e.createObject("shelf");
  shelf->setActive(false);
  engine::ObjectRef box = e.createObject("box");
  engine::ObjectRef lid = e.createObject("lid", box);
  box->add<Probe>("box", &j, false);
  box->setParent(shelf);
  // The disable is there without a frame having run: moving under an inactive parent takes effect
  // inside setParent.
  EXPECT_EQ(j, (Journal{"box:create", "box:enable", "box:disable"}));
  // The shelf is the one root left; box hangs under it and lid under box. An empty handle as
  // parent makes box a root again, which gives the two roots checked at the end.
  EXPECT_EQ(e.roots().size(), 1u);
  box->setParent({});
  EXPECT_EQ(j.back(), "box:enable");

  // Either call would close a loop in the hierarchy, and a walk up the parents would then not end.
  // The refusal must come before anything is changed, as the checks below confirm.
  EXPECT_THROW(box->setParent(lid), engine::EngineFault);
  EXPECT_THROW(box->setParent(box), engine::EngineFault);
  EXPECT_EQ(lid->parent(), box);  // nothing changed
  EXPECT_EQ(box->parent(), engine::ObjectRef{});
  EXPECT_EQ(e.roots().size(), 2u);
}

TEST(FailureConvention, AFaultEndsTheOperationIsLoggedOnceAndTheFrameGoesOn) {
  Journal j;
  engine::Engine e;
  Probe& a = e.createObject("a")->add<Probe>("a", &j, false);
  Probe& b = e.createObject("b")->add<Probe>("b", &j);
  frames(e, 1);
  j.clear();

  a.invoke("boom", 0);  // its target is empty: the second step faults
  frames(e, 1);
  // The operation is not rolled back: the hit counted before the fault stays, and the entry after
  // it is missing from the journal.
  EXPECT_EQ(a.hits, 1);  // the step before the fault stays done
  EXPECT_NE(std::find(j.begin(), j.end(), "a:boom"), j.end());
  EXPECT_EQ(std::find(j.begin(), j.end(), "a:after boom"), j.end());
  EXPECT_NE(std::find(j.begin(), j.end(), "b:late"), j.end());  // the rest of the frame ran
  ASSERT_EQ(faultLines(e), 1u);
  EXPECT_EQ(e.app().log.lines().back().rfind("fault: Probe.boom: ", 0), 0u) << e.app().log.lines().back();

  // A fault in a hook: logged with the hook's name, the component keeps running next frame.
  b.onUpdateDo = [](Probe&) { throw engine::EngineFault("index outside a scene array"); };
  j.clear();
  frames(e, 2);
  // One line from boom and one for each of the two frames in which the update hook threw: 1 + 2 =
  // 3.
  EXPECT_EQ(faultLines(e), 3u);
  EXPECT_TRUE(e.app().log.contains("fault: Probe.onUpdate: index outside a scene array"));
  // A fault ends just the hook that threw. The same component's late step still runs in both
  // frames.
  EXPECT_EQ(std::count(j.begin(), j.end(), "b:late"), 2);
}

TEST(FailureConvention, EngineGuardReportsWhetherTheOperationFinished) {
  engine::Engine e;
  Probe& p = e.createObject("a")->add<Probe>("a", nullptr);
  EXPECT_TRUE(e.guard(&p, "ping", [&] { p.call("ping"); }));
  EXPECT_FALSE(e.guard(&p, "Ping", [&] { p.call("Ping"); }));  // names are exact
  EXPECT_TRUE(e.app().log.contains("fault: Probe.Ping: no operation named 'Ping'"));
  EXPECT_FALSE(e.guard(&p, "add", [&] { p.call("add"); }));  // a missing argument
  EXPECT_TRUE(e.guard(&p, "add", [&] { p.call("add", {int64_t{4}}); }));
  // 1 from ping and 4 from the complete add call. The wrongly named call and the one without its
  // argument left the count alone.
  EXPECT_EQ(p.hits, 5);
}

TEST(Snapshots, AComponentAddedDuringUpdateRunsFromTheNextFrame) {
  Journal j;
  engine::Engine e;
  engine::ObjectRef host = e.createObject("host");
  Probe& a = e.createObject("a")->add<Probe>("a", &j);
  frames(e, 1);
  a.onUpdateDo = [&](Probe& self) {
    host->add<Probe>("b", &j);
    // Clears the callback so that it acts once; left in place it would add another component on
    // every update.
    self.onUpdateDo = nullptr;
  };
  j.clear();
  frames(e, 1);
  // Create and enable run at once, in the middle of a's update, but b gets no update or late step
  // in this frame, not even the late step that had yet to begin.
  EXPECT_EQ(j, (Journal{"a:fixed", "a:update", "b:create", "b:enable", "a:late"}));
  j.clear();
  frames(e, 1);
  // The new component's start comes before any fixed step. After that each step runs over both
  // components before the next step begins.
  EXPECT_EQ(j, (Journal{"b:start", "a:fixed", "b:fixed", "a:update", "b:update", "a:late", "b:late"}));
}

TEST(Snapshots, AComponentDisabledDuringUpdateSkipsTheRestOfTheFrame) {
  Journal j;
  engine::Engine e;
  Probe& a = e.createObject("a")->add<Probe>("a", &j);
  Probe& b = e.createObject("b")->add<Probe>("b", &j);
  frames(e, 1);
  a.onUpdateDo = [&](Probe& self) {
    b.setEnabled(false);
    self.onUpdateDo = nullptr;
  };
  j.clear();
  frames(e, 1);
  // b had its fixed step before it was disabled. It is then passed over in the update walk already
  // under way, as well as in the late one.
  EXPECT_EQ(j, (Journal{"a:fixed", "b:fixed", "a:update", "b:disable", "a:late"}));
}

TEST(Snapshots, AComponentDisabledAndEnabledAgainBetweenFramesRunsOncePerFrame) {
  Journal j;
  engine::Engine e;
  Probe& p = e.createObject("p")->add<Probe>("p", &j);
  frames(e, 1);
  p.setEnabled(false);
  p.setEnabled(true);
  j.clear();
  frames(e, 2);
  // Disabling and enabling again must not leave the component listed twice, which would show here
  // as doubled entries in each frame.
  EXPECT_EQ(j, (Journal{"p:fixed", "p:update", "p:late", "p:fixed", "p:update", "p:late"}));
  EXPECT_EQ(e.liveComponents<Probe>().size(), 1u);
}

TEST(Components, FindComponentReturnsTheFirstLiveEnabledOneIncludingKeptOnes) {
  engine::Engine e;
  e.addScene({"One"}, [](engine::SceneBuild&) {});
  // Created first and then disabled, so a search that ignored the enabled flag would return this
  // one.
  Probe& off = e.createObject("off")->add<Probe>("off", nullptr);
  off.setEnabled(false);
  engine::ObjectRef kept = e.createObject("kept");
  Probe& k = kept->add<Probe>("kept", nullptr);
  e.keepAcrossLoads(kept);
  EXPECT_EQ(e.findComponent("Probe"), &k);
  EXPECT_EQ(e.findComponent("probe"), nullptr);  // class names are exact
  e.loadSceneNow("One");
  // The same address after the load: the kept object carries its component across and does not get
  // a new one.
  EXPECT_EQ(e.findComponent("Probe"), &k);
  EXPECT_EQ(e.liveComponents<Probe>().size(), 1u);
}

TEST(Components, PublishedFieldsNameObjectsAndValues) {
  engine::Engine e;
  engine::ObjectRef a = e.createObject("a"), b = e.createObject("b");
  Probe& p = e.createObject("p")->add<Probe>("p", nullptr);
  p.target = a;
  p.items = {a, b};
  p.hits = 7;
  const engine::ClassInfo& ci = p.info();
  EXPECT_EQ(ci.name, "Probe");
  EXPECT_FALSE(ci.fields.at("target").isArray);
  EXPECT_EQ(ci.fields.at("target").objects(p), std::vector<engine::ObjectRef>{a});
  EXPECT_TRUE(ci.fields.at("items").isArray);
  EXPECT_EQ(ci.fields.at("items").objects(p), (std::vector<engine::ObjectRef>{a, b}));
  // std::get throws unless the value is held as exactly int64_t, so this checks the published type
  // as well as the number.
  EXPECT_EQ(std::get<int64_t>(ci.fields.at("hits").value(p)), 7);
  EXPECT_FALSE(ci.fields.at("hits").objects);
}

struct EulerCase {
  engine::Vec3 set;
  engine::Vec3 reported;
};

// The remainder brings the difference into -180 to 180 degrees, so angles on either side of the
// wrap compare equal: 359.9999 against 0 gives -0.0001.
bool sameAngle(float a, float b) { return std::fabs(std::remainder(a - b, 360.0f)) < 1e-3f; }

TEST(Transform, EulerAnglesAreReportedInDegreesFrom0To360) {
  // Every x here stays clear of 90 degrees either way, where y and z stop being separate turns and
  // the reported split would be ambiguous. Hence -89, reported as 271.
  const EulerCase cases[] = {
      {{0, 0, 0}, {0, 0, 0}},           {{-90 + 1, 0, 0}, {271, 0, 0}}, {{0, -30, 0}, {0, 330, 0}},
      {{0, 370, 0}, {0, 10, 0}},        {{0, 0, -45}, {0, 0, 315}},     {{10, 20, 30}, {10, 20, 30}},
      {{30, 200, 100}, {30, 200, 100}}, {{0, 720, 0}, {0, 0, 0}},
  };
  engine::Engine e;
  engine::ObjectRef o = e.createObject("o");
  for (const auto& c : cases) {
    o->setEulerAngles(c.set);
    const engine::Vec3 got = o->eulerAngles();
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(got[i], 0.0f);
      // Needed beside sameAngle, which would accept 360 in place of 0.
      EXPECT_LT(got[i], 360.0f);
      EXPECT_TRUE(sameAngle(got[i], c.reported[i]))
          << "set (" << c.set.x << "," << c.set.y << "," << c.set.z << ") axis " << i << " got " << got[i];
    }
  }
}

TEST(Transform, ChildPoseFollowsTheParentAndReparentingKeepsTheWorldPose) {
  engine::Engine e;
  engine::ObjectRef parent = e.createObject("parent");
  engine::ObjectRef kid = e.createObject("kid", parent);
  parent->setPosition({10, 0, 0});
  parent->setEulerAngles({0, 90, 0});
  kid->setLocalPosition({0, 0, 1});
  const engine::Vec3 world = kid->position();
  // A turn of 90 degrees about y carries the child's local +z onto world +x, so one unit ahead of
  // a parent at x = 10 lies at x = 11, z = 0.
  EXPECT_NEAR(world.x, 11, 1e-4);
  EXPECT_NEAR(world.z, 0, 1e-4);
  EXPECT_TRUE(sameAngle(kid->eulerAngles().y, 90));
  kid->setParent({});
  EXPECT_NEAR(kid->position().x, world.x, 1e-4);
  EXPECT_TRUE(sameAngle(kid->eulerAngles().y, 90));
  EXPECT_EQ(parent->childCount(), 0u);
}

// What the world values are from the local ones alone, worked out the long way every time.
glm::mat4 freshMatrix(const engine::Object& o) {
  // Read from right to left: scale first, then turn, then move.
  const glm::mat4 local = glm::translate(glm::mat4(1), o.localPosition()) * glm::mat4_cast(o.localRotation()) *
                          glm::scale(glm::mat4(1), o.localScale());
  if (const engine::Object* p = o.parent().tryGet()) return freshMatrix(*p) * local;
  return local;
}
// Multiplies the rotations alone down the chain and leaves scale out, so an uneven scale on a
// parent does not bend the expected turn.
engine::Quat freshRotation(const engine::Object& o) {
  if (const engine::Object* p = o.parent().tryGet()) return freshRotation(*p) * o.localRotation();
  return o.localRotation();
}

TEST(Transform, WorldValuesFollowEveryChangeAlongTheChain) {
  engine::Engine e;
  engine::ObjectRef top = e.createObject("top");
  engine::ObjectRef mid = e.createObject("mid", top);
  engine::ObjectRef kid = e.createObject("kid", mid);
  engine::ObjectRef other = e.createObject("other");
  other->setPosition({-3, 1, 2});
  kid->setLocalPosition({0.5f, 0, 1});
  struct Change {
    const char* what;
    std::function<void()> make;
  };
  // The changes build on one another, each starting from the pose and the parents the last one
  // left. Reordering them alters what the later ones test.
  const Change changes[] = {
      {"top's place",
       [&] {
         top->setLocalPosition({10, 2, -4});
       }},
      {"top's turn",
       [&] {
         top->setLocalRotation(engine::fromEuler({0, 90, 0}));
       }},
      {"mid's scale",
       [&] {
         mid->setLocalScale({2, 1, 0.5f});
       }},
      {"mid's world place",
       [&] {
         // A world position set on an object with a turned parent: the engine has to work back to
         // the local value, and the child must follow.
         mid->setPosition({1, 1, 1});
       }},
      {"mid's world turn",
       [&] {
         mid->setRotation(engine::fromEuler({30, 0, 10}));
       }},
      {"kid's own place",
       [&] {
         kid->setLocalPosition({0, 3, 0});
       }},
      {"kid under another parent", [&] { kid->setParent(other, false); }},
      {"the other parent's turn",
       [&] {
         other->setEulerAngles({0, 45, 0});
       }},
      {"kid back, keeping its pose", [&] { kid->setParent(mid); }},
      {"mid made a root", [&] { mid->setParent({}, false); }},
      {"the old top moved after",
       [&] {
         // By now top is no longer an ancestor, so the child must stay where it is.
         top->setLocalPosition({-50, 0, 0});
       }},
  };
  for (const Change& c : changes) {
    // Asked before the change, so that anything kept from then would show.
    (void)kid->worldMatrix(), (void)kid->rotation(), (void)kid->position();
    c.make();
    const glm::mat4 m = kid->worldMatrix();
    // Compared without a tolerance, so the engine must reach the very same floats. Multiplying in
    // another order could fail here by rounding alone.
    EXPECT_TRUE(m == freshMatrix(*kid)) << c.what;
    EXPECT_TRUE(kid->rotation() == freshRotation(*kid)) << c.what;
    const engine::Object* parent = kid->parent().tryGet();
    const engine::Vec3 local = kid->localPosition();
    // The fourth component of 1 lets the parent's translation take part. For a root the local
    // position is already the world position.
    EXPECT_TRUE(kid->position() == (parent ? engine::Vec3(freshMatrix(*parent) * engine::Vec4(local, 1)) : local))
        << c.what;
  }
}

}  // namespace
