#include "app/game.h"

#include <cstdio>
#include <cstdlib>

#include "content/ads_settings.h"
#include "content/content.h"
#include "platform/adsdk/ad_network.h"
#include "platform/android/recording_backend.h"
#include "platform/android/unavailable_backend.h"
#include "app/launch_store.h"

namespace app {

Game::Game(const LaunchOptions& options) {
  const adsdk::NetworkMode adsMode = adsdk::networkMode(options.adsMode);  // an unknown mode stops the launch first
  content::setContentDir(options.contentDir);
  engine_ = std::make_unique<engine::Engine>();
  engine::Engine& e = *engine_;
  if (!options.headless) e.app().log.echo = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };

  // The store comes first: the first scene may read it in its first frame.
  // Which store depends on the target (launch_store.h).
  auto opened = openLaunchStore(options);
  dataDir_ = opened.dataDir;
  removeDataDir_ = opened.removeDataDir;
  store_ = std::move(opened.store);
  // A bad store file is news for the player; a normal open is only worth the debug log.
  if (opened.tellPlayer) std::fprintf(stderr, "%s\n", opened.message.c_str());
  e.app().log.write(opened.message);
  for (auto& [k, v] : options.seed) store_->write(k, v);
  e.setStore(store_.get());

  e.app().reachability = options.network ? engine::Reachability::ReachableViaLocalAreaNetwork
                                         : engine::Reachability::NotReachable;
  // The ad network before the first scene: the splash's advertising manager asks it 0.2 s in;
  // "offline" overrides the reachability just set.
  adNetwork_ = std::make_unique<adsdk::AdNetwork>(e, adsMode);
  adNetwork_->screen().setHouseAds(content::loadHouseAds(content::contentDir() / "ads.json"));
  // Platform classes (the share sheet): none on the desktop; headless runs record what would be shared.
  if (options.headless) bridge::setBackend(std::make_shared<bridge::RecordingBackend>());
  else bridge::setBackend(std::make_shared<bridge::UnavailableBackend>());
  if (options.screen) {
    e.ui().setScreen(*options.screen);
    if (options.screen->touch) e.app().platform = engine::PlatformKind::Mobile;
  }
  content::registerScenes(e);
  e.loadSceneNow(content::firstScene());
}

Game::~Game() {
  engine_.reset();
  store_.reset();
  if (removeDataDir_) {
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }
}

}  // namespace app
