// The advertising side of scenarios and launches: the ad.* keys, the closeInterstitial step, and
// the ad network a launch installs from its mode.
#include <gtest/gtest.h>

#include <sstream>

#include "ads/ads_manager.h"
#include "app/game.h"
#include "app/scenario_extensions.h"
#include "app/scenario_runner.h"
#include "content/ads_settings.h"
#include "platform/adsdk/ad_network.h"

namespace {

// Finds the resolver for a full key and hands it only the remainder that findScenarioKey leaves in
// rest. Registration comes first because the lookup finds only what has been registered. A key
// nobody claims becomes a non-existing answer, so a null resolver is never called.
app::KeyAnswer ask(engine::Engine& e, std::string_view key) {
  app::registerScenarioExtensions();
  std::string_view rest;
  const app::KeyResolver* r = app::findScenarioKey(key, rest);
  if (!r) return {false, {}, "no resolver"};
  return (*r)(e, rest);
}

// Runs one step handler directly, without the runner around it, so whatever the handler throws
// reaches the caller's EXPECT_THROW. The step's name is taken from the object's first key, and the
// handler receives the whole object.
void step(engine::Engine& e, const char* text) {
  app::registerScenarioExtensions();
  const auto j = nlohmann::json::parse(text);
  const app::StepHandler* h = app::findScenarioStep(j.begin().key());
  // ASSERT_NE returns from this helper only: the null handler is not called, but the calling test
  // carries on.
  ASSERT_NE(h, nullptr);
  (*h)(e, j);
}

ads::AdsSettings settings() {
  ads::AdsSettings s;
  s.appId = "app";
  s.bannerUnit = "banner";
  s.interstitialUnit = "interstitial";
  s.testBannerUnit = "test-banner";
  s.testInterstitialUnit = "test-interstitial";
  return s;
}

}  // namespace

TEST(AdScenarioKeys, AnswerTheManagersFieldsAndTheShownCount) {
  engine::Engine e;
  adsdk::AdNetwork net(e);
  // Asked before a manager exists: its fields have no answer yet, while the shown count already
  // reads 0.
  const app::KeyAnswer none = ask(e, "ad.smallbannerView");
  EXPECT_FALSE(none.exists);
  EXPECT_NE(none.problem.find("names nothing yet"), std::string::npos) << none.problem;
  const app::KeyAnswer shown = ask(e, "ad.interstitialsShown");
  ASSERT_TRUE(shown.exists);
  EXPECT_EQ(std::get<int64_t>(shown.value), 0);

  engine::ObjectRef obj = content::createAdsManagerObject(e, settings());
  EXPECT_EQ(std::get<std::string>(ask(e, "ad.smallbannerView").value), "none");
  obj->get<ads::Ads_Manager>().setEnabled(true);
  // The small banner reads "none" until the manager is enabled and frames have run; after these
  // two it reads "hidden".
  e.frame(1.0 / 60);
  e.frame(1.0 / 60);
  EXPECT_EQ(std::get<std::string>(ask(e, "ad.smallbannerView").value), "hidden");
  EXPECT_EQ(std::get<bool>(ask(e, "ad.LargeBannerOnceLoaded").value), true);
  obj->get<ads::Ads_Manager>().ShowInterstitial();
  // No frame runs between the show and these questions, so both answers must change at once.
  EXPECT_EQ(std::get<int64_t>(ask(e, "ad.interstitialsShown").value), 1);
  EXPECT_EQ(std::get<std::string>(ask(e, "ad.interstitial").value), "showing");
  const app::KeyAnswer unknown = ask(e, "ad.bannerView");
  EXPECT_FALSE(unknown.exists);
  EXPECT_NE(unknown.problem.find("\"bannerView\""), std::string::npos) << unknown.problem;
}

TEST(AdScenarioSteps, CloseInterstitialClosesTheShownOneAndFailsWhenThereIsNone) {
  engine::Engine e;
  adsdk::AdNetwork net(e);
  // The value is judged before the state: false is an invalid argument even with nothing showing,
  // while a proper true then fails as a runtime error.
  EXPECT_THROW(step(e, R"({"closeInterstitial": false})"), std::invalid_argument);
  EXPECT_THROW(step(e, R"({"closeInterstitial": true})"), std::runtime_error);
  auto ad = adsdk::Interstitial::create("unit");
  ad->load({});
  // The load needs a frame before the interstitial can be shown here.
  e.frame(1.0 / 60);
  ad->show();
  step(e, R"({"closeInterstitial": true})");
  EXPECT_FALSE(net.screen().interstitialShowing());
}

TEST(AdLaunch, TheModeOfTheLaunchIsInstalledBeforeTheFirstSceneAndUnknownModesAreRefused) {
  app::LaunchOptions opts;
  opts.headless = true;
  opts.temporaryStore = true;
  opts.adsMode = "offline";
  {
    app::Game game(opts);
    ASSERT_NE(adsdk::AdNetwork::current(), nullptr);
    EXPECT_EQ(adsdk::AdNetwork::current()->mode(), adsdk::NetworkMode::Offline);
    EXPECT_EQ(game.engine().app().reachability, engine::Reachability::NotReachable);
  }
  // The game left its scope above, so its network must be gone with it; otherwise the next launch
  // would start beside a stale one.
  EXPECT_EQ(adsdk::AdNetwork::current(), nullptr);
  opts.adsMode = "nofill";
  {
    app::Game game(opts);
    EXPECT_EQ(adsdk::AdNetwork::current()->mode(), adsdk::NetworkMode::NoFill);
    EXPECT_NE(game.engine().app().reachability, engine::Reachability::NotReachable);
  }
  opts.adsMode = "sometimes";
  EXPECT_THROW(app::Game game(opts), std::invalid_argument);
}

// The same bad mode that throws from the Game constructor must come out of the runner as exit code
// 2, with the accepted modes listed.
TEST(AdLaunch, AScenarioNamingAnUnknownModeIsMalformed) {
  std::ostringstream out, err;
  const int code = app::runScenarioText(R"({"ads": "fast", "steps": []})", "t.json", {}, out, err);
  EXPECT_EQ(code, 2);
  EXPECT_NE(err.str().find("unknown mode \"fast\""), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("fill, slow, nofill, initfail, offline"), std::string::npos) << err.str();
}
