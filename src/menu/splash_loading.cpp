#include "menu/splash_loading.h"

#include "ads/ad_moments.h"
#include "ads/ads_manager.h"

namespace menu {

void splashLoading::describe(engine::ClassBuilder<splashLoading>& c) {
  c.name("splashLoading");
  c.op("loadAds", &splashLoading::loadAds);
  c.op("showAds", &splashLoading::showAds);
  c.op("loadScene", &splashLoading::loadScene);
  c.field("ads", &splashLoading::ads);
}

void splashLoading::onStart() {
  engine::engine().time().scale = 1.0;
  // Scheduled independently: the menu comes whatever happens to the ads.
  invoke("loadAds", kAdsDelay);
  invoke("showAds", kBannersDelay);
  invoke("loadScene", kMenuDelay);
}

void splashLoading::loadAds() {
  engine::Component* manager = ads->find<ads::Ads_Manager>();
  if (!manager) throw engine::EngineFault("'" + ads->name() + "' carries no advertising manager");
  manager->setEnabled(true);
}

void splashLoading::showAds() { ads::runAdMoment(ads::AdMoment::SplashBanners); }

void splashLoading::loadScene() { engine::engine().loadSceneAsync("MainMenu"); }

}  // namespace menu
