#include "menu/gui_manager.h"

#include <limits>

#include "ads/ad_moments.h"
#include "platform/engine/animator.h"
#include "platform/engine/engine.h"
#include "platform/engine/ui.h"
#include "state/progress_keys.h"

namespace menu {

// The shop and the carousel are sized by their own rows; the trains are counted once, in state/, where
// the owned-train keys are, so a price or a camera move too many or too few stops the build here.
static_assert(GuiManager::kPrices.size() == state::kTrainCount, "a price for each train");
static_assert(GuiManager::kNextMoves.size() == state::kTrainCount &&
                  GuiManager::kPreviousMoves.size() == state::kTrainCount,
              "a carousel move from each train, each way");

using engine::ObjectRef;

void GuiManager::describe(engine::ClassBuilder<GuiManager>& c) {
  c.name("GuiManager");
  c.op("setSound", &GuiManager::setSound);
  c.op("soundOn", &GuiManager::soundOn);
  c.op("soundOff", &GuiManager::soundOff);
  c.op("setVibration", &GuiManager::setVibration);
  c.op("vibrateOn", &GuiManager::vibrateOn);
  c.op("vibrateOff", &GuiManager::vibrateOff);
  c.op("quit", &GuiManager::quit);
  c.op("closeQuit", &GuiManager::closeQuit);
  c.op("quitGame", &GuiManager::quitGame);
  c.op("openSetting", &GuiManager::openSetting);
  c.op("closeSetting", &GuiManager::closeSetting);
  c.op("rateUs", &GuiManager::rateUs);
  c.op("privacy", &GuiManager::privacy);
  c.op("moreGames", &GuiManager::moreGames);
  c.op("play", &GuiManager::play);
  c.op("openTrainPanel", &GuiManager::openTrainPanel);
  c.op("closeTrainPanel", &GuiManager::closeTrainPanel);
  c.op("nextTrain", &GuiManager::nextTrain);
  c.op("previousTrain", &GuiManager::previousTrain);
  c.op("startBtns", &GuiManager::startBtns);
  c.op("currentTrainStatus", &GuiManager::currentTrainStatus);
  c.op("showPrice", &GuiManager::showPrice);
  c.op("purchaseTrain", &GuiManager::purchaseTrain);
  c.op("closePurchaseWarning", &GuiManager::closePurchaseWarning);
  c.op("selectTrain", &GuiManager::selectTrain);
  c.op("startSubMethod", &GuiManager::startSubMethod);
  c.op("unlockLevels", &GuiManager::unlockLevels);
  c.op("selectLevel", &GuiManager::selectLevel);
  c.op("LoadAd", &GuiManager::LoadAd);
  c.op("openLevelPanel", &GuiManager::openLevelPanel);
  c.op("closeLevelPanel", &GuiManager::closeLevelPanel);

  c.field("MainPanel", &GuiManager::MainPanel);
  c.field("MainMenu", &GuiManager::MainMenu);
  c.field("quitPanel", &GuiManager::quitPanel);
  c.field("settingPanel", &GuiManager::settingPanel);
  c.field("sound", &GuiManager::sound);
  c.field("mute", &GuiManager::mute);
  c.field("vibrationOn", &GuiManager::vibrationOn);
  c.field("vibrationOff", &GuiManager::vibrationOff);
  c.field("coin_collect", &GuiManager::coin_collect);
  c.field("TrainPanel", &GuiManager::TrainPanel);
  c.field("Garage", &GuiManager::Garage);
  c.field("GarageCam", &GuiManager::GarageCam);
  c.field("PreviousBtn", &GuiManager::PreviousBtn);
  c.field("NextBtn", &GuiManager::NextBtn);
  c.field("selectBtn", &GuiManager::selectBtn);
  c.field("purchaseBtn", &GuiManager::purchaseBtn);
  c.field("purchaseWarning", &GuiManager::purchaseWarning);
  c.field("Text1", &GuiManager::Text1);
  c.field("levels", &GuiManager::levels);
  c.field("locks", &GuiManager::locks);
  c.field("LevelPanel", &GuiManager::LevelPanel);
  c.field("loadPanel", &GuiManager::loadPanel);
  c.value("currentTrain", &GuiManager::currentTrain);
  c.value("storeLink", &GuiManager::storeLink);
  c.value("privacyLink", &GuiManager::privacyLink);
  c.value("developerLink", &GuiManager::developerLink);
  c.value("totalLevel", std::function<engine::Value(GuiManager&)>(
                            [](GuiManager& g) -> engine::Value { return static_cast<int64_t>(g.totalLevel()); }));
  c.value("loadProgress", std::function<engine::Value(GuiManager&)>([](GuiManager& g) -> engine::Value {
            return g.sync ? engine::Value(static_cast<double>(g.sync->progress)) : engine::Value();
          }));
}

std::optional<int32_t> balanceAfterPurchase(int32_t coins, int32_t price) {
  if (coins < price) return std::nullopt;
  // A negative price would raise the balance and could wrap it past the top of the range.
  if (price < 0) return std::nullopt;
  const int64_t after = static_cast<int64_t>(coins) - price;
  if (after < 0 || after > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return static_cast<int32_t>(after);
}

// ---- Creation and scene start ----

void GuiManager::onCreate() {
  instance = this;
  invoke("startSubMethod", kStartSubDelay);
}

void GuiManager::onStart() {
  currentTrain = 0;
  coin_collect->text = std::to_string(state::read(engine(), state::kCoins));
  if (!state::has(engine(), state::kSound)) state::write(engine(), state::kSound, 1);
  setSound();
  setVibration();
}

void GuiManager::onFocus(bool hasFocus) {
  // Out of focus everything stands still: timers and routines wait on game time.
  engine::Engine& e = engine();
  e.audio().paused = !hasFocus;
  e.time().scale = hasFocus ? 1.0 : 0.0;
}

// ---- Main menu and settings ----

void GuiManager::setSound() {
  const int32_t s = state::read(engine(), state::kSound);
  if (s == 0) {
    sound->setActive(true);
    mute->setActive(false);
    engine().audio().volume = 0;
  } else if (s == 1) {
    sound->setActive(false);
    mute->setActive(true);
    engine().audio().volume = 1;
  }
}

void GuiManager::soundOn() {
  state::write(engine(), state::kSound, 1);
  setSound();
}

void GuiManager::soundOff() {
  state::write(engine(), state::kSound, 0);
  setSound();
}

void GuiManager::setVibration() {
  // Where nothing can vibrate there is no switch, and the sound switch takes the middle of the row.
  const bool shown = engine().app().canVibrate;
  const bool on = state::vibrationOn(engine());
  if (engine::Object* o = vibrationOn.tryGet()) o->setActive(shown && on);
  if (engine::Object* o = vibrationOff.tryGet()) o->setActive(shown && !on);
  if (shown || soundCentred_) return;
  // The middle of the row the two switches take, wherever the layout puts it.
  const engine::Object* v = vibrationOn.tryGet();
  const auto* vr = v ? v->find<engine::UiRect>() : nullptr;
  for (const engine::ObjectRef& ref : {sound, mute})
    if (engine::Object* o = ref.tryGet())
      if (auto* r = o->find<engine::UiRect>())
        r->offset.x = vr ? (r->offset.x - r->size.x / 2 + vr->offset.x + vr->size.x / 2) / 2 : 0;
  soundCentred_ = true;
}

void GuiManager::vibrateOn() {
  state::writePreference(engine(), state::kVibration, 1);
  setVibration();
}

void GuiManager::vibrateOff() {
  state::writePreference(engine(), state::kVibration, 0);
  setVibration();
}

void GuiManager::quit() {
  quitPanel->setActive(true);
  MainMenu->setActive(false);
  ads::runAdMoment(ads::moment::QuitOpened);
}

void GuiManager::closeQuit() {
  quitPanel->setActive(false);
  MainMenu->setActive(true);
  ads::runAdMoment(ads::moment::DialogClosed);
}

void GuiManager::quitGame() { engine().app().quit(); }

void GuiManager::openSetting() {
  settingPanel->setActive(true);
  MainMenu->setActive(false);
  ads::runAdMoment(ads::moment::SettingsOpened);
}

void GuiManager::closeSetting() {
  settingPanel->setActive(false);
  MainMenu->setActive(true);
  ads::runAdMoment(ads::moment::DialogClosed);
}

void GuiManager::openLink(const std::string& url) {
  // Offline the links to the web do nothing and say nothing; the game's own pages (an address without a
  // scheme, such as the privacy policy) come with the game and open offline too.
  engine::AppServices& app = engine().app();
  const bool ownPage = url.find("://") == std::string::npos;
  if (app.reachability == engine::Reachability::NotReachable && !ownPage) return;
  app.openUrl(url);
}

void GuiManager::rateUs() { openLink(storeLink); }
void GuiManager::privacy() { openLink(privacyLink); }
void GuiManager::moreGames() { openLink(developerLink); }

// ---- Garage and coin shop ----

void GuiManager::play() {
  MainPanel->setActive(false);
  GarageCam->setActive(true);
  currentTrain = 0;
  openTrainPanel();
}

void GuiManager::openTrainPanel() {
  TrainPanel->setActive(true);
  currentTrain = 0;
  currentTrainStatus();
  Garage->setActive(true);
}

void GuiManager::closeTrainPanel() {
  TrainPanel->setActive(false);
  MainPanel->setActive(true);
  GarageCam->setActive(false);
  // The garage model stays behind the main menu.
  Garage->setActive(true);
}

void GuiManager::moveCarousel(bool next) {
  // Both arrows go deaf first: a missing image stops the press before the camera moves.
  PreviousBtn->get<engine::UiImage>().touchTarget = false;
  NextBtn->get<engine::UiImage>().touchTarget = false;
  const auto& table = next ? kNextMoves : kPreviousMoves;
  if (currentTrain >= 0 && currentTrain < static_cast<int32_t>(table.size())) {
    const CarouselMove& move = table[static_cast<size_t>(currentTrain)];
    GarageCam->get<engine::Animator>().play(move.state);
    currentTrain = move.to;
  } else {
    currentTrain = 0;
  }
  invoke("startBtns", kArrowLock);
  currentTrainStatus();
}

void GuiManager::nextTrain() { moveCarousel(true); }
void GuiManager::previousTrain() { moveCarousel(false); }

void GuiManager::startBtns() {
  PreviousBtn->get<engine::UiImage>().touchTarget = true;
  NextBtn->get<engine::UiImage>().touchTarget = true;
}

void GuiManager::currentTrainStatus() {
  // The price label may fail on its own; the buttons are still brought up to date.
  engine().guard(this, "showPrice", [&] { showPrice(); });
  const bool owned = state::read(engine(), state::playerKey(currentTrain).c_str()) == 1;
  selectBtn->setActive(owned);
  purchaseBtn->setActive(!owned);
}

void GuiManager::showPrice() { Text1->text = std::to_string(_price()); }

int32_t GuiManager::_price() const { return engine::at(kPrices, currentTrain, "no price for this train index"); }

void GuiManager::purchaseTrain() {
  const int32_t c = state::read(engine(), state::kCoins);
  const int32_t p = _price();
  const std::optional<int32_t> after = balanceAfterPurchase(c, p);
  if (!after) {
    purchaseWarning->setActive(true);
    invoke("closePurchaseWarning", kWarningTime);
    return;
  }
  // Coins and the train are one purchase: both are kept or neither.
  const state::Operation purchase(state::progress(engine()));
  state::write(engine(), state::kCoins, *after);
  coin_collect->text = std::to_string(*after);
  state::write(engine(), state::playerKey(currentTrain).c_str(), 1);
  selectBtn->setActive(true);
  purchaseBtn->setActive(false);
}

void GuiManager::closePurchaseWarning() { purchaseWarning->setActive(false); }

void GuiManager::selectTrain() {
  state::write(engine(), state::kCurrentPlayer, currentTrain);
  openLevelPanel();
  ads::runAdMoment(ads::moment::TrainChosen);
}

// ---- Level selection and loading ----

void GuiManager::startSubMethod() {
  state::write(engine(), state::playerKey(0).c_str(), 1);
  // The banners are hidden even when opening the levels stops early.
  engine().guard(this, "unlockLevels", [&] { unlockLevels(); });
  ads::runAdMoment(ads::moment::MenuStart);
}

void GuiManager::unlockLevels() {
  const int32_t p = state::read(engine(), state::kLevelPlayed);
  // Level 1's button stays as the scene has it: it is always open.
  for (size_t i = 1; i < levels.size(); ++i) levels[i]->setActive(false);
  // Progress beyond the slots simply opens them all.
  for (int64_t i = 0; i < p; ++i) {
    if (static_cast<size_t>(i) >= locks.size()) break;
    locks[static_cast<size_t>(i)]->setActive(false);
    if (static_cast<size_t>(i) + 1 >= levels.size()) break;
    levels[static_cast<size_t>(i) + 1]->setActive(true);
  }
}

void GuiManager::selectLevel(int32_t levelNumber) {
  state::write(engine(), state::kLevelNumber, levelNumber);
  // Hiding the panel at once keeps a second pick from starting a second load.
  LevelPanel->setActive(false);
  loadPanel->setActive(true);
  invoke("LoadAd", kLoadAdDelay);
  startRoutine("loadScene", loadScene());
}

engine::Routine GuiManager::loadScene() {
  co_await engine::waitSeconds(kLoadStartWait);
  sync = engine().loadSceneAsync("GamePlay");
  sync->allowSceneActivation = false;
  // Polled every frame, also while game time stands still out of focus.
  while (sync->progress < kLoadedProgress) co_await engine::nextFrame();
  co_await engine::waitSeconds(kActivateWait);
  sync->allowSceneActivation = true;
}

void GuiManager::LoadAd() { ads::runAdMoment(ads::moment::LoadingScreen); }

void GuiManager::openLevelPanel() {
  TrainPanel->setActive(false);
  LevelPanel->setActive(true);
  Garage->setActive(false);
  GarageCam->setActive(false);
}

void GuiManager::closeLevelPanel() {
  LevelPanel->setActive(false);
  TrainPanel->setActive(true);
  Garage->setActive(true);
  GarageCam->setActive(true);
  // The price label and buttons keep showing the train chosen before the panel opened.
  currentTrain = 0;
}

}  // namespace menu
