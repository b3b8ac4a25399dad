/*
 * Answers the renderer's queries about the ads on screen and turns its taps and close control into
 * jobs posted to the core. Banner indices count visible banners only, in banners_ order. Closing
 * moves the interstitial from showing_ to closing_, so it leaves the screen at once.
 */
#include "platform/adsdk/screen.h"

#include "platform/adsdk/banner_view.h"
#include "platform/adsdk/interstitial.h"
#include "platform/adsdk/network_core.h"

namespace adsdk {

std::vector<BannerOnScreen> Screen::visibleBanners() const {
  std::vector<BannerOnScreen> out;
  for (const BannerView* b : banners_)
    if (b->onScreen()) out.push_back({b->position(), b->size(), b->unitId()});
  return out;
}

void Screen::forEachBanner(const std::function<void(AdPosition, AdSize)>& fn) const {
  for (const BannerView* b : banners_)
    if (b->onScreen()) fn(b->position(), b->size());
}

// The returned pointer is into houseAds_, so it is good only until the next setHouseAds().
const HouseAd* Screen::houseAdFor(const std::string& unit, int place) const {
  if (houseAds_.empty()) return nullptr;
  uint32_t h = 2166136261u;  // FNV-1a
  for (char c : unit) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  h = (h ^ static_cast<uint32_t>(place)) * 16777619u;
  // Mixes high bits into the low ones before the modulo; a mixed hash of 17 with 5 cards picks
  // index 2.
  h ^= h >> 15;
  return &houseAds_[h % houseAds_.size()];
}

std::string Screen::interstitialUnit() const { return showing_ ? showing_->unitId() : std::string(); }

bool Screen::closeInterstitial() {
  if (!showing_) return false;
  std::shared_ptr<Interstitial> ad = std::move(showing_);
  showing_.reset();
  // Whoever held it may already have let it go; it lives until its closed event is told.
  closing_.push_back(ad);
  core_.post(*ad, detail::JobKind::Close);
  return true;
}

bool Screen::tapBanner(size_t i) {
  size_t n = 0;
  for (const BannerView* b : banners_) {
    if (!b->onScreen()) continue;
    // With the first of three banners hidden, i = 0 taps the second.
    if (n++ == i) {
      core_.post(*b, detail::JobKind::Tap);
      return true;
    }
  }
  return false;
}

bool Screen::tapInterstitial() {
  if (!showing_) return false;
  core_.post(*showing_, detail::JobKind::Tap);
  return true;
}

Screen* screen() {
  AdNetwork* n = AdNetwork::current();
  return n ? &n->screen() : nullptr;
}

}  // namespace adsdk
