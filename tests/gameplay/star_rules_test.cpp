// The star rules: each mark, the par time and the points per star, as a table of runs.
#include "gameplay/star_rules.h"

#include <gtest/gtest.h>

#include "platform/engine/strings.h"

namespace {

using gameplay::RunFacts;
using gameplay::StarMark;
using gameplay::StarRules;

// One point per mark makes a run's points the number of marks it earned, which keeps the case
// table below easy to check by hand.
StarRules rules() {
  StarRules r;
  for (auto& m : r.marks) {
    m.points = 1;
    m.earned = "yes";
    m.missed = "no";
  }
  // The par cases below rest on these three values: changing one moves the 170'000 ms limit that
  // they test to the millisecond.
  r.parKmh = 72;  // 20 m/s
  r.parStationSeconds = 30;
  r.parSignalSeconds = 10;
  // Points needed for one, two and three stars: 4 points give three, 2 or 3 give two, and 0 or 1
  // still give one.
  r.starsAt = {0, 2, 4};
  return r;
}

// A clean run on a 2 km line with two stations, a crossing and a signal: par 100 + 60 + 10 s.
RunFacts clean() {
  RunFacts f;
  f.lineMetres = 2000;
  f.stations = 2;
  f.stationsStopped = 2;
  f.crossings = 1;
  f.crossingsHorned = 1;
  f.signals = 1;
  // 20 s under par, so the time mark is earned unless a case sets a longer drive.
  f.drivenMs = 150'000;
  return f;
}

TEST(StarRules, ParIsTheLineAtParSpeedPlusEveryStop) {
  EXPECT_EQ(gameplay::parMs(rules(), 2000, 2, 1), 170'000);
  EXPECT_EQ(gameplay::parMs(rules(), 2000, 0, 0), 100'000);
  StarRules slow = rules();
  // 36 km/h is 10 m/s, so the same 2000 m takes 200 s, twice the par at 72 km/h.
  slow.parKmh = 36;
  EXPECT_EQ(gameplay::parMs(slow, 2000, 0, 0), 200'000);
}

TEST(StarRules, EachMarkAndTheStarsItAddsUpTo) {
  const struct {
    const char* run;
    void (*change)(RunFacts&);
    int stars;
    bool stations, horn, smooth, par;
  } cases[] = {
      {"clean", [](RunFacts&) {}, 3, true, true, true, true},
      {"one station passed", [](RunFacts& f) { f.stationsStopped = 1; }, 2, false, true, true, true},
      {"horn missed", [](RunFacts& f) { f.crossingsHorned = 0; }, 2, true, false, true, true},
      {"one emergency stop", [](RunFacts& f) { f.emergencyStops = 1; }, 2, true, true, false, true},
      {"exactly on par", [](RunFacts& f) { f.drivenMs = 170'000; }, 3, true, true, true, true},
      {"a millisecond over par", [](RunFacts& f) { f.drivenMs = 170'001; }, 2, true, true, true, false},
      {"two marks missed",
       [](RunFacts& f) {
         // Two marks are left, worth 2 points, which just reaches the second threshold; three
         // stops cost no more than one.
         f.emergencyStops = 3;
         f.drivenMs = 400'000;
       },
       2, true, true, false, false},
      {"three marks missed",
       [](RunFacts& f) {
         f.stationsStopped = 0;
         f.emergencyStops = 1;
         f.drivenMs = 400'000;
       },
       1, false, true, false, false},
      {"everything missed",
       [](RunFacts& f) {
         // No points at all still meets the first threshold of 0, so the lowest result is one
         // star.
         f.stationsStopped = 0;
         f.crossingsHorned = 0;
         f.emergencyStops = 1;
         f.drivenMs = 400'000;
       },
       1, false, false, false, false},
      {"no stations or crossings to miss",
       [](RunFacts& f) {
         // With none on the line, 0 of 0 counts as all done and both marks are earned. The signal
         // stays, so par is 100 + 10 = 110 s.
         f.stations = f.stationsStopped = 0;
         f.crossings = f.crossingsHorned = 0;
         f.drivenMs = 100'000;
       },
       3, true, true, true, true},
  };
  for (const auto& c : cases) {
    // Each case changes a fresh clean run, so no change carries over to the next.
    RunFacts f = clean();
    c.change(f);
    const gameplay::StarResult r = gameplay::judgeRun(rules(), f);
    EXPECT_EQ(r.stars, c.stars) << c.run;
    EXPECT_EQ(r.earned[size_t(StarMark::Stations)], c.stations) << c.run;
    EXPECT_EQ(r.earned[size_t(StarMark::Horn)], c.horn) << c.run;
    EXPECT_EQ(r.earned[size_t(StarMark::Smooth)], c.smooth) << c.run;
    EXPECT_EQ(r.earned[size_t(StarMark::Par)], c.par) << c.run;
  }
}

TEST(StarRules, PointsAndThresholdsComeFromTheTable) {
  StarRules r = rules();
  r.marks[size_t(StarMark::Par)].points = 3;  // a fast run alone is worth two stars
  // With par worth 3 points and the others 1, the steps below score 3, 4 and 5: two stars, still
  // two, then three.
  r.starsAt = {0, 3, 5};
  RunFacts f = clean();
  f.stationsStopped = 0;
  f.crossingsHorned = 0;
  f.emergencyStops = 1;
  EXPECT_EQ(gameplay::judgeRun(r, f).points, 3);
  EXPECT_EQ(gameplay::judgeRun(r, f).stars, 2);
  f.emergencyStops = 0;
  EXPECT_EQ(gameplay::judgeRun(r, f).stars, 2);
  f.crossingsHorned = 1;
  EXPECT_EQ(gameplay::judgeRun(r, f).stars, 3);
}

TEST(StarRules, NotesSayWhatEachMarkWasForInOrderInTheLanguageSpoken) {
  StarRules r = rules();
  r.marks[0] = {1, "stars.stopped", "stars.passed"};
  r.marks[3] = {1, "stars.on_time", "stars.late"};
  RunFacts f = clean();
  // Far over the 170 s par, so only the last mark is missed and its note takes the missed text.
  f.drivenMs = 999'999;
  engine::Strings texts;
  texts.set("de", {{"stars.stopped", "gehalten"},
                   {"stars.passed", "durchgefahren"},
                   {"stars.on_time", "pünktlich"},
                   {"stars.late", "zu spät"},
                   {"yes", "ja"},
                   {"no", "nein"}});
  const auto lines = gameplay::starNotes(r, gameplay::judgeRun(r, f), texts);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "+ gehalten");
  EXPECT_EQ(lines[3], "- zu spät");
  // The two middle marks keep "yes" from rules(), so that key needs a text here too.
  EXPECT_TRUE(texts.missing().empty());
}

}  // namespace
