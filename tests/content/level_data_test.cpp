// The level files: the shipped set loads whole, and each kind of authoring mistake stops the load
// with a message that names the file, the level and the field.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include <nlohmann/json.hpp>

#include "content/content.h"
#include "content/junction_table.h"
#include "content/level_data.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

fs::path shippedDir() { return content::contentDir() / "levels"; }

json readJson(const fs::path& p) {
  std::ifstream in(p);
  return json::parse(in);
}

// A copy of the shipped level files in a scratch folder, for breaking one of them.
class LevelFiles : public ::testing::Test {
 protected:
  // The whole set is copied because loadLevels takes a folder and refuses one with a pattern file
  // missing. File names are kept, since the messages are checked for them.
  void SetUp() override {
    char tmpl[] = "/tmp/quorvel-levels-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    for (auto& f : fs::directory_iterator(shippedDir())) fs::copy_file(f.path(), dir_ / f.path().filename());
  }
  void TearDown() override { fs::remove_all(dir_); }

  // readJson has closed its stream by the time it returns, so the file can be opened for writing,
  // which empties it, without losing what was read.
  void edit(const std::string& file, const std::function<void(json&)>& change) {
    json doc = readJson(dir_ / file);
    change(doc);
    std::ofstream(dir_ / file) << doc.dump(2);
  }
  // An empty result means that the set loaded. Only LevelDataError is turned into text; an
  // exception of any other type leaves the helper and fails the test.
  std::string loadError() {
    try {
      content::loadLevels(dir_);
    } catch (const content::LevelDataError& e) {
      return e.what();
    }
    return "";
  }
  fs::path dir_;
};

TEST(LevelData, ShippedSetHoldsEveryLevelWithItsTutorialsAndSignals) {
  const content::LevelSet set = content::loadLevels(shippedDir());
  std::set<int> junctionPatterns;
  for (int n = 1; n <= content::levelCatalogue().total(); ++n) {
    const content::LevelSpec& l = set.level(n);
    EXPECT_EQ(l.level, n);
    EXPECT_FALSE(l.stations.empty()) << n;
    // A reroute may lie before the junction or after it, so both lists are searched. The
    // comparison works both ways: level 30 must have one and level 24 must not.
    bool reroutes = false;
    for (auto* list : {&l.approach, &l.after})
      for (auto& s : *list) reroutes = reroutes || s.kind == content::Segment::Kind::Reroute;
    EXPECT_EQ(reroutes, n % 5 == 0) << n;
    // Levels 20 apart share a pattern, so the same number comes up repeatedly and the set keeps it
    // once.
    if (set.patternOf(n).junction) junctionPatterns.insert(set.patternOf(n).pattern);
  }
  // The sets must be equal, so a junction added to a pattern fails here just as a lost one does. A
  // deliberate change to the files needs this list changed too.
  EXPECT_EQ(junctionPatterns, (std::set<int>{2, 3, 4, 5, 6, 8, 9, 11, 12, 14, 15, 16, 19, 20}));
  EXPECT_TRUE(set.level(1).stopTutorial && set.level(3).stopTutorial && set.level(2).turnHand);
  // Harder variations run longer.
  for (int p = 1; p <= 20; ++p) EXPECT_GT(set.level(p + 80).timeLimit, set.level(p).timeLimit) << p;
}

// One mistake: `change` edits the parsed content of `file`, and the rest of the set stays as
// shipped.
struct BrokenCase {
  const char* name;
  const char* file;
  std::function<void(json&)> change;
  std::vector<std::string> mentions;  // every one must appear in the message
};

TEST_F(LevelFiles, EachMistakeNamesFileLevelAndField) {
  // An index into "levels" picks a variation, and each step adds 20 to the level number: in
  // pattern_07.json, levels[2] is 7 + 2 * 20 = level 47. The limits are tested one past the edge,
  // such as 101 segments where 100 are allowed.
  const std::vector<BrokenCase> cases = {
      {"station beyond the end",
       "pattern_07.json",
       [](json& d) { d["levels"][2]["stations"][0]["at"] = 99999; },
       {"pattern_07.json", "level 47", "stations[0].at", "too close to the finish"}},
      {"multiple of 5 without reroute",
       "pattern_10.json",
       [](json& d) {
         auto& a = d["levels"][1]["approach"];
         // erase returns the element after the one removed, so the iterator moves on by itself
         // only when the segment is kept. Stepping after an erase would skip a segment.
         for (auto it = a.begin(); it != a.end();) it = it->contains("reroute") ? a.erase(it) : it + 1;
       },
       {"pattern_10.json", "level 30", "approach", "multiple of 5"}},
      {"reroute off a multiple of 5",
       "pattern_04.json",
       [](json& d) {
         // The reroute goes in at index 1, which is why the message must say approach[1].
         d["levels"][1]["approach"].insert(d["levels"][1]["approach"].begin() + 1, json{{"reroute", json::object()}});
       },
       {"pattern_04.json", "level 24", "approach[1]", "multiples of 5"}},
      {"level 2 without the lever hint",
       "pattern_02.json",
       [](json& d) { d["levels"][0].erase("turnHand"); },
       {"pattern_02.json", "level 2", "turnHand", "missing"}},
      {"stop hint too late to stop on the platform",
       "pattern_01.json",
       [](json& d) { d["levels"][0]["stopTutorial"] = d["levels"][0]["stations"][0]["at"].get<double>() + 100; },
       {"pattern_01.json", "level 1", "stopTutorial"}},
      {"variations out of order",
       "pattern_09.json",
       [](json& d) { d["levels"][3]["level"] = 70; },
       {"pattern_09.json", "level 70", "level", "should be 69"}},
      {"misspelt field",
       "pattern_13.json",
       [](json& d) { d["levels"][4]["staions"] = json::array(); },
       {"pattern_13.json", "level 93", "staions", "unknown field"}},
      {"piece outside its array",
       "pattern_12.json",
       [](json& d) { d["junction"]["left"] = "LeftLane[8]"; },
       {"pattern_12.json", "junction.left", "slot 8"}},
      {"one piece for two junctions",
       "pattern_06.json",
       [](json& d) { d["junction"]["left"] = "StraightLane[1]"; },
       {"pattern_06.json", "junction", "StraightLane[1]", "another pattern"}},
      {"junction without its order",
       "pattern_05.json",
       [](json& d) { d["junction"].erase("first"); },
       {"pattern_05.json", "junction.first", "missing"}},
      {"left-only lever with the finish on the right",
       "pattern_04.json",
       [](json& d) { d["junction"]["throws"] = "left"; },
       {"pattern_04.json", "junction.throws", "finish on the right"}},
      {"goods train leaving too soon",
       "pattern_08.json",
       [](json& d) { d["levels"][1]["signals"][0]["freight"]["delay"] = 2; },
       {"pattern_08.json", "level 28", "signals[0].freight.delay", "too short"}},
      {"curve too tight",
       "pattern_17.json",
       [](json& d) {
         for (auto& s : d["levels"][0]["approach"])
           if (s.contains("radius")) {
             // Only the first curve is tightened. Its index depends on the shipped route, so the
             // case asks for ".radius" without a number.
             s["radius"] = 50;
             break;
           }
       },
       {"pattern_17.json", "level 17", ".radius", "50"}},
      {"no station",
       "pattern_18.json",
       [](json& d) { d["levels"][2]["stations"] = json::array(); },
       {"pattern_18.json", "level 58", "stations", "at least one station"}},
      {"junction on a pattern without one",
       "pattern_13.json",
       [](json& d) {
         // Pattern 13 is not among the junction patterns listed in the first test, so it may not
         // have a stretch after one.
         d["levels"][0]["after"] = json::array({json{{"straight", 300}}});
       },
       {"pattern_13.json", "level 13", "after", "only levels with a junction"}},
      {"level number beyond 64 bits signed",
       "pattern_11.json",
       [](json& d) { d["levels"][0]["level"] = 18446744073709551615ull; },
       {"pattern_11.json", "level: 18446744073709551615 is outside 1 to 100"}},
      {"a route of too many segments",
       "pattern_07.json",
       [](json& d) {
         d["levels"][0]["approach"] = json::array();
         for (int i = 0; i < 101; ++i) d["levels"][0]["approach"].push_back({{"straight", 10}});
       },
       {"pattern_07.json", "level 7", "approach", "holds 101 segments; a level holds at most 100"}},
      {"too many stations",
       "pattern_07.json",
       [](json& d) {
         d["levels"][0]["stations"] = json::array();
         // All 21 stations stand at the same spot, yet the message must be about their number.
         for (int i = 0; i < 21; ++i) d["levels"][0]["stations"].push_back({{"at", 300}});
       },
       {"pattern_07.json", "level 7", "stations", "at most 20"}},
      {"unknown scenery",
       "pattern_03.json",
       [](json& d) {
         d["levels"][0]["scenery"] = json::array({{{"kind", "castle"}, {"at", 300}}});
       },
       {"pattern_03.json", "level 3", "scenery[0].kind", "castle", "forest"}},
      {"scenery past the end",
       "pattern_03.json",
       [](json& d) {
         d["levels"][0]["scenery"] = json::array({{{"kind", "forest"}, {"at", 99999}, {"length", 100}}});
       },
       {"pattern_03.json", "level 3", "scenery[0].length", "past the end"}},
      {"a tunnel given a side",
       "pattern_03.json",
       [](json& d) {
         d["levels"][0]["scenery"] = json::array({{{"kind", "tunnel"}, {"at", 300}, {"side", "left"}}});
       },
       {"pattern_03.json", "scenery[0].side", "no side"}},
      {"a forest over water",
       "pattern_03.json",
       [](json& d) {
         d["levels"][0]["scenery"] = json::array({{{"kind", "forest"}, {"at", 300}, {"over", "water"}}});
       },
       {"pattern_03.json", "scenery[0].over", "only a bridge"}},
      {"a bridge along a platform",
       "pattern_01.json",
       [](json& d) {
         // The place is read from the file, so the case still holds if the station is moved. With
         // a station at 500 the bridge would run from 470 to 530, right across it.
         const double at = d["levels"][0]["stations"][0]["at"].get<double>();
         d["levels"][0]["scenery"] = json::array({{{"kind", "bridge"}, {"at", at - 30}, {"length", 60}}});
       },
       {"pattern_01.json", "level 1", "scenery[0].at", "bridge would meet the station"}},
      {"a level crossing at the goods line",
       "pattern_08.json",
       [](json& d) {
         // The town reaches 50 to each side of the signal. The entry is a town, but the message
         // must speak of a level crossing.
         const double at = d["levels"][1]["signals"][0]["at"].get<double>();
         d["levels"][1]["scenery"] = json::array({{{"kind", "town"}, {"at", at - 50}, {"length", 100}}});
       },
       {"pattern_08.json", "level 28", "scenery[0].at", "level crossing would meet the signal"}},
      {"a tunnel on the junction",
       "pattern_04.json",
       [](json& d) {
         // Adds up the approach to find where the junction begins. A straight counts its length, a
         // reroute 100, and a curve its arc, radius * degrees * pi / 180: a radius of 200 through
         // 90 degrees gives about 314.
         double s = 0;
         for (auto& seg : d["levels"][0]["approach"])
           s += seg.contains("straight") ? seg["straight"].get<double>()
                : seg.contains("reroute")
                    ? 100.0
                    : seg["radius"].get<double>() * seg[seg.contains("left") ? "left" : "right"].get<double>() *
                          3.14159 / 180;
         // Running from 20 before the sum to 40 past it, the tunnel still covers the junction's
         // start if the sum is a few metres out.
         d["levels"][0]["scenery"] = json::array({{{"kind", "tunnel"}, {"at", s - 20}, {"length", 60}}});
       },
       {"pattern_04.json", "level 4", "scenery[0].at", "on the junction"}},
      {"too much scenery",
       "pattern_07.json",
       [](json& d) {
         d["levels"][0]["scenery"] = json::array();
         for (int i = 0; i < 31; ++i) d["levels"][0]["scenery"].push_back({{"kind", "field"}, {"at", 200}});
       },
       {"pattern_07.json", "level 7", "scenery", "at most 30"}},
  };
  for (const BrokenCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs an unbroken copy, or the load could stop at an earlier case's mistake. The
    // old folder goes first because SetUp overwrites dir_, and with it the only record of where
    // that folder is.
    TearDown();
    SetUp();
    edit(c.file, c.change);
    const std::string msg = loadError();
    // This ends the whole test, so the cases after one that loads are not run.
    ASSERT_FALSE(msg.empty()) << "loaded without complaint";
    for (const std::string& m : c.mentions) EXPECT_NE(msg.find(m), std::string::npos) << msg << "\n  lacks: " << m;
  }
}

TEST_F(LevelFiles, OversizedOrDeeplyNestedFilesStopTheLoadWithAShortMessage) {
  const std::string text = readJson(dir_ / "pattern_04.json").dump(2);
  // Each text is meant to meet one limit only. The padding is 307200 spaces after valid JSON,
  // above the 262144 bytes of 256 KiB. The brackets come to 200000 bytes and the open string to
  // little more, so both pass the size limit and must be stopped by the depth check and the
  // parser.
  const struct {
    const char* what;
    std::string text;
    const char* message;
  } cases[] = {
      {"padded past the size limit", text + std::string(300 * 1024, ' '), "larger than 256 KiB"},
      {"nested past the depth limit", std::string(100000, '[') + std::string(100000, ']'),
       "nested deeper than 64 levels"},
      {"an endless string", "{\"pattern\": \"" + std::string(200000, 'x'), "not valid JSON"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case overwrites the same file entirely, so no fresh copy of the folder is needed
    // between them.
    std::ofstream(dir_ / "pattern_04.json", std::ios::trunc) << c.text;
    const std::string msg = loadError();
    EXPECT_NE(msg.find("pattern_04.json"), std::string::npos) << msg.substr(0, 300);
    EXPECT_NE(msg.find(c.message), std::string::npos) << msg.substr(0, 300);
    // The message must not quote the content back, which here runs to 200000 characters and more.
    // The failure texts above are cut to 300 for the same reason.
    EXPECT_LT(msg.size(), 400u);
  }
}

TEST_F(LevelFiles, UnreadableOrMissingFilesStopTheLoad) {
  // Cut off after a comma, so the file exists but cannot be parsed.
  std::ofstream(dir_ / "pattern_03.json") << "{ \"pattern\": 3, ";
  std::string msg = loadError();
  EXPECT_NE(msg.find("pattern_03.json"), std::string::npos) << msg;
  EXPECT_NE(msg.find("not valid JSON"), std::string::npos) << msg;

  // The same file is now removed, so the second load must report it as missing, not as broken.
  fs::remove(dir_ / "pattern_03.json");
  msg = loadError();
  EXPECT_NE(msg.find("pattern_03.json"), std::string::npos) << msg;
  EXPECT_NE(msg.find("missing"), std::string::npos) << msg;
}

// The lever's rows come from the files alone: editing a junction's order or its one-way flag is all it
// takes to change what the lever switches.
TEST_F(LevelFiles, TheLeversRowsFollowTheJunctionsOfTheFiles) {
  using Lane = gameplay::LineShift::Lane;
  // Both edits must come before loadLevels, which reads the folder once; the rows are then built
  // from what it returned.
  edit("pattern_05.json", [](json& d) { d["junction"]["first"] = "right"; });
  edit("pattern_03.json", [](json& d) { d["junction"].erase("throws"); });
  const auto rows = content::junctionTable(content::loadLevels(dir_));
  // Returns a pointer into `rows`, so the loop must go by reference and `rows` must outlive its
  // use. The cast gives both returns the same type, which a lambda without a declared return type
  // requires; a bare nullptr would not compile.
  auto rowOf = [&](int pattern) {
    for (const auto& r : rows)
      if (r.pattern == pattern) return &r;
    return static_cast<const gameplay::LineShift::JunctionRow*>(nullptr);
  };
  // Stops the test before a null row is read.
  ASSERT_NE(rowOf(5), nullptr);
  // Right piece first now: RightLane[1] off, then StraightLane[1] on.
  EXPECT_EQ(rowOf(5)->below[0].lane, Lane::Right);
  EXPECT_FALSE(rowOf(5)->below[0].on);
  EXPECT_EQ(rowOf(5)->below[1].lane, Lane::Straight);
  EXPECT_TRUE(rowOf(5)->below[1].on);
  ASSERT_NE(rowOf(3), nullptr);
  // Without "throws" the lever is no longer one-way, so the row has switches above as well as
  // below. The second of those above turns the left piece off.
  EXPECT_TRUE(rowOf(3)->hasAbove);
  EXPECT_EQ(rowOf(3)->above[1].lane, Lane::Left);
  EXPECT_FALSE(rowOf(3)->above[1].on);
}

}  // namespace
