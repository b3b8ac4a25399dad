// The boot splash, the application's first scene: the game's title and a loading bar while the
// advertising manager starts and the menu loads.
#include "content/ads_settings.h"
#include "content/content.h"
#include "content/menu_widgets.h"
#include "menu/splash_bar.h"
#include "menu/splash_loading.h"

namespace content {

namespace {
namespace w = widgets;
using engine::ObjectRef;

void buildSplash(engine::SceneBuild& sb) {
  sb.step([] {
    engine::Engine& e = engine::engine();
    ObjectRef canvas = w::fill("Canvas", {});
    w::picture("Backdrop", canvas, {640, 360}, {1280, 720}, {0.06f, 0.08f, 0.12f, 1});
    w::label("Title", canvas, {640, 420}, {800, 130}, "Quorvel", 96);
    w::label("Tagline", canvas, {640, 335}, {800, 40}, "Drive the line", 30, {0.75f, 0.8f, 0.9f, 1});
    ObjectRef barObj = w::box("Progress", canvas, {640, 270}, {520, 16});
    auto& slider = barObj->add<engine::UiSlider>();
    slider.interactable = false;  // a bar to watch, not a control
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
  e.addScene({"Splash"}, buildSplash);
}

}  // namespace content
