#include "menu/splash_loading.h"

#include "ads/ad_moments.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_loader.h"

namespace menu {

void splashLoading::describe(engine::ClassBuilder<splashLoading>& c) {
  c.name("splashLoading");
  c.op("loadAds", &splashLoading::loadAds);
  c.op("showAds", &splashLoading::showAds);
  c.op("loadScene", &splashLoading::loadScene);
  c.field("ads", &splashLoading::ads);
}

void splashLoading::onStart() {
  engine().time().scale = 1.0;
  // Scheduled independently: the menu comes whatever happens to the ads.
  invoke("loadAds", kAdsDelay);
  invoke("showAds", kBannersDelay);
  invoke("loadScene", kMenuDelay);
}

void splashLoading::loadAds() {
  // By its class name: the manager's header shows the ad SDK, which the menu does not use.
  engine::Component* manager = ads->findByClass("Ads_Manager");
  if (!manager) throw engine::EngineFault("'" + ads->name() + "' carries no advertising manager");
  manager->setEnabled(true);
}

void splashLoading::showAds() { ads::runAdMoment(ads::moment::SplashBanners); }

void splashLoading::loadScene() { engine().loadSceneAsync("MainMenu"); }

}  // namespace menu
