// The boot splash, the application's first scene: the game's title and a loading bar while the
// advertising manager starts and the menu loads.
#include "content/ads_settings.h"
#include "content/content.h"
#include "content/scene_data.h"
#include "menu/splash_bar.h"
#include "menu/splash_loading.h"
#include "platform/engine/scene_loader.h"

namespace content {

namespace {
constexpr const char* kLayout = "ui/splash.json";
using engine::ObjectRef;

void buildSplash(engine::SceneBuild& sb) {
  sb.step([&e = sb.engine()] {
    const SceneData& layout = sceneData(kLayout);
    ObjectRef canvas = child(layout, buildObjects(e, layout), "Canvas");
    ObjectRef barObj = child(layout, canvas, "Loading/Progress");
    auto& slider = barObj->get<engine::UiSlider>();
    auto& fill = barObj->add<menu::SplashBar>();
    fill.bar = &slider;
    fill.seconds = menu::splashLoading::kMenuDelay;

    ObjectRef splash = e.createObject("Splash");
    auto& loading = splash->add<menu::splashLoading>();
    // The advertising manager comes with the splash, disabled until loadAds switches it on.
    loading.ads = content::createAdsManagerObject(e, adsSettings());
  });
}
}  // namespace

void registerSplashScene(engine::Engine& e) {
  // Read now, so a bad ads file stops the launch with its message instead of a launch without ads.
  adsSettings();
  requireObjects(sceneData(kLayout), {"Canvas/Loading/Progress"});
  e.addScene({"Splash"}, buildSplash);
}

}  // namespace content
