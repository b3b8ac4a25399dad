/*
 * Turns ads.json into two separate results: the unit settings and the list of house-ad cards. Each
 * loader reads and parses the file for itself, then checks it field by field, with an AdsWhere
 * that carries the path to the entry so that a message can name it. The first mistake ends the
 * load with an AdsSettingsError. The code after each fail() relies on it not returning.
 * adsSettings keeps one loaded copy, and createAdsManagerObject puts settings on a component.
 */
#include "content/ads_settings.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "ads/ads_manager.h"
#include "content/content.h"
#include "content/json_text.h"
#include "content/where_in.h"
#include "platform/engine/engine.h"

namespace content {

namespace {
using nlohmann::json;
constexpr size_t kMaxSettingsBytes = 64 * 1024;

using AdsWhere = WhereIn<AdsSettingsError>;

// Returns a required text that is neither empty nor contains white space. White space is refused
// rather than trimmed, so a stray newline pasted into the file is reported, not silently repaired.
std::string unit(const json& doc, const char* key, const AdsWhere& file) {
  const AdsWhere w = file.at(key);
  if (!doc.contains(key) || !doc[key].is_string()) w.fail("missing or not a text");
  std::string v = doc[key].get<std::string>();
  if (v.empty()) w.fail("should not be empty");
  if (v.find_first_of(" \t\r\n") != std::string::npos) w.fail("contains white space: \"" + shortened(v) + "\"");
  return v;
}

}  // namespace

ads::AdsSettings loadAdsSettings(const std::filesystem::path& path) {
  const AdsWhere w{path.string(), {}, {}};
  const json doc = readJsonFile<AdsSettingsError>(path, kMaxSettingsBytes);
  // "comment" is accepted but never read. "houseAds" is let through here without a look at its
  // contents; loadHouseAds checks those when it reads the file.
  onlyKeys(doc,
           {"comment", "appId", "bannerUnit", "interstitialUnit", "testBannerUnit", "testInterstitialUnit", "testMode",
            "houseAds"},
           w);
  ads::AdsSettings s;
  s.appId = unit(doc, "appId", w);
  s.bannerUnit = unit(doc, "bannerUnit", w);
  s.interstitialUnit = unit(doc, "interstitialUnit", w);
  s.testBannerUnit = unit(doc, "testBannerUnit", w);
  s.testInterstitialUnit = unit(doc, "testInterstitialUnit", w);
  // Test mode exists to keep our own units out of development traffic: the same unit would defeat it.
  if (s.testBannerUnit == s.bannerUnit) w.at("testBannerUnit").fail("is the game's own banner unit");
  if (s.testInterstitialUnit == s.interstitialUnit)
    w.at("testInterstitialUnit").fail("is the game's own interstitial unit");
  // Optional: without the entry, testMode keeps the default AdsSettings gives it.
  if (doc.contains("testMode")) {
    if (!doc["testMode"].is_boolean()) w.at("testMode").fail("should be true or false");
    s.testMode = doc["testMode"].get<bool>();
  }
  return s;
}

std::vector<adsdk::HouseAd> loadHouseAds(const std::filesystem::path& path) {
  const AdsWhere file{path.string(), {}, {}};
  const json doc = readJsonFile<AdsSettingsError>(path, kMaxSettingsBytes);
  std::vector<adsdk::HouseAd> out;
  // A file without cards is no error and gives an empty list, whereas an entry of the wrong type
  // is reported below.
  if (!doc.is_object() || !doc.contains("houseAds")) return out;
  const json& list = doc["houseAds"];
  if (!list.is_array()) file.at("houseAds").fail("should be a list of cards");
  for (size_t i = 0; i < list.size(); ++i) {
    const AdsWhere w = file.at("houseAds").at(i);
    const json& c = list[i];
    onlyKeys(c, {"title", "line", "action", "clickAction", "top", "bottom"}, w);
    adsdk::HouseAd ad;
    // Each key is paired with a pointer to the field it fills, so the three required texts share
    // one check and one assignment.
    for (auto [key, into] :
         {std::pair{"title", &ad.title}, std::pair{"line", &ad.line}, std::pair{"action", &ad.action}}) {
      if (!c.contains(key) || !c[key].is_string() || c[key].get<std::string>().empty()) w.at(key).fail("needs a text");
      *into = c[key].get<std::string>();
    }
    for (auto [key, into] : {std::pair{"top", &ad.top}, std::pair{"bottom", &ad.bottom}}) {
      // The order of the tests matters: operator[] on a const json requires the key to exist, and
      // all_of should run only over an array of three. A channel must be written as an integer, so
      // 128.0 is refused.
      const bool ok = c.contains(key) && c[key].is_array() && c[key].size() == 3 &&
                      std::all_of(c[key].begin(), c[key].end(), [](const json& v) {
                        return v.is_number_integer() && v.get<int>() >= 0 && v.get<int>() <= 255;
                      });
      if (!ok) w.at(key).fail("needs [red, green, blue], each 0 to 255");
      for (size_t k = 0; k < 3; ++k) (*into)[k] = static_cast<uint8_t>(c[key][k].get<int>());
    }
    // Optional, but a card that has the entry must give it a non-empty text.
    if (c.contains("clickAction")) {
      if (!c["clickAction"].is_string() || c["clickAction"].get<std::string>().empty())
        w.at("clickAction").fail("needs a text");
      ad.clickAction = c["clickAction"].get<std::string>();
    }
    out.push_back(std::move(ad));
  }
  return out;
}

const ads::AdsSettings& adsSettings() {
  // The folder in force at the first successful call decides the file; a later setContentDir does
  // not change these settings. If loading throws, the static stays uninitialised and the next call
  // tries again.
  static const ads::AdsSettings s = loadAdsSettings(contentDir() / "ads.json");
  return s;
}

engine::ObjectRef createAdsManagerObject(engine::Engine& e, const ads::AdsSettings& s) {
  engine::ObjectRef obj = e.createObject("Ads_Manager");
  // Inactive while it is put together, so that its creation sees the component disabled and set.
  obj->setActive(false);
  ads::Ads_Manager& m = obj->add<ads::Ads_Manager>();
  ads::applySettings(m, s);
  m.setEnabled(false);
  obj->setActive(true);
  return obj;
}

}  // namespace content
