// content/stars.json: the shipped rules load, and each kind of mistake stops with the file and field named.
#include "content/stars.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/content.h"
#include "content/string_table.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

TEST(StarRulesFile, ShippedRulesLetACleanRunEarnThreeStars) {
  const gameplay::StarRules r = content::loadStarRules(content::contentDir() / "stars.json", content::languages());
  // The points of all marks together are the most a run can earn, so a third threshold above this
  // sum would put three stars out of reach.
  int total = 0;
  for (const auto& m : r.marks) total += m.points;
  EXPECT_LE(r.starsAt[2], total);
  // The first star costs no points.
  EXPECT_EQ(r.starsAt[0], 0);
  EXPECT_GT(r.parKmh, 0);
}

TEST(StarRulesFile, MistakesNameTheFileAndTheField) {
  // mkdtemp writes the folder's final name over the X's, so this has to be a writable array and
  // not a pointer to a literal.
  char tmpl[] = "/tmp/quorvel-stars-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const fs::path dir = tmpl;
  // Each case starts from the shipped rules and spoils one thing, so the error can come only from
  // that change.
  const json good = json::parse(std::ifstream(content::contentDir() / "stars.json"));
  const struct {
    const char* what;
    std::function<void(json&)> spoil;
    const char* message;
  } cases[] = {
      {"unknown key", [](json& j) { j["par_mph"] = 3; }, "par_mph: unknown field"},
      {"no marks", [](json& j) { j.erase("marks"); }, "marks: missing"},
      {"a mark missing", [](json& j) { j["marks"].erase("horn"); }, "marks.horn: missing"},
      {"points not whole", [](json& j) { j["marks"]["par"]["points"] = 1.5; }, "marks.par.points: should be a whole"},
      {"empty key", [](json& j) { j["marks"]["smooth"]["missed"] = ""; },
       "marks.smooth.missed: should be a string key"},
      {"words, not a key", [](json& j) { j["marks"]["smooth"]["missed"] = "An emergency stop"; },
       "marks.smooth.missed: names the key \"An emergency stop\", which has no text in en.json"},
      {"key of one language only", [](json& j) { j["marks"]["horn"]["earned"] = "test.english_only"; },
       "marks.horn.earned: names the key \"test.english_only\", which has no text in de.json"},
      {"par speed zero", [](json& j) { j["par_kmh"] = 0; }, "par_kmh: should lie between"},
      {"window not a number", [](json& j) { j["horn_window_m"] = "far"; }, "horn_window_m: should be a number"},
      {"two thresholds",
       [](json& j) {
         // The braces become a JSON list, here with two entries where three are needed.
         j["stars_at"] = {0, 2};
       },
       "stars_at: should list the points"},
      {"first not zero",
       [](json& j) {
         j["stars_at"] = {1, 2, 3};
       },
       "stars_at[0]: should be 0"},
      {"not rising",
       [](json& j) {
         // Equal thresholds are refused too: each must be strictly above the one before.
         j["stars_at"] = {0, 2, 2};
       },
       "stars_at[2]: should be more than"},
      {"three stars out of reach",
       [](json& j) {
         // 9 is more than the shipped marks add up to, so no run could reach it.
         j["stars_at"] = {0, 2, 9};
       },
       "stars_at[2]: asks for 9 points"},
  };
  // English with a key the others lack, as a translation not yet made would leave it.
  std::vector<content::Language> languages = content::languages();
  // The list is a copy, so the extra key doesn't reach the languages the game uses. Front is
  // English, which makes German the language found lacking the key.
  languages.front().texts.emplace("test.english_only", "Only in English");
  for (const auto& c : cases) {
    // A fresh copy each time, or the mistakes would pile up from case to case.
    json j = good;
    c.spoil(j);
    const fs::path file = dir / "stars.json";
    // Writes over the previous case's file, and closes it before the load reads it.
    std::ofstream(file) << j.dump();
    try {
      content::loadStarRules(file, languages);
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const content::StarRulesError& e) {
      const std::string msg = e.what();
      EXPECT_NE(msg.find(file.string()), std::string::npos) << c.what << ": " << msg;
      EXPECT_NE(msg.find(c.message), std::string::npos) << c.what << ": " << msg;
    }
  }
  // One folder serves all cases. The checks in the loop don't end the test when they fail, so this
  // line is still reached.
  fs::remove_all(dir);
}

}  // namespace
