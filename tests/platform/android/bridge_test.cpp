// The bridge's handles and its two backends.
#include <gtest/gtest.h>

#include <memory>

#include "platform/android/bridge.h"
#include "platform/android/recording_backend.h"
#include "platform/android/unavailable_backend.h"
#include "platform/engine/fault.h"

namespace {

using bridge::JavaClass;
using bridge::JavaObject;
using bridge::RecordingBackend;

// Routes the bridge's calls to a backend that records them, and checks the handles built on top of
// it. The fixture installs a new recording backend before each of its tests and removes it
// afterwards, so no handles or started intents carry over. Class and object handles pass their
// calls on to that backend, where the tests read the live handle count and the intents an activity
// started. The last test runs with no backend installed and expects a fault instead.
struct Recording : ::testing::Test {
  std::shared_ptr<RecordingBackend> rec = std::make_shared<RecordingBackend>();
  void SetUp() override { bridge::setBackend(rec); }
  void TearDown() override { bridge::setBackend(nullptr); }
};

TEST_F(Recording, HandleIsReleasedWhenTheLastCopyGoes) {
  {
    JavaClass intentClass(RecordingBackend::kIntentClass);
    JavaObject a = intentClass.newObject();
    // One handle is for the class and one for the object made from it.
    EXPECT_EQ(rec->liveHandles(), 2u);
    {
      JavaObject b = a;
      JavaObject c = std::move(b);
    }
    // The copy and the object it was moved into are both gone, but a still owns the handle, so the
    // count stays at 2 and the call below works.
    EXPECT_EQ(rec->liveHandles(), 2u);
    a.call("setType", {"text/plain"});
  }
  EXPECT_EQ(rec->liveHandles(), 0u);
}

TEST_F(Recording, ChecksWhatTheCallsCarry) {
  JavaClass intentClass(RecordingBackend::kIntentClass);
  JavaObject intent = intentClass.newObject();
  // The lines below break one rule each: unknown class, unexpected constructor argument, missing
  // value, object in place of text, unknown method, unknown constant, and text in place of an
  // intent.
  EXPECT_THROW(JavaClass("android.content.NoSuchThing"), engine::EngineFault);
  EXPECT_THROW(intentClass.newObject({"unexpected"}), engine::EngineFault);
  EXPECT_THROW(intent.call("putExtra", {"only a key"}), engine::EngineFault);
  EXPECT_THROW(intent.call("setAction", {intent}), engine::EngineFault);
  EXPECT_THROW(intent.call("launch"), engine::EngineFault);
  EXPECT_THROW(intentClass.getStaticText("ACTION_FLY"), engine::EngineFault);
  EXPECT_THROW(intentClass.callStaticObject("createChooser", {"not an intent", "t"}), engine::EngineFault);
}

TEST_F(Recording, ActivityRecordsTheIntentItStarts) {
  JavaClass intentClass(RecordingBackend::kIntentClass);
  JavaObject intent = intentClass.newObject();
  intent.call("setAction", {intentClass.getStaticText("ACTION_SEND")});
  intent.call("setType", {"text/plain"});
  intent.call("putExtra", {intentClass.getStaticText("EXTRA_TEXT"), "hello"});
  JavaObject activity = bridge::currentActivity();
  activity.call("startActivity", {intent});
  // The chooser wraps the same intent, so its description repeats the action, type and text and
  // adds the title.
  JavaObject chooser = intentClass.callStaticObject("createChooser", {intent, "Pick"});
  activity.call("startActivity", {chooser});
  ASSERT_EQ(rec->started().size(), 2u);
  EXPECT_EQ(RecordingBackend::describe(rec->started()[0]),
            "ACTION_SEND text/plain EXTRA_TEXT=\"hello\" without chooser");
  EXPECT_EQ(RecordingBackend::describe(rec->started()[1]),
            "ACTION_SEND text/plain EXTRA_TEXT=\"hello\" chooser \"Pick\"");
  // A literal that is not the platform's value shows as itself.
  JavaObject odd = intentClass.newObject();
  odd.call("setAction", {"ACTION_SEND"});
  activity.call("startActivity", {odd});
  // 14 characters cover the 11 letters, the two quotes and the space after them.
  EXPECT_EQ(RecordingBackend::describe(rec->started()[2]).substr(0, 14), "\"ACTION_SEND\" ");
}

TEST_F(Recording, NoActivityMeansNoCurrentActivity) {
  rec->hasActivity = false;
  EXPECT_THROW(bridge::currentActivity(), engine::EngineFault);
}

TEST(Unavailable, IsTheDefaultAndEveryCallFailsClearly) {
  // With no backend set, even looking up a class faults, and the message must give both the reason
  // and the class asked for.
  bridge::setBackend(nullptr);
  try {
    JavaClass c("android.content.Intent");
    FAIL() << "found a class without a platform";
  } catch (const engine::EngineFault& e) {
    EXPECT_NE(std::string(e.what()).find("not available on this platform"), std::string::npos);
    EXPECT_NE(std::string(e.what()).find("android.content.Intent"), std::string::npos);
  }
  // No handle can be had through the bridge here, so the remaining calls go straight to the
  // backend with made-up ones.
  bridge::UnavailableBackend u;
  EXPECT_THROW(u.getStaticText({1}, "ACTION_SEND"), engine::EngineFault);
  EXPECT_THROW(u.getStaticObject({1}, "currentActivity"), engine::EngineFault);
  EXPECT_THROW(u.call({1}, "startActivity", {}), engine::EngineFault);
  EXPECT_THROW(u.callObject({1}, "setType", {}), engine::EngineFault);
  EXPECT_THROW(u.callStaticObject({1}, "createChooser", {}), engine::EngineFault);
  EXPECT_THROW(u.newObject({1}, {}), engine::EngineFault);
}

}  // namespace
