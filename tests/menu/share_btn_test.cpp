// The share button against the recording and the unavailable bridge backends.
#include <gtest/gtest.h>

#include <memory>

#include "menu/share_btn.h"
#include "platform/android/recording_backend.h"
#include "platform/android/unavailable_backend.h"

namespace menutest {
namespace {

using bridge::RecordingBackend;

// The backend is set through a free function and outlives any one engine, so the destructor puts
// it back to null for later tests. It is installed before the component is created, and one frame
// runs before a test gets to press. The fixture keeps its own share of rec, so records stay
// readable after a test swaps the backend.
struct ShareFixture {
  engine::Engine e;
  menu::ShareBtn* share = nullptr;
  std::shared_ptr<RecordingBackend> rec = std::make_shared<RecordingBackend>();
  ShareFixture() {
    bridge::setBackend(rec);
    share = &e.createObject("ShareButton")->add<menu::ShareBtn>("https://store.test/details?id=q");
    e.frame(1.0 / 60);
  }
  ~ShareFixture() { bridge::setBackend(nullptr); }
};

TEST(ShareBtn, OnePressHandsOneChooserToTheActivityAtTheEndOfTheFrame) {
  ShareFixture f;
  f.share->OnAndroidTextSharingClick();
  // The press by itself reaches no activity; the start is recorded only once the next frame has
  // run.
  EXPECT_TRUE(f.rec->started().empty());
  f.e.frame(1.0 / 60);
  ASSERT_EQ(f.rec->started().size(), 1u);
  const auto& s = f.rec->started()[0];
  const auto& fields = RecordingBackend::intentFields();
  EXPECT_TRUE(s.viaChooser);
  EXPECT_EQ(s.chooserTitle, "Share Via");
  EXPECT_EQ(s.action, fields.at("ACTION_SEND"));
  EXPECT_EQ(s.type, "text/plain");
  using Extras = std::vector<std::pair<std::string, std::string>>;
  // Comparing whole vectors pins the order of the extras as well as their keys and values.
  EXPECT_EQ(s.extras, (Extras{{fields.at("EXTRA_SUBJECT"), "Quorvel"},
                              {fields.at("EXTRA_TITLE"), "TITLE"},
                              {fields.at("EXTRA_TEXT"), "https://store.test/details?id=q"}}));
  // Intent, chooser, classes and activity live only as long as the routine.
  EXPECT_EQ(f.rec->liveHandles(), 0u);
  EXPECT_EQ(f.e.runningRoutines(), 0u);
}

TEST(ShareBtn, EachPressIsItsOwnShare) {
  ShareFixture f;
  f.share->OnAndroidTextSharingClick();
  f.share->OnAndroidTextSharingClick();
  // Both presses fall before the same frame, so merging them would leave one start instead of two.
  f.e.frame(1.0 / 60);
  EXPECT_EQ(f.rec->started().size(), 2u);
}

TEST(ShareBtn, WithoutPlatformThePressFailsIntoTheLogAndStaysUsable) {
  ShareFixture f;
  // Swapped in after the fixture's first frame, so only the presses meet the missing platform.
  bridge::setBackend(std::make_shared<bridge::UnavailableBackend>());
  for (int press = 0; press < 2; ++press) {
    f.share->OnAndroidTextSharingClick();
    f.e.frame(1.0 / 60);
    EXPECT_EQ(f.e.runningRoutines(), 0u);
  }
  size_t faults = 0;
  for (auto& l : f.e.app().log.lines())
    if (l.starts_with("fault: ShareBtn.ShareAndroidText: the Android bridge is not available")) ++faults;
  // One fault per press: the second line proves the first failure did not block a later share.
  EXPECT_EQ(faults, 2u);
}

TEST(ShareBtn, WithoutActivityNothingStartsAndNothingLeaks) {
  ShareFixture f;
  // Here the backend works but has no activity, so the routine fails part-way and must still
  // release every handle it took.
  f.rec->hasActivity = false;
  f.share->OnAndroidTextSharingClick();
  f.e.frame(1.0 / 60);
  EXPECT_TRUE(f.rec->started().empty());
  EXPECT_TRUE(f.e.app().log.contains("fault: ShareBtn.ShareAndroidText: no current activity"));
  EXPECT_EQ(f.rec->liveHandles(), 0u);
}

}  // namespace
}  // namespace menutest
