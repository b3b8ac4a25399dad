// content/environments.json: a mistake is refused with the file and the field it is in.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "content/content.h"
#include "content/environments.h"

namespace {

namespace fs = std::filesystem;

// Returns the file as raw text, not parsed, because the cases below edit it by matching exact
// characters, spaces and line breaks included.
std::string shippedText() {
  std::ifstream in(content::contentDir() / "environments.json");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces only the first match, in a copy of the text. With no match it records a failure and
// returns the text unchanged; EXPECT is used because ASSERT cannot stand in a function that
// returns a value.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(Environments, TheShippedFileNamesFiveVariantsAndTwentyRows) {
  const auto& env = content::environments();
  ASSERT_EQ(env.variants.size(), 5u);
  EXPECT_EQ(env.variants[2].name, "Snow");
  EXPECT_EQ(env.variants[2].landmark, "tree-pine");
  ASSERT_EQ(env.cycle.size(), 20u);
  // The environment is an index into variants, and the row for level n is cycle[n - 1].
  EXPECT_EQ(env.cycle[2].environment, 1);  // level 3: rainy dusk with thunder
  EXPECT_EQ(env.cycle[2].weather, gameplay::LevelManager::Weather::Rain);
  EXPECT_TRUE(env.cycle[2].thunder);
}

TEST(Environments, AMistakeIsRefusedNamingTheFileAndTheField) {
  const std::string good = shippedText();
  // Taking in the line break and closing bracket ties the match to the end of the list, even if an
  // equal row stands earlier. Removing it with the comma before it leaves valid JSON with 19 rows,
  // so the row count is what gets refused.
  const std::string lastRow = "{\"environment\": \"AutumnStorm\", \"weather\": \"rain\", \"thunder\": true}\n  ]";
  struct Case {
    std::string text;
    const char* message;
  };
  // Since the first match is the one changed, the index in each message depends on the order of
  // the shipped file: the first "snow" weather, for instance, has to be in cycle[1].
  const Case cases[] = {
      {replaced(good, "\"environment\": \"Snow\"", "\"environment\": \"Snw\""),
       "cycle[1].environment: no environment named \"Snw\" (there are Summer, RainyDusk, Snow, AutumnStorm, "
       "DesertNight)"},
      {replaced(good, ",\n    " + lastRow, "\n  ]"), "cycle: should be a list of 20 rows"},
      {replaced(good, "\"weather\": \"snow\"", "\"weather\": \"hail\""),
       "cycle[1].weather: should be none, rain or snow"},
      {replaced(good, "\"weather\": \"snow\"", "\"weather\": \"snow\", \"thunder\": true"),
       "cycle[1].thunder: thunder comes with rain"},
      {replaced(good, "\"fogDensity\": 0.003", "\"fogDensitty\": 0.003"), "environments[1].fogDensitty: unknown field"},
      {replaced(good, "\"name\": \"RainyDusk\"", "\"name\": \"Summer\""),
       "environments[1].name: \"Summer\" is the name of environments[0] too"},
      {replaced(good, "\"skyTop\": [0.3, 0.55, 0.95]", "\"skyTop\": [0.3, 1.55, 0.95]"),
       "environments[0].skyTop: should be a list of 3 numbers from 0 to 1"},
      {replaced(good, "\"landmark\": \"building\"", "\"landmark\": \"castle\""),
       "environments[1].landmark: should be mountain"},
      {"{\"environments\": [", "not valid JSON"},
  };
  // The process id keeps two test runs at the same time from overwriting each other's file.
  const fs::path file = fs::temp_directory_path() / ("quorvel-environments-" + std::to_string(::getpid()) + ".json");
  for (const Case& c : cases) {
    std::ofstream(file) << c.text;
    try {
      content::loadEnvironments(file);
      ADD_FAILURE() << c.message << ": accepted";
    } catch (const content::EnvironmentsError& e) {
      const std::string msg = e.what();
      // rfind with position 0 can match only at the very start, so the message has to begin with
      // the path, not merely contain it.
      EXPECT_EQ(msg.rfind(file.string(), 0), 0u) << msg;
      EXPECT_NE(msg.find(c.message), std::string::npos) << msg;
    }
  }
  fs::remove(file);
}

}  // namespace
