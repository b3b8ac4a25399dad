// App services: web addresses, quitting, the debug log and its echo.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/engine.h"

namespace {

// Checks the services that stand between an engine and its host. Callbacks such as the opener, the
// vibrator and the log's echo are optional: without one, the call still updates the state the
// engine keeps, and once one is set, later calls reach it as well. Faults from event sources end
// up in the same log that ordinary lines go to. Each test builds its own engine or log, so nothing
// carries over between tests.
TEST(AppServices, OpenedAddressesReachTheOpenerAndTheLastOneIsRemembered) {
  engine::Engine e;
  EXPECT_EQ(e.app().lastOpened(), "");
  e.app().openUrl("https://example.org/a");  // headless: no opener, only remembered
  EXPECT_EQ(e.app().lastOpened(), "https://example.org/a");
  std::vector<std::string> opened;
  e.app().opener = [&](const std::string& u) { opened.push_back(u); };
  e.app().openUrl("https://example.org/b");
  // The first address is not replayed to an opener that is set later.
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/b"});
  EXPECT_EQ(e.app().lastOpened(), "https://example.org/b");
}

TEST(AppServices, TheDrivingStateReachesThePlatformOnlyWhenItChanges) {
  engine::Engine e;
  std::vector<bool> told;
  e.app().drivingChanged = [&](bool on) { told.push_back(on); };
  e.app().setDriving(false);  // already not driving
  e.app().setDriving(true);
  e.app().setDriving(true);
  e.app().setDriving(false);
  // Four calls hold only two changes, off to on and on to off, so the callback runs twice.
  EXPECT_EQ(told, (std::vector<bool>{true, false}));
  EXPECT_FALSE(e.app().driving());
}

TEST(AppServices, VibrationsReachTheVibratorAndAreCounted) {
  engine::Engine e;
  e.app().vibrate(40);  // headless: no vibrator, only counted
  std::vector<int> felt;
  e.app().vibrator = [&](int ms) { felt.push_back(ms); };
  e.app().vibrate(0);  // nothing to feel
  e.app().vibrate(120);
  EXPECT_EQ(felt, std::vector<int>{120});
  // The 40 and the 120 count, the first even without a vibrator; a length of 0 is neither passed
  // on nor counted.
  EXPECT_EQ(e.app().vibrations(), 2);
  EXPECT_EQ(e.app().lastVibration(), 120);
}

TEST(AppServices, QuitIsAskedOnceAndStays) {
  engine::Engine e;
  EXPECT_FALSE(e.app().quitRequested());
  e.app().quit();
  e.frame(1.0 / 60);
  EXPECT_TRUE(e.app().quitRequested());
}

TEST(AppServices, TheDebugLogKeepsEveryLineAndEchoesIt) {
  engine::Engine e;
  std::vector<std::string> echoed;
  e.app().log.echo = [&](const std::string& l) { echoed.push_back(l); };
  e.app().log.write("one");
  // With no component given, the line names the engine as owner, followed by the operation and the
  // message.
  e.logFault(nullptr, "platform events", "lost");
  EXPECT_EQ(e.app().log.lines(), (std::vector<std::string>{"one", "fault: engine.platform events: lost"}));
  EXPECT_EQ(echoed, e.app().log.lines());
  EXPECT_TRUE(e.app().log.contains("events: lo"));
  EXPECT_FALSE(e.app().log.contains("two"));
}

TEST(AppServices, TheDebugLogStaysBoundedOverALongSessionAndKeepsTheLatestLines) {
  engine::DebugLog log;
  size_t echoed = 0;
  log.echo = [&](const std::string&) { ++echoed; };
  // Ten lines a level over 3,000 levels.
  const size_t written = 30000;
  size_t most = 0;
  for (size_t i = 0; i < written; ++i) {
    log.write("level line " + std::to_string(i));
    // The peak is taken after every write, because the size at the end would not show an earlier
    // overshoot.
    most = std::max(most, log.lines().size());
  }
  EXPECT_EQ(echoed, written);
  EXPECT_LE(most, 2 * engine::DebugLog::kKeptLines);
  ASSERT_GE(log.lines().size(), engine::DebugLog::kKeptLines);
  EXPECT_EQ(log.lines().back(), "level line 29999");
  EXPECT_EQ(log.lines().size() + log.dropped(), written);
  EXPECT_EQ(log.lines().front(), "level line " + std::to_string(log.dropped()));
  log.write(std::string(100000, 'x'));
  EXPECT_LE(log.lines().back().size(), engine::DebugLog::kLineBytes + 3);
}

TEST(AppServices, AFaultingEventSourceIsLoggedAndTheFrameGoesOn) {
  engine::Engine e;
  int later = 0;
  // The throwing source stays registered and faults in both frames, yet the source added after it
  // runs each time, giving 2.
  e.addEventSource([] { throw engine::EngineFault("queue gone"); });
  e.addEventSource([&] { ++later; });
  e.frame(1.0 / 60);
  e.frame(1.0 / 60);
  EXPECT_EQ(later, 2);
  EXPECT_TRUE(e.app().log.contains("fault: engine.platform events: queue gone"));
}

TEST(AppServices, WithoutAProgressStoreTheEngineKeepsOneInMemory) {
  engine::Engine e;
  EXPECT_EQ(e.store().read("coin_collect"), 0);
  EXPECT_FALSE(e.store().has("coin_collect"));
  e.store().write("coin_collect", -5);
  EXPECT_EQ(e.store().read("coin_collect"), -5);
  EXPECT_TRUE(e.store().has("coin_collect"));
  engine::MemoryStore other;
  e.setStore(&other);
  // The replacement store starts empty, and the value written earlier is not carried over to it.
  EXPECT_EQ(e.store().read("coin_collect"), 0);
}

}  // namespace
