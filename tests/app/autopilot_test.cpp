// The autopilot: its level lists, and short runs that show it finishes levels the right way and fails
// them the wrong way, with the exit code of each kind of run.
#include <gtest/gtest.h>

#include "app/autopilot.h"

namespace {

TEST(AutopilotLevels, ListsAndRangesInTheOrderGiven) {
  struct Case {
    const char* text;
    std::optional<std::vector<int>> want;
  };
  const Case cases[] = {
      {"1-3", std::vector<int>{1, 2, 3}},
      {"1,5,7-9", std::vector<int>{1, 5, 7, 8, 9}},
      {"100", std::vector<int>{100}},
      {"9,2", std::vector<int>{9, 2}},
      {"", std::nullopt},
      {"0", std::nullopt},
      {"101", std::nullopt},
      {"5-3", std::nullopt},
      {"1,", std::nullopt},
      {"1--2", std::nullopt},
      {"a", std::nullopt},
      {"1-100x", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(app::parseLevelList(c.text), c.want) << c.text;
  EXPECT_EQ(app::parseLevelList("1-100")->size(), 100u);
}

app::LaunchOptions quietLaunch() {
  app::LaunchOptions o;
  o.headless = true;
  return o;
}

TEST(Autopilot, FinishesLevelsThroughTheMenuAndTheNextButton) {
  app::AutopilotOptions o;
  o.levels = {1, 2};
  o.quiet = true;
  std::vector<app::LevelResult> r;
  EXPECT_EQ(app::runAutopilot(quietLaunch(), o, &r), 0);
  ASSERT_EQ(r.size(), 2u);
  for (auto& x : r) {
    EXPECT_EQ(x.result, "finished") << x.level;
    EXPECT_GT(x.gameSeconds, 20);
  }
}

TEST(Autopilot, WrongWayRunsFailWhatTheyTouchAndSayWhetherThatWasSo) {
  struct Case {
    bool wrongJunction, ignoreSignals;
    std::vector<int> levels;
    std::vector<std::string> want;
    const char* because;
  };
  const Case cases[] = {
      // Level 1 has no junction: untouched, it still finishes; level 2's junction thrown wrong fails.
      {true, false, {1, 2}, {"finished", "failed"}, "the wrong way, then hit a hazard"},
      // Level 6 has a signal: running it red meets the goods train.
      {false, true, {6}, {"failed"}, "ran the red signal at"},
      // Level 5 reroutes at its signal: running it red leads onto the closed line.
      {false, true, {5}, {"failed"}, "ran the red signal at"},
  };
  for (const Case& c : cases) {
    app::AutopilotOptions o;
    o.levels = c.levels;
    o.wrongJunction = c.wrongJunction;
    o.ignoreSignals = c.ignoreSignals;
    o.quiet = true;
    std::vector<app::LevelResult> r;
    EXPECT_EQ(app::runAutopilot(quietLaunch(), o, &r), 0);
    ASSERT_EQ(r.size(), c.want.size());
    for (size_t i = 0; i < r.size(); ++i) {
      EXPECT_EQ(r[i].result, c.want[i]) << r[i].level;
      // A failed level says what the autopilot did that failed it.
      if (r[i].result == "failed")
        EXPECT_NE(r[i].why.find(c.because), std::string::npos) << r[i].why;
      else
        EXPECT_EQ(r[i].why, "");
    }
  }
  // Which levels a run touches: those with a junction for the wrong junction, every level otherwise.
  EXPECT_FALSE(app::touches({{}, true, false, true}, 1));
  EXPECT_TRUE(app::touches({{}, true, false, true}, 2));
  EXPECT_TRUE(app::touches({{}, false, false, true}, 1));
}

}  // namespace
