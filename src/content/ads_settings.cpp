/*
 * Turns ads.json into checked settings for the advertising manager and into the cards for house
 * ads. Both loaders parse the file for themselves and stop at the first mistake with an
 * AdsSettingsError; the settings loader accepts the "houseAds" key without looking inside it, and
 * the card loader checks its content. adsSettings() keeps one checked copy for the rest of the
 * run, so the content folder has to be chosen before its first call. The object builder takes its
 * settings from the caller and leaves the component disabled on an active object.
 */
#include "content/ads_settings.h"

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "ads/ads_manager.h"
#include "content/content.h"
#include "content/json_text.h"

namespace content {

namespace {
using nlohmann::json;
// The limit itself is allowed: a file of 65536 bytes is read, one of 65537 is refused before it is
// parsed.
constexpr size_t kMaxSettingsBytes = 64 * 1024;

std::string unit(const json& doc, const std::string& file, const char* key) {
  const std::string entry = std::string("\"") + key + "\"";
  // contains() has to come first: doc is const, and operator[] on a const json with an absent key
  // is undefined behaviour.
  if (!doc.contains(key) || !doc[key].is_string())
    throw AdsSettingsError(file + ": entry " + entry + " is missing or not a text");
  std::string v = doc[key].get<std::string>();
  if (v.empty()) throw AdsSettingsError(file + ": entry " + entry + " is empty");
  // White space is refused, not trimmed, so an id pasted with a newline at its end fails here
  // instead of travelling on.
  if (v.find_first_of(" \t\r\n") != std::string::npos)
    throw AdsSettingsError(file + ": entry " + entry + " contains white space: \"" + shortened(v) + "\"");
  return v;
}
}  // namespace

ads::AdsSettings loadAdsSettings(const std::filesystem::path& path) {
  const std::string file = path.string();
  const json doc = readJsonFile<AdsSettingsError>(path, kMaxSettingsBytes);
  if (!doc.is_object()) throw AdsSettingsError(file + ": the top level is not an object");
  // Without this check a misspelt optional key such as "testmode" would be skipped silently and
  // testMode would keep its default. "comment" and "houseAds" are accepted here but not read.
  static const std::set<std::string> known = {"comment",          "appId",          "bannerUnit",
                                              "interstitialUnit", "testBannerUnit", "testInterstitialUnit",
                                              "testMode",         "houseAds"};
  for (auto& [k, v] : doc.items())
    if (!known.count(k)) throw AdsSettingsError(file + ": unknown entry \"" + shortened(k) + "\"");

  ads::AdsSettings s;
  s.appId = unit(doc, file, "appId");
  s.bannerUnit = unit(doc, file, "bannerUnit");
  s.interstitialUnit = unit(doc, file, "interstitialUnit");
  s.testBannerUnit = unit(doc, file, "testBannerUnit");
  s.testInterstitialUnit = unit(doc, file, "testInterstitialUnit");
  // Test mode exists to keep our own units out of development traffic: the same unit would defeat it.
  if (s.testBannerUnit == s.bannerUnit)
    throw AdsSettingsError(file + ": entry \"testBannerUnit\" is the game's own banner unit");
  if (s.testInterstitialUnit == s.interstitialUnit)
    throw AdsSettingsError(file + ": entry \"testInterstitialUnit\" is the game's own interstitial unit");
  // The one optional setting: when it is absent, the default in AdsSettings stands.
  if (doc.contains("testMode")) {
    if (!doc["testMode"].is_boolean()) throw AdsSettingsError(file + ": entry \"testMode\" needs true or false");
    s.testMode = doc["testMode"].get<bool>();
  }
  return s;
}

std::vector<adsdk::HouseAd> loadHouseAds(const std::filesystem::path& path) {
  const std::string file = path.string();
  const json doc = readJsonFile<AdsSettingsError>(path, kMaxSettingsBytes);
  std::vector<adsdk::HouseAd> out;
  // A top level that is not an object gives an empty list here, where loadAdsSettings throws for
  // the same file.
  if (!doc.is_object() || !doc.contains("houseAds")) return out;
  const json& list = doc["houseAds"];
  if (!list.is_array()) throw AdsSettingsError(file + ": entry \"houseAds\" should be a list of cards");
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string entry = "entry \"houseAds[" + std::to_string(i) + "]\"";
    const json& c = list[i];
    if (!c.is_object()) throw AdsSettingsError(file + ": " + entry + " should be an object");
    adsdk::HouseAd ad;
    // Each pair ties a key to the field it fills, so the check, the message and the assignment
    // share one name. All three texts are required.
    for (auto [key, into] :
         {std::pair{"title", &ad.title}, std::pair{"line", &ad.line}, std::pair{"action", &ad.action}}) {
      if (!c.contains(key) || !c[key].is_string() || c[key].get<std::string>().empty())
        throw AdsSettingsError(file + ": " + entry + ": \"" + key + "\" needs a text");
      *into = c[key].get<std::string>();
    }
    for (auto [key, into] : {std::pair{"top", &ad.top}, std::pair{"bottom", &ad.bottom}}) {
      // The order matters: the type and the size are settled before the elements are looked at.
      // The library parses 12.0 as a floating-point number, so it is refused like 12.5.
      const bool ok = c.contains(key) && c[key].is_array() && c[key].size() == 3 &&
                      std::all_of(c[key].begin(), c[key].end(), [](const json& v) {
                        return v.is_number_integer() && v.get<int>() >= 0 && v.get<int>() <= 255;
                      });
      if (!ok)
        throw AdsSettingsError(file + ": " + entry + ": \"" + key + "\" needs [red, green, blue], each 0 to 255");
      for (size_t k = 0; k < 3; ++k) (*into)[k] = static_cast<uint8_t>(c[key][k].get<int>());
    }
    // Leaving the key out keeps the default of HouseAd, but an empty text counts as a mistake.
    if (c.contains("clickAction")) {
      if (!c["clickAction"].is_string() || c["clickAction"].get<std::string>().empty())
        throw AdsSettingsError(file + ": " + entry + ": \"clickAction\" needs a text");
      ad.clickAction = c["clickAction"].get<std::string>();
    }
    // Unknown keys are looked for last, so a card with "titel" in place of "title" is reported as
    // lacking its title.
    for (auto& [k, v] : c.items())
      if (k != "title" && k != "line" && k != "action" && k != "clickAction" && k != "top" && k != "bottom")
        throw AdsSettingsError(file + ": " + entry + ": unknown entry \"" + shortened(k) + "\"");
    out.push_back(std::move(ad));
  }
  return out;
}

const ads::AdsSettings& adsSettings() {
  // When the load throws, the static stays uninitialised and the next call reads the file again;
  // after a success, edits to the file go unseen.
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
