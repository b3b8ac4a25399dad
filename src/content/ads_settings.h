// The advertising settings from content/ads.json, handed to the advertising manager by the splash.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "ads/ads_settings.h"
#include "platform/adsdk/house_ad.h"
#include "platform/engine/component.h"

namespace content {

/// A content author's mistake in ads.json: the message names the file, the entry and what is wrong.
class AdsSettingsError : public std::runtime_error {
 public:
  explicit AdsSettingsError(const std::string& what) : std::runtime_error(what) {}
};

/// Reads and checks an advertising settings file.
ads::AdsSettings loadAdsSettings(const std::filesystem::path& file);
/// The house-ad creatives of an advertising settings file (its "houseAds"), for the stand-in network
/// to serve; none when the file has no such entry.
std::vector<adsdk::HouseAd> loadHouseAds(const std::filesystem::path& file);
/// The settings of contentDir()/ads.json, read once.
const ads::AdsSettings& adsSettings();

/// Creates the object "Ads_Manager" carrying an Ads_Manager with these settings, the component
/// disabled (the splash enables it). Inside a scene build the manager's creation runs when the
/// scene starts; outside one, at once.
engine::ObjectRef createAdsManagerObject(engine::Engine& e, const ads::AdsSettings& s);

}  // namespace content
