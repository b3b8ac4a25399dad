// content/menu.json: the shipped links load, and each kind of mistake stops with the file and entry named.
#include "content/menu_settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "content/content.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The shipped menu.json is loaded as it stands, then copies of it with one mistake each are
// written to a temporary directory and loaded from there. Because every copy starts from the valid
// file, an error can be traced to its single change. The loader reports through MenuSettingsError,
// whose text has to hold both the file's path and the entry at fault.
TEST(MenuSettings, ShippedFileHasTheStoreShapesOfTheLinks) {
  const content::MenuSettings s = content::loadMenuSettings(content::contentDir() / "menu.json");
  EXPECT_NE(s.storeLink.find("/store/apps/details?id="), std::string::npos);
  EXPECT_NE(s.developerLink.find("/store/apps/developer?id="), std::string::npos);
  EXPECT_EQ(s.developerLink.find(' '), std::string::npos);
  // The privacy policy is the game's own page, shipped beside the settings.
  EXPECT_TRUE(fs::is_regular_file(content::contentDir() / s.privacyLink)) << s.privacyLink;
  EXPECT_EQ(s.levels, 100);
}

TEST(MenuSettings, MistakesNameTheFileAndTheEntry) {
  // mkdtemp writes the final name over the X's, so this must be a writable array, and dir can be
  // taken from it only after the call.
  char tmpl[] = "/tmp/quorvel-menu-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const fs::path dir = tmpl;
  const json good = json::parse(std::ifstream(content::contentDir() / "menu.json"));
  // The loader looks for the privacy page beside the settings. Without this copy, cases about
  // other entries could stop at the missing page instead.
  fs::copy_file(content::contentDir() / "privacy.html", dir / "privacy.html");
  // Each message is a fragment that the error text must contain. The level counts 0 and 101 lie
  // just outside the two ends of the allowed range.
  const struct {
    const char* what;
    std::function<void(json&)> spoil;
    const char* message;
  } cases[] = {
      {"no links", [](json& j) { j.erase("links"); }, "links: missing"},
      {"store not text", [](json& j) { j["links"]["store"] = 3; }, "links.store: missing or not a text"},
      {"store not https", [](json& j) { j["links"]["store"] = "http://x/store/apps/details?id=a"; },
       "links.store: is not an https://"},
      {"store wrong path", [](json& j) { j["links"]["store"] = "https://x/apps?id=a"; },
       "links.store: should contain \"/store/apps/details?id=\""},
      {"developer with space", [](json& j) { j["links"]["developer"] = "https://x/store/apps/developer?id=A B"; },
       "links.developer: contains a space"},
      {"no privacy", [](json& j) { j["links"].erase("privacy"); }, "links.privacy: missing"},
      {"privacy page not shipped", [](json& j) { j["links"]["privacy"] = "gone.html"; },
       "links.privacy: names the page gone.html, which is not in"},
      {"levels text", [](json& j) { j["levels"] = "100"; }, "levels: missing or not a whole number"},
      {"levels zero", [](json& j) { j["levels"] = 0; }, "levels: should lie between 1 and 100"},
      {"levels too many", [](json& j) { j["levels"] = 101; }, "levels: should lie between 1 and 100"},
  };
  for (const auto& c : cases) {
    json j = good;
    c.spoil(j);
    const fs::path p = dir / "menu.json";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // loader opens it.
    std::ofstream(p) << j.dump();
    try {
      content::loadMenuSettings(p);
      // Reached only when the load did not throw; the failure is not fatal, so the remaining cases
      // still run.
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const content::MenuSettingsError& e) {
      const std::string msg = e.what();
      EXPECT_NE(msg.find(p.string()), std::string::npos) << c.what << ": " << msg;
      EXPECT_NE(msg.find(c.message), std::string::npos) << c.what << ": " << msg;
    }
  }
  // Text that does not parse must also arrive as MenuSettingsError, not as the JSON library's own
  // exception.
  std::ofstream(dir / "menu.json") << "{ not json";
  EXPECT_THROW(content::loadMenuSettings(dir / "menu.json"), content::MenuSettingsError);
  fs::remove_all(dir);
}

}  // namespace
