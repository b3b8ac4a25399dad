// content/ads.json: the shipped file loads, and each kind of mistake stops with the file and entry named.
#include "content/ads_settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "content/content.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The file is parsed afresh on each call, so a test can break its own copy of the shipped settings
// without spoiling the next case. Starting from settings that load means a refusal comes from the
// one entry that was changed.
json shipped() {
  std::ifstream in(content::contentDir() / "ads.json");
  return json::parse(in);
}

class AdsSettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the folder's real name over the six X's, so this must be a writable array,
    // and dir_ can take the name only after the call.
    char tmpl[] = "/tmp/quorvel-ads-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { fs::remove_all(dir_); }
  // The name stays the same, so a second call replaces the first file. The stream is a temporary
  // that closes at the end of its statement, so the text is on disk before a loader gets the path.
  fs::path write(const std::string& text) {
    fs::path p = dir_ / "ads.json";
    std::ofstream(p) << text;
    return p;
  }
  fs::path dir_;
};

}  // namespace

TEST_F(AdsSettingsFile, TheShippedSettingsLoadWithTestModeOffAndDistinctTestUnits) {
  const ads::AdsSettings& s = content::adsSettings();
  EXPECT_FALSE(s.appId.empty());
  EXPECT_FALSE(s.bannerUnit.empty());
  EXPECT_FALSE(s.interstitialUnit.empty());
  EXPECT_NE(s.testBannerUnit, s.bannerUnit);
  EXPECT_NE(s.testInterstitialUnit, s.interstitialUnit);
  EXPECT_FALSE(s.testMode);
}

TEST_F(AdsSettingsFile, MistakesNameTheFileAndTheEntry) {
  struct Case {
    const char* what;
    std::function<void(json&)> edit;
    const char* message;
  } cases[] = {
      {"missing app id", [](json& d) { d.erase("appId"); }, "appId: missing or not a text"},
      {"number as unit", [](json& d) { d["bannerUnit"] = 12; }, "bannerUnit: missing or not a text"},
      {"empty unit", [](json& d) { d["interstitialUnit"] = ""; }, "interstitialUnit: should not be empty"},
      {"space in unit", [](json& d) { d["testBannerUnit"] = "a b"; }, "testBannerUnit: contains white space"},
      {"test unit is ours", [](json& d) { d["testInterstitialUnit"] = d["interstitialUnit"]; },
       "testInterstitialUnit: is the game's own interstitial unit"},
      {"test mode as text", [](json& d) { d["testMode"] = "yes"; }, "testMode: should be true or false"},
      {"typo", [](json& d) { d["banerUnit"] = "x"; }, "banerUnit: unknown field"},
  };
  // The document is read again for each case; otherwise the erased appId of the first would still
  // be missing in all that follow.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    json doc = shipped();
    c.edit(doc);
    const fs::path p = write(doc.dump());
    // EXPECT_THROW would check the type alone; catching by hand gives access to the message. An
    // exception of another type is not caught here and fails the test.
    try {
      content::loadAdsSettings(p);
      ADD_FAILURE() << "accepted";
    } catch (const content::AdsSettingsError& e) {
      const std::string msg = e.what();
      EXPECT_NE(msg.find(p.string() + ": "), std::string::npos) << msg;
      EXPECT_NE(msg.find(c.message), std::string::npos) << msg;
    }
  }
}

TEST_F(AdsSettingsFile, BrokenJsonAndAMissingFileAreReported) {
  // The text stops after a colon, so the parser fails; the caller must still see AdsSettingsError,
  // not the JSON library's own exception.
  EXPECT_THROW(content::loadAdsSettings(write("{ \"appId\": ")), content::AdsSettingsError);
  EXPECT_THROW(content::loadAdsSettings(dir_ / "none.json"), content::AdsSettingsError);
}

TEST_F(AdsSettingsFile, TestModeIsReadWhenSet) {
  json doc = shipped();
  doc["testMode"] = true;
  EXPECT_TRUE(content::loadAdsSettings(write(doc.dump())).testMode);
  // Unlike appId, testMode may be left out, and then counts as false.
  doc.erase("testMode");
  EXPECT_FALSE(content::loadAdsSettings(write(doc.dump())).testMode);
}

TEST_F(AdsSettingsFile, HouseAdCardsAreReadAndCheckedEntryByEntry) {
  json doc = shipped();
  doc["houseAds"] =
      json::parse(R"([{"title": "T", "line": "L", "action": "A", "top": [1, 2, 3], "bottom": [4, 5, 255]}])");
  const auto cards = content::loadHouseAds(write(doc.dump()));
  ASSERT_EQ(cards.size(), 1u);
  EXPECT_EQ(cards[0].title, "T");
  EXPECT_EQ(cards[0].action, "A");
  // 255 is the highest colour value accepted; the case below with 256 in the same place is
  // refused.
  EXPECT_EQ(cards[0].bottom[2], 255);

  struct Case {
    const char* card;
    const char* message;
  } cases[] = {
      {R"({"line": "L", "action": "A", "top": [1, 2, 3], "bottom": [4, 5, 6]})", "houseAds[0].title: needs a text"},
      {R"({"title": "T", "line": "L", "action": "A", "top": [1, 2], "bottom": [4, 5, 6]})",
       "houseAds[0].top: needs [red, green, blue]"},
      {R"({"title": "T", "line": "L", "action": "A", "top": [1, 2, 3], "bottom": [4, 5, 256]})",
       "houseAds[0].bottom: needs [red"},
      {R"({"title": "T", "line": "L", "action": "A", "top": [1, 2, 3], "bottom": [4, 5, 6], "colour": 1})",
       "houseAds[0].colour: unknown field"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.card);
    // Assigning replaces the card of the case before, so one document can serve them all. The list
    // holds a single card, hence index 0 in each message.
    doc["houseAds"] = json::array({json::parse(c.card)});
    const fs::path p = write(doc.dump());
    try {
      content::loadHouseAds(p);
      ADD_FAILURE() << "accepted";
    } catch (const content::AdsSettingsError& e) {
      const std::string msg = e.what();
      EXPECT_NE(msg.find(p.string() + ": "), std::string::npos) << msg;
      EXPECT_NE(msg.find(c.message), std::string::npos) << msg;
    }
  }
}
